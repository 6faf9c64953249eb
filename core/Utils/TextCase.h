#pragma once

#include <string>
#include <string_view>

namespace cardroom {

// The UTF-8 text in capitals: ASCII and the Latin letters of the interface languages (č → Č, ș → Ș, ă → Ă
// ...). Other characters, and bytes that are not valid UTF-8, stay as they are.
std::string ToUpper(std::string_view text);

}  // namespace cardroom
