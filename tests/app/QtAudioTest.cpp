#include "Platform/QtAudio.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <algorithm>

#include "Pictures/Pictures.h"
#include "TestDevice.h"

namespace cardroom {
namespace {

QByteArray Resource(const QString& path) {
    Pictures pictures;  // brings the app's resources in
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(QtAudio, TheClipLengthComesFromTheWavFile) {
    EXPECT_NEAR(WavSeconds(Resource(QStringLiteral(":/art/sounds/card.wav"))), 0.14, 0.001);
    EXPECT_NEAR(WavSeconds(Resource(QStringLiteral(":/art/sounds/loop-1.wav"))), 6, 0.001);
    const QByteArray card = Resource(QStringLiteral(":/art/sounds/card.wav"));
    const struct {
        const char* what;
        QByteArray bytes;
    } broken[] = {
        {"nothing", {}},
        {"no RIFF", QByteArray("RIFX") + card.mid(4)},
        {"no WAVE", card.left(8) + "AVI " + card.mid(12)},
        {"cut in the header", card.left(30)},
    };
    for (const auto& b : broken) EXPECT_EQ(WavSeconds(b.bytes), 0) << b.what;
    // A file cut short plays only what it has.
    EXPECT_LT(WavSeconds(card.left(card.size() / 2)), 0.08);
}

TEST(QtAudio, TheAppsClipsAreSharedAndTheMasterVolumeReachesThemAll) {
    test::TestDevice device;
    Resource({});
    auto output = std::make_shared<QtAudioService>();
    Audio::SetService(output);
    AudioSource& card = Audio::Clip(CardClip);
    EXPECT_NEAR(card.ClipLength(), 0.14, 0.001);
    for (auto clip : LoopClips) EXPECT_NEAR(Audio::Clip(clip).ClipLength(), 6, 0.001);
    EXPECT_DOUBLE_EQ(Audio::Clip("no-such-clip").ClipLength(), 1);  // silent
    EXPECT_EQ(output->MakeSource("no-such-clip"), nullptr);

    // Qt decodes the clips on a thread of its own; every one of them loads.
    std::vector<QtAudioSource*> sources{dynamic_cast<QtAudioSource*>(&card)};
    for (auto clip : LoopClips) sources.push_back(dynamic_cast<QtAudioSource*>(&Audio::Clip(clip)));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return std::all_of(sources.begin(), sources.end(),
                               [](QtAudioSource* s) { return s && s->IsLoaded(); });
        },
        10000));

    Audio::SetMasterVolume(0);
    EXPECT_DOUBLE_EQ(output->MasterVolume(), 0);
    card.Play();  // with no sound server this plays silently; it must not fail
}

}  // namespace
}  // namespace cardroom
