// The narrators read room changes back into moves, and the story tells them in each language.
#include <gtest/gtest.h>

#include "Catalogue/GameCatalogue.h"
#include "Core/Player.h"
#include "Games/TableStory.h"
#include "Localization/TablePhrases.h"

namespace cardroom::test {
namespace {

using Kind = TableEvent::Kind;

// A room of two seats, Emma and Luka, in the given state.
std::unique_ptr<Narrator> RoomOf(GameName game, std::int32_t state, PropertyTable extra = {}) {
    // The extra properties are merged last, so a test can override the defaults, as the replay
    // room does with "current". Begin gives the narrator the room to compare later changes with,
    // so the room must be complete before that call.
    std::unique_ptr<Narrator> narrator = FindGame(game)->MakeNarrator();
    PropertyTable room{{"state", state}, {"step", 10}, {"current", 0}};
    room.Set(Player::PropId(0), std::string("device0"));
    room.Set(Player::PropName(0), std::string("Emma"));
    room.Set(Player::PropId(1), std::string(Player::BotId));
    room.Set(Player::PropName(1), std::string("Luka"));
    room.Merge(extra);
    narrator->Begin(room);
    return narrator;
}

// Applies one change and joins the lines of its events with line breaks, leaving out events that
// give no line for this audience. The narrator moves on with each call, so telling the same change
// twice needs two narrators.
std::string Told(Narrator& narrator, const PropertyTable& changed, Language language = Language::English,
                 TableStory::Audience audience = TableStory::Audience::Table) {
    std::string lines;
    for (const TableEvent& event : narrator.Apply(changed)) {
        const std::string line = TableStory::Line(event, narrator, language, audience);
        if (!line.empty()) lines += (lines.empty() ? "" : "\n") + line;
    }
    return lines;
}

TEST(Narrator, TellsATablanetCaptureAndATablaWhenTheTableIsCleared) {
    const PropertyTable board{{"Board", StringArray{"0-1", "1-2", "3-9"}}};
    auto narrator = RoomOf(GameName::Tbl, static_cast<int>(Tablanet::State::Play), board);
    // A capture takes two changes: this one names the cards, and the next one, which updates the
    // board, is where the line is told. Card references are suit and rank counted from zero, with
    // ranks starting at two: "2-5" is the seven of hearts.
    narrator->Apply({{"state", static_cast<int>(Tablanet::State::Taken)},
                     {"handCard", std::string("2-5")},
                     {"boardCards", StringArray{"0-1", "1-2"}}});
    EXPECT_EQ(Told(*narrator, {{"state", 3}, {"Board", StringArray{"3-9"}}}), "Emma captured 3♣ 4♦ with 7♥");

    narrator->Apply({{"state", static_cast<int>(Tablanet::State::Taken)},
                     {"current", 1},
                     {"handCard", std::string("2-12")},
                     {"boardCards", StringArray{"3-9"}}});
    // The board is now empty, which adds the tabla; the capture before it left "3-9" lying and did
    // not.
    EXPECT_EQ(Told(*narrator, {{"state", 3}, {"Board", StringArray{}}}), "Luka captured J♠ with A♥: tabla!");
}

TEST(Narrator, TellsTheSuitAnEightNamesAndHidesTheCardsDrawnFromTheTable) {
    auto narrator = RoomOf(GameName::Cre, static_cast<int>(CrazyEights::State::Play),
                           {{"Hand0", StringArray{"0-6", "1-1"}}, {"Board", StringArray{"2-2"}}});
    narrator->Apply({{"state", static_cast<int>(CrazyEights::State::DroppedEight)},
                     {"dropCard", std::string("0-6")},
                     {"chosenSuit", 3}});
    // The same change already passes the turn to seat 1, yet the line must name Emma, who held the
    // turn before it.
    EXPECT_EQ(Told(*narrator, {{"state", 2}, {"Hand0", StringArray{"1-1"}}, {"current", 1}}),
              "Emma played 8♣ and named ♠");

    narrator->Apply({{"state", static_cast<int>(CrazyEights::State::Taken)}});
    const PropertyTable drawn{{"state", 2}, {"Hand1", StringArray{"1-12"}}};
    // A second narrator starts at the moment of the draw, with seat 1 to move, because the first
    // one has used up the change by the time the other audience is asked. The table hears only
    // that a card was drawn, while the audience for everything hears which one.
    auto replay = RoomOf(GameName::Cre, static_cast<int>(CrazyEights::State::Taken), {{"current", 1}});
    EXPECT_EQ(Told(*narrator, drawn), "Luka drew a card");
    EXPECT_EQ(Told(*replay, drawn, Language::English, TableStory::Audience::Everything), "Luka drew A♦");
}

TEST(Narrator, TellsWhetherARemiCardCameFromTheTableOrTheDeck) {
    // Both narrators start from this table and differ only in the card taken. "2-9" lies open on
    // the board and may be named, while "1-4" comes out of the deck and must stay untold.
    const PropertyTable table{{"Board", StringArray{"0-3", "2-9"}}, {"Deck", StringArray{"1-4"}}};
    auto narrator = RoomOf(GameName::Rem, static_cast<int>(Remi::State::Took), table);
    narrator->Apply({{"dropCard", std::string("2-9")}});
    EXPECT_EQ(Told(*narrator, {{"state", 4}, {"Board", StringArray{"0-3"}}, {"Hand0", StringArray{"2-9"}}}),
              "Emma took J♥ from the table");

    auto fromDeck = RoomOf(GameName::Rem, static_cast<int>(Remi::State::Took), table);
    fromDeck->Apply({{"dropCard", std::string("1-4")}});
    const PropertyTable took{{"state", 4}, {"Deck", StringArray{}}, {"Hand0", StringArray{"1-4"}}};
    EXPECT_EQ(Told(*fromDeck, took), "Emma took a card from the deck");
}

TEST(Narrator, TellsTheGameStartAndTheScoreWithEverySeatsAwardAndTotal) {
    // The points given here are the totals before the game. The award is the difference to the new
    // total, so 2 to 3 reads as +1, and a seat whose total stays at 1 is still listed with 0.
    auto narrator = RoomOf(GameName::Sdm, static_cast<int>(Sevens::State::GameEnd),
                           {{Player::PropPoints(0), 2}, {Player::PropPoints(1), 1}});
    EXPECT_EQ(Told(*narrator, {{"state", 0}, {Player::PropPoints(0), 3}, {Player::PropPoints(1), 1}},
                   Language::Slovene),
              "Rezultat: Emma +1 (skupaj 3), Luka 0 (skupaj 1)");
    EXPECT_EQ(Told(*narrator, {{"state", 1}, {"seed", 5}}), "Game 1");
}

TEST(TablePhrases, GiveEveryPhraseInEveryLanguageAndLeaveBracesInANameAlone) {
    for (int i = 0; i < TablePhraseCount; ++i)
        for (Language language : AllLanguages)
            EXPECT_TRUE(HasPhrase(static_cast<TablePhrase>(i), language))
                << i << " in " << LanguageName(language);
    // The player's name is itself a placeholder, "{c}". It must come out unchanged, so a value
    // that has been filled in may not be searched for placeholders again.
    EXPECT_EQ(Phrase(TablePhrase::Played, Language::English, {{"p", "{c}"}, {"c", "7♥"}}), "{c} played 7♥");
    EXPECT_EQ(CardName(2, 10, Language::English), "Queen of Hearts");
    EXPECT_EQ(CardName(2, 10, Language::Romanian), "Damă de Cupă");
}

}  // namespace
}  // namespace cardroom::test
