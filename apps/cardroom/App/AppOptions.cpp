/*
 * Turns the command line into an AppOptions, or into a message in `error` and no options. Syntax
 * errors, help and stray arguments are dealt with first, then the values are checked one at a
 * time, and the first bad one ends the parse. Advertising and analytics options are stored only
 * when given, which lets AdvertisingOptions::Over take the rest from the settings file. The order
 * near the end matters: --store-screenshots overrides earlier choices, and --size is read after
 * it.
 */
#include "AppOptions.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace cardroom {

std::optional<AppOptions> AppOptions::Parse(const QStringList& arguments, QString& error) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Cardroom: traditional card games for two or four players"));
    parser.addHelpOption();
    const QCommandLineOption server(
        QStringLiteral("server"),
        QStringLiteral("The room server to use instead of the embedded one; several of one deployment "
                       "separated by commas, tried in turn when a connection is lost."),
        QStringLiteral("ws://host:port"));
    const QCommandLineOption settings(QStringLiteral("settings"),
                                      QStringLiteral("Keep the preferences in this file."),
                                      QStringLiteral("file"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save a PNG of the lobby to this file, then quit."),
                                        QStringLiteral("file"));
    const QCommandLineOption storeScreenshots(
        QStringLiteral("store-screenshots"),
        QStringLiteral("Shoot the lobby and staged tables at the store's device sizes into this folder, then "
                       "quit."),
        QStringLiteral("folder"));
    const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("The window's size."),
                                  QStringLiteral("WIDTHxHEIGHT"));
    // With a default value here, parser.value(port) yields a number even when the option is
    // absent, so the range check below needs no special case. The clock option relies on the same
    // thing.
    const QCommandLineOption port(
        QStringLiteral("port"),
        QStringLiteral(
            "The loopback port the app serves rooms on when no server is given (0: any free one)."),
        QStringLiteral("port"), QString::number(server::DefaultPort));
    const QCommandLineOption automation(
        QStringLiteral("automation"),
        QStringLiteral(
            "Take commands on standard input that click, type and read what the window shows, each "
            "answered on standard output (for tests and scripts)."));
    const QCommandLineOption clock(
        QStringLiteral("clock"),
        QStringLiteral("real: the device's time is wall time; stepped: every frame advances it by 1/60 s."),
        QStringLiteral("real|stepped"), QStringLiteral("real"));
    const QCommandLineOption ads(
        QStringLiteral("ads"),
        QStringLiteral("house: interstitials of our own between games; off: no advertising (setting "
                       "ads/network)."),
        QStringLiteral("house|off"));
    const QCommandLineOption adUnit(QStringLiteral("ad-unit"),
                                    QStringLiteral("The interstitial ad unit (setting ads/adUnitId)."),
                                    QStringLiteral("id"));
    const QCommandLineOption adTestDevices(
        QStringLiteral("ad-test-devices"),
        QStringLiteral("The test devices every ad request names (setting ads/testDevices)."),
        QStringLiteral("id,id"));
    const QCommandLineOption analyticsFile(
        QStringLiteral("analytics-file"),
        QStringLiteral("Append the analytics lines to this file as well as to the log (setting "
                       "analytics/file)."),
        QStringLiteral("file"));
    parser.addOptions({server, port, settings, screenshot, storeScreenshots, size, automation, clock, ads,
                       adUnit, adTestDevices, analyticsFile});
    // parse() only reports a failure, whereas process() would print and exit by itself; that
    // leaves the caller to decide, but also means help has to be handled here.
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return std::nullopt;
    }
    // Help comes back the same way as a failure, as text in `error` with no options, so the caller
    // can't tell the two apart by the return value.
    if (parser.isSet(QStringLiteral("help"))) {
        error = parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("cardroom"));
        return std::nullopt;
    }
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("unexpected argument: ") + parser.positionalArguments().front();
        return std::nullopt;
    }
    AppOptions options;
    // Stored as typed, commas included. Without the option it is empty, the loop has nothing to
    // check, and the choice of server is left to later code.
    options.server = parser.value(server);
    // One server, or several of one deployment separated by commas.
    for (const QString& url : options.server.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!url.startsWith(QStringLiteral("ws://")) && !url.startsWith(QStringLiteral("wss://"))) {
            error = QStringLiteral("--server wants ws:// or wss:// addresses, not ") + url;
            return std::nullopt;
        }
    bool portIsNumber = false;
    // Text such as "abc" or "-1" fails the conversion, while 70000 converts and is caught by the
    // upper bound. The cast to 16 bits below depends on both checks, since it would otherwise wrap
    // 70000 to 4464.
    const uint portValue = parser.value(port).toUInt(&portIsNumber);
    if (!portIsNumber || portValue > 65535) {
        error = QStringLiteral("--port wants a number from 0 to 65535, not ") + parser.value(port);
        return std::nullopt;
    }
    options.roomPort = static_cast<std::uint16_t>(portValue);
    if (parser.value(clock) == QStringLiteral("stepped"))
        options.clock = AppClock::Stepped;
    else if (parser.value(clock) != QStringLiteral("real")) {
        error = QStringLiteral("--clock wants real or stepped, not ") + parser.value(clock);
        return std::nullopt;
    }
    // Unlike the port and the clock, this option has no default: an unset network must stay
    // distinguishable from a chosen one, or the settings file would never be consulted.
    if (parser.isSet(ads)) {
        const QString network = parser.value(ads);
        if (network != QStringLiteral("house") && network != QStringLiteral("off")) {
            error = QStringLiteral("--ads wants house or off, not ") + network;
            return std::nullopt;
        }
        options.advertising.network = network;
    }
    if (parser.isSet(adUnit)) options.advertising.adUnitId = parser.value(adUnit);
    // Giving the option with an empty value stores an empty list, which still counts as set and so
    // overrides the devices in the settings file.
    if (parser.isSet(adTestDevices))
        options.advertising.testDevices =
            parser.value(adTestDevices).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parser.isSet(analyticsFile)) options.advertising.analyticsFile = parser.value(analyticsFile);
    options.settingsFile = parser.value(settings);
    options.automation = parser.isSet(automation);
    options.screenshot = parser.value(screenshot);
    options.storeScreenshots = parser.value(storeScreenshots);
    // This block has to follow the handling of --clock and --ads, because it replaces whatever
    // they chose: "--ads house" still ends up as off here.
    if (!options.storeScreenshots.isEmpty()) {
        // Nothing moves on the staged tables, so a frame may stand for a quarter of a second: the waits
        // between the shots then cost a few frames each.
        options.clock = AppClock::Stepped;
        // At 0.25 s a frame, a one-second wait passes in 4 frames instead of 60.
        options.frameSeconds = StoreScreenshotFrameSeconds;
        options.advertising.network = QStringLiteral("off");
        options.windowSize = QSize(1920, 1080);
    }
    // Read last so that an explicit size also wins over the 1920x1080 set for store screenshots.
    if (parser.isSet(size)) {
        // Two to five digits a side, with nothing before or after: "800x450" matches, "9x450" and
        // "800 x 450" do not. The digit limit also keeps both toInt calls below from overflowing.
        static const QRegularExpression pattern(QStringLiteral("^(\\d{2,5})x(\\d{2,5})$"));
        const auto match = pattern.match(parser.value(size));
        if (!match.hasMatch()) {
            error = QStringLiteral("--size wants WIDTHxHEIGHT, not ") + parser.value(size);
            return std::nullopt;
        }
        options.windowSize = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    }
    return options;
}

}  // namespace cardroom
