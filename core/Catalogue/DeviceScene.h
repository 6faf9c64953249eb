#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Elements.h"
#include "ThirdParty/InterstitialPanel.h"

namespace cardroom {

class AvatarDialog;
class CardStackCount;
class Chat;
class CardFocus;
class CountryDialog;
class GameLog;
class Lobby;
class RoomsDialog;
class GameBase;
class GiftDialog;
struct GameEntry;
class LanguagesDialog;
class Rum;
class SettingsDialog;
class SuitDialog;
class TeamDialog;

// The scene of one device as the app shows it: one canvas holding the room screen with a table area per
// game (each holding its controller), the panels every screen shares and the captions the screens show.
// The logic finds these objects by name and type; the view draws them and lays them out. Built on the
// current device; it outlives none of the objects the scene owns.
class DeviceScene {
public:
    DeviceScene();
    ~DeviceScene();
    DeviceScene(const DeviceScene&) = delete;
    DeviceScene& operator=(const DeviceScene&) = delete;

    // Shows the first screen.
    void Start();

    const std::vector<std::unique_ptr<GameBase>>& Games() const { return _games; }
    // The room screen's game log and last-move view.
    cardroom::GameLog& GameLog() const { return *_log; }
    // The keyboard's focus over the own hand and the board.
    cardroom::CardFocus& CardFocus() const { return *_focus; }

    Canvas Root{"Canvas"};
    // Opens the settings panel.
    Button SettingsButton{"SettingsButton"};
    cardroom::Lobby& Lobby;
    cardroom::Rum& Rum;
    // Above every screen and panel: the advertising network shows its interstitials here.
    InterstitialPanel Interstitial;

private:
    // The lobby's captions, its panels' close buttons and the ways to its pickers.
    void BuildLobby();
    Button& AddButton(SceneObject& parent, std::string name, std::function<void()> onClick);
    void AddCloseButton(SceneObject& panel);
    // The game's table area under the room screen, holding its controller.
    void AddGame(const GameEntry& entry);
    // The game's choice in the lobby, with its captions and rules.
    void OfferGame(const GameEntry& entry);
    Text& AddLabel(SceneObject& parent, std::string name, bool upperCase = false);
    // A caption that no language changes.
    void AddName(SceneObject& parent, std::string text);
    // Each suit button of the suit picker shows the picture of its suit.
    void AddSuitPictures();
    // The room screen's chat and gift dialog, with their captions.
    void AddSocial();

    std::unique_ptr<AvatarDialog> _avatars;
    std::unique_ptr<CountryDialog> _countries;
    std::unique_ptr<RoomsDialog> _rooms;
    std::unique_ptr<SettingsDialog> _settings;
    std::unique_ptr<LanguagesDialog> _languages;
    std::unique_ptr<TeamDialog> _teams;
    std::unique_ptr<SuitDialog> _suits;
    std::unique_ptr<cardroom::Chat> _chat;
    std::unique_ptr<GiftDialog> _gifts;
    std::unique_ptr<cardroom::GameLog> _log;
    std::unique_ptr<cardroom::CardFocus> _focus;
    std::vector<std::unique_ptr<SceneObject>> _tables;
    std::vector<std::unique_ptr<GameBase>> _games;
    std::vector<std::unique_ptr<CardStackCount>> _counters;
    std::vector<std::unique_ptr<Text>> _labels;
    std::vector<std::unique_ptr<Button>> _buttons;
    std::vector<std::unique_ptr<Image>> _pictures;
};

}  // namespace cardroom
