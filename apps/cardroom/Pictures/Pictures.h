#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

class QQmlEngine;
class QJSEngine;

namespace cardroom {

// The QML singleton `Pictures`: where the picture of a catalogue name comes from. Cards and avatars are
// the project's drawings (SVG in the app's resources, sharp at any size); flags and gifts are colour emoji
// drawn with the bundled Noto Color Emoji font.
class Pictures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString emojiFamily READ emojiFamily CONSTANT)

public:
    explicit Pictures(QObject* parent = nullptr);
    static Pictures* create(QQmlEngine* engine, QJSEngine*);

    // Adds the bundled emoji font to the application's fonts; returns its family, empty when it is missing.
    static QString LoadEmojiFont();

    QString emojiFamily() const { return _emojiFamily; }
    // The image URL of a drawn picture ("card-3-12", "card-back", "bow-1625964"); empty for other names.
    // With fourColours a card's face has each suit in its own colour.
    Q_INVOKABLE QString source(const QString& name, bool fourColours = false) const;
    // The emoji of a flag or gift ("Iceland", "300_hamburger"); empty for other names.
    Q_INVOKABLE QString emoji(const QString& name) const;
    // Plain text (a chat message) as rich text whose emoji are drawn in colour with the bundled font: the
    // system's own fonts have some of them in black and white, and a font that has a character is used
    // before any other is asked. Everything else is escaped and keeps the text's own font.
    Q_INVOKABLE QString withEmojiFont(const QString& text) const;

private:
    QString _emojiFamily;
};

}  // namespace cardroom
