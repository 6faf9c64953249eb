#include "Games/Strong/Search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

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
    std::vector<CardId> all = deal->Stock;
    for (std::size_t seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(deal->Hands[seat].size(), 5u);
        if (seat > 0) all.insert(all.end(), deal->Hands[seat].begin(), deal->Hands[seat].end());
    }
    EXPECT_EQ(all.size(), 46u);
    for (CardId card : all) {
        EXPECT_FALSE(Contains(view.Hand, card));
        EXPECT_FALSE(Contains(view.Stack("Board"), card));
        EXPECT_EQ(std::count(all.begin(), all.end(), card), 1);
    }
}

TEST(StrongSearch, ASeatThatDrewHoldsNoRuledOutCardButThoseItTookSince) {
    Observation view = FourSeats();
    std::vector<CardId> hearts;
    for (int rank = 0; rank <= 12; ++rank) hearts.push_back({CardSuit::Heart, static_cast<CardRank>(rank)});
    view.RuledOut = {{}, hearts, hearts, {}};
    view.TakenSince = {0, 0, 2, 0};
    SearchRandom random(11);
    int heartsOfSeatTwo = 0;
    for (int sample = 0; sample < 200; ++sample) {
        const auto deal = Strong::SampleDeal(view, Strong::DeckFrom(CardRank::Two), random);
        ASSERT_TRUE(deal);
        for (CardId card : deal->Hands[1]) EXPECT_NE(card.Suit, CardSuit::Heart);
        int count = 0;
        for (CardId card : deal->Hands[2]) count += card.Suit == CardSuit::Heart;
        EXPECT_LE(count, 2);
        heartsOfSeatTwo += count;
    }
    EXPECT_GT(heartsOfSeatTwo, 0) << "the cards it took since may be hearts";
}

// Seat 1 drew on a heart with five cards and took one; then it drew on a diamond and took two: its five
// oldest cards are neither hearts nor diamonds, one more is no diamond, and two may be anything.
TEST(StrongSearch, TheCardsASeatHasHeldSinceAnEarlierDrawAvoidWhatThatDrawRuledOutToo) {
    Observation view = FourSeats();
    std::vector<CardId> hearts, diamonds;
    for (int rank = 0; rank <= 12; ++rank) {
        hearts.push_back({CardSuit::Heart, static_cast<CardRank>(rank)});
        diamonds.push_back({CardSuit::Diamond, static_cast<CardRank>(rank)});
    }
    view.HandCounts[1] = 8;
    view.DeckCount -= 3;
    view.RuledOut = {{}, diamonds, {}, {}};
    view.TakenSince = {0, 2, 0, 0};
    view.Earlier = {{}, {{hearts, 3}}, {}, {}};
    SearchRandom random(31);
    for (int sample = 0; sample < 100; ++sample) {
        const auto deal = Strong::SampleDeal(view, Strong::DeckFrom(CardRank::Two), random);
        ASSERT_TRUE(deal);
        const auto& hand = deal->Hands[1];
        ASSERT_EQ(hand.size(), 8u);
        const auto suits = [&](CardSuit suit) {
            return std::count_if(hand.begin(), hand.end(), [suit](CardId card) { return card.Suit == suit; });
        };
        EXPECT_LE(suits(CardSuit::Diamond), 2);
        EXPECT_LE(suits(CardSuit::Heart) + suits(CardSuit::Diamond), 3);
    }
}

TEST(StrongSearch, WhatCannotBeHonouredIsSampledWithoutIt) {
    Observation view = FourSeats();
    // Every unseen card ruled out of seat 1: a draw made by choice, not for want of a card.
    view.RuledOut = {{}, Strong::DeckFrom(CardRank::Two), {}, {}};
    SearchRandom random(3);
    const auto deal = Strong::SampleDeal(view, Strong::DeckFrom(CardRank::Two), random);
    ASSERT_TRUE(deal);
    EXPECT_EQ(deal->Hands[1].size(), 5u);
}

TEST(StrongSearch, AStockKnownFromTheBoardIsDealtInItsOrderAndTheCardsSeenTakenStayWithTheirSeats) {
    Observation view = FourSeats();
    const CardId heartTwo{CardSuit::Heart, CardRank::Two}, spadeAce{CardSuit::Spade, CardRank::Ace},
        diamondNine{CardSuit::Diamond, CardRank::Nine};
    view.KnownStock = {spadeAce, heartTwo};
    view.Held = {{}, {}, {diamondNine}, {}};
    SearchRandom random(17);
    for (int sample = 0; sample < 20; ++sample) {
        const auto deal = Strong::SampleDeal(view, Strong::DeckFrom(CardRank::Two), random);
        ASSERT_TRUE(deal);
        ASSERT_EQ(deal->Stock.size(), static_cast<std::size_t>(view.DeckCount));
        EXPECT_EQ(deal->Stock[0], spadeAce);
        EXPECT_EQ(deal->Stock[1], heartTwo);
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
        std::vector<std::vector<CardId>> held;
    };
    const Case cases[] = {
        {"a card of the own hand in the stock", {ownClub}, {}},
        {"a card known twice", {spadeAce}, {{}, {spadeAce}, {}, {}}},
        {"more cards known in a hand than it holds", {}, {{}, Strong::DeckFrom(CardRank::Eight), {}, {}}},
    };
    for (const Case& c : cases) {
        Observation view = FourSeats();
        view.KnownStock = c.knownStock;
        view.Held = c.held;
        SearchRandom random(23);
        const auto deal = Strong::SampleDeal(view, Strong::DeckFrom(CardRank::Two), random);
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
        ++counts[static_cast<std::size_t>(CardSuit::Spade)];
        for (CardId card : hand) ++counts[static_cast<std::size_t>(card.Suit)];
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
        SearchRandom random(29);
        int consistent = 0;
        for (int sample = 0; sample < 400; ++sample) {
            const auto deal = Strong::SampleDeal(view, Strong::DeckFrom(CardRank::Two), random);
            EXPECT_TRUE(deal);
            if (deal && heartsMost(deal->Hands[2])) ++consistent;
        }
        return consistent / 400.0;
    };
    const double without = share(false), with = share(true);
    EXPECT_LT(without, 0.5);
    EXPECT_GT(with, 0.75);
    EXPECT_LT(with, 1.0) << "another choice stays possible";
}

TEST(StrongSearch, BestCandidateFindsTheBetterMoveAndReplaysFromItsSeed) {
    const Observation view = FourSeats();
    // Candidate 2 does better by half a point in every world; the worlds differ by more than that.
    const auto evaluate = [](std::size_t c, const Strong::Deal& /*deal*/, std::uint64_t seed) {
        return static_cast<double>(seed % 3) + (c == 2 ? 0.5 : 0.0);
    };
    const auto deck = Strong::DeckFrom(CardRank::Two);
    EXPECT_EQ(Strong::BestCandidate(view, deck, 5, 40, evaluate), 2u);
    EXPECT_EQ(Strong::BestCandidate(view, deck, 1, 40, evaluate), 0u);
}

}  // namespace
}  // namespace cardroom
