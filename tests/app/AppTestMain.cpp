// The app tests share one QGuiApplication on the offscreen platform; a QML warning fails the test that
// raised it.
#include <gtest/gtest.h>

#include <QtQml/qqmlextensionplugin.h>
#include <QGuiApplication>

#include "App/ServingProcess.h"
#include "QmlWarnings.h"

Q_IMPORT_QML_PLUGIN(CardroomPlugin)

namespace cardroom::test {

namespace {
QtMessageHandler shown = nullptr;

void FailOnQml(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (shown) shown(type, context, message);
    if (IsQmlWarning(type, context, message)) ADD_FAILURE() << "QML warning: " << message.toStdString();
}
}  // namespace

void FailOnQmlWarnings() {
    QtMessageHandler previous = qInstallMessageHandler(FailOnQml);
    if (previous != FailOnQml) shown = previous;
}

}  // namespace cardroom::test

int main(int argc, char** argv) {
    // The tests' apps serve their rooms in a process of this program, as the app does in its own.
    if (cardroom::ServingProcess::Requested(argc, argv)) return cardroom::ServingProcess::Run(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("CardroomTests"));
    QGuiApplication::setApplicationName(QStringLiteral("app_tests"));
    cardroom::test::FailOnQmlWarnings();
    return RUN_ALL_TESTS();
}
