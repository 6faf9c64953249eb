#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cardroom {

// Text from outside (a name, an identity, a client's field path, a peer's address or close reason) as it
// may appear inside one log line: control characters and backslashes are escaped (\n, \r, \t, \\, \xNN),
// so nothing a client sends can end a line or forge the next one, and text longer than `cap` bytes is cut
// with a note of its length, so a client cannot fill the log with one value.
inline constexpr std::size_t LogTextCap = 96;
std::string LogText(std::string_view text, std::size_t cap = LogTextCap);

// A whole line with its control characters escaped (backslashes stay as they are: the values in it are
// escaped already), as the log's last defence; its cap is for lines, not values.
std::string LogLine(std::string_view line);

}  // namespace cardroom
