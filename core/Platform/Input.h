#pragma once

namespace cardroom {

enum class Key { Escape };

// The keys of one device. The view reports a press between frames; the logic asks during the next frame
// whether the key went down in it (so one press is seen by one frame only).
namespace Input {
void Press(Key key);
// Whether the key went down in this frame and no one has used that press yet.
bool GetKeyDown(Key key);
// Marks this frame's press as handled: GetKeyDown gives false for the rest of the frame. One press of the
// back key closes one panel, whatever order the panels check it in.
void UseKeyDown(Key key);
}  // namespace Input

}  // namespace cardroom
