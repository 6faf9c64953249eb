/*
 * Checks how Strong::SampleDeal deals out the cards a seat cannot see, and how
 * Strong::BestCandidate chooses between moves. The tests start from the view of FourSeats, and
 * several add knowledge to it: a known stock, the events of a hand or a named suit. A deal has to
 * use up the unseen cards without repeats and to respect the knowledge that fits. Where chance
 * matters, a test draws many deals from a fixed seed and looks for what must hold each time as
 * well as for what must turn up at least once.
 */
#include "Games/Strong/Search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

namespace cardroom {
namespace {

using Strong::Observation;
using Strong::SearchRandom;

// Seat 0 holds five clubs; three other seats hold five cards each; the stock the rest.
Observation FourSeats() {
    Observation view;
    view.Seats = 4;
    view.Seat = 0;
    for (int rank = 0; rank < 5; ++rank) view.Hand.push_back({CardSuit::Club, static_cast<CardRank>(rank)});
    view.OpenStacks["Board"] = {{CardSuit::Heart, CardRank::King}};
    view.HandCounts = {5, 5, 5, 5};
    // Has to agree with the hands and the board: 52 less the own five, the one on the board and 3
    // x 5 in the other hands leaves 31. A test that changes those must set this again.
    view.DeckCount = 52 - 5 - 1 - 15;
    return view;
}

bool Contains(const std::vector<CardId>& cards, CardId card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

TEST(StrongSearch, ADealGivesEveryUnseenCardOnceAndEverySeatItsCount) {
    const Observation view = FourSeats();
    SearchRandom random(5);
    const auto deal = Strong::SampleDeal(view, Strong::DeckFrom(CardRank::Two), random);
    ASSERT_TRUE(deal);
    EXPECT_EQ(deal->Hands[0], view.Hand);
    // Gathers the hidden cards only, 31 of the stock and 15 of seats 1 to 3, which is the 46
    // expected below. The own hand is seen and stays out.
    std::vector<CardId> all = deal->Stock;
    for (std::size_t seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(deal->Hands[seat].size(), 5u);
        if (seat > 0) all.insert(all.end(), deal->Hands[seat].begin(), deal->Hands[seat].end());
    }
    EXPECT_EQ(all.size(), 46u);
    for (CardId card : all) {
        EXPECT_FALSE(Contains(view.Hand, card));
        EXPECT_FALSE(Contains(view.Stack("Board"), card));
        // Together with the total of 46 this shows that nothing is missing: that many different
        // cards, none of them seen, are the whole unseen part of the deck.
        EXPECT_EQ(std::count(all.begin(), all.end(), card), 1);
    }
}

TEST(StrongSearch, AStockKnownFromTheBoardIsDealtInItsOrderAndTheCardsSeenTakenStayWithTheirSeats) {
    Observation view = FourSeats();
    const CardId heartTwo{CardSuit::Heart, CardRank::Two}, spadeAce{CardSuit::Spade, CardRank::Ace},
        diamondNine{CardSuit::Diamond, CardRank::Nine};
    view.KnownStock = {spadeAce, heartTwo};
    // Seat 2 was seen taking the Nine of Diamonds: its events name it.
    const Strong::HandEvent dealt{};
    // Five cards come in, as many as seat 2 holds. Events that do not add up to the hand are not
    // followed, as the last case of the hand order test shows, and the Nine would then be dealt
    // anywhere.
    view.Events = {
        {}, {}, {dealt, dealt, dealt, dealt, {Strong::HandEvent::Kind::Received, true, diamondNine}}, {}};
    SearchRandom random(17);
    for (int sample = 0; sample < 40; ++sample) {
        // The known stock holds whether or not the hands are dealt in their order; the card seen taken is
        // followed with the hand's order.
        const bool inOrder = sample % 2 == 1;
        const auto deal = Strong::SampleDeal(view, Strong::DeckFrom(CardRank::Two), random, inOrder);
        ASSERT_TRUE(deal);
        // Stops on a wrong size before the next lines index the stock.
        ASSERT_EQ(deal->Stock.size(), static_cast<std::size_t>(view.DeckCount));
        EXPECT_EQ(deal->Stock[0], spadeAce);
        EXPECT_EQ(deal->Stock[1], heartTwo);
        if (!inOrder) continue;
        EXPECT_TRUE(Contains(deal->Hands[2], diamondNine));
        EXPECT_EQ(deal->Hands[2].size(), 5u);
        for (std::size_t seat : {1u, 3u}) EXPECT_FALSE(Contains(deal->Hands[seat], diamondNine));
    }
}

TEST(StrongSearch, WhatTheRecordKnowsIsLeftUnusedWhenItDoesNotFitTheRoom) {
    const CardId ownClub = FourSeats().Hand.front();
    const CardId spadeAce{CardSuit::Spade, CardRank::Ace};
    struct Case {
        const char* what;
        std::vector<CardId> knownStock;
        std::vector<std::vector<CardId>> held;  // seen going into each hand
    };
    // Followed literally, each case would spoil the deal: the own club would be dealt although it
    // is held, the Ace would come twice, or seat 1 would get more than its five cards. The deal
    // must succeed all the same, with the ordinary counts.
    const Case cases[] = {
        {"a card of the own hand in the stock", {ownClub}, {}},
        {"a card known twice", {spadeAce}, {{}, {spadeAce}, {}, {}}},
        {"more cards known in a hand than it holds", {}, {{}, Strong::DeckFrom(CardRank::Eight), {}, {}}},
    };
    for (const Case& c : cases) {
        Observation view = FourSeats();
        view.KnownStock = c.knownStock;
        view.Events.resize(c.held.size());
        for (std::size_t seat = 0; seat < c.held.size(); ++seat)
            for (CardId card : c.held[seat])
                view.Events[seat].push_back({Strong::HandEvent::Kind::Received, true, card});
        SearchRandom random(23);
        const auto deal = Strong::SampleDeal(view, Strong::DeckFrom(CardRank::Two), random, true);
        ASSERT_TRUE(deal) << c.what;
        std::vector<CardId> all = deal->Stock;
        for (std::size_t seat = 1; seat < 4; ++seat) {
            EXPECT_EQ(deal->Hands[seat].size(), 5u) << c.what;
            all.insert(all.end(), deal->Hands[seat].begin(), deal->Hands[seat].end());
        }
        EXPECT_FALSE(Contains(all, ownClub)) << c.what;
        for (CardId card : all) EXPECT_EQ(std::count(all.begin(), all.end(), card), 1) << c.what;
    }
}

// Seat 2 named Hearts with the Eight of Spades: a computer player names the suit it holds most of, so the
// deals lean that way, while a human's other choice stays possible.
TEST(StrongSearch, ASeatThatNamedASuitMostlyHoldsThatSuitMostOften) {
    const auto heartsMost = [](const std::vector<CardId>& hand) {
        std::array<int, 4> counts{};
        // Adds the Spade that went with the naming, since it is no longer in the hand.
        ++counts[static_cast<std::size_t>(CardSuit::Spade)];
        for (CardId card : hand) ++counts[static_cast<std::size_t>(card.Suit)];
        // A tie still counts for Hearts. Two Hearts, two Clubs and one Spade give 2, 2 and 1 + 1 =
        // 2, which passes; one Heart beside one Spade gives 1 against 2, which does not.
        return std::none_of(counts.begin(), counts.end(), [&](int count) {
            return count > counts[static_cast<std::size_t>(CardSuit::Heart)];
        });
    };
    const auto share = [&](bool named) {
        Observation view = FourSeats();
        if (named) {
            view.NamedSuit = {-1, -1, static_cast<std::int32_t>(CardSuit::Heart), -1};
            view.NamedWithSuit = {-1, -1, static_cast<std::int32_t>(CardSuit::Spade), -1};
        }
        // Both shares start from the same seed, so the naming is the only difference between them.
        SearchRandom random(29);
        int consistent = 0;
        for (int sample = 0; sample < 400; ++sample) {
            const auto deal = Strong::SampleDeal(view, Strong::DeckFrom(CardRank::Two), random);
            // An ASSERT cannot stand in a lambda that returns a value, so the loop goes on after a
            // failure and the next line must test the deal again before reading it.
            EXPECT_TRUE(deal);
            if (deal && heartsMost(deal->Hands[2])) ++consistent;
        }
        return consistent / 400.0;
    };
    const double without = share(false), with = share(true);
    // Out of 400 deals, fewer than 200 fit without the naming and more than 300 with it, yet at
    // least one of the latter does not.
    EXPECT_LT(without, 0.5);
    EXPECT_GT(with, 0.75);
    EXPECT_LT(with, 1.0) << "another choice stays possible";
}

// Dealing the hidden hands in the order the open play allows: a classic player plays the first card in its
// hand's order that goes (a wild card only when no other does), and a hand's order is that of its cards'
// coming. Each case gives seat 1's events, and what every deal of its hand must show.
TEST(StrongSearch, AHandDealtInItsOrderHoldsWhereTheClassicPlayWouldHaveShownIt) {
    using Strong::CardBit;
    using Strong::CardSet;
    using Strong::HandEvent;
    using Kind = HandEvent::Kind;
    // A CardSet has a bit for each card, so suits and ranks are joined with | and a card is looked
    // up with &.
    const auto suit = [](CardSuit s) {
        CardSet set = 0;
        for (int rank = 0; rank <= 12; ++rank) set |= CardBit({s, static_cast<CardRank>(rank)});
        return set;
    };
    const auto rank = [](CardRank r) {
        CardSet set = 0;
        for (CardSuit s : AllSuits) set |= CardBit({s, r});
        return set;
    };
    const CardId diamondQueen{CardSuit::Diamond, CardRank::Queen}, clubJack{CardSuit::Club, CardRank::Jack},
        heartFive{CardSuit::Heart, CardRank::Five}, spadeAce{CardSuit::Spade, CardRank::Ace};
    const CardSet jacks = rank(CardRank::Jack);
    // On the King of Hearts: the hearts, the kings and the jacks go, the jacks after the others.
    const CardSet onKing = suit(CardSuit::Heart) | rank(CardRank::King) | jacks;
    // A wild card played on the King proves that none of these was held, but says nothing about
    // further jacks.
    const CardSet plainOnKing = onKing & ~jacks;
    // Stands for a card that came into the hand unseen.
    const HandEvent dealt{};
    struct Case {
        const char* what;
        std::vector<HandEvent> events;
        // Equals the cards that came less those played, for instance 5 - 1 = 4. Only the last case
        // breaks this on purpose, with two events for five cards.
        std::size_t hand;            // the cards seat 1 holds now
        std::vector<CardId> played;  // now on the board
        // Has to hold in each of the 200 deals. It is called without a check, so a case cannot
        // leave it null.
        std::function<bool(const std::vector<CardId>&)> always;
        // Has to hold in at least one deal, which shows that the dealing does not rule out too
        // much; null skips the check.
        std::function<bool(const std::vector<CardId>&)> sometimes;
    };
    const auto none = [](CardSet cards) {
        // Takes the set by copy, because the returned lambda outlives the parameter it was made
        // from.
        return [cards](const std::vector<CardId>& hand) {
            return std::none_of(hand.begin(), hand.end(),
                                [cards](CardId c) { return (CardBit(c) & cards) != 0; });
        };
    };
    const auto any = [](CardSet cards) {
        return [cards](const std::vector<CardId>& hand) {
            return std::any_of(hand.begin(), hand.end(),
                               [cards](CardId c) { return (CardBit(c) & cards) != 0; });
        };
    };
    // A Played event lists the cards that would have gone and, after them, the plain ones among
    // those. In the first case the Queen of Diamonds came fifth, so the four cards left were all
    // ahead of it: a Diamond or a Queen among them would have been played instead. A jack may be
    // there, since it waits for the plain cards.
    const Case cases[] = {
        {"a card seen drawn and played: nothing dealt before it went",
         {dealt,
          dealt,
          dealt,
          dealt,
          {Kind::Received, true, diamondQueen},
          {Kind::Played, false, diamondQueen, suit(CardSuit::Diamond) | rank(CardRank::Queen) | jacks,
           suit(CardSuit::Diamond) | rank(CardRank::Queen)}},
         4,
         {diamondQueen},
         none(suit(CardSuit::Diamond) | rank(CardRank::Queen)),
         any(jacks | suit(CardSuit::Heart))},
        {"a wild card played: no plain card that went",
         {dealt, dealt, dealt, dealt, dealt, {Kind::Played, false, clubJack, onKing, plainOnKing}},
         4,
         {clubJack},
         none(plainOnKing),
         any(jacks & ~CardBit(clubJack))},
        {"a draw rules out what went from the cards held then, not from the card drawn",
         {dealt, dealt, dealt, dealt, {Kind::HeldNone, false, {}, onKing}, dealt},
         5,
         {},
         [none, onKing](const std::vector<CardId>& hand) {
             // The first four cards were held when nothing went; the fifth came afterwards and is
             // free. The size is tested first so that begin() + 4 exists.
             return hand.size() == 5 && none(onKing)({hand.begin(), hand.begin() + 4});
         },
         [any, onKing](const std::vector<CardId>& hand) { return any(onKing)({hand.back()}); }},
        {"two draws: the oldest cards avoid what went at both, the card drawn between only the later",
         {dealt,
          dealt,
          dealt,
          {Kind::HeldNone, false, {}, suit(CardSuit::Heart)},
          dealt,
          {Kind::HeldNone, false, {}, suit(CardSuit::Diamond)},
          dealt},
         5,
         {},
         [none, suit](const std::vector<CardId>& hand) {
             // Positions follow the order of coming: 0 to 2 were held at both draws, 3 only at the
             // second.
             return none(suit(CardSuit::Heart) | suit(CardSuit::Diamond))({hand.begin(), hand.begin() + 3}) &&
                    none(suit(CardSuit::Diamond))({hand[3]});
         },
         [any, suit](const std::vector<CardId>& hand) {
             // Both are asked of one deal: the card at 3 may still be a Heart, and the one at 4
             // came after both draws.
             return any(suit(CardSuit::Heart))({hand[3]}) && any(suit(CardSuit::Diamond))({hand[4]});
         }},
        {"a card seen at the opening keeps its place at the front",
         {{Kind::Received, true, spadeAce}, dealt, dealt, dealt},
         4,
         {},
         [spadeAce](const std::vector<CardId>& hand) { return hand.size() == 4 && hand.front() == spadeAce; },
         nullptr},
        {"a play no order explains (a human's): the hand is dealt as if nothing were known",
         {dealt,
          dealt,
          dealt,
          dealt,
          dealt,
          {Kind::HeldNone, false, {}, suit(CardSuit::Heart)},
          {Kind::Played, false, heartFive, suit(CardSuit::Heart), suit(CardSuit::Heart)}},
         4,
         {heartFive},
         [](const std::vector<CardId>& hand) { return hand.size() == 4; },
         any(suit(CardSuit::Heart))},
        {"events that do not add up to the hand (a device that came in late): dealt at random",
         {dealt, dealt},
         5,
         {},
         [](const std::vector<CardId>& hand) { return hand.size() == 5; },
         any(onKing)},
    };
    for (const Case& c : cases) {
        Observation view = FourSeats();
        auto& board = view.OpenStacks["Board"];
        // Goes in front, so that the King of Hearts stays the last card of the stack.
        board.insert(board.begin(), c.played.begin(), c.played.end());
        const std::size_t held = c.hand;
        view.HandCounts[1] = static_cast<std::int32_t>(held);
        // Counted again because board and hand changed: with one card played and four held, 52 - 5
        // - 2 - 10 - 4 = 31.
        view.DeckCount = 52 - 5 - static_cast<std::int32_t>(board.size()) - 10 - view.HandCounts[1];
        view.Events = {{}, c.events, {}, {}};
        SearchRandom random(41);
        bool seen = false;
        for (int sample = 0; sample < 200; ++sample) {
            const auto deal = Strong::SampleDeal(view, Strong::DeckFrom(CardRank::Two), random, true);
            ASSERT_TRUE(deal) << c.what;
            ASSERT_EQ(deal->Hands[1].size(), held) << c.what;
            EXPECT_TRUE(c.always(deal->Hands[1])) << c.what;
            if (c.sometimes && c.sometimes(deal->Hands[1])) seen = true;
            std::vector<CardId> all = deal->Stock;
            for (std::size_t seat = 1; seat < 4; ++seat)
                all.insert(all.end(), deal->Hands[seat].begin(), deal->Hands[seat].end());
            ASSERT_EQ(all.size(), 52 - 5 - board.size()) << c.what;
            for (CardId card : all) ASSERT_EQ(std::count(all.begin(), all.end(), card), 1) << c.what;
        }
        if (c.sometimes) {
            EXPECT_TRUE(seen) << c.what << ": the cards nothing ruled out still come";
        }
    }
}

TEST(StrongSearch, BestCandidateFindsTheBetterMoveAndReplaysFromItsSeed) {
    const Observation view = FourSeats();
    // Candidate 2 does better by half a point in every world; the worlds differ by more than that.
    const auto evaluate = [](std::size_t c, const Strong::Deal& /*deal*/, std::uint64_t seed) {
        // The seed alone gives 0, 1 or 2, so another candidate in a good world scores 2 against
        // 0.5 for candidate 2 in a poor one. In the same world candidate 2 leads by exactly 0.5.
        return static_cast<double>(seed % 3) + (c == 2 ? 0.5 : 0.0);
    };
    const auto deck = Strong::DeckFrom(CardRank::Two);
    EXPECT_EQ(Strong::BestCandidate(view, deck, 5, 40, evaluate), 2u);
    // With one candidate, index 0 is the only answer, although the scoring favours 2.
    EXPECT_EQ(Strong::BestCandidate(view, deck, 1, 40, evaluate), 0u);
}

}  // namespace
}  // namespace cardroom
