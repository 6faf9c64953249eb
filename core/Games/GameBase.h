#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Core/RoomGame.h"
#include "Games/StateImpl.h"
#include "Games/Strong/Observation.h"
#include "Games/Strong/PlayRecord.h"
#include "Platform/PropertyTable.h"
#include "Platform/Scene.h"
#include "UI/Notice.h"
#include "UI/ResultPanel.h"

namespace cardroom {

class Card;
class CardStack;
class GameRoom;
class Player;
class RoomService;

// The base of every game controller. The whole game lives in the room's property table; each device runs the
// same states on its own copy of the table: a change of "state" becomes a queued state object, and Loop runs
// the queued states one at a time. A device writes the next state with "step" raised by one, with a
// compare-and-set on "step" wherever several devices may write the same step.
//
// The controller is inactive while the room fills; the room controller activates it (SetActive(true)) once
// every seat is taken and deactivates it when the room screen closes.
class GameBase : public RoomGame {
public:
    static constexpr const char* PropStep = "step";
    static constexpr const char* PropState = "state";
    static constexpr const char* PropCurrent = "current";
    static constexpr const char* PropSeed = "seed";

    explicit GameBase(std::string name);
    ~GameBase() override;

    void SetTable(std::unique_ptr<GameRoom> table) override;
    // Its seats, its timing and its writes. A logic error before SetTable.
    GameRoom& Table() const;

    // The card of this table named by the reference, or none.
    Card* GetCard(std::string_view cardRef) const;
    // GetCard of every reference, in the same order.
    std::vector<Card*> GetCards(const StringArray& cardsRef) const;

    // The handler of the room service's change event; also called with the full room table on activation.
    // A change without "state" queues nothing. A state value outside the game's table is an out-of-range
    // error and queues nothing.
    void OnRoomPropertiesChanged(const PropertyTable& changed);

    // Writes props with "step" = Step() + 1 and no expected value: for the one device that may write this
    // step (its human's move).
    void SetProperties(PropertyTable props);
    // Writes props with "step" = Step() + 1, applied only if the room's "step" is still Step(): of several
    // devices that write the same successor, exactly one is applied.
    void TrySetProperties(PropertyTable props);

    // The states this device has run to their end plus the "step" it started from.
    std::int32_t Step() const { return _step; }
    bool HasQueuedStates() const { return !BufferedStatesQueue.empty(); }
    // What a state that needs a move waits for: the seat on turn is this device's to play, or another device
    // has moved already (a state is queued).
    bool TurnIsLocalOrQueued() const;

    // Adds every seat's new total, its points as this device shows them plus its award, to the successor
    // write of the end of a game. See GameBase.cpp for why points travel this way.
    void AddPointsToWrite(PropertyTable& successor, const std::vector<std::int32_t>& awardBySeat) const;

    // Shows the end of a game for a while, beside the game's own signs of it: the winners (none: nobody
    // won), each side's award of this game and its total with it, and what each side's points were made
    // of. Partners (the seats of one team) share a row. It writes nothing and delays nothing.
    void ShowResult(const std::vector<const Player*>& winners, const std::vector<std::int32_t>& awardBySeat,
                    bool partners, const std::function<std::string(const Player&)>& detailOf = {});
    // What `seat` may see of the room now: the input of the strong computer player.
    Strong::Observation Observe(const Player& seat) const;
    // The computer player in `seat` plays at the strong level, and the room's view matches the stacks its
    // move is played on: its own hand and the board as the room holds them.
    bool PlaysStrong(const Player& seat) const;

    // Every card stack of the table: the hands, the team piles and the game's own stacks.
    virtual std::vector<CardStack*> Stacks() const;

    // Checking each device's stacks against the room at the start of every state (the simulator and tests
    // turn it on): the stacks a state leaves must be the stacks its successor wrote.
    void SetAgreementCheck(bool on) { _checkAgreement = on; }
    // States at whose start a stack differed from the room, or the cards did not add up to the deck.
    std::int32_t Disagreements() const { return _disagreements; }
    std::int64_t StatesRun() const { return _statesRun; }

    CardStack* Deck = nullptr;
    CardStack* Board = nullptr;
    Player* CurrentPlayer = nullptr;
    std::int32_t TurnTime = 0;
    std::deque<std::unique_ptr<GameState>> BufferedStatesQueue;
    // A refused move of this device's human, said briefly by the hand.
    Notice MoveNotice{"MoveNotice"};
    ResultPanel Result{"ResultPanel"};

protected:
    // Seconds a human has for a move (fast: speed not 0).
    virtual std::int32_t GetTurnTime(std::int32_t speed) const = 0;
    // The enumeration name of a state value; out-of-range error outside the game's table.
    virtual std::string_view StateName(std::int32_t value) const = 0;
    // The state object of a value, its parameters read from `changed`; out-of-range error outside the
    // game's table, or none for a game that ignores such a value.
    virtual std::unique_ptr<GameState> CreateState(std::int32_t value, const PropertyTable& changed) = 0;
    // A fresh copy of the game's hand template, inactive and not yet named.
    virtual std::unique_ptr<CardStack> CopyHandTemplate() = 0;
    // The cards of the game's deck (the agreement check counts them).
    virtual std::size_t DeckSize() const = 0;

    // What the open play has told about the hands, for the games that keep such a record.
    virtual const Strong::PlayRecord* Record() const { return nullptr; }

    // Steps of activation and deactivation that belong to some games only.
    virtual void SetUpTeams() {}
    virtual void ActivatePiles() {}
    virtual void ReadRoomKeys(const PropertyTable& /*room*/) {}
    virtual void HideControls() {}
    virtual void DeactivatePiles() {}
    virtual void RestorePiles() {}

    void OnActivated() override;
    void OnDeactivated() override;

    RoomService& Room() const;
    // The card reference under `key` of a state's change. A change without one is refused before it is
    // queued (std::invalid_argument), since no device could run it.
    static std::string CardRefOf(const PropertyTable& changed, const char* key);
    // The seat object of a seat number from the room (the seats are sorted by seat while a game runs).
    Player* PlayerAt(std::int32_t seat) const;
    // The seat that the room names under `key` when the controller starts.
    Player* SeatInRoom(const PropertyTable& room, const char* key) const;

private:
    class Events;

    FrameTask Loop();
    void CreateHands();
    void DestroyHands();
    void CheckAgreement(const PropertyTable& changed);

    RoomService& _room;
    std::unique_ptr<GameRoom> _table;
    std::int32_t _step = 0;
    std::unique_ptr<Events> _events;
    std::vector<std::unique_ptr<CardStack>> _hands;
    // The stacks of the room as of the state that runs next (the check's reference).
    PropertyTable _stacksOfRoom;
    std::deque<PropertyTable> _queuedChanges;
    bool _running = false;
    bool _checkAgreement = false;
    std::int32_t _disagreements = 0;
    std::int64_t _statesRun = 0;
};

}  // namespace cardroom
