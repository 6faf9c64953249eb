#pragma once

#include <QObject>
#include <memory>
#include <vector>

#include "Platform/Audio.h"

class QSoundEffect;

namespace cardroom {

class QtAudioSource;

// The app's audio output through Qt Multimedia. The clips are the synthesised WAV files of the app's
// resources; the master volume reaches every source at once, those already playing too.
class QtAudioService final : public AudioService {
public:
    QtAudioService();
    ~QtAudioService() override;

    void SetMasterVolume(double volume) override;
    std::unique_ptr<AudioSource> MakeSource(std::string_view clip) override;
    double MasterVolume() const { return _volume; }

private:
    friend class QtAudioSource;
    void Forget(QtAudioSource* source);

    double _volume = 1;
    std::vector<QtAudioSource*> _sources;
};

// One clip played by a QSoundEffect.
class QtAudioSource final : public AudioSource {
public:
    QtAudioSource(QtAudioService& service, const QString& resource, double length);
    ~QtAudioSource() override;

    void Play() override;
    double ClipLength() const override { return _length; }
    void SetVolume(double volume);
    bool IsPlaying() const;
    // Whether the clip is decoded and ready to play (Qt loads it on a thread of its own).
    bool IsLoaded() const;

private:
    friend class QtAudioService;
    QtAudioService* _service;  // cleared when the output goes first
    std::unique_ptr<QSoundEffect> _effect;
    double _length;
};

// The length in seconds of a PCM WAV file's sound; 0 when the bytes are no such file.
double WavSeconds(const QByteArray& wav);

}  // namespace cardroom
