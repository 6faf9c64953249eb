#pragma once

#include <string>

namespace cardroom {

// A new random identifier (version 4) in its standard textual form: 32 lower-case hexadecimal digits in
// groups of 8, 4, 4, 4 and 12 joined by hyphens. Drawn from the system's entropy source, never from a
// clock-seeded generator, so that two devices started at the same moment still differ.
std::string NewGuid();

}  // namespace cardroom
