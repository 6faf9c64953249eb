#pragma once

#include <cstddef>
#include <string>

namespace cardroom {

// Bytes from the operating system's cryptographic generator, for secrets and for names a stranger must not
// guess. Throws std::runtime_error when the system gives none.
void SecureRandomBytes(void* data, std::size_t size);

// `bytes` random bytes as lower-case hexadecimal text (twice as many characters).
std::string SecureRandomHex(std::size_t bytes);

}  // namespace cardroom
