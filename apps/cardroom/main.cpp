// cardroom: the Qt Quick client over the core.
#include <QtQml/qqmlextensionplugin.h>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

#include "App/AppOptions.h"
#include "App/AppRuntime.h"
#include "App/Automation.h"
#include "App/ServingProcess.h"
#include "Platform/RenderBackend.h"

Q_IMPORT_QML_PLUGIN(CardroomPlugin)

int main(int argc, char** argv) {
    // The room server for this machine's windows, started by the first of them: no window of its own.
    if (cardroom::ServingProcess::Requested(argc, argv)) return cardroom::ServingProcess::Run(argc, argv);
    // The arguments are read before Qt starts, so a wrong one costs no window system.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(QString::fromLocal8Bit(argv[i]));
    QString error;
    const auto options = cardroom::AppOptions::Parse(arguments, error);
    if (!options) {
        const bool help =
            arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"));
        if (help) {
            std::fputs(qPrintable(error), stdout);
            return 0;
        }
        std::fprintf(stderr, "cardroom: %s\n", qPrintable(error));
        return 2;
    }

    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Cardroom"));
    QGuiApplication::setApplicationName(QStringLiteral("cardroom"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Cardroom"));
    cardroom::ChooseRenderBackend();
    cardroom::AppRuntime runtime(*options);
    if (!runtime.Start()) {
        std::fprintf(stderr, "cardroom: the main window could not be loaded\n");
        return 1;
    }
    std::unique_ptr<cardroom::Automation> automation;
    if (options->automation) {
        automation = std::make_unique<cardroom::Automation>(runtime);
        automation->ReadStandardInput();
    }
    return QGuiApplication::exec();
}
