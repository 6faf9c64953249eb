#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace cardroom {

// What the app is told on its command line.
struct AppOptions {
    QString server;        // ws://host:port of the room server; empty: the embedded default
    QString settingsFile;  // a settings file of its own instead of the user's settings
    QString screenshot;    // save a PNG of the first lobby frames there, then quit
    QSize windowSize{800, 450};

    // The options of `arguments` (the program name first); none, with `error` set, for unusable ones.
    static std::optional<AppOptions> Parse(const QStringList& arguments, QString& error);
};

}  // namespace cardroom
