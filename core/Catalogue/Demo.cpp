/*
 * Drives the application through a scripted tour and saves a picture at each stop. LobbyRoutine
 * shoots the lobby, queues a staged property table per game in _gameProps and drops the
 * connection. From then on the room service's callbacks carry the run: LobbyJoined takes the next
 * game, CreateStagedRoom opens its room, and GameRoutine shoots the table and leaves, which leads
 * back to LobbyJoined. _startGame keeps the callbacks idle until the lobby part is over, and
 * _creating keeps a second callback from taking another game while a room is being prepared.
 */
#include "Catalogue/Demo.h"

#include <algorithm>
#include <initializer_list>

#include "Catalogue/GameCatalogue.h"
#include "Core/Lobby.h"
#include "Core/Player.h"
#include "Core/Rum.h"
#include "Core/Sprites.h"
#include "Games/CrazyEights/State.h"
#include "Games/Maumau/State.h"
#include "Games/Sevens/State.h"
#include "Games/Tablanet/State.h"
#include "Localization/Translate.h"
#include "Platform/Application.h"
#include "Platform/DeviceContext.h"
#include "Platform/Frames.h"
#include "Platform/Log.h"
#include "Platform/ScreenService.h"
#include "UI/Timer.h"

namespace cardroom {

namespace {

constexpr double SettleSeconds = 1;
constexpr double RoomSeconds = 4;
constexpr double TableSeconds = 2;
// The games staged at the table, in the order they are shot.
constexpr GameName TableGames[] = {GameName::Sdm, GameName::Tbl, GameName::Mau, GameName::Cre};
// The lobby headers, in the order they are shot: every game's, then All.
constexpr GameName LobbyGames[] = {GameName::Sdm, GameName::Tbl, GameName::Mau,
                                   GameName::Cre, GameName::Rem, GameName::All};

// The result is the first folder in a shot's path; a value the catalogue does not know is filed
// under "All".
std::string NameOf(GameName game) {
    const GameEntry* entry = FindGame(game);
    return entry ? GameKey(*entry) : std::string("All");
}

struct StagedSeat {
    const char* id;
    const char* name;
    const char* avatar;
    int points;
    std::vector<std::string> gifts;
};

// The list order is kept, so it is also the order of the cards in the staged stack.
StringArray Cards(std::initializer_list<CardId> cards) {
    StringArray serialized;
    for (CardId card : cards) serialized.push_back(CardReference::Serialize(card));
    return serialized;
}

PropertyTable CommonProperties() {
    const StagedSeat seats[] = {
        {"1", "Ana", "bow-1625964", 65, {}},
        {"2", "Bojan", "cook-1645968", 87, {}},
        {"3", "Ioana", "wink-1676726", 26, {"50_pie_slice", "50_ice_cream_cone_neapolitan"}},
        {"4", "Luka", "cyborg-1645970", 57, {"300_hamburger", "50_cup_straw"}},
    };
    PropertyTable props;
    // The array index is the seat number, while the ids run one higher: seat 0 holds player "1",
    // the name LobbyRoutine gives to this device.
    for (int seat = 0; seat < 4; ++seat) {
        const StagedSeat& staged = seats[seat];
        props.Set(Player::PropId(seat), std::string(staged.id));
        props.Set(Player::PropName(seat), std::string(staged.name));
        props.Set(Player::PropAvatar(seat), std::string(staged.avatar));
        props.Set(Player::PropPoints(seat), staged.points);
        // A seat without gifts gets no gift property at all, rather than an empty list.
        if (!staged.gifts.empty()) props.Set(Player::PropGifts(seat), StringArray(staged.gifts));
    }
    props.Set("speed", 1);
    return props;
}

constexpr CardId C(CardSuit suit, CardRank rank) {
    return {suit, rank};
}

}  // namespace

Demo::Demo(Lobby& lobby, std::string directory)
    : FirstFrameObject("Demo"),
      _lobby(lobby),
      _room(RoomService::Of(SceneObject::Device())),
      _directory(std::move(directory)) {
    _room.AddListener(this);
}

Demo::~Demo() {
    // Taken off the service, so that no callback reaches a destroyed object.
    _room.RemoveListener(this);
}

std::vector<Demo::Device> Demo::Devices() {
    const std::vector<Language> all(AllLanguages.begin(), AllLanguages.end());
    // The first two devices are shot in every interface language and the others in English only,
    // so n languages give 2n + 2 shots for each lobby header.
    return {{"Nexus5", 1080, 1920, all},
            {"Nexus7", 1200, 1920, all},
            {"iPhone", 1080, 1920, {Language::English}},
            {"iPad Pro", 1440, 1920, {Language::English}}};
}

PropertyTable Demo::StagedProperties(GameName game) {
    using S = CardSuit;
    using R = CardRank;
    PropertyTable props = CommonProperties();
    // The stacks whose faces the table does not show, with their sizes, in the order they are filled.
    std::vector<std::pair<const char*, int>> hidden;
    // Crazy Eights and Mau-Mau share this board.
    const StringArray sheddingBoard =
        Cards({C(S::Club, R::Ten), C(S::Club, R::Seven), C(S::Heart, R::Seven), C(S::Heart, R::King)});
    switch (game) {
        case GameName::Tbl:
            props.Set("state", static_cast<int>(Tablanet::State::Play));
            props.Set("Board", Cards({C(S::Spade, R::Two), C(S::Diamond, R::Seven), C(S::Diamond, R::Ten),
                                      C(S::Club, R::Jack)}));
            props.Set("Hand0", Cards({C(S::Club, R::Three), C(S::Heart, R::Queen), C(S::Heart, R::Four),
                                      C(S::Diamond, R::Jack)}));
            hidden = {{"Hand1", 5}, {"Hand2", 5}, {"Hand3", 5}, {"Pile0", 2}, {"Pile1", 2}, {"Deck", 24}};
            break;
        case GameName::Cre:
        case GameName::Mau:
            props.Set("state", game == GameName::Cre ? static_cast<int>(CrazyEights::State::Play)
                                                     : static_cast<int>(Maumau::State::Play));
            props.Set("Board", sheddingBoard);
            // The last card is the game's wild one: an eight in Crazy Eights, a jack in Mau-Mau.
            props.Set("Hand0", Cards({C(S::Club, R::Queen), C(S::Heart, R::Ten), C(S::Spade, R::Seven),
                                      C(S::Heart, R::Ace),
                                      C(S::Diamond, game == GameName::Cre ? R::Eight : R::Jack)}));
            hidden = {{"Hand1", 4}, {"Hand2", 4}, {"Hand3", 6}, {"Deck", 31}};
            break;
        case GameName::Sdm:
            props.Set("state", static_cast<int>(Sevens::State::PlayOrSurrend));
            props.Set("Board", Cards({C(S::Club, R::Ten), C(S::Diamond, R::Seven), C(S::Heart, R::Eight),
                                      C(S::Club, R::King)}));
            props.Set("Hand0", Cards({C(S::Club, R::Jack), C(S::Heart, R::Ten), C(S::Spade, R::Seven)}));
            hidden = {{"Hand1", 3}, {"Hand2", 3}, {"Hand3", 3}, {"Deck", 4}, {"Pile0", 6}, {"Pile1", 6}};
            break;
        // Any other game gets the seats and the speed only; with nothing in the hidden list,
        // FillHidden adds no stack.
        default:
            break;
    }
    // FillHidden reads the board and the local hand from the properties, so it has to run after
    // the switch has set them.
    FillHidden(props, game, hidden);
    return props;
}

void Demo::FillHidden(PropertyTable& props, GameName game,
                      const std::vector<std::pair<const char*, int>>& hidden) {
    // A card lies in one place only, so the face-down stacks take the deck's other cards, the insignificant
    // one first; a stack the deck has too few cards left for gets what remains (the last one, the deck).
    std::vector<std::string> shown;
    // A stack missing from the properties simply shows no cards.
    for (const char* stack : {"Board", "Hand0"})
        if (auto cards = props.GetStringArray(stack)) shown.insert(shown.end(), cards->begin(), cards->end());
    const std::string insignificant = CardReference::Serialize(InsignificantCard);
    std::vector<std::string> pool;
    for (const std::string& card : GetSerializedDeck(game))
        if (std::find(shown.begin(), shown.end(), card) == shown.end()) pool.push_back(card);
    // The rotation brings the card to the front and keeps the others in order. When it is shown on
    // the table, as the Two of Spades is on the Tablanet board, it is not in the pool and nothing
    // moves.
    if (auto it = std::find(pool.begin(), pool.end(), insignificant); it != pool.end())
        std::rotate(pool.begin(), it, std::next(it));
    std::size_t next = 0;
    for (const auto& [stack, count] : hidden) {
        // Since take never exceeds what is left, next stays within the pool and the unsigned
        // subtraction cannot wrap. With 43 cards in the pool and the sizes 4, 4, 6 and 31, the
        // three hands take 14 and the deck gets the remaining 29.
        const std::size_t take = std::min(static_cast<std::size_t>(count), pool.size() - next);
        props.Set(stack, StringArray(pool.begin() + static_cast<std::ptrdiff_t>(next),
                                     pool.begin() + static_cast<std::ptrdiff_t>(next + take)));
        next += take;
    }
}

void Demo::Start() {
    _devices = Devices();
    StartTask(LobbyRoutine());
}

void Demo::ShowOnlyHeader(GameName game) {
    // All game headers are hidden before one is shown, so the header of the previous step never
    // stays beside the new one.
    for (GameName shown : LobbyGames)
        if (shown != GameName::All) _lobby.Choice(shown).Header.SetActive(false);
    _lobby.AllHeader.SetActive(game == GameName::All);
    if (game != GameName::All) _lobby.Choice(game).Header.SetActive(true);
}

// The device is a reference held across the waits: callers pass elements of _devices, which is
// filled once in Start. The name is taken by value, so a temporary string lives on in the
// coroutine.
FrameTask Demo::Shoot(const Device& device, bool landscape, std::string name) {
    if (landscape)
        Screen::SetResolution(device.LargerDimension, device.SmallerDimension);
    else
        Screen::SetResolution(device.SmallerDimension, device.LargerDimension);
    // The first wait gives the scene time to lay itself out at the new size, and the second holds
    // that size for a while after the capture call.
    co_await WaitSeconds(SettleSeconds);
    Screen::CaptureScreenshot(_directory + "/" + name + ".png");
    co_await WaitSeconds(SettleSeconds);
}

FrameTask Demo::LobbyRoutine() {
    if (auto avatar = Sprites::GetAvatar("bow-1625964")) _lobby.SetAvatar(*avatar);
    if (auto country = Sprites::GetCountry("Iceland")) _lobby.SetCountry(*country);
    _lobby.UsernameInputField.SetActive(false);
    for (GameName game : LobbyGames) {
        // Chosen as a player chooses it, so that its toggle is the one lit.
        if (game != GameName::All) _lobby.Choice(game).Toggle.SetIsOn(true);
        ShowOnlyHeader(game);
        for (const Device& device : _devices)
            for (Language language : device.Languages) {
                Translate::LoadLanguage(language);
                co_await Shoot(device, true,
                               NameOf(game) + "/" + std::string(LanguageName(language)) + "/" + device.Name);
            }
    }
    // The queue must be full before _startGame is set, because LobbyJoined takes an empty queue as
    // the end of the run and quits.
    for (GameName game : TableGames) _gameProps.emplace_back(game, StagedProperties(game));
    // Seat 0 of every staged room is this device's player; the identity counts from the next connection.
    _room.SetLocalPlayerName("1");
    _room.Disconnect();
    co_await WaitSeconds(RoomSeconds);
    _startGame = true;
    // A lobby connection made during the wait was ignored, as _startGame was still false. Without
    // this check the run could wait for a callback that has already come.
    if (_room.CurrentState() == RoomService::State::InLobby) LobbyJoined();
}

void Demo::OnConnectedToLobby() {
    if (_startGame) LobbyJoined();
}

void Demo::OnLeftRoom() {
    if (_startGame) LobbyJoined();
}

void Demo::LobbyJoined() {
    // Connecting to the lobby and leaving a room both lead here. If both come for one departure,
    // the second must not take another game from the queue.
    if (_creating) return;
    if (_gameProps.empty()) {
        Log::Info("store screenshots: done");
        Application::Quit();
        return;
    }
    // The pair is moved into a local object, so the staged table survives the erase on the next
    // line.
    auto [game, staged] = std::move(_gameProps.front());
    _gameProps.erase(_gameProps.begin());
    _gameName = game;
    // The lobby's choice has to be made before CreateStagedRoom asks the lobby for its room
    // options.
    _lobby.SetGame(game);
    _creating = true;
    StartTask(CreateStagedRoom(std::move(staged)));
}

FrameTask Demo::CreateStagedRoom(PropertyTable staged) {
    RoomOptions options = _lobby.GetRoomOptions();
    options.maxPlayers = 4;
    // The staged table is laid over the properties the lobby supplies.
    for (const auto& [key, value] : staged) options.initialProperties.Set(key, value);
    co_await WaitSeconds(RoomSeconds);
    // Cleared before the room is requested, so that from here on a return to the lobby moves the
    // run on to the next game.
    _creating = false;
    _room.CreateRoom(std::nullopt, std::move(options));
}

void Demo::OnJoinedRoom() {
    if (_startGame) StartTask(GameRoutine());
}

FrameTask Demo::GameRoutine() {
    co_await WaitSeconds(TableSeconds);
    Translate::LoadLanguage(Language::English);
    // The table stays as staged: no turn runs out and no state moves on.
    if (SceneObject* game = Rum::Game()) {
        // The search covers the whole scene, so each timer's parents are followed upward, and only
        // timers below the running game are stopped.
        for (Timer* timer : SceneObject::Device().Scene().FindObjectsOfType<Timer>())
            for (SceneObject* above = timer; above; above = above->Parent())
                if (above == game) {
                    timer->StopTasks();
                    break;
                }
        game->StopTasks();
    }
    // Four devices in two orientations give eight shots for each game, in English only.
    for (const Device& device : _devices) {
        co_await Shoot(device, true, NameOf(_gameName) + "/landscape-" + device.Name);
        co_await Shoot(device, false, NameOf(_gameName) + "/portrait-" + device.Name);
    }
    // Leaving brings on OnLeftRoom, which stages the next game or ends the run.
    Rum::Instance()->LeaveRoom();
}

}  // namespace cardroom
