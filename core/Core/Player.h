#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Games/Team.h"
#include "Platform/Elements.h"
#include "Platform/PropertyTable.h"
#include "RoomService/RoomServiceListener.h"

namespace cardroom {

class CardStack;
class Player;
class RoomService;

// Who opens the gift dialog for a seat's gift button (the gift dialog registers itself; without one the
// button does nothing).
struct GiftRequests {
    std::function<void(Player&)> Open;
    static GiftRequests& Current();
};

// One taken seat at the table: this device's own player, another human or a computer player. It shows the
// seat's per-seat room keys, placed relative to this device's own seat.
class Player : public SceneObject, public RoomServiceListener {
public:
    static constexpr std::string_view BotId = "-1";
    // A seat shows at most this many gifts, the first of its gifts key.
    static constexpr std::size_t MaxGifts = 3;
    // "player{seat}-{field}"
    static std::string Prop(int seat, std::string_view field);
    static std::string PropId(int seat) { return Prop(seat, "ID"); }
    static std::string PropName(int seat) { return Prop(seat, "Name"); }
    static std::string PropPoints(int seat) { return Prop(seat, "Points"); }
    static std::string PropAvatar(int seat) { return Prop(seat, "Avatar"); }
    static std::string PropCountry(int seat) { return Prop(seat, "Country"); }
    static std::string PropGifts(int seat) { return Prop(seat, "Gifts"); }

    // The keys that claim the seat for this device's player, from the lobby's profile.
    static PropertyTable GetMyProps(int seat);
    // The keys of a new computer player: a random name, then a random avatar (both from GRandom). A name in
    // `taken` is drawn again, so that no two seats at a table go by the same name.
    static PropertyTable GetBotProps(int seat, const std::vector<std::string>& taken = {});
    // "Guest1" to "Guest99998".
    static std::string GetRandomName();
    // The display name of this device's player: its seat's, or before it is seated the profile's, which
    // the seat will carry.
    static std::string LocalUsername();

    Player();
    ~Player() override;

    // Takes the seat and shows all of its current room keys.
    void Init(int seat);

    void ApplyId(const std::string& newId);
    void ApplyPoints(std::int32_t newPoints);
    void ApplyAvatar(const std::string& newAvatarUrl);
    void ApplyCountry(const std::string& country);
    void ApplyGifts(const StringArray& gifts);
    // Shows and writes the seat's points (nothing when unchanged).
    void SetPoints(std::int32_t newPoints);
    void AddPoints(std::int32_t pointsDiff) { SetPoints(Points + pointsDiff); }

    // Places the object under its seat anchor ("Seat0" is always this device's own seat).
    void SeatRelatively();
    void ResetColor();
    void ColorAsOnTurn();
    void ColorAsWinner();
    void ReplaceWithBot();
    void GiftOther();

    // This device moves for the seat: its own player, or a computer player while it is the master client.
    bool Local() const;
    // The seat's human is away (shown by OfflineImage).
    bool Offline() const { return OfflineImage.ActiveSelf(); }
    // Shows the seat's human as away (the master client may then put a computer player in) or back.
    void ShowAway(bool away);

    void OnRoomPropertiesChanged(const PropertyTable& changed) override;
    void OnPlayerLeft(const RoomMember& member) override;
    void OnPlayerEntered(const RoomMember& member) override;
    void OnMasterClientSwitched(const RoomMember& newMaster) override;

    std::string Id;
    std::string Username;
    std::int32_t Points = 0;
    std::string AvatarUrl;
    int Seat = -1;
    int RelSeat = 0;
    bool Me = false;
    bool Bot = false;
    bool Other = false;
    cardroom::Team Team = cardroom::Team::First;
    CardStack* Hand = nullptr;
    CardStack* Pile = nullptr;

    Text ScoreText{"ScoreText"};
    Text NameText{"NameText"};
    Image OfflineImage{"OfflineImage"};
    Image StateImage{"StateImage"};
    // The turn's and the winner's mark beside their colour ("▶", "★"), so that neither rests on colour alone.
    Text StateMarkText{"StateMarkText"};
    Image AvatarImage{"AvatarImage"};
    Image CountryImage{"CountryImage"};
    Button ReplaceWithBotButton{"ReplaceWithBotButton"};
    Button GiftButton{"GiftButton"};
    Text GiftText{"GiftText"};
    SceneObject GiftParent{"GiftParent"};
    // On: this device hides the chat messages of the seat's human while the room screen is open.
    Toggle MuteToggle{"MuteToggle"};

private:
    void ApplyOwnKeys(const PropertyTable& changed);
    void PlaceOwnSeatElements();
    bool IsLocalMember(const RoomMember& member) const;

    Color _defaultColor{0.784f, 0.455f, 0.471f, 1};
    Color _turnColor{0, 1, 1, 1};
    Color _winnerColor{1, 0.92156863f, 0.015686275f, 1};
    std::vector<std::unique_ptr<Image>> _gifts;
    RoomService& _room;
    // The seat's room keys, made once the seat is known.
    struct Keys {
        std::string id, name, points, avatar, country, gifts;
    } _keys;
};

}  // namespace cardroom
