// Remi for `cardroom-sim play`: its controller, and drivers that play a device's human through the cards
// offered on his turn, the melding phase's cards, melds and buttons, the extra-action button and the turn
// timer.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Games/Remi/Game.h"
#include "Games/Remi/Rules.h"
#include "Games/Remi/States/Play.h"
#include "Games/Remi/States/Take.h"
#include "Games/Strong/RemiPlayer.h"
#include "GestureDriver.h"
#include "Play.h"
#include "RoomService/RoomService.h"
#include "ScoreAudit.h"
#include "StrongMoves.h"
#include "UI/AlertDialog.h"
#include "UI/SharedDialogs.h"

namespace cardroom::sim {

namespace {

using Remi::Props;
using Remi::State;

bool In(const CardStack& stack, const Card* card) {
    return std::find(stack.Cards.begin(), stack.Cards.end(), card) != stack.Cards.end();
}

// Each game's award is what the hands left at its end cost, doubled for a seat that laid nothing down.
std::vector<int> Awards(const PropertyTable& room, int seats) {
    std::vector<std::vector<CardId>> hands;
    std::vector<bool> opened;
    for (int seat = 0; seat < seats; ++seat) {
        const std::string hand = "Hand" + std::to_string(seat);
        hands.push_back(StackOf(room, hand.c_str()));
        opened.push_back(room.GetBool(Props::PropOpened(seat)).value_or(false));
    }
    return Remi::Rules::Awards(hands, opened);
}

const ScoreRules Scores{static_cast<int>(State::End), static_cast<int>(State::Start), Awards};

// On a Take the bot takes the board's card when the computer player's melds would use it this turn, else the
// deck's, with a click, a drop on the hand or the button; in the
// melding phase it makes the computer player's move through the gestures: it chooses a meld's cards and
// presses the lay-down button, drags a card onto a meld, and discards by a drag onto the board or with the
// discard button. The monkey makes random gestures on any card of the table: clicks (choosing hand cards),
// drops on the hand, the board, a meld, the deck or nothing, drags held over several frames (the timer may
// end the turn under them), the buttons, and closes the alert of a refusal; some turns it lets time out. The
// idle player never acts: the timer takes and discards for him.
class RemiDriver final : public GestureDriver<Remi::Game> {
public:
    RemiDriver(DriverKind kind, Remi::Game& game, SubtractiveRandom& random)
        : GestureDriver(kind, game, random), _audit(RoomService::Of(game.Device()), Scores) {}

private:
    // A turn is one Take or one move of the melding phase: one state.
    std::optional<std::intptr_t> Turn() const override {
        if (!_game.HumanTurn() && !_game.HumanPlay()) return std::nullopt;
        return _game.Step();
    }

    void NewTurn() override {
        if (Kind() == DriverKind::Bot) return ActIn(Between(0.2, 2.0));
        if (Kind() != DriverKind::Monkey) return;
        _idle = Chance(0.15);
        ActIn(Between(0, 1.5));
    }

    void OnTime() override {
        if (Kind() == DriverKind::Bot) {
            if (Remi::Take* take = _game.HumanTurn()) return Choose(*take);
            if (Remi::Play* play = _game.HumanPlay()) return Meld(*play);
            return;
        }
        if (Kind() != DriverKind::Monkey || _idle) return;
        if (Holding())
            LetGo(Any(Targets()));
        else
            Gesture();
        ActIn(Between(0, 1.5));
    }

    void Choose(const Remi::Take& turn) {
        Card* card = OwnSeatPlaysStrong(_game) ? StrongChoice(turn) : Choice(turn);
        if (!card) return;
        if (In(*_game.Deck, card) && Chance(0.3))
            _game.AltActionButton.Click();
        else if (Chance(0.5))
            Drag(*card, OwnHand());
        else
            Click(*card);
    }

    // The top of the stack the strong player chose, when it is offered; else the classic choice.
    Card* StrongChoice(const Remi::Take& turn) const {
        const Strong::RemiMove move = ChooseStrong(_game, Strong::ChooseRemi);
        const CardStack& stack = move.What == Strong::RemiMove::Kind::TakeBoard ? *_game.Board : *_game.Deck;
        for (Card* card : turn.Offered())
            if (!stack.Cards.empty() && card == stack.Cards.back()) return card;
        return Choice(turn);
    }

    Card* Choice(const Remi::Take& turn) const {
        const auto& offered = turn.Offered();
        for (Card* card : offered)
            if (In(*_game.Board, card) && UsableThisTurn(*card)) return card;
        return offered.empty() ? nullptr : offered.front();
    }

    // Whether the computer player's melds or lay-offs from the hand with the card would use it this turn
    // (a first lay-down only when it opens); a card it could not use would only go back.
    bool UsableThisTurn(const Card& card) const {
        std::vector<CardId> hand = Ids(Hand());
        hand.push_back(card.Id());
        const std::size_t taken = hand.size() - 1;
        const bool opened = Rum::Me() && _game.HasOpened(*Rum::Me());
        const auto melds = Remi::Rules::BotMelds(hand);
        std::vector<std::vector<CardId>> groups;
        bool inMeld = false;
        for (const auto& meld : melds) {
            auto& group = groups.emplace_back();
            for (std::size_t p : meld) {
                group.push_back(hand[p]);
                inMeld = inMeld || p == taken;
            }
        }
        if (inMeld && !Remi::Rules::CheckLayDown(groups, opened).Refused) return true;
        if (!opened) return false;
        const auto layOffs = Remi::Rules::BotLayOffs(hand, _game.TableMelds());
        return std::any_of(layOffs.begin(), layOffs.end(), [&](const auto& l) { return l.Card == taken; });
    }

    // The strong player's move in the melding phase, made with the human's gestures; false when it names a
    // card or meld the table does not have.
    bool MeldStrong() {
        const Strong::RemiMove move = ChooseStrong(_game, Strong::ChooseRemi);
        auto inHand = [this](CardId id) -> Card* {
            for (Card* card : Hand())
                if (card->Id() == id) return card;
            return nullptr;
        };
        switch (move.What) {
            case Strong::RemiMove::Kind::LayDown:
                for (const auto& meld : move.Melds) {
                    for (CardId id : meld)
                        if (Card* card = inHand(id)) Click(*card);
                    _game.LayDownButton.Click();
                }
                return true;
            case Strong::RemiMove::Kind::LayOff:
                if (Card* card = inHand(move.Card); card && move.Meld < _game.TableMeldStacks().size()) {
                    Drag(*card, _game.TableMeldStacks()[move.Meld]);
                    return true;
                }
                return false;
            case Strong::RemiMove::Kind::Discard:
                if (Card* card = inHand(move.Card)) {
                    Discard(*card);
                    return true;
                }
                return false;
            default:
                return false;
        }
    }

    void Discard(Card& card) {
        if (Chance(0.5)) {
            Drag(card, BoardStack());
        } else {
            Click(card);
            _game.DiscardButton.Click();
        }
    }

    // The computer player's move in the melding phase, made with the human's gestures.
    void Meld(Remi::Play& play) {
        if (OwnSeatPlaysStrong(_game) && MeldStrong()) return;
        const Remi::Play::Move move = play.BotMove();
        switch (move.Kind) {
            case State::LaidDown:
                for (const auto& meld : move.Melds) {
                    for (Card* card : meld) Click(*card);
                    _game.LayDownButton.Click();
                }
                break;
            case State::LaidOff:
                Drag(*move.Which, _game.TableMeldStacks()[move.Meld]);
                break;
            default:
                Discard(*move.Which);
                break;
        }
    }

    void Gesture() {
        Card* card = Any(TableCards());
        const double roll = Between(0, 1);
        if (roll < 0.06) {
            _game.AltActionButton.Click();
        } else if (roll < 0.12) {
            _game.LayDownButton.Click();
        } else if (roll < 0.16) {
            _game.DiscardButton.Click();
        } else if (roll < 0.2) {
            if (AlertDialog* alert = SharedDialogs::AlertDialog(); alert && alert->IsShown())
                alert->CloseButton.Click();
        } else if (!card) {
            return;
        } else if (roll < 0.5) {
            Click(*card);
        } else if (roll < 0.8) {
            Drag(*card, Any(Targets()));
        } else {
            Hold(*card, 500, 300);
        }
    }

    std::vector<Card*> TableCards() const {
        std::vector<Card*> cards;
        for (const CardStack* stack : _game.Stacks())
            cards.insert(cards.end(), stack->Cards.begin(), stack->Cards.end());
        return cards;
    }

    std::vector<SceneObject*> Targets() const {
        std::vector<SceneObject*> targets{OwnHand(), _game.Board, _game.Deck, nullptr};
        for (CardStack* meld : _game.TableMeldStacks()) targets.push_back(meld);
        return targets;
    }

    ScoreAudit _audit;
    bool _idle = false;
};

}  // namespace

const PlayGame* RemiPlay() {
    static const PlayGame game = PlayedBy<Remi::Game, RemiDriver>(GameName::Rem, Remi::Props::Get, true);
    return &game;
}

}  // namespace cardroom::sim
