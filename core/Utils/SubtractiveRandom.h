#pragma once

#include <array>
#include <cstdint>

namespace cardroom {

// The seeded generator every device of a room runs bit for bit alike: a lagged subtractive generator on
// signed 32-bit integers with two's-complement wrap-around. Every call consumes exactly one raw step.
class SubtractiveRandom {
public:
    explicit SubtractiveRandom(std::int32_t seed);

    // One raw step, in [0, 2147483647).
    std::int32_t Next();
    // In [0, maxValue); a negative maxValue is an out-of-range error.
    std::int32_t Next(std::int32_t maxValue);
    // In [minValue, maxValue); minValue above maxValue is an out-of-range error.
    std::int32_t Next(std::int32_t minValue, std::int32_t maxValue);
    // In [0, 1).
    double NextDouble();

private:
    std::array<std::int32_t, 56> _table{};
    int _next = 0;
    int _lag = 21;
};

}  // namespace cardroom
