#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cardroom::art {

inline constexpr int SampleRate = 22050;

// A whole mono 16-bit PCM WAV file.
std::string Wav(const std::vector<std::int16_t>& samples, int rate = SampleRate);

// The snap of a card put down on the table: a short burst of filtered noise over a soft thump.
std::vector<std::int16_t> CardSound();

// A quiet chord that swells and fades over a few seconds; variants 0 to LoopVariants - 1 play different
// chords, so a loop of them does not repeat one sound.
inline constexpr int LoopVariants = 3;
std::vector<std::int16_t> LoopSound(int variant);

}  // namespace cardroom::art
