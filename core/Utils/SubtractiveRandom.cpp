/*
 * Spreads the seed over table slots 1 to 55, then makes each number by subtracting two slots and
 * storing the result back. The other draws scale one such step, so devices stay in agreement only
 * while they make the same number of calls in the same order.
 */
#include "Utils/SubtractiveRandom.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace cardroom {

namespace {

constexpr std::int32_t Big = std::numeric_limits<std::int32_t>::max();  // 2147483647
constexpr std::int32_t Seed = 161803398;

// a - b with the wrap-around of 32-bit two's-complement arithmetic; the deal order depends on it.
std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

SubtractiveRandom::SubtractiveRandom(std::int32_t seed) {
    // The minimum has no positive counterpart in 32 bits. Seeds 5 and -5 give the same sequence.
    const std::int32_t s = seed == std::numeric_limits<std::int32_t>::min() ? Big : (seed < 0 ? -seed : seed);
    std::int32_t mj = Seed - s;
    _table[55] = mj;
    std::int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so slots 21, 42, 8 and so on are each filled once.
        const int ii = (21 * i) % 55;
        _table[ii] = mk;
        mk = WrapSub(mj, mk);
        if (mk < 0) mk = WrapAdd(mk, Big);
        mj = _table[ii];
    }
    for (int k = 0; k < 4; ++k) {
        for (int i = 1; i < 56; ++i) {
            // Works in place: slot 25 subtracts slot 1, already changed in this pass, so the loop
            // order matters.
            _table[i] = WrapSub(_table[i], _table[1 + (i + 30) % 55]);
            if (_table[i] < 0) _table[i] = WrapAdd(_table[i], Big);
        }
    }
    _next = 0;
    _lag = 21;
}

std::int32_t SubtractiveRandom::Next() {
    int n = _next + 1;
    // Slot 0 is unused; both positions wrap from 55 to 1.
    if (n >= 56) n = 1;
    int p = _lag + 1;
    if (p >= 56) p = 1;
    std::int32_t r = WrapSub(_table[n], _table[p]);
    // Keeps the result below Big, and so NextDouble below 1.
    if (r == Big) r = Big - 1;
    if (r < 0) r = WrapAdd(r, Big);
    _table[n] = r;
    _next = n;
    _lag = p;
    return r;
}

double SubtractiveRandom::NextDouble() {
    return Next() * (1.0 / Big);
}

std::int32_t SubtractiveRandom::Next(std::int32_t maxValue) {
    if (maxValue < 0)
        throw std::out_of_range("maxValue must be non-negative, got " + std::to_string(maxValue));
    return static_cast<std::int32_t>(NextDouble() * maxValue);
}

std::int32_t SubtractiveRandom::Next(std::int32_t minValue, std::int32_t maxValue) {
    if (minValue > maxValue)
        throw std::out_of_range("minValue " + std::to_string(minValue) + " is greater than maxValue " +
                                std::to_string(maxValue));
    const double span = static_cast<double>(static_cast<std::int64_t>(maxValue) - minValue);
    // The offset is truncated before the minimum is added: for -3, 3 and a draw of 0.25, 1.5
    // becomes 1 and the result is -2.
    return static_cast<std::int32_t>(minValue + static_cast<std::int64_t>(NextDouble() * span));
}

}  // namespace cardroom
