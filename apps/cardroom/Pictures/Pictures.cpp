/*
 * Turns catalogue names into what QML can draw, a resource URL or emoji characters, and marks up
 * chat text so that its emoji use the bundled font. Names are looked up in the core's catalogues
 * first, so an unknown one gives an empty string and not the URL of a resource that does not
 * exist. Constructing the object loads the font and registers the drawings, which the URLs rely
 * on.
 */
#include "Pictures.h"

#include <QFontDatabase>
#include <QStringList>

#include "App/EngineSingleton.h"
#include "App/QtText.h"
#include "Catalogue/HouseAdCatalogue.h"
#include "Core/Sprites.h"

// The drawn pictures and the emoji font are resources of a static library: nothing else pulls them into the
// program.
static void InitArtResources() {
    // The macro declares a function at global scope, so it cannot be used inside namespace
    // cardroom.
    Q_INIT_RESOURCE(cardroom_art);
}

static void InitEmojiFontResource() {
    Q_INIT_RESOURCE(emoji_font);
}

namespace cardroom {

Pictures::Pictures(QObject* parent) : QObject(parent), _emojiFamily(LoadEmojiFont()) {
    InitArtResources();
}

// Gives QML the object the app provided for this engine, so Provide has to run before QML first
// uses the singleton.
Pictures* Pictures::create(QQmlEngine* engine, QJSEngine*) {
    return EngineSingleton<Pictures>::Of(engine);
}

QString Pictures::LoadEmojiFont() {
    // The initialiser runs once per process, so later calls add no second copy of the font; a
    // failed load is remembered too, as an empty family.
    static const QString family = [] {
        InitEmojiFontResource();
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/NotoColorEmoji.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.front();
    }();
    return family;
}

QString Pictures::source(const QString& name, bool fourColours) const {
    const std::string key = name.toStdString();
    if (key.starts_with("card-")) {
        // Only the catalogue's cards have drawings.
        if (key == Sprites::CardBack().Name) return QStringLiteral("qrc:/art/cards/") + name + ".svg";
        for (const Picture& card : Sprites::Cards())
            if (card.Name == key)
                return (fourColours ? QStringLiteral("qrc:/art/cards4/")
                                    : QStringLiteral("qrc:/art/cards/")) +
                       name + ".svg";
        return {};
    }
    // Ads, avatars and suits are tried in turn, and the first catalogue that holds the name
    // decides the folder.
    for (const HouseAd& ad : HouseAdCatalogue())
        if (ad.Picture == key) return QStringLiteral("qrc:/art/ads/") + name + ".svg";
    if (Sprites::GetAvatar(key)) return QStringLiteral("qrc:/art/avatars/") + name + ".svg";
    for (const Picture& suit : Sprites::Suits())
        if (suit.Name == key) return QStringLiteral("qrc:/art/suits/") + name + ".svg";
    return {};
}

QString Pictures::emoji(const QString& name) const {
    const std::string key = name.toStdString();
    if (auto country = Sprites::GetCountry(key)) return FromUtf8(country->Emoji);
    if (auto gift = Sprites::GetGift(key)) return FromUtf8(gift->Emoji);
    // The icons of the screens' sound switches.
    if (key == "volume-up") return QStringLiteral("\U0001F50A");
    if (key == "volume-mute") return QStringLiteral("\U0001F507");
    // The chat switch's icon, and its unread marker.
    if (key == "chat") return QStringLiteral("\U0001F4AC");
    if (key == "chat-unread") return QStringLiteral("\U0001F4E9");
    return {};
}

namespace {

// Characters of pictographs and of the sequences that build them (joiners, variation selectors, skin tones,
// keycaps, the tags of subdivision flags).
bool IsEmojiPart(char32_t c) {
    return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || (c >= 0x2300 && c <= 0x23FF) ||
           (c >= 0x2B00 && c <= 0x2BFF) || c == 0x200D || c == 0xFE0F || c == 0x20E3 ||
           (c >= 0xE0020 && c <= 0xE007F);
}

}  // namespace

QString Pictures::withEmojiFont(const QString& text) const {
    QString rich;
    QString run;
    bool emojiRun = false;
    auto flush = [&] {
        if (run.isEmpty()) return;
        // Without the bundled font the emoji stay in the text's own font. Both values go into one
        // arg call, so a "%1" typed in a message is not taken for a placeholder.
        if (emojiRun && !_emojiFamily.isEmpty())
            rich += QStringLiteral("<span style=\"font-family:'%1'\">%2</span>")
                        .arg(_emojiFamily.toHtmlEscaped(), run.toHtmlEscaped());
        else
            rich += run.toHtmlEscaped();
        run.clear();
    };
    // Goes by whole code points, since most emoji take two QChars and would otherwise be cut in
    // half.
    for (const char32_t c : text.toUcs4()) {
        const bool emoji = IsEmojiPart(c);
        // The flush must come before the flag changes, because it styles the collected run by the
        // old value. For "a<b" followed by U+1F600, it adds "a&lt;b" unstyled here, and the emoji
        // gets its span from the last flush.
        if (emoji != emojiRun) {
            flush();
            emojiRun = emoji;
        }
        run += QString::fromUcs4(&c, 1);
    }
    // No change of kind follows the last run, so it is written here.
    flush();
    return rich;
}

}  // namespace cardroom
