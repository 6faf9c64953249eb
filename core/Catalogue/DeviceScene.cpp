/*
 * Builds a device's object tree: the room screen with a table and controller for each catalogue
 * game, the lobby with its choices and captions, and the dialogs beside them. The constructor
 * makes and attaches the parts, Start hands the lobby and the room screen to Screens, and the
 * destructor takes the parts down in a set order. Setting a parent does not pass ownership: the
 * parts made here stay in unique_ptr members and vectors, while the lobby and room screen are
 * shared instances held by reference. Buttons and captions go through small helpers that create,
 * store and attach them.
 */
#include "Catalogue/DeviceScene.h"

#include <initializer_list>

#include "Cards/CardStackCount.h"
#include "Catalogue/GameCatalogue.h"
#include "Core/Chat.h"
#include "Core/Lobby.h"
#include "Core/Rum.h"
#include "Core/Screens.h"
#include "Games/GameLog.h"
#include "Games/TeamGameBase.h"
#include "Localization/LanguagesDialog.h"
#include "Localization/TranslatedLabel.h"
#include "UI/AvatarDialog.h"
#include "UI/CardFocus.h"
#include "UI/CountryDialog.h"
#include "UI/GiftDialog.h"
#include "UI/RoomsDialog.h"
#include "UI/SettingsDialog.h"
#include "UI/SharedDialogs.h"
#include "UI/SuitDialog.h"
#include "UI/TeamDialog.h"

namespace cardroom {

DeviceScene::DeviceScene() : Lobby(*Lobby::Instance()), Rum(*Rum::Instance()) {
    SharedDialogs::RegisterDefaultTemplates();
    // The screen is found by its own name, as the one made by the single-instance access is not.
    Rum.SetName("Rum");
    Rum.SetParent(&Root);
    for (SceneObject* element : std::initializer_list<SceneObject*>{
             &Rum.ExitButton, &Rum.AddBotButton, &Rum.SoundToggle, &Rum.RoomText, &Rum.ConnectionText})
        element->SetParent(&Rum);
    Rum.SoundImage.SetParent(&Rum.SoundToggle);
    AddLabel(Rum.AddBotButton, "AddBotLabel");
    // Names of the icon buttons, for the screen reader.
    AddLabel(Rum.ExitButton, "LeaveLabel");
    AddLabel(Rum.SoundToggle, "SoundLabel");
    // The seats' replace-with-bot buttons come and go with their seats; they share this caption.
    AddLabel(Rum, "ReplaceWithBotLabel");

    for (const GameEntry& entry : GameCatalogue) AddGame(entry);
    AddSocial();
    // The log identifies a game by its integer value; one the catalogue does not know gets no
    // narrator.
    _log = std::make_unique<cardroom::GameLog>([](std::int32_t game) -> std::unique_ptr<Narrator> {
        const GameEntry* entry = FindGame(static_cast<GameName>(game));
        return entry ? entry->MakeNarrator() : nullptr;
    });
    _log->SetParent(&Rum);
    // The stacks are looked up at each call, so the answer follows the current game. Without a
    // game, a local player or that player's hand the list is empty; otherwise the hand comes
    // before the board.
    _focus = std::make_unique<cardroom::CardFocus>([]() -> std::vector<CardStack*> {
        auto* game = dynamic_cast<GameBase*>(Rum::Game());
        Player* me = Rum::Me();
        if (!game || !me || !me->Hand) return {};
        return {me->Hand, game->Board};
    });
    _focus->SetParent(&Rum);

    BuildLobby();

    _teams = std::make_unique<TeamDialog>();
    _teams->SetParent(&Root);
    _suits = std::make_unique<SuitDialog>();
    _suits->SetParent(&Root);
    // Needs the suit dialog made above, since the pictures are attached to its buttons.
    AddSuitPictures();

    SettingsButton.SetParent(&Root);
    _settings = std::make_unique<SettingsDialog>();
    _settings->SetParent(&Root);
    SettingsButton.OnClick.Connect([this] { _settings->SetActive(true); });
    AddLabel(*_settings, "SettingsLabel");
    AddLabel(_settings->LanguageButton, "LanguageLabel");
    AddLabel(_settings->ConfirmLeaveToggle, "ConfirmLeaveLabel");
    _languages = std::make_unique<LanguagesDialog>();
    _languages->SetParent(&Root);
    AddLabel(*_languages, "LanguageLabel");
    AddCloseButton(*_settings);
    AddCloseButton(*_languages);
    // Each language is offered in its own words.
    AddName(_languages->EnglishButton, "English");
    AddName(_languages->SlovenianButton, "Sloven\u0161\u010Dina");
    AddName(_languages->SerboCroatianButton, "Srpskohrvatski");
    AddName(_languages->RomanianButton, "Rom\u00E2n\u0103");
    Interstitial.SetParent(&Root);
}

DeviceScene::~DeviceScene() {
    // The room screen lets go of its seats and game first; the tables and panels go before the canvas.
    Rum.SetActive(false);
    // The room screen is a shared instance and not a member, so it leaves the canvas before the
    // canvas goes.
    Rum.SetParent(nullptr);
    _gifts.reset();
    _chat.reset();
    _languages.reset();
    _settings.reset();
    _rooms.reset();
    _countries.reset();
    _avatars.reset();
    // The pictures hang on the suit dialog's buttons, so they go before the dialog.
    _pictures.clear();
    _suits.reset();
    _teams.reset();
    // A game hangs below its table and its deck below a counter, so the games go while both of
    // these parents still exist.
    _games.clear();
    _counters.clear();
    _tables.clear();
    _labels.clear();
    _buttons.clear();
}

void DeviceScene::Start() {
    Screens& screens = *Screens::Instance();
    screens.SetParent(&Root);
    screens.SetLobbyScreen(&Lobby);
    screens.SetRoomScreen(&Rum);
    // Started only once it has its parent and both screens.
    screens.Start();
}

void DeviceScene::BuildLobby() {
    Lobby.SetName("Lobby");
    Lobby.SetParent(&Root);
    const std::pair<SceneObject*, const char*> captions[] = {
        {&Lobby.AllHeader, "AllLabel"},
        {&Lobby.CreateOfflineRoomButton, "OfflineRoomLabel"},
        {&Lobby.JoinRandomRoomButton, "JoinRandomRoomLabel"},
        {&Lobby.CreateRoomButton, "CreateRoomLabel"},
        {&Lobby.JoinRoomButton, "JoinRoomLabel"},
        {&Lobby.HelpButton, "HelpLabel"},
        {&Lobby.FourPlayersToggle, "PlayersLabel"},
        {&Lobby.FastSpeedToggle, "SpeedLabel"},
        {&Lobby.SpeedNormalGo, "SpeedNormalLabel"},
        {&Lobby.SpeedFastGo, "SpeedFastLabel"},
        {&Lobby.StrongLevelToggle, "LevelLabel"},
        {&Lobby.LevelClassicGo, "LevelClassicLabel"},
        {&Lobby.LevelStrongGo, "LevelStrongLabel"},
        {&Lobby.UsernameInputField, "PlayerNameLabel"},
        {&Lobby.DisconnectedNotification, "ConnectingLabel"},
        {&Lobby.CreateRoomDialog, "CreateRoomLabel"},
        {&Lobby.CreatePublicRoomToggle, "PublicLabel"},
        {&Lobby.CreateRoomButton2, "CreateLabel"},
        {&Lobby.JoinRoomDialog, "JoinPrivateRoomLabel"},
        {&Lobby.JoinRoomButton2, "JoinLabel"},
        {&Lobby.HelpDialog, "HelpLabel"},
    };
    for (const auto& [element, caption] : captions) AddLabel(*element, caption);
    for (const GameEntry& entry : GameCatalogue) OfferGame(entry);
    AddName(Lobby.TwoPlayersGo, "2");
    AddName(Lobby.FourPlayersGo, "4");
    for (SceneObject* panel : {&Lobby.HelpDialog, &Lobby.CreateRoomDialog, &Lobby.JoinRoomDialog})
        AddCloseButton(*panel);

    _avatars = std::make_unique<AvatarDialog>();
    _countries = std::make_unique<CountryDialog>();
    _rooms = std::make_unique<RoomsDialog>();
    // These are borrowed pointers for the loop below; the members keep the dialogs.
    const std::pair<SceneObject*, const char*> pickers[] = {{_avatars.get(), "SelectAvatarLabel"},
                                                            {_countries.get(), "SelectCountryLabel"},
                                                            {_rooms.get(), "PublicRoomsLabel"}};
    for (const auto& [picker, caption] : pickers) {
        picker->SetParent(&Root);
        AddLabel(*picker, caption);
        AddCloseButton(*picker);
    }
    // The profile's pictures open their pickers; the room list has its own way in.
    AddButton(Lobby, "AvatarButton", [this] { _avatars->Show(); });
    AddButton(Lobby, "CountryButton", [this] { _countries->Show(); });
    AddLabel(AddButton(Lobby, "RoomsButton", [this] { _rooms->Show(); }), "PublicRoomsLabel");
}

// The returned reference stays valid as _buttons grows, because the vector holds pointers and the
// button itself does not move.
Button& DeviceScene::AddButton(SceneObject& parent, std::string name, std::function<void()> onClick) {
    auto& button = _buttons.emplace_back(std::make_unique<Button>(std::move(name)));
    button->SetParent(&parent);
    button->OnClick.Connect(std::move(onClick));
    return *button;
}

void DeviceScene::AddCloseButton(SceneObject& panel) {
    // The handler keeps a reference to the panel, so the panel must exist for as long as its
    // button can be clicked.
    AddButton(panel, "CloseButton", [&panel] { panel.SetActive(false); });
}

void DeviceScene::AddGame(const GameEntry& entry) {
    auto& table = _tables.emplace_back(std::make_unique<SceneObject>(TableName(entry)));
    table->SetParent(&Rum);
    // Shown by the room screen while its game is played.
    table->SetActive(false);
    // The controller is used at once, so every catalogue entry has to deliver one.
    std::unique_ptr<GameBase> game = entry.MakeController();
    game->SetParent(table.get());
    // The registered pointer stays good after the move into _games at the end: moving a unique_ptr
    // leaves the object where it is.
    Rum.RegisterGame(entry.Game, game.get());
    // Games that are not team games fail the cast and keep the positions they have.
    if (auto* teams = dynamic_cast<TeamGameBase*>(game.get())) {
        // Screen y grows downward: the lower pile lies below the board.
        teams->SetPilePositions({0, 1}, {0, -1});
    }
    // A game without a deck gets no counter.
    if (game->Deck) {
        // The deck's count sits above the deck, so that it counts the deck's cards.
        auto& counter = _counters.emplace_back(std::make_unique<CardStackCount>("DeckCount"));
        counter->SetParent(game.get());
        // The tree is now game, counter, deck. The counter counts only what lies below itself, so
        // the hands and the board stay out of the number.
        game->Deck->SetParent(counter.get());
    }
    _games.push_back(std::move(game));
}

void DeviceScene::OfferGame(const GameEntry& entry) {
    GameChoice& choice = Lobby.AddGame(entry.Game, GameKey(entry), entry.InitialProperties);
    for (SceneObject* captioned : std::initializer_list<SceneObject*>{&choice.Header, &choice.Toggle}) {
        // An entry without a fixed caption gets a translated label named after its key; a fixed
        // caption reads the same in every language.
        if (entry.Caption.empty())
            AddLabel(*captioned, GameKey(entry) + "Label");
        else
            AddName(*captioned, std::string(entry.Caption));
    }
    // The rules follow the language like every other text.
    if (!entry.HelpKey.empty()) AddLabel(choice.Help, std::string(entry.HelpKey) + "Label");
}

// The text is fixed here instead of being looked up by a label name. It is stored with the
// translated labels, as both are Text objects.
void DeviceScene::AddName(SceneObject& parent, std::string text) {
    auto& name = _labels.emplace_back(std::make_unique<Text>("NameText"));
    name->SetText(std::move(text));
    name->SetParent(&parent);
}

void DeviceScene::AddSocial() {
    // Both open and close with the room screen.
    _chat = std::make_unique<cardroom::Chat>();
    _chat->SetParent(&Rum);
    AddLabel(_chat->SendButton, "SendLabel");
    AddLabel(_chat->MessageInputField, "WriteLabel");
    _gifts = std::make_unique<GiftDialog>();
    _gifts->SetParent(&Rum);
    AddLabel(*_gifts, "SelectGiftLabel");
    AddLabel(_gifts->ConfirmButton, "ConfirmLabel");
    AddLabel(_gifts->CancelButton, "CancelLabel");
}

void DeviceScene::AddSuitPictures() {
    for (CardSuit suit : AllSuits) {
        auto& picture =
            _pictures.emplace_back(std::make_unique<Image>(_suits->ButtonOf(suit).Name() + "Image"));
        // Button and sprite are both asked of the dialog for the same suit, so a picture cannot
        // end up on another suit's button.
        picture->SetSprite(_suits->SpriteOf(suit));
        picture->SetParent(&_suits->ButtonOf(suit));
    }
}

// Each call makes a label of its own, so one name can serve several parents, as "LanguageLabel"
// does for the settings button and the languages dialog.
Text& DeviceScene::AddLabel(SceneObject& parent, std::string name, bool upperCase) {
    auto& label = _labels.emplace_back(std::make_unique<TranslatedLabel>(std::move(name), upperCase));
    label->SetParent(&parent);
    return *label;
}

}  // namespace cardroom
