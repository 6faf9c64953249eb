#include "SoundArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace cardroom::art {

namespace {

void Put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}

void Put32(std::string& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

std::int16_t ToSample(double v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
}

// A small fixed generator, so the noise (and with it the file) is the same on every build.
class Noise {
public:
    double Next() {
        _state = _state * 1664525u + 1013904223u;
        return static_cast<double>(_state >> 8) / static_cast<double>(1u << 24) * 2 - 1;
    }

private:
    std::uint32_t _state = 0x2545f491u;
};

double Frequency(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

}  // namespace

std::string Wav(const std::vector<std::int16_t>& samples, int rate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<std::uint32_t>(rate));
    Put32(out, static_cast<std::uint32_t>(rate * 2));
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

std::vector<std::int16_t> CardSound() {
    const int count = SampleRate * 14 / 100;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    Noise noise;
    double low = 0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        low += 0.35 * (noise.Next() - low);  // one-pole low-pass: a papery rather than hissing snap
        const double snap = low * std::exp(-t * 60);
        const double thump = 0.5 * std::sin(2 * std::numbers::pi * 150 * t) * std::exp(-t * 35);
        const double attack = std::min(1.0, t * 2000);
        samples[static_cast<std::size_t>(i)] = ToSample(0.55 * attack * (snap + thump));
    }
    return samples;
}

std::vector<std::int16_t> LoopSound(int variant) {
    // Semitones from A4 of each chord's notes: C major 7, A minor 7, F major 7, all low and soft.
    static constexpr std::array<std::array<int, 4>, LoopVariants> chords = {
        {{-21, -17, -14, -10}, {-24, -21, -17, -14}, {-28, -24, -21, -17}}};
    const auto& chord = chords[static_cast<std::size_t>(std::clamp(variant, 0, LoopVariants - 1))];
    const double seconds = 6;
    const int count = static_cast<int>(seconds * SampleRate);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        double v = 0;
        for (int n = 0; n < static_cast<int>(chord.size()); ++n) {
            const double f = Frequency(chord[static_cast<std::size_t>(n)]);
            const double wobble = 1 + 0.002 * std::sin(2 * std::numbers::pi * (0.2 + 0.07 * n) * t);
            v += std::sin(2 * std::numbers::pi * f * wobble * t) +
                 0.25 * std::sin(4 * std::numbers::pi * f * t);
        }
        // Swells in over two seconds and out over the last two, so clips joined end to end do not click.
        const double envelope = std::sin(std::numbers::pi * t / seconds);
        samples[static_cast<std::size_t>(i)] = ToSample(0.06 * envelope * envelope * v);
    }
    return samples;
}

}  // namespace cardroom::art
