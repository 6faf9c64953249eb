#pragma once

namespace cardroom {

enum class Key { Escape };

// The keys of one device. The view reports a press between frames; the logic asks during the next frame
// whether the key went down in it (so one press is seen by one frame only).
namespace Input {
void Press(Key key);
bool GetKeyDown(Key key);
}  // namespace Input

}  // namespace cardroom
