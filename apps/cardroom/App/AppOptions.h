#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "App/Advertising.h"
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
    // Shoot the store screenshots into this folder, then quit: the lobby and staged tables at every
    // device's size, on a coarsely stepped clock, with its own settings and no advertising.
    QString storeScreenshots;
    QSize windowSize{800, 450};
    bool automation = false;  // commands on standard input drive the app (tests and scripts)
    // Where the device's time comes from: the wall clock, or a fixed step per frame, so that a run is the
    // same however fast the machine draws (tests and scripts).
    AppClock clock = AppClock::Real;
    // The device's seconds in one frame of the stepped clock.
    double frameSeconds = 1.0 / 60;
    static constexpr double StoreScreenshotFrameSeconds = 0.25;
    // The seed of the device's generator (which deals the rooms it makes); from the tick count when unset.
    std::optional<std::int32_t> randomSeed;
    // What the command line says of advertising and analytics; the settings file fills in the rest.
    AdvertisingOptions advertising;

    // The options of `arguments` (the program name first); none, with `error` set, for unusable ones.
    static std::optional<AppOptions> Parse(const QStringList& arguments, QString& error);
};

}  // namespace cardroom
