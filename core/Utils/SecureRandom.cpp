/*
 * Fills buffers from getrandom where its header exists, else from the random device file, and
 * builds the hexadecimal text on top of that.
 */
#include "Utils/SecureRandom.h"

#include <cerrno>
#include <stdexcept>
#include <vector>

#if __has_include(<sys/random.h>)
#include <sys/random.h>
#define CARDROOM_HAS_GETRANDOM 1
#else
#include <fstream>
#endif

namespace cardroom {

void SecureRandomBytes(void* data, std::size_t size) {
    auto* out = static_cast<unsigned char*>(data);
#ifdef CARDROOM_HAS_GETRANDOM
    // One call may deliver fewer bytes than asked, so the pointer and the remaining size advance
    // until nothing is left.
    while (size > 0) {
        const auto got = ::getrandom(out, size, 0);
        if (got < 0) {
            // A signal interrupted the call before it delivered anything; that is no failure, so
            // it is tried again.
            if (errno == EINTR) continue;
            throw std::runtime_error("the system's random generator failed");
        }
        out += got;
        size -= static_cast<std::size_t>(got);
    }
#else
    std::ifstream device("/dev/urandom", std::ios::binary);
    if (!device.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(size)))
        throw std::runtime_error("the system's random generator failed");
#endif
}

std::string SecureRandomHex(std::size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    SecureRandomBytes(raw.data(), raw.size());
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes * 2);
    for (unsigned char b : raw) {
        // High half first, so 0x0A gives "0a" and leading zeros are kept.
        text += digits[b >> 4];
        text += digits[b & 0x0F];
    }
    return text;
}

}  // namespace cardroom
