/*
 * Stores each preference under a prefixed, encoded key in QSettings, with one prefix for integers
 * and another for strings. A setter first removes the key's entry of the other kind, so a key
 * written here holds one kind at a time, and then syncs. A getter looks only under its own prefix.
 */
#include "QtPreferences.h"

#include <QSettings>

namespace cardroom {

namespace {

// Keys may hold any character; QSettings gives '/' and '\' a meaning, so keys are percent-encoded.
QString Encoded(std::string_view key) {
    // A key "a/b" becomes "a%2Fb" and so stays one level deep. The encoded form is plain ASCII, so
    // Latin-1 loses nothing.
    return QString::fromLatin1(
        QByteArray(key.data(), static_cast<qsizetype>(key.size())).toPercentEncoding());
}

QString IntKey(std::string_view key) {
    return QStringLiteral("int/") + Encoded(key);
}

QString StringKey(std::string_view key) {
    return QStringLiteral("string/") + Encoded(key);
}

}  // namespace

QtPreferences::QtPreferences() : _settings(std::make_unique<QSettings>()) {}

QtPreferences::QtPreferences(const QString& iniFile)
    : _settings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

QtPreferences::~QtPreferences() = default;

int QtPreferences::GetInt(std::string_view key, int defaultValue) const {
    bool ok = false;
    // An unset key and a text that is no number both leave `ok` false and give the default.
    const int value = _settings->value(IntKey(key)).toInt(&ok);
    return ok ? value : defaultValue;
}

void QtPreferences::SetInt(std::string_view key, int value) {
    _settings->remove(StringKey(key));
    _settings->setValue(IntKey(key), value);
    Save();
}

std::string QtPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const QVariant value = _settings->value(StringKey(key));
    // Validity, not emptiness, marks an unset key, so a stored empty text does not turn into the
    // default.
    if (!value.isValid()) return std::string(defaultValue);
    return value.toString().toStdString();
}

void QtPreferences::SetString(std::string_view key, std::string_view value) {
    _settings->remove(IntKey(key));
    _settings->setValue(StringKey(key),
                        QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
    Save();
}

bool QtPreferences::HasKey(std::string_view key) const {
    return _settings->contains(IntKey(key)) || _settings->contains(StringKey(key));
}

void QtPreferences::DeleteKey(std::string_view key) {
    _settings->remove(IntKey(key));
    _settings->remove(StringKey(key));
    Save();
}

void QtPreferences::Save() {
    _settings->sync();
}

}  // namespace cardroom
