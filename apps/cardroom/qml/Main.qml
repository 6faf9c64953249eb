import QtQuick
import QtQuick.Window
import Cardroom

// The app's one window: phone-shaped at first, free to resize; every screen lays itself out for the
// window's orientation. Everything is drawn inside the place of the core's canvas, the cards last: a card
// that flies or is dragged is drawn above everything.
Window {
    id: window

    readonly property bool portrait: height > width

    width: 800
    height: 450
    minimumWidth: 320
    minimumHeight: 320
    visible: true
    title: "Cardroom"
    color: "#0f4d2e"

    // The deck's colours follow the settings' switch.
    SceneLookup {
        id: deckColours
        name: "FourColoursToggle"
    }

    TablePlace {
        id: canvasPlace

        readonly property SceneItem rum: Scene.find("Rum")
        readonly property SceneItem lobby: Scene.find("Lobby")

        objectName: "CanvasPlace"
        anchors.fill: parent
        target: Scene.find("Canvas")

        LobbyScreen {
            anchors.fill: parent
            portrait: window.portrait
            visible: canvasPlace.lobby ? canvasPlace.lobby.active : !room.visible
        }
        RoomScreen {
            id: room
            anchors.fill: parent
            rum: canvasPlace.rum
            canvas: canvasPlace
            portrait: window.portrait
        }
        LobbyPanels {
            lobby: canvasPlace.lobby
        }
        TeamPanel {
            dialog: Scene.find("TeamDialog")
        }
        SuitPanel {
            dialog: Scene.find("SuitDialog")
        }
        SettingsPanel {
            dialog: Scene.find("SettingsDialog")
        }
        LanguagesPanel {
            dialog: Scene.find("LanguagesDialog")
        }
        // Overlays stand above everything: cards in flight (from z 1000), the open chat and gift panels.
        OverlayLayer {
            host: canvasPlace.lobby
            z: 3000
        }
        OverlayLayer {
            host: canvasPlace.rum
            z: 3000
        }
        OverlayLayer {
            host: canvasPlace.target
            z: 3000
        }

        // A holder stays where the Repeater puts it; the card inside moves to the place of its stack.
        Repeater {
            model: Scene.cards
            Item {
                id: holder
                required property ImageItem item
                SceneCard {
                    item: holder.item
                    canvas: canvasPlace
                    cardSize: room.cardSize
                    fourColours: deckColours.item !== null && deckColours.item.isOn
                }
            }
        }

        // The room's chat and gift choice cover the table while they are open, cards in flight included.
        ChatView {
            room: room
            z: 2000
        }
        GiftPanel {
            dialog: Scene.find("GiftDialog")
            z: 2000
        }
        // Above the flying cards as well.
        InterstitialLayer {
            item: Scene.find("Interstitial")
        }
    }
}
