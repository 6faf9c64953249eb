#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "ServerSettings.h"

namespace cardroom {

enum class AppClock {
    Real,     // wall time
    Stepped,  // every frame of the core advances the device's time by one frame at 60 frames a second
};

// What the app is told on its command line.
struct AppOptions {
    // ws://host:port of the room server, or several separated by commas; empty: the "roomServer" setting,
    // else embedded
    QString server;
    std::uint16_t roomPort = server::DefaultPort;  // the embedded server's loopback port; 0: any free one
    QString settingsFile;  // a settings file of its own instead of the user's settings
    QString screenshot;    // save a PNG of the first lobby frames there, then quit
    QSize windowSize{800, 450};
    bool automation = false;  // commands on standard input drive the app (tests and scripts)
    // Where the device's time comes from: the wall clock, or a fixed step per frame, so that a run is the
    // same however fast the machine draws (tests and scripts).
    AppClock clock = AppClock::Real;
    // The seed of the device's generator (which deals the rooms it makes); from the tick count when unset.
    std::optional<std::int32_t> randomSeed;

    // The options of `arguments` (the program name first); none, with `error` set, for unusable ones.
    static std::optional<AppOptions> Parse(const QStringList& arguments, QString& error);
};

}  // namespace cardroom
