#include "Pictures.h"

#include <QFontDatabase>
#include <QStringList>

#include "App/EngineSingleton.h"
#include "App/QtText.h"
#include "Core/Sprites.h"

// The drawn pictures and the emoji font are resources of a static library: nothing else pulls them into the
// program.
static void InitArtResources() {
    Q_INIT_RESOURCE(cardroom_art);
}

static void InitEmojiFontResource() {
    Q_INIT_RESOURCE(emoji_font);
}

namespace cardroom {

Pictures::Pictures(QObject* parent) : QObject(parent), _emojiFamily(LoadEmojiFont()) {
    InitArtResources();
}

Pictures* Pictures::create(QQmlEngine* engine, QJSEngine*) {
    return EngineSingleton<Pictures>::Of(engine);
}

QString Pictures::LoadEmojiFont() {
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
    return {};
}

}  // namespace cardroom
