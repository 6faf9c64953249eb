/*
 * Checks the pictures the app draws by name: a catalogue name gives either an image source or an
 * emoji, and an unknown name gives neither. The names come from Sprites, and the source that
 * Pictures returns is turned into a resource path and rendered at a chosen size. The later tests
 * then judge the pixels, by opacity for sharp edges and by colour for the ink of the suits. Their
 * thresholds leave room for soft edges, so they are bounds and not exact counts.
 */
#include "Pictures/Pictures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QUrl>
#include <string_view>

#include "Core/Sprites.h"

namespace cardroom {
namespace {

QString Name(const Picture& picture) {
    return QString::fromStdString(picture.Name);
}

// QFile and QImageReader take a resource as ":/path" and not as a qrc URL, so "qrc:/a/b.svg"
// becomes ":/a/b.svg".
QString ResourcePath(const QString& source) {
    return QStringLiteral(":") + QUrl(source).path();
}

// The picture drawn at that size, or a null image.
QImage Render(const QString& source, QSize size) {
    QImageReader reader(ResourcePath(source));
    // The size has to be set before read(), so that a vector picture is drawn at that size and not
    // scaled afterwards.
    reader.setScaledSize(size);
    return reader.read();
}

// Each comparison adds 0 or 1. An image without pixels would divide zero by zero, so the size is
// checked before this is called.
double OpaqueShare(const QImage& image) {
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 200;
    return static_cast<double>(opaque) / (image.width() * image.height());
}

TEST(Pictures, EveryDrawnPictureOfTheCatalogueHasAnImage) {
    Pictures pictures;
    std::vector<Picture> drawn = Sprites::Cards();
    drawn.push_back(Sprites::CardBack());
    drawn.insert(drawn.end(), Sprites::Avatars().begin(), Sprites::Avatars().end());
    drawn.insert(drawn.end(), Sprites::Suits().begin(), Sprites::Suits().end());
    for (const Picture& picture : drawn) {
        const QString source = pictures.source(Name(picture));
        ASSERT_FALSE(source.isEmpty()) << picture.Name;
        EXPECT_TRUE(QFile::exists(ResourcePath(source))) << picture.Name;
        EXPECT_TRUE(pictures.emoji(Name(picture)).isEmpty()) << picture.Name;
    }
}

TEST(Pictures, FlagsAndGiftsAreEmojiInTheBundledFont) {
    Pictures pictures;
    ASSERT_FALSE(pictures.emojiFamily().isEmpty());
    std::vector<Picture> emoji = Sprites::Countries();
    emoji.insert(emoji.end(), Sprites::Gifts().begin(), Sprites::Gifts().end());
    for (const Picture& picture : emoji) {
        EXPECT_EQ(pictures.emoji(Name(picture)), QString::fromStdString(picture.Emoji)) << picture.Name;
        EXPECT_TRUE(pictures.source(Name(picture)).isEmpty()) << picture.Name;
    }
    EXPECT_EQ(pictures.emoji(QStringLiteral("Iceland")), QStringLiteral("\U0001F1EE\U0001F1F8"));
}

TEST(Pictures, TextKeepsItsFontAndIsEscapedWhileItsEmojiTakeTheBundledOne) {
    Pictures pictures;
    const QString family = pictures.emojiFamily();
    const auto inFont = [&](const QString& emoji) {
        return QStringLiteral("<span style=\"font-family:'") + family + QStringLiteral("'\">") + emoji +
               QStringLiteral("</span>");
    };
    // Text around an emoji stays outside the span, like the "!" after the face, and emoji parted
    // by a space get a span each.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Ana: hi"), QStringLiteral("Ana: hi")},
        {QStringLiteral("a <b> & c"), QStringLiteral("a &lt;b&gt; &amp; c")},
        {QStringLiteral("gg \U0001F600!"),
         QStringLiteral("gg ") + inFont(QStringLiteral("\U0001F600")) + "!"},
        // A sequence stays in one piece: a family joined by zero-width joiners, a flag, a heart with its
        // selector.
        {QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"),
         inFont(QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"))},
        {QStringLiteral("\U0001F1EE\U0001F1F8 \u2764\uFE0F"),
         inFont(QStringLiteral("\U0001F1EE\U0001F1F8")) + " " + inFont(QStringLiteral("\u2764\uFE0F"))},
    };
    for (const auto& [text, rich] : cases)
        EXPECT_EQ(pictures.withEmojiFont(text), rich) << text.toStdString();
}

TEST(Pictures, UnknownNamesHaveNoPicture) {
    Pictures pictures;
    // Suits run from 0 to 3 and ranks from 0 to 12, so card-4-0 and card-0-13 are each one step
    // past the end.
    for (const char* name : {"", "card-4-0", "card-0-13", "card-", "cook-1645968x", "Atlantis"}) {
        EXPECT_TRUE(pictures.source(QString::fromUtf8(name)).isEmpty()) << name;
        EXPECT_TRUE(pictures.emoji(QString::fromUtf8(name)).isEmpty()) << name;
    }
}

// Pixels of the row that are neither clear nor opaque: the width of the card's soft edges.
int SoftEdgePixels(const QImage& image, int y) {
    int soft = 0;
    for (int x = 0; x < image.width(); ++x) {
        const int alpha = qAlpha(image.pixel(x, y));
        soft += alpha > 10 && alpha < 245;
    }
    return soft;
}

// The drawings are vector pictures: drawn large, the card's edges stay as hard as when drawn small, which a
// picture scaled up from a fixed resolution would not do.
TEST(Pictures, CardsAreDrawnSharpAtAnySize) {
    Pictures pictures;
    for (const char* name : {"card-2-12", "card-0-3", "card-3-10", "card-back"}) {
        const QString source = pictures.source(QString::fromUtf8(name));
        const QImage small = Render(source, {50, 70});
        // Twenty times the small size in the same 5 to 7 shape. Scaling up the small picture would
        // spread one soft edge pixel over about twenty.
        const QImage large = Render(source, {1000, 1400});
        ASSERT_EQ(small.size(), QSize(50, 70)) << name;
        ASSERT_EQ(large.size(), QSize(1000, 1400)) << name;
        EXPECT_GT(OpaqueShare(large), 0.9) << name;
        // Row 35 of 70, like row 700 of 1400, is the middle, where the sides are straight. Four
        // soft pixels allow two on each side.
        EXPECT_LE(SoftEdgePixels(small, 35), 4) << name;
        EXPECT_LE(SoftEdgePixels(large, 700), 4) << name;
        EXPECT_LT(qAlpha(large.pixel(0, 0)), 10) << name;  // the rounded corner is clear
    }
}

TEST(Pictures, TheFourColourDeckGivesEverySuitItsOwnInk) {
    Pictures pictures;
    // Pixels of the ink of each suit on the Seven's face: Hearts red, Diamonds blue, Clubs green, Spades
    // dark.
    auto count = [&](const char* name, auto&& ink) {
        const QImage image = Render(pictures.source(QString::fromUtf8(name), true), {250, 350});
        int found = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() >= 200 && ink(c)) ++found;
            }
        return found;
    };
    // No pixel counts for two inks: red needs a red part above 150 where the others need it below
    // 60, blue differs from green and dark in its blue part, and green from dark in its green
    // part.
    auto red = [](const QColor& c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; };
    auto blue = [](const QColor& c) { return c.blue() > 140 && c.red() < 60 && c.green() < 120; };
    auto green = [](const QColor& c) { return c.green() > 90 && c.red() < 60 && c.blue() < 80; };
    auto dark = [](const QColor& c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; };
    EXPECT_TRUE(pictures.source(QStringLiteral("card-1-5"), true).contains(QStringLiteral("/cards4/")));
    EXPECT_GT(count("card-2-5", red), 2000);
    EXPECT_GT(count("card-1-5", blue), 2000);
    // Hardly any red on the Diamonds shows that blue replaces the usual ink and is not drawn
    // beside it; the same goes for dark on the Clubs below.
    EXPECT_LT(count("card-1-5", red), 200);
    EXPECT_GT(count("card-0-5", green), 2000);
    EXPECT_LT(count("card-0-5", dark), 200);
    EXPECT_GT(count("card-3-5", dark), 2000);
}

TEST(Pictures, RedSuitsAreRedAndBlackSuitsDark) {
    Pictures pictures;
    auto inkOf = [&](const char* name, QSize size = {250, 350}) {
        const QImage image = Render(pictures.source(QString::fromUtf8(name)), size);
        int red = 0, dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Clear and half-clear pixels are left out, as their colour says little about the
                // ink.
                if (c.alpha() < 200) continue;
                red += c.red() > 150 && c.green() < 90 && c.blue() < 90;
                dark += c.red() < 60 && c.green() < 60 && c.blue() < 60;
            }
        return std::pair{red, dark};
    };
    const auto [heartRed, heartDark] = inkOf("card-2-5");  // Seven of Hearts
    const auto [spadeRed, spadeDark] = inkOf("card-3-5");  // Seven of Spades
    EXPECT_GT(heartRed, 2000);
    EXPECT_LT(heartDark, 200);
    EXPECT_GT(spadeDark, 2000);
    EXPECT_LT(spadeRed, 200);
    // The pictures of a named suit.
    for (const char* name : {"suit-heart", "suit-diamond", "suit-club", "suit-spade"}) {
        // string_view compares the characters; == on two const char* would compare addresses.
        const bool isRed = name == std::string_view("suit-heart") || name == std::string_view("suit-diamond");
        const auto [red, dark] = inkOf(name, {100, 100});
        // Of the 10000 pixels, more than 15 percent must be the suit's own ink and under 1 percent
        // the other.
        EXPECT_GT(isRed ? red : dark, 1500) << name;
        EXPECT_LT(isRed ? dark : red, 100) << name;
    }
}

}  // namespace
}  // namespace cardroom
