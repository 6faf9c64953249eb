#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "ServerSettings.h"

namespace cardroom {

// What the app is told on its command line.
struct AppOptions {
    QString server;  // ws://host:port of the room server; empty: the "roomServer" setting, else embedded
    std::uint16_t roomPort = server::DefaultPort;  // the embedded server's loopback port; 0: any free one
    QString settingsFile;  // a settings file of its own instead of the user's settings
    QString screenshot;    // save a PNG of the first lobby frames there, then quit
    QSize windowSize{800, 450};
    bool automation = false;  // commands on standard input drive the app (tests and scripts)
    // How many seconds of the device's clock pass in one second of wall time: the app tests play whole games
    // faster than a person would see them.
    double clockRate = 1;

    // The options of `arguments` (the program name first); none, with `error` set, for unusable ones.
    static std::optional<AppOptions> Parse(const QStringList& arguments, QString& error);
};

}  // namespace cardroom
