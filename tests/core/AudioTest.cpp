/*
 * Checks that a clip's source is made once for a device by its output and then shared, and that a
 * silent source with a length of 1 second takes its place when there is no output or the output
 * returns null.
 */
#include "Platform/Audio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestDevice.h"

namespace cardroom {
namespace {

struct CountingSource : AudioSource {
    explicit CountingSource(double seconds) : length(seconds) {}
    void Play() override { ++plays; }
    double ClipLength() const override { return length; }
    double length;
    int plays = 0;
};

// Writes down each clip it is asked for, so a test can tell a new source from a shared one. It
// knows only the card clip and answers null for others.
struct ClipOutput : AudioService {
    void SetMasterVolume(double v) override { volume = v; }
    std::unique_ptr<AudioSource> MakeSource(std::string_view clip) override {
        made.emplace_back(clip);
        if (clip != CardClip) return nullptr;
        return std::make_unique<CountingSource>(0.14);
    }
    double volume = -1;
    std::vector<std::string> made;
};

TEST(Audio, AClipIsMadeOnceByTheOutputAndSharedByEveryone) {
    test::TestDevice device;
    auto output = std::make_shared<ClipOutput>();
    Audio::SetService(output);
    AudioSource& first = Audio::Clip(CardClip);
    AudioSource& second = Audio::Clip(CardClip);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(output->made, std::vector<std::string>{"card"});
    EXPECT_DOUBLE_EQ(first.ClipLength(), 0.14);
    first.Play();
    // Played through one reference and counted through the other. The cast holds because
    // ClipOutput makes no other kind of source.
    EXPECT_EQ(static_cast<CountingSource&>(second).plays, 1);
}

TEST(Audio, WithoutAnOutputOrForAnUnknownClipTheSourceIsSilent) {
    test::TestDevice device;
    AudioSource& headless = Audio::Clip(LoopClips[0]);
    headless.Play();
    EXPECT_DOUBLE_EQ(headless.ClipLength(), 1);  // a loop of silent clips still waits between them

    // The first device stays alive beside this one, so the addresses compared below belong to two
    // living sources and not to memory used again.
    test::TestDevice other("other");
    auto output = std::make_shared<ClipOutput>();
    Audio::SetService(output);
    EXPECT_DOUBLE_EQ(Audio::Clip("no-such-clip").ClipLength(), 1);
    EXPECT_NE(&Audio::Clip(LoopClips[0]), &headless);  // each device keeps its own sources
}

}  // namespace
}  // namespace cardroom
