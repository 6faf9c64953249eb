#include "Core/Player.h"

#include <algorithm>

#include "Core/BotNames.h"
#include "Core/LocalProfile.h"
#include "Core/RoomGame.h"
#include "Core/Rum.h"
#include "Core/Sprites.h"
#include "Extensions/ListExtensions.h"
#include "Platform/DeviceContext.h"
#include "RoomService/RoomService.h"
#include "Utils/GRandom.h"

namespace cardroom {

GiftRequests& GiftRequests::Current() {
    return DeviceContext::Current().Statics<GiftRequests>();
}

std::string Player::Prop(int seat, std::string_view field) {
    std::string key = "player";
    key += std::to_string(seat);
    key += '-';
    key += field;
    return key;
}

PropertyTable Player::GetMyProps(int seat) {
    const LocalProfile& profile = LocalProfile::Current();
    PropertyTable props;
    props.Set(PropId(seat), RoomService::Instance().LocalPlayerName());
    props.Set(PropAvatar(seat), profile.Avatar);
    props.Set(PropCountry(seat), profile.Country);
    props.Set(PropName(seat), profile.Name);
    props.Set(PropPoints(seat), 0);
    return props;
}

PropertyTable Player::GetBotProps(int seat, const std::vector<std::string>& taken) {
    // The name is drawn before the avatar, so a seeded device makes the same bots every run; a name drawn
    // again only when it is taken leaves every other draw as it was.
    const auto draw = [] {
        return std::string(BotNames[static_cast<std::size_t>(
            GRandom::Instance().Next(static_cast<std::int32_t>(BotNames.size())))]);
    };
    std::string name = draw();
    const auto isTaken = [&](const std::string& n) { return std::ranges::find(taken, n) != taken.end(); };
    // A table has at most four seats, far fewer than the names.
    while (isTaken(name) && taken.size() < BotNames.size()) name = draw();
    const std::string avatar = ListExtensions::RandomOne(Sprites::Avatars()).Name;
    PropertyTable props;
    props.Set(PropId(seat), std::string(BotId));
    props.Set(PropName(seat), name);
    props.Set(PropAvatar(seat), avatar);
    props.Set(PropPoints(seat), 0);
    props.Set(PropCountry(seat), PropertyValue{});
    return props;
}

std::string Player::GetRandomName() {
    return "Guest" + std::to_string(GRandom::Instance().Next(1, 99999));
}

std::string Player::LocalUsername() {
    if (const Player* me = Rum::Me()) return me->Username;
    return LocalProfile::Current().Name;
}

Player::Player() : SceneObject("Player"), _room(RoomService::Of(Device())) {
    for (SceneObject* element :
         std::initializer_list<SceneObject*>{&StateImage, &NameText, &ScoreText, &CountryImage, &OfflineImage,
                                             &ReplaceWithBotButton, &GiftButton, &MuteToggle})
        element->SetParent(this);
    AvatarImage.SetParent(&StateImage);
    StateMarkText.SetParent(&StateImage);
    GiftText.SetParent(&GiftButton);
    GiftParent.SetParent(&GiftButton);
    OfflineImage.SetActive(false);
    ReplaceWithBotButton.SetActive(false);
    GiftButton.SetActive(false);
    GiftParent.SetActive(false);
    MuteToggle.SetActive(false);
    ReplaceWithBotButton.OnClick.Connect([this] { ReplaceWithBot(); });
    GiftButton.OnClick.Connect([this] { GiftOther(); });
    StateImage.SetColor(_defaultColor);
    _room.AddListener(this);
}

Player::~Player() {
    _room.RemoveListener(this);
}

void Player::Init(int seat) {
    Seat = seat;
    _keys = {PropId(seat),     PropName(seat),    PropPoints(seat),
             PropAvatar(seat), PropCountry(seat), PropGifts(seat)};
    ApplyOwnKeys(_room.RoomProperties());
}

bool Player::Local() const {
    return Me || (Bot && _room.IsMasterClient());
}

// ---- Room keys

void Player::OnRoomPropertiesChanged(const PropertyTable& changed) {
    if (Seat >= 0) ApplyOwnKeys(changed);
}

void Player::ApplyOwnKeys(const PropertyTable& changed) {
    if (auto gifts = changed.GetStringArray(_keys.gifts)) ApplyGifts(*gifts);
    // Points come from the room for every seat, this device's own and bots included: the end of a game
    // writes the agreed totals (GameBase::AddPointsToWrite), and no device adds to its own copy.
    if (changed.Contains(_keys.points)) ApplyPoints(changed.GetInt(_keys.points).value_or(0));
    // The own seat and bots keep what they were given when the seat was taken.
    if (Me || Bot) return;
    if (changed.Contains(_keys.id)) ApplyId(changed.GetString(_keys.id).value_or(""));
    if (auto name = changed.GetString(_keys.name)) {
        Username = *name;
        NameText.SetText(*name);
    }
    if (changed.Contains(_keys.avatar)) ApplyAvatar(changed.GetString(_keys.avatar).value_or(""));
    if (changed.Contains(_keys.country)) ApplyCountry(changed.GetString(_keys.country).value_or(""));
}

void Player::ApplyId(const std::string& newId) {
    Id = newId;
    Me = newId == _room.LocalPlayerName();
    Bot = newId == BotId;
    Other = !Me && !Bot;
    SeatRelatively();
    if (Me) PlaceOwnSeatElements();
    GiftButton.SetActive(Other);
    // Gifts go to other humans only; a bot's seat shows the gifts it was given but takes none.
    GiftButton.SetInteractable(Other);
    MuteToggle.SetActive(Other);
    OfflineImage.SetActive(false);
    // A seat that turned into a bot needs no replacing any more.
    if (Bot) ReplaceWithBotButton.SetActive(false);
}

void Player::PlaceOwnSeatElements() {
    StateImage.SetPosition({0, 70});
    CountryImage.SetPosition({30, 20});
    GiftButton.SetPosition({180, 70});
    // A player sees the gifts on his own seat but cannot send himself any.
    GiftButton.SetInteractable(false);
}

void Player::ApplyPoints(std::int32_t newPoints) {
    Points = newPoints;
    std::string text = "[";
    text += std::to_string(newPoints);
    text += ']';
    ScoreText.SetText(std::move(text));
}

void Player::SetPoints(std::int32_t newPoints) {
    if (newPoints == Points) return;
    ApplyPoints(newPoints);
    PropertyTable props;
    props.Set(PropPoints(Seat), newPoints);
    _room.SetRoomProperties(std::move(props));
}

void Player::ApplyAvatar(const std::string& newAvatarUrl) {
    AvatarUrl = newAvatarUrl;
    if (newAvatarUrl.empty()) return;
    const std::string name = Me ? LocalProfile::Current().Avatar : newAvatarUrl;
    const auto picture = Sprites::GetAvatar(name);
    AvatarImage.SetSprite(picture ? picture->Name : "");
    AvatarImage.SetActive(picture.has_value());
}

void Player::ApplyCountry(const std::string& country) {
    const auto picture = Sprites::GetCountry(country);
    CountryImage.SetSprite(picture ? picture->Name : "");
    CountryImage.SetActive(picture.has_value());
}

void Player::ApplyGifts(const StringArray& gifts) {
    _gifts.clear();
    for (const auto& gift : gifts) {
        if (_gifts.size() == MaxGifts) break;  // a longer key is no device's writing
        const auto picture = Sprites::GetGift(gift);
        if (!picture) continue;  // a gift this device does not know shows nothing
        auto image = std::make_unique<Image>(gift);
        image->SetSprite(picture->Name);
        image->SetParent(&GiftParent);
        _gifts.push_back(std::move(image));
    }
    GiftText.SetActive(false);
    GiftParent.SetActive(true);
    GiftButton.SetActive(true);
}

// ---- Placement

void Player::SeatRelatively() {
    const int seats = Rum::MaxPlayers();
    if (Me) {
        RelSeat = 0;
        for (Player* other : Rum::Players())
            if (other != this) other->SeatRelatively();
    } else if (seats == 2) {
        RelSeat = 1;
    } else {
        const auto& players = Rum::Players();
        auto me = std::find_if(players.begin(), players.end(), [](const Player* p) { return p->Me; });
        if (me == players.end()) return;  // placed once the own seat arrives
        RelSeat = (((*me)->Seat - Seat) % seats + seats) % seats;
    }
    const int anchor = seats == 2 && !Me ? 2 : RelSeat;
    if (SceneObject* parent = Device().Scene().Find("Seat" + std::to_string(anchor))) SetParent(parent);
}

void Player::ResetColor() {
    StateImage.SetColor(_defaultColor);
    StateMarkText.SetText("");
}
void Player::ColorAsOnTurn() {
    StateImage.SetColor(_turnColor);
    StateMarkText.SetText("\u25B6");
}
void Player::ColorAsWinner() {
    StateImage.SetColor(_winnerColor);
    StateMarkText.SetText("\u2605");
}

// ---- Seats that change hands

void Player::ReplaceWithBot() {
    ReplaceWithBotButton.SetActive(false);
    Rum* rum = Rum::Instance();
    _room.SetRoomProperties(rum ? rum->NewBotProps(Seat) : GetBotProps(Seat));
}

void Player::GiftOther() {
    if (!Other) return;
    if (auto& open = GiftRequests::Current().Open) open(*this);
}

bool Player::IsLocalMember(const RoomMember& member) const {
    return member.id == _room.LocalPlayerName();
}

void Player::OnPlayerLeft(const RoomMember& member) {
    if (member.id != Id || Bot) return;
    RoomGame* game = Rum::Game();
    if (!game || !game->ActiveSelf()) {
        // The room is still filling: the seat is free again. Every device that sees the departure writes
        // the release; the compare-and-set lets one of them through.
        RoomService& room = _room;
        PropertyTable release;
        release.Set(PropId(Seat), PropertyValue{});
        PropertyTable expected;
        expected.Set(PropId(Seat), Id);
        room.SetRoomProperties(std::move(release), std::move(expected));
        Rum::SeatsAvailable().push_back(Seat);
        if (Rum* rum = Rum::Instance()) rum->DestroyPlayer(this);  // the last use of this object
        return;
    }
    ShowAway(true);
}

void Player::ShowAway(bool away) {
    OfflineImage.SetActive(away);
    ReplaceWithBotButton.SetActive(away && _room.IsMasterClient());
}

void Player::OnPlayerEntered(const RoomMember& member) {
    if (member.id != Id) return;
    ShowAway(false);
}

void Player::OnMasterClientSwitched(const RoomMember& newMaster) {
    if (IsLocalMember(newMaster) && OfflineImage.ActiveSelf()) ReplaceWithBotButton.SetActive(true);
}

}  // namespace cardroom
