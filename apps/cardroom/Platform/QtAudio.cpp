/*
 * Plays short WAV clips through QSoundEffect and works out each clip's length from the file's own
 * header. The service opens a clip from the resources, measures it, and hands the caller a source
 * to own while keeping a plain pointer for volume changes. Service and source point at each other,
 * so whichever is destroyed first takes itself out of the other.
 */
#include "QtAudio.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>
#include <QtEndian>
#include <algorithm>

#include "App/QtText.h"

namespace cardroom {

namespace {

// The caller checks that four bytes are left from `at`; nothing is checked here.
quint32 Le32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

}  // namespace

double WavSeconds(const QByteArray& wav) {
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE") return 0;
    quint32 byteRate = 0;
    // Chunks follow the header: "fmt " gives the byte rate, "data" the sound's size.
    for (qsizetype at = 12; at + 8 <= wav.size();) {
        const QByteArray id = wav.mid(at, 4);
        const quint32 size = Le32(wav, at + 4);
        // The byte rate lies 8 bytes into the chunk's body, after format, channels and sample
        // rate, hence 16 from the chunk's start.
        if (id == "fmt " && at + 20 <= wav.size()) byteRate = Le32(wav, at + 16);
        if (id == "data") {
            if (byteRate == 0) return 0;
            const auto available = static_cast<quint32>(std::max<qsizetype>(0, wav.size() - at - 8));
            // A header that promises more than the file holds is cut to the bytes present. With
            // 88200 bytes a second, 44100 bytes of data give 0.5 seconds.
            return static_cast<double>(std::min(size, available)) / byteRate;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14.
        at += 8 + static_cast<qsizetype>(size) + (size & 1);
    }
    return 0;
}

QtAudioService::QtAudioService() = default;

QtAudioService::~QtAudioService() {
    // Sources may outlive the service; with the pointer cleared their destructors no longer call
    // Forget on it.
    for (QtAudioSource* source : _sources) source->_service = nullptr;
    _sources.clear();
}

void QtAudioService::SetMasterVolume(double volume) {
    _volume = std::clamp(volume, 0.0, 1.0);
    for (QtAudioSource* source : _sources) source->SetVolume(_volume);
}

std::unique_ptr<AudioSource> QtAudioService::MakeSource(std::string_view clip) {
    const QString resource = QStringLiteral(":/art/sounds/") + FromUtf8(clip) + QStringLiteral(".wav");
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    const double length = WavSeconds(file.readAll());
    // A clip without a measurable length counts as missing, so the caller gets null here too.
    if (length <= 0) return nullptr;
    auto source = std::make_unique<QtAudioSource>(*this, resource, length);
    _sources.push_back(source.get());
    return source;
}

void QtAudioService::Forget(QtAudioSource* source) {
    std::erase(_sources, source);
}

QtAudioSource::QtAudioSource(QtAudioService& service, const QString& resource, double length)
    : _service(&service), _effect(std::make_unique<QSoundEffect>()), _length(length) {
    _effect->setSource(QUrl(QStringLiteral("qrc") + resource));
    SetVolume(service.MasterVolume());
}

QtAudioSource::~QtAudioSource() {
    if (_service) _service->Forget(this);
}

void QtAudioSource::Play() {
    _effect->play();
}

void QtAudioSource::SetVolume(double volume) {
    _effect->setVolume(static_cast<float>(volume));
}

bool QtAudioSource::IsPlaying() const {
    return _effect->isPlaying();
}

bool QtAudioSource::IsLoaded() const {
    return _effect->status() == QSoundEffect::Ready;
}

}  // namespace cardroom
