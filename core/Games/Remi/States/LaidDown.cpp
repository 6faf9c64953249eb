/*
 * Carries out a lay-down written in the room: it turns the card references into cards of the
 * current hand, checks them against the rules and moves them onto free meld stacks. All checking
 * is finished before the first change, so a refused lay-down leaves hand, table and room as they
 * were. The changed stacks, the opening and the next state then go out in one write, and the card
 * movement is run last.
 */
#include "Games/Remi/States/LaidDown.h"

#include <algorithm>
#include <sstream>

#include "Cards/Card.h"
#include "Core/Player.h"
#include "Platform/Log.h"

namespace cardroom::Remi {

// No blank leads or trails, and an empty list gives an empty text.
std::string LaidDown::Encode(const std::vector<Card*>& cards) {
    std::string text;
    for (const Card* card : cards) {
        if (!text.empty()) text += ' ';
        text += card->Name();
    }
    return text;
}

std::vector<std::string> LaidDown::Decode(const std::string& meld) {
    std::vector<std::string> refs;
    std::istringstream words(meld);
    // Extraction skips runs of blanks, so an empty text gives no references, not one empty
    // reference.
    for (std::string ref; words >> ref;) refs.push_back(ref);
    return refs;
}

FrameTask LaidDown::Handle() {
    Player& current = *Ctx.CurrentPlayer;
    // Every card must be in the hand, once; every group must make a meld, and a first lay-down the opening.
    std::vector<std::vector<Card*>> groups;
    std::vector<std::vector<CardId>> ids;
    // Spans all groups, so that a card named in two melds is caught as well as one named twice in
    // the same meld.
    std::vector<Card*> all;
    for (const std::string& meld : _melds) {
        std::vector<Card*>& group = groups.emplace_back();
        std::vector<CardId>& groupIds = ids.emplace_back();
        for (const std::string& ref : Decode(meld)) {
            Card* card = InHand(current, ref);
            if (!card || std::find(all.begin(), all.end(), card) != all.end()) {
                Log::Error("LaidDown: " + ref + " is not a card of the hand to lay down");
                co_return;
            }
            all.push_back(card);
            group.push_back(card);
            groupIds.push_back(card->Id());
        }
    }
    const Rules::LayDown check = Rules::CheckLayDown(ids, Ctx.HasOpened(current));
    // There must be a stack for each new meld as well as for those already lying: with 6 lying and
    // 3 new, at least 9 stacks are needed. This is what lets the loop below use FreeMeldStack
    // without a test.
    if (check.Refused || Ctx.TableMeldStacks().size() + groups.size() > Ctx.MeldStacks.size()) {
        Log::Error("LaidDown: the cards make no lay-down the rules allow");
        co_return;
    }

    PropertyTable props;
    Moves moves;
    for (std::size_t m = 0; m < groups.size(); ++m) {
        // Asked for anew each round, once the stack before it has been filled.
        CardStack& stack = *Ctx.FreeMeldStack();
        // The meld lies as the rules order it (a run from its lowest card).
        for (CardId id : check.Melds[m].Cards) {
            // The ids of Melds[m] come from groups[m], so the search finds its card and the result
            // is used without a test.
            Card* card =
                *std::find_if(groups[m].begin(), groups[m].end(), [&](Card* c) { return c->Id() == id; });
            std::erase(current.Hand->Cards, card);
            stack.Cards.push_back(card);
            moves.emplace_back(card, &stack);
        }
        stack.AddTo(props);
    }
    current.Hand->AddTo(props);
    auto& opened = Ctx.Opened[static_cast<std::size_t>(current.Seat)];
    if (!opened) {
        opened = true;
        props.Set(Props::PropOpened(current.Seat), true);
    }
    // Decided after the hand has been emptied of the melds, since the last card may have gone with
    // them.
    SetState(props, current.Hand->Cards.empty() ? State::End : State::Play);
    Ctx.TrySetProperties(std::move(props));

    co_await RunMoves(std::move(moves));
}

}  // namespace cardroom::Remi
