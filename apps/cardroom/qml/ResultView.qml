import QtQuick
import Cardroom

// The end of a game as the core shows it for a few seconds: who won, then one row per side with its names,
// what its points were made of, its points of this game and its total. It lies over the upper table and
// takes no click: the next game's deal goes on beneath it.
Rectangle {
    id: result

    property SceneItem panel
    property real unit: 40
    readonly property real nameWidth: width - unit * 3.4

    objectName: "ResultPanel"
    visible: panel !== null && panel.active
    // Lying, between the side columns of seats and piles; upright, across the table.
    property bool portrait: false
    width: Math.min(parent.width - unit * (portrait ? 0.8 : 8), unit * 9)
    height: content.height + unit * 0.5
    radius: unit * 0.3
    color: "#ee0b2a1a"
    border.color: "#ffd54f"
    border.width: 2

    Column {
        id: content
        x: result.unit * 0.3
        y: result.unit * 0.25
        width: result.width - result.unit * 0.6
        spacing: result.unit * 0.12
        SceneText {
            objectName: "ResultTitle"
            item: result.panel ? result.panel.child("TitleText") : null
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: result.unit * 0.42
            font.bold: true
            color: "#ffd54f"
        }
        Row {
            Item { width: result.nameWidth; height: 1 }
            Repeater {
                model: ["ResultGameLabel", "ResultTotalLabel"]
                SceneText {
                    required property string modelData
                    item: result.panel ? result.panel.child(modelData) : null
                    width: result.unit * 1.5
                    horizontalAlignment: Text.AlignRight
                    elide: Text.ElideRight
                    font.pixelSize: result.unit * 0.26
                    color: "#a0c8b0"
                }
            }
        }
        Repeater {
            model: ["Row0", "Row1", "Row2", "Row3"]
            Row {
                id: row
                required property string modelData
                readonly property SceneItem side: result.panel ? result.panel.child(modelData) : null
                objectName: "Result" + modelData
                visible: side !== null && side.active
                Column {
                    width: result.nameWidth
                    SceneText {
                        objectName: "ResultNames"
                        item: row.side ? row.side.child("Names") : null
                        width: parent.width
                        elide: Text.ElideRight
                        font.pixelSize: result.unit * 0.32
                        color: "#f5f0e1"
                    }
                    SceneText {
                        objectName: "ResultDetail"
                        item: row.side ? row.side.child("Detail") : null
                        visible: text !== ""
                        width: parent.width
                        wrapMode: Text.Wrap
                        font.pixelSize: result.unit * 0.24
                        color: "#c8dcc8"
                    }
                }
                Repeater {
                    model: ["Points", "Total"]
                    SceneText {
                        required property string modelData
                        objectName: "Result" + modelData
                        item: row.side ? row.side.child(modelData) : null
                        width: result.unit * 1.5
                        horizontalAlignment: Text.AlignRight
                        font.pixelSize: result.unit * 0.34
                        font.bold: true
                        color: "#f5f0e1"
                    }
                }
            }
        }
    }
}
