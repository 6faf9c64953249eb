#pragma once

#include <cstddef>

namespace cardroom {

// Escape is the back key; the others play at the table: the arrows move the keyboard's focus over the cards,
// Select (Space) chooses the focused card, Play (Enter) plays, Choice1 to Choice4 answer a four-way choice.
enum class Key { Escape, Left, Right, Up, Down, Select, Play, Choice1, Choice2, Choice3, Choice4 };
inline constexpr std::size_t KeyCount = 11;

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
