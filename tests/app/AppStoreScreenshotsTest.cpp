// `cardroom --store-screenshots DIR` on the offscreen platform: the lobby of every game in every language of
// every device, then the four staged tables in both orientations, each a PNG of its device's size, and the
// program ends by itself.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <set>

#include "CardroomProcess.h"

namespace {

using cardroom::test::Cardroom;

struct Device {
    QString name;
    int smaller;
    bool allLanguages;
};
const Device Devices[] = {
    {"Nexus5", 1080, true}, {"Nexus7", 1200, true}, {"iPhone", 1080, false}, {"iPad Pro", 1440, false}};
const QStringList Languages = {"English", "Slovene", "SerboCroatian", "Romanian"};

std::set<QString> ExpectedFiles() {
    std::set<QString> files;
    for (const char* game : {"Sdm", "Tbl", "Mau", "Cre", "Rem", "All"})
        for (const Device& device : Devices)
            for (const QString& language : device.allLanguages ? Languages : QStringList{"English"})
                files.insert(QStringLiteral("%1/%2/%3.png").arg(game, language, device.name));
    for (const char* game : {"Sdm", "Tbl", "Mau", "Cre"})
        for (const Device& device : Devices)
            for (const char* orientation : {"landscape", "portrait"})
                files.insert(QStringLiteral("%1/%2-%3.png").arg(game, orientation, device.name));
    return files;
}

// The share of the rectangle's pixels that are nearly white, as card faces are and the felt is not.
double WhiteShare(const QImage& image, const QRect& area) {
    int white = 0;
    for (int y = area.top(); y <= area.bottom(); y += 4)
        for (int x = area.left(); x <= area.right(); x += 4) {
            const QColor c = image.pixelColor(x, y);
            white += c.red() > 220 && c.green() > 220 && c.blue() > 220;
        }
    return white / (((area.width() + 3) / 4.0) * ((area.height() + 3) / 4.0));
}

QImage Shot(const QTemporaryDir& dir, const char* name) {
    return QImage(dir.filePath(QStringLiteral("shots/") + QString::fromUtf8(name)));
}

// One run, looked at from every side: it takes as long as drawing ninety-two shots of up to 1920 pixels.
TEST(StoreScreenshots, TheRunEndsByItselfWithEveryShotAtItsDevicesSizeAndTheStagedTablesOnThem) {
    QTemporaryDir dir;
    const cardroom::test::Outcome run =
        Cardroom({QStringLiteral("--store-screenshots"), dir.filePath(QStringLiteral("shots")),
                  QStringLiteral("--port"), QStringLiteral("0")},
                 20 * 60 * 1000);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    std::set<QString> written;
    const QString root = dir.filePath(QStringLiteral("shots"));
    for (QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        written.insert(it.next().mid(root.size() + 1));
    EXPECT_EQ(written.size(), 92u);
    EXPECT_EQ(written, ExpectedFiles());

    const struct {
        const char* file;
        QSize size;
    } sizes[] = {
        {"Sdm/English/Nexus5.png", {1920, 1080}},   {"Rem/Romanian/Nexus7.png", {1920, 1200}},
        {"All/English/iPad Pro.png", {1920, 1440}}, {"Tbl/landscape-iPhone.png", {1920, 1080}},
        {"Cre/portrait-Nexus7.png", {1200, 1920}},  {"Mau/portrait-iPad Pro.png", {1440, 1920}},
    };
    for (const auto& c : sizes) EXPECT_EQ(Shot(dir, c.file).size(), c.size) << c.file;

    // The staged Tablanet table: four face-up cards across the middle of the board and four in the own hand
    // at the bottom, on the felt.
    const QImage landscape = Shot(dir, "Tbl/landscape-Nexus5.png");
    EXPECT_GT(WhiteShare(landscape, QRect(700, 400, 520, 150)), 0.3) << "the board is empty";
    EXPECT_GT(WhiteShare(landscape, QRect(740, 820, 440, 200)), 0.3) << "the hand is empty";
    EXPECT_LT(WhiteShare(landscape, QRect(300, 600, 300, 150)), 0.05) << "the felt is covered";
    const QImage portrait = Shot(dir, "Tbl/portrait-Nexus5.png");
    EXPECT_GT(WhiteShare(portrait, QRect(290, 840, 500, 150)), 0.3) << "the board is empty";
    EXPECT_GT(WhiteShare(portrait, QRect(340, 1660, 400, 200)), 0.3) << "the hand is not at the bottom";

    // Each language and each game's header changes what the lobby shows.
    const QImage english = Shot(dir, "Tbl/English/Nexus5.png");
    ASSERT_FALSE(english.isNull());
    for (const char* other : {"Tbl/Slovene/Nexus5.png", "Tbl/Romanian/Nexus5.png", "Sdm/English/Nexus5.png",
                              "All/English/Nexus5.png"})
        EXPECT_NE(Shot(dir, other), english) << other;
}

}  // namespace
