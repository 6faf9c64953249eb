#pragma once

#include <optional>
#include <string_view>

#include "Platform/PropertyTable.h"

namespace cardroom {

// Values travel as their integers in the room key "game".
enum class GameName : int { All = -1, Sdm = 0, Tbl = 1, Mau = 2, Cre = 3, Rem = 4 };

inline constexpr GameName AllGames[] = {GameName::Sdm, GameName::Tbl, GameName::Mau, GameName::Cre,
                                        GameName::Rem};

// The short codes the tools use: "sdm", "tbl", "mau", "cre", "rem".
std::optional<GameName> ParseGameCode(std::string_view code);
std::string_view GameCode(GameName game);

// The serialized deck of a game (its Props::GetSerializedDeck); All has none.
StringArray GetSerializedDeck(GameName game);

}  // namespace cardroom
