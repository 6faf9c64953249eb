// The app tests fail on QML warnings: the messages of the QML engine are told apart from the others, and a
// warning raised while a test runs fails it.
#include "QmlWarnings.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>
#include <memory>

namespace cardroom::test {
namespace {

// The rows cover each clause of the check: the categories "qml" and "js", the "qt.qml" prefix, a
// .qml source file, and ".qml:" inside the text. The debug and info rows carry a QML category and
// still do not count, because the message type is looked at first.
TEST(QmlWarnings, OnlyTheQmlEnginesWarningsCount) {
    const struct {
        QtMsgType type;
        const char* category;
        const char* file;
        const char* message;
        bool qml;
    } cases[] = {
        {QtWarningMsg, "qml", nullptr, "Binding loop detected for property \"width\"", true},
        {QtWarningMsg, "js", nullptr, "TypeError: Cannot read property 'text' of null", true},
        {QtWarningMsg, "qt.qml.binding", nullptr, "removed", true},
        {QtWarningMsg, "default", "qrc:/qt/qml/Cardroom/SeatView.qml", "Unable to assign", true},
        {QtCriticalMsg, "default", nullptr, "qrc:/qt/qml/Cardroom/Main.qml:12: ReferenceError: x", true},
        {QtWarningMsg, "default", "SceneBridge.cpp", "a room server could not start", false},
        {QtDebugMsg, "qml", nullptr, "console.log from a view", false},
        {QtInfoMsg, "js", nullptr, "console.info from a view", false},
    };
    for (const auto& c : cases) {
        // A null file or category becomes an empty string inside the check, so it matches no
        // clause.
        const QMessageLogContext context(c.file, 1, nullptr, c.category);
        EXPECT_EQ(IsQmlWarning(c.type, context, QString::fromUtf8(c.message)), c.qml) << c.message;
    }
}

TEST(QmlWarnings, AWarningOfABindingFailsTheTest) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(
        "import QtQml\nQtObject { property QtObject none: null; property string text: none.text }",
        QUrl(QStringLiteral("qrc:/test/Broken.qml")));
    std::unique_ptr<QObject> made;
    // Reading none.text on a null object raises the warning while create() runs. The macro catches
    // the failure this causes and demands its text, so this test itself passes. The object is
    // still made: a failed binding does not stop creation.
    EXPECT_NONFATAL_FAILURE(made.reset(component.create()), "QML warning");
    EXPECT_NE(made, nullptr);
}

}  // namespace
}  // namespace cardroom::test
