// The generator and the seeded shuffle, as every device computes them.
#include <ostream>

#include "Args.h"
#include "Catalogue/GameCatalogue.h"
#include "Commands.h"
#include "Extensions/ListExtensions.h"
#include "Utils/SubtractiveRandom.h"

namespace cardroom::sim {

namespace {

GameName GameOption(const Args& args) {
    const std::string code = args.String("game");
    auto game = ParseGameCode(code);
    if (!game) throw UsageError("unknown game '" + code + "' (" + GameCodeList() + ")");
    return *game;
}

// Starts a new generator at the seed on each call, so the order depends only on the game and the
// seed, never on a deck shuffled before. The deck is shuffled in place, so its starting order
// matters as much as the seed does.
StringArray ShuffledDeck(GameName game, std::int32_t seed) {
    StringArray deck = GetSerializedDeck(game);
    SubtractiveRandom rng(seed);
    ListExtensions::Shuffle(deck, rng);
    return deck;
}

// The separator goes before each card but the first, so the line has no trailing space; an empty
// deck still prints its newline.
void PrintLine(const StringArray& cards, std::ostream& out) {
    for (std::size_t i = 0; i < cards.size(); ++i) out << (i ? " " : "") << cards[i];
    out << '\n';
}

}  // namespace

// One generator serves the whole loop, so the lines are successive draws of one sequence, and a
// count of 0 prints nothing. A negative max is refused before the first draw, while 0 passes the
// check.
int RandomCommand(const std::vector<std::string>& words, std::ostream& out) {
    Args args(words, {"seed", "count", "max"});
    const std::int32_t seed = args.Int32("seed");
    const std::int64_t count = args.NonNegative("count");
    const auto max = args.OptionalInt32("max");
    if (max && *max < 0) throw UsageError("--max must be non-negative, got " + std::to_string(*max));
    SubtractiveRandom rng(seed);
    for (std::int64_t i = 0; i < count; ++i) out << (max ? rng.Next(*max) : rng.Next()) << '\n';
    return 0;
}

int ShuffleCommand(const std::vector<std::string>& words, std::ostream& out) {
    Args args(words, {"game", "seed"});
    const GameName game = GameOption(args);
    PrintLine(ShuffledDeck(game, args.Int32("seed")), out);
    return 0;
}

// Each game's deck is shuffled from the same seed afresh, so its line is what ShuffleCommand
// prints for that game and seed, wherever the game stands in the catalogue.
int DemoCommand(const std::vector<std::string>& words, std::ostream& out) {
    Args args(words, {"seed"});
    const std::int32_t seed = args.Has("seed") ? args.Int32("seed") : 2026;
    out << "Cardroom: every device lays out the same deal from the room's seed " << seed << ".\n";
    for (const GameEntry& entry : GameCatalogue) {
        out << entry.Code << ": ";
        PrintLine(ShuffledDeck(entry.Game, seed), out);
    }
    return 0;
}

}  // namespace cardroom::sim
