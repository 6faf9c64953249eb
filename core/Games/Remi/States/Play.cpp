/*
 * Runs one melding move of the seat on turn and writes it to the room as LaidDown, LaidOff or
 * Played. Computer players and the human share LayDown, LayOff and Discard, which check a move and
 * hand it to Write. For a human, Handle attaches the click, drop, button and timer callbacks and
 * waits until Write reports a move. The cards themselves are not moved here: the written state
 * does that, and the first two states lead back to a new melding phase while cards remain.
 */
#include "Games/Remi/States/Play.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Cards/Card.h"
#include "Cards/Clickable.h"
#include "Cards/Draggable.h"
#include "Cards/Droppable.h"
#include "Core/Player.h"
#include "Extensions/ActionExtensions.h"
#include "Games/Remi/States/LaidDown.h"
#include "Games/Strong/Think.h"
#include "Localization/Translate.h"
#include "Platform/Frames.h"
#include "UI/AlertDialog.h"
#include "UI/SharedDialogs.h"

namespace cardroom::Remi {

namespace {

constexpr Color ChosenTint{1, 1, 0.55f, 1};
constexpr Color AsideTint{0.7f, 1, 0.7f, 1};

// A refusal without a word of its own in the switch falls through to the request to choose one
// card.
Translation WordFor(Refusal why) {
    switch (why) {
        case Refusal::NotAMeld:
            return Translation::RemiNotAMeld;
        case Refusal::OpeningTooLow:
            return Translation::RemiOpeningTooLow;
        case Refusal::NotOpened:
            return Translation::RemiNotOpened;
        case Refusal::DoesNotFit:
            return Translation::RemiDoesNotFit;
        case Refusal::TakenCardUnused:
            return Translation::RemiTakenCardUnused;
        case Refusal::ChooseOneCard:
            break;
    }
    return Translation::RemiChooseOneCard;
}

bool Contains(const std::vector<Card*>& cards, const Card* card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

}  // namespace

Play::Play(Game& game) : StateImpl(game) {}

Play::~Play() {
    // Cleared only if it still points here, so that another Play registered meanwhile keeps its
    // place.
    if (Ctx.HumanPlay() == this) Ctx.SetHumanPlay(nullptr);
    // The callbacks hold this object, so they must be gone before it is.
    ResetInteraction();
}

FrameTask Play::Handle() {
    Player& current = *Ctx.CurrentPlayer;
    if (current.Hand->Cards.empty()) {
        // A room written with an empty hand on turn: that seat has gone out.
        PropertyTable props;
        SetState(props, State::End);
        Ctx.TrySetProperties(std::move(props));
        co_return;
    }
    current.ColorAsOnTurn();
    co_await WaitUntil([this] { return Ctx.TurnIsLocalOrQueued(); });
    // A queued state means the turn is already being carried on from the room; making a move as
    // well would play it twice.
    if (Ctx.HasQueuedStates()) co_return;
    if (current.Bot && Ctx.PlaysStrong(current)) {
        auto move = Strong::Think(Strong::ChooseRemi, Ctx.Observe(current));
        co_await WaitSeconds(Game::StrongPause);
        // Tested again because a state may have arrived during the pause; the move thought out is
        // then dropped.
        if (Ctx.HasQueuedStates()) co_return;
        // A strong move that the rules refuse has written nothing, so the ordinary computer player
        // can still move in its place.
        if (!MakeStrongMove(move.get())) MakeBotMove();
        co_return;
    }
    if (current.Bot) {
        MakeBotMove();
        co_return;
    }
    // Cleared before the callbacks are attached, as they set it through Write and the wait below
    // ends on it.
    _hasPlayed = false;
    AttachInteraction();
    Ctx.SetHumanPlay(this);
    // As in Take, the human's move is awaited even when a state arrives meanwhile.
    co_await WaitUntil([this] { return _hasPlayed; });
    Ctx.SetHumanPlay(nullptr);
}

std::vector<CardId> Play::Ids(const std::vector<Card*>& cards) const {
    std::vector<CardId> ids;
    for (const Card* card : cards) ids.push_back(card->Id());
    return ids;
}

// ---- The moves

std::optional<Refusal> Play::LayDown(const std::vector<std::vector<Card*>>& melds) {
    std::vector<std::vector<CardId>> groups;
    for (const auto& meld : melds) groups.push_back(Ids(meld));
    const Rules::LayDown check = Rules::CheckLayDown(groups, Ctx.HasOpened(*Ctx.CurrentPlayer));
    if (check.Refused) return check.Refused;
    StringArray written;
    // The melds are turned into text before Write is called: Write clears _aside, which
    // PressLayDown may have passed in as these very melds.
    for (const auto& meld : melds) written.push_back(LaidDown::Encode(meld));
    PropertyTable props{{Props::PropMelds, written}};
    SetState(props, State::LaidDown);
    Write(std::move(props));
    return std::nullopt;
}

std::optional<Refusal> Play::LayOff(Card& card, std::size_t meld) {
    // Tested before the fit, so a seat that has not opened hears that reason even when the card
    // would not fit either.
    if (!Ctx.HasOpened(*Ctx.CurrentPlayer)) return Refusal::NotOpened;
    const std::vector<Meld> melds = Ctx.TableMelds();
    if (meld >= melds.size() || !Rules::LayOff(melds[meld], card.Id())) return Refusal::DoesNotFit;
    PropertyTable props{{Props::PropLayOffCard, card.Name()},
                        {Props::PropMeld, static_cast<std::int32_t>(meld)}};
    SetState(props, State::LaidOff);
    Write(std::move(props));
    return std::nullopt;
}

std::optional<Refusal> Play::Discard(Card& card) {
    // Null when no such card is held, and then any card may go. Otherwise only that same card is
    // accepted.
    const Card* fromBoard = Ctx.TakenFromBoard(*Ctx.CurrentPlayer);
    if (fromBoard && fromBoard != &card) return Refusal::TakenCardUnused;
    PropertyTable props{{Props::PropDiscard, card.Name()}};
    SetState(props, State::Played);
    Write(std::move(props));
    return std::nullopt;
}

void Play::Write(PropertyTable props) {
    // The interaction ends before the move is written, so no click or timer can make a second one.
    // The flag comes last and releases the wait in Handle.
    ResetInteraction();
    WriteMove(std::move(props));
    _hasPlayed = true;
}

// ---- The computer player

Play::Move Play::BotMove() const {
    // Tries a lay-down, then a lay-off, then a discard, and returns the first that is allowed.
    // Nothing is written, and the hand must not be empty. Positions returned by the rules index
    // both hand and ids, which run in parallel.
    const Player& current = *Ctx.CurrentPlayer;
    const std::vector<Card*>& hand = current.Hand->Cards;
    const std::vector<CardId> ids = Ids(hand);
    const bool opened = Ctx.HasOpened(current);
    Move move;
    const auto melds = Rules::BotMelds(ids);
    if (!melds.empty()) {
        std::vector<std::vector<CardId>> groups;
        for (const auto& positions : melds) {
            auto& group = move.Melds.emplace_back();
            auto& groupIds = groups.emplace_back();
            for (std::size_t p : positions) {
                group.push_back(hand[p]);
                groupIds.push_back(ids[p]);
            }
        }
        // The melds go down together or not at all. For a seat not yet opened, three sevens (21)
        // and 8-9-10 (27) make 48, below 51, so the melds stay in the hand; three tens in place of
        // the run make 51 and go down.
        if (!Rules::CheckLayDown(groups, opened).Refused) {
            move.Kind = State::LaidDown;
            return move;
        }
        // Dropped, so that the lay-off or discard returned below carries no melds.
        move.Melds.clear();
    }
    if (opened) {
        const auto layOffs = Rules::BotLayOffs(ids, Ctx.TableMelds());
        // Only the first lay-off is taken. The next melding phase works the rest out again from
        // the changed hand and table.
        if (!layOffs.empty()) {
            move.Kind = State::LaidOff;
            move.Which = hand[layOffs.front().Card];
            move.Meld = layOffs.front().Meld;
            return move;
        }
    }
    move.Kind = State::Played;
    // The card from the board comes first, because Discard refuses every other card while it is
    // held.
    move.Which = Ctx.TakenFromBoard(current);
    if (!move.Which) move.Which = hand[Rules::BotDiscard(ids, Ctx.LastTakenFromBoard(*Ctx.NextPlayer()))];
    return move;
}

void Play::MakeBotMove() {
    Move move = BotMove();
    switch (move.Kind) {
        case State::LaidDown:
            LayDown(move.Melds);
            break;
        case State::LaidOff:
            LayOff(*move.Which, move.Meld);
            break;
        default:
            Discard(*move.Which);
            break;
    }
}

// The move names cards by id, so each is looked up in the current hand first; an id not held
// there, or used twice in a lay-down, makes the move fail before anything is written.
bool Play::MakeStrongMove(const Strong::RemiMove& move) {
    const Player& current = *Ctx.CurrentPlayer;
    auto inHand = [&current](CardId id) -> Card* {
        for (Card* card : current.Hand->Cards)
            if (card->Id() == id) return card;
        return nullptr;
    };
    switch (move.What) {
        case Strong::RemiMove::Kind::LayDown: {
            std::vector<std::vector<Card*>> melds;
            std::vector<Card*> all;
            for (const auto& group : move.Melds) {
                auto& meld = melds.emplace_back();
                for (CardId id : group) {
                    Card* card = inHand(id);
                    if (!card || Contains(all, card)) return false;
                    all.push_back(card);
                    meld.push_back(card);
                }
            }
            // LayDown does not count the free stacks, so that is done here; LaidDown would turn
            // the move away after it had been written.
            if (melds.empty() || Ctx.TableMeldStacks().size() + melds.size() > Ctx.MeldStacks.size())
                return false;
            // LayDown returns a refusal or nothing, so an empty result is success.
            return !LayDown(melds);
        }
        case Strong::RemiMove::Kind::LayOff: {
            Card* card = inHand(move.Card);
            return card && !LayOff(*card, move.Meld);
        }
        case Strong::RemiMove::Kind::Discard: {
            Card* card = inHand(move.Card);
            return card && !Discard(*card);
        }
        default:
            return false;
    }
}

Card* Play::DefaultDiscard() const {
    const Player& current = *Ctx.CurrentPlayer;
    // Must come first, or Discard would refuse the choice and the timer would end without a move.
    if (Card* fromBoard = Ctx.TakenFromBoard(current)) return fromBoard;
    if (Card* taken = InHand(current, Ctx.LastTook)) return taken;
    // Null only for an empty hand, which the timer's callback tests for.
    return current.Hand->Cards.empty() ? nullptr : current.Hand->Cards.back();
}

// ---- The human's choice

void Play::AttachInteraction() {
    CardStack& hand = *Ctx.CurrentPlayer->Hand;
    for (Card* card : hand.Cards) {
        _drags.push_back(&card->AddBehaviour<Draggable>());
        Clickable& click = card->AddBehaviour<Clickable>();
        click.OnClickCb = [this, card] { Toggle(*card); };
        _clicks.push_back(&click);
    }
    Droppable& board = Ctx.Board->AddBehaviour<Droppable>();
    board.OnDropCb = [this, &hand](Card& card) {
        // Only cards of the hand count as discards; a card dropped from any other stack is
        // ignored.
        if (card.Stack != &hand) return false;
        if (auto why = Discard(card)) {
            Refuse(*why);
            return false;
        }
        return true;
    };
    _drops.push_back(&board);
    const std::vector<CardStack*> melds = Ctx.TableMeldStacks();
    for (std::size_t m = 0; m < melds.size(); ++m) {
        Droppable& drop = melds[m]->AddBehaviour<Droppable>();
        // The index is kept, not the stack, since LayOff looks its meld up by position in the
        // table's melds.
        drop.OnDropCb = [this, &hand, m](Card& card) {
            if (card.Stack != &hand) return false;
            if (auto why = LayOff(card, m)) {
                Refuse(*why);
                return false;
            }
            return true;
        };
        _drops.push_back(&drop);
    }
    Ctx.LayDownButton.SetActive(true);
    Ctx.LayDownButton.OnClick.Connect([this] { PressLayDown(); });
    Ctx.DiscardButton.SetActive(true);
    Ctx.DiscardButton.OnClick.Connect([this] { PressDiscard(); });
    ShowChoice();
    // When the time runs out the discard goes through the same check and Write as a chosen one.
    // Cards chosen or put aside but not laid down stay in the hand.
    Ctx.Timer.Set(Ctx.MeldTime, [this] {
        if (Card* card = DefaultDiscard()) Discard(*card);
    });
}

void Play::ResetInteraction() {
    // Called both by Write and by the destructor. The lists are emptied at the end, so a second
    // call finds nothing left to remove.
    Ctx.Timer.Reset();
    for (auto* drop : _drops) Remove(drop);
    for (auto* drag : _drags) Remove(drag);
    for (auto* click : _clicks) Remove(click);
    _drops.clear();
    _drags.clear();
    _clicks.clear();
    // The tints sit on the cards, which outlive this state, so they are taken back before the
    // lists that name them are cleared.
    for (Card* card : _chosen) card->SetColor(Color::White());
    for (const auto& meld : _aside)
        for (Card* card : meld) card->SetColor(Color::White());
    _chosen.clear();
    _aside.clear();
    for (Button* button : {&Ctx.LayDownButton, &Ctx.DiscardButton}) {
        // The buttons belong to the game and serve later turns too; a handler left connected would
        // call into a Play that is gone.
        button->OnClick.DisconnectAll();
        button->SetActive(false);
    }
    Ctx.OpeningSum.SetActive(false);
}

void Play::Refuse(Refusal why) {
    _refusal = why;
    if (AlertDialog* alert = SharedDialogs::AlertDialog())
        alert->SetContent(Translate::Get(WordFor(why))).SetCloseCb(nullptr).Show();
}

void Play::Toggle(Card& card) {
    if (_hasPlayed) return;
    // ShowChoice only adds tints, so a card let go must be made white here; one that stays chosen
    // is tinted again.
    card.SetColor(Color::White());
    for (auto meld = _aside.begin(); meld != _aside.end(); ++meld)
        if (Contains(*meld, &card)) {
            // The other cards of the meld lose their tint too, and none of them becomes chosen.
            for (Card* aside : *meld) aside->SetColor(Color::White());
            _aside.erase(meld);
            // Leaves at once, because erasing has made the loop's iterator invalid.
            return ShowChoice();
        }
    if (Contains(_chosen, &card))
        std::erase(_chosen, &card);
    else
        _chosen.push_back(&card);
    ShowChoice();
}

void Play::PressLayDown() {
    if (_hasPlayed) return;
    const bool opened = Ctx.HasOpened(*Ctx.CurrentPlayer);
    // Once the seat has opened, the chosen cards go down directly. Before that, a press with
    // nothing chosen tries the melds put aside as they are, so 30 points aside are refused as too
    // low.
    if (opened || _chosen.empty()) {
        // A copy, so that a refused lay-down leaves the melds aside and the chosen cards
        // unchanged.
        std::vector<std::vector<Card*>> melds = _aside;
        if (!_chosen.empty()) melds.push_back(_chosen);
        if (auto why = LayDown(melds)) Refuse(*why);
        return;
    }
    if (!Rules::Form(Ids(_chosen))) return Refuse(Refusal::NotAMeld);
    // Before the opening a meld waits aside until those aside are worth it together.
    _aside.push_back(std::exchange(_chosen, {}));
    // The chosen cards have just moved aside, so they are counted once. With 21 already aside, a
    // meld worth 30 reaches exactly 51, which is enough. Each meld aside has passed Form, so the
    // result of LayDown needs no look.
    if (OpeningSum() >= Rules::OpeningPoints) {
        LayDown(_aside);
        return;
    }
    ShowChoice();
}

void Play::PressDiscard() {
    if (_hasPlayed) return;
    // The count is tested before front() is used, which needs at least one card.
    if (_chosen.size() != 1) return Refuse(Refusal::ChooseOneCard);
    if (auto why = Discard(*_chosen.front())) Refuse(*why);
}

int Play::OpeningSum() const {
    int sum = 0;
    for (const auto& meld : _aside)
        if (auto formed = Rules::Form(Ids(meld))) sum += Rules::Points(*formed);
    // Chosen cards that make no meld yet add nothing, so the sum jumps when the third fitting card
    // is clicked: two kings add 0, three add 30.
    if (auto formed = Rules::Form(Ids(_chosen))) sum += Rules::Points(*formed);
    return sum;
}

void Play::ShowChoice() {
    for (Card* card : _chosen) card->SetColor(ChosenTint);
    for (const auto& meld : _aside)
        for (Card* card : meld) card->SetColor(AsideTint);
    const bool opened = Ctx.HasOpened(*Ctx.CurrentPlayer);
    // The sum has meaning only up to the first lay-down; afterwards it is hidden and its text is
    // left empty.
    Ctx.OpeningSum.SetActive(!opened);
    std::string sum;
    if (!opened) {
        sum = Translate::Get(Translation::RemiOpeningSum);
        // Each mark is three characters long, hence the 3 in the replacement. With 21 points
        // gathered, a text "{0}/{1}" becomes "21/51"; a mark that a translation lacks is skipped.
        for (auto [mark, value] : {std::pair{"{0}", OpeningSum()}, std::pair{"{1}", Rules::OpeningPoints}})
            if (auto at = sum.find(mark); at != std::string::npos) sum.replace(at, 3, std::to_string(value));
    }
    Ctx.OpeningSum.SetText(sum);
}

}  // namespace cardroom::Remi
