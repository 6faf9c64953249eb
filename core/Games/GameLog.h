#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Games/Narrator.h"
#include "Localization/ITranslatable.h"
#include "Platform/Elements.h"
#include "RoomService/RoomServiceListener.h"

namespace cardroom {

class RoomService;

// The room's game log and its last move, told by every device from the room changes it receives: one line
// per move in the chosen language, as the table shows it (nobody's hidden cards), and the game's last
// headline move (a capture, a round taken, a card played) in a small view of its own. It reads the room and
// writes nothing. The log keeps the latest KeptLines lines.
class GameLog : public SceneObject, public RoomServiceListener, public ITranslatable {
public:
    // The narrator of a room's game ("game" as the room holds it), or none for a game it does not know.
    using NarratorOf = std::function<std::unique_ptr<Narrator>(std::int32_t game)>;
    static constexpr std::size_t KeptLines = 200;

    explicit GameLog(NarratorOf narrators);
    ~GameLog() override;

    // The last headline move of the room's game, or empty.
    Text LastMoveText{"LastMoveText"};
    // Every kept line, the latest last, one a line.
    Text LogText{"GameLogText"};
    // Shows or hides the panel of the log.
    Button LogButton{"GameLogButton"};
    // The button's name, for those who do not see its symbol.
    Text LogCaption{"GameLogCaption"};
    SceneObject LogPanel{"GameLogPanel"};

    std::deque<std::string> Lines() const;

    void OnJoinedRoom() override;
    void OnLeftRoom() override;
    void OnRoomPropertiesChanged(const PropertyTable& changed) override;
    void UpdateTranslation() override;

private:
    void Clear();
    void Render();

    NarratorOf _narrators;
    RoomService& _room;
    std::unique_ptr<Narrator> _narrator;
    std::int32_t _game = -1;
    std::deque<TableEvent> _events;
    std::optional<TableEvent> _last;
};

}  // namespace cardroom
