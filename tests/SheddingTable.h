#pragma once

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CardNames.h"
#include "Cards/Card.h"
#include "Cards/CardStack.h"
#include "Core/Player.h"
#include "Core/Rum.h"
#include "Extensions/ListExtensions.h"
#include "GameTable.h"
#include "Games/GameName.h"

namespace cardroom::test {

// The reference of a card by its short name ("JS" is "3-9").
inline std::string R(std::string_view name) {
    return CardReference::Serialize(C(name));
}
inline StringArray Refs(std::initializer_list<std::string_view> names) {
    StringArray refs;
    for (auto name : names) refs.push_back(R(name));
    return refs;
}

// One device's human among computer players at a table of a shedding game: the seats of the computer
// players are taken with the room, so the human's seat, and thus each test, is the same on every run.
// Scenarios start the room in any state with any stacks; the device's controller rebuilds the stacks from
// the room and runs that state, as a device that comes back to a running game does.
template <class TGame, class TProps>
class SheddingTable : public GameTable<TGame> {
public:
    using Base = GameTable<TGame>;
    explicit SheddingTable(GameName name) : Base(name) {}

    // The room in the middle of a game: the hands (seat order) and the board as given, the stock as given or
    // else every other card in deck order.
    static PropertyTable MidGame(const std::vector<StringArray>& hands, const StringArray& board,
                                 std::optional<StringArray> stock = std::nullopt) {
        PropertyTable props;
        StringArray used = board;
        for (std::size_t seat = 0; seat < hands.size(); ++seat) {
            props.Set("Hand" + std::to_string(seat), hands[seat]);
            used.insert(used.end(), hands[seat].begin(), hands[seat].end());
        }
        props.Set("Board", board);
        if (!stock) {
            stock.emplace();
            for (const auto& ref : TProps::GetSerializedDeck())
                if (std::find(used.begin(), used.end(), ref) == used.end()) stock->push_back(ref);
        }
        props.Set("Deck", *stock);
        return props;
    }

    // A stock that the shuffle with `seed` turns into `front` followed by the other cards in deck order.
    static StringArray DeckShuffledTo(std::int32_t seed, const StringArray& front) {
        StringArray wanted = front;
        for (const auto& ref : TProps::GetSerializedDeck())
            if (std::find(front.begin(), front.end(), ref) == front.end()) wanted.push_back(ref);
        std::vector<std::size_t> from(wanted.size());
        std::iota(from.begin(), from.end(), 0);
        SubtractiveRandom random(seed);
        ListExtensions::Shuffle(from, random);
        StringArray deck(wanted.size());
        for (std::size_t i = 0; i < from.size(); ++i) deck[from[i]] = wanted[i];
        return deck;
    }

    // `seats` names each seat: 'H' the device's human, 'B' a computer player. `scenario` is merged over the
    // game's initial properties.
    void Open(std::string_view seats, const PropertyTable& scenario, std::int32_t speed = 0) {
        this->AddScreen(this->Add("solo"));
        std::vector<int> bots;
        for (std::size_t seat = 0; seat < seats.size(); ++seat)
            if (seats[seat] == 'B') bots.push_back(static_cast<int>(seat));
        const auto count = static_cast<std::int32_t>(seats.size());
        Base::Open(count, this->RoomProps(TProps::Get(), count, bots, scenario, speed));
        game = &this->GameOf(0);
    }

    // Runs until a change of "state" to `state` has arrived after the one the last call found (at most
    // `seconds`); that change, or none. `foundAt` is then the end of the frame in which it arrived.
    template <class TState>
    std::optional<PropertyTable> RunUntilState(TState state, double seconds = 60) {
        const auto& changes = this->RecorderOf(0).Changes;
        std::optional<PropertyTable> found;
        this->RunUntil(
            [&] {
                for (; _seen < changes.size() && !found; ++_seen)
                    if (changes[_seen].GetInt("state") == static_cast<int>(state)) found = changes[_seen];
                return found.has_value();
            },
            seconds);
        foundAt = this->devices[0].Now();
        return found;
    }

    // Runs until the device waits in the room's latest state: it has caught up with the room, and nothing
    // new arrives for a few frames.
    void Settle(double seconds = 30) {
        int quiet = 0;
        this->RunUntil(
            [&] {
                const bool caughtUp =
                    game->Step() == RoomInt("step").value_or(-1) && !game->HasQueuedStates();
                quiet = caughtUp ? quiet + 1 : 0;
                return quiet > 5;
            },
            seconds);
    }

    const PropertyTable& Room() { return this->RoomOf(0); }
    std::optional<std::int32_t> RoomInt(std::string_view key) { return Room().GetInt(key); }
    StringArray RoomStack(std::string_view key) { return Room().GetStringArray(key).value_or(StringArray{}); }

    Player& SeatAt(int seat) {
        return *this->devices[0].With([] { return Rum::Players(); })[static_cast<std::size_t>(seat)];
    }
    // The card object of this device, by short name.
    Card& CardOf(std::string_view name) {
        Card* card = this->devices[0].With([&] { return game->GetCard(R(name)); });
        if (!card) throw std::logic_error("no card " + std::string(name) + " on the table");
        return *card;
    }

    TGame* game = nullptr;
    double foundAt = 0;

private:
    std::size_t _seen = 0;
};

}  // namespace cardroom::test
