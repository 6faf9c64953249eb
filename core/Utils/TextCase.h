#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cardroom {

// The UTF-8 text in capitals: ASCII and the Latin letters of the interface languages (č → Č, ș → Ș, ă → Ă
// ...). Other characters, and bytes that are not valid UTF-8, stay as they are.
std::string ToUpper(std::string_view text);
// The same in small letters.
std::string ToLower(std::string_view text);
// The first `count` UTF-8 characters of the text (all of it when it is shorter); a character is never cut.
std::string Utf8Left(std::string_view text, std::size_t count);
// How many UTF-8 characters the text holds: every byte that does not continue a character starts one.
std::size_t Utf8Length(std::string_view text);

}  // namespace cardroom
