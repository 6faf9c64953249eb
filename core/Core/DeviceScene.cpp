#include "Core/DeviceScene.h"

#include <initializer_list>

#include "Cards/CardStackCount.h"
#include "Core/Rum.h"
#include "Core/Screens.h"
#include "Games/CrazyEights/Game.h"
#include "Games/Maumau/Game.h"
#include "Games/Remi/Game.h"
#include "Games/Sevens/Game.h"
#include "Games/Tablanet/Game.h"
#include "Localization/LanguagesDialog.h"
#include "Localization/TranslatedLabel.h"
#include "UI/SettingsDialog.h"
#include "UI/SharedDialogs.h"
#include "UI/SuitDialog.h"
#include "UI/TeamDialog.h"

namespace cardroom {

DeviceScene::DeviceScene() : Rum(*Rum::Instance()) {
    SharedDialogs::RegisterDefaultTemplates();
    // The screen is found by its own name, as the one made by the single-instance access is not.
    Rum.SetName("Rum");
    Rum.SetParent(&Root);
    for (SceneObject* element : std::initializer_list<SceneObject*>{&Rum.ExitButton, &Rum.AddBotButton,
                                                                    &Rum.SoundToggle, &Rum.RoomText})
        element->SetParent(&Rum);
    Rum.SoundImage.SetParent(&Rum.SoundToggle);
    AddLabel(Rum.AddBotButton, "AddBotLabel");
    // The seats' replace-with-bot buttons come and go with their seats; they share this caption.
    AddLabel(Rum, "ReplaceWithBotLabel");

    AddGame<Sevens::Game>(GameName::Sdm, "SevensTable");
    AddGame<Tablanet::Game>(GameName::Tbl, "TablanetTable");
    AddGame<Maumau::Game>(GameName::Mau, "MaumauTable");
    AddGame<CrazyEights::Game>(GameName::Cre, "CrazyEightsTable");
    AddGame<Remi::Game>(GameName::Rem, "RemiTable");

    _teams = std::make_unique<TeamDialog>();
    _teams->SetParent(&Root);
    _suits = std::make_unique<SuitDialog>();
    _suits->SetParent(&Root);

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
    // Each language is offered in its own words.
    AddName(_languages->EnglishButton, "English");
    AddName(_languages->SlovenianButton, "Sloven\u0161\u010Dina");
    AddName(_languages->SerboCroatianButton, "Srpskohrvatski");
    AddName(_languages->RomanianButton, "Rom\u00E2n\u0103");
}

DeviceScene::~DeviceScene() {
    // The room screen lets go of its seats and game first; the tables and panels go before the canvas.
    Rum.SetActive(false);
    Rum.SetParent(nullptr);
    _languages.reset();
    _settings.reset();
    _suits.reset();
    _teams.reset();
    _games.clear();
    _counters.clear();
    _tables.clear();
    _labels.clear();
}

void DeviceScene::Start() {
    Screens& screens = *Screens::Instance();
    screens.SetParent(&Root);
    screens.SetRoomScreen(&Rum);
    screens.Start();
}

template <class TGame>
void DeviceScene::AddGame(GameName name, const std::string& tableName) {
    auto& table = _tables.emplace_back(std::make_unique<SceneObject>(tableName));
    table->SetParent(&Rum);
    // Shown by the room screen while its game is played.
    table->SetActive(false);
    auto game = std::make_unique<TGame>();
    game->SetParent(table.get());
    Rum.RegisterGame(name, game.get());
    if constexpr (std::is_base_of_v<TeamGameBase, TGame>) {
        // Screen y grows downward: the lower pile lies below the board.
        game->SetPilePositions({0, 1}, {0, -1});
    }
    if (game->Deck) {
        // The deck's count sits above the deck, so that it counts the deck's cards.
        auto& counter = _counters.emplace_back(std::make_unique<CardStackCount>("DeckCount"));
        counter->SetParent(game.get());
        game->Deck->SetParent(counter.get());
    }
    _games.push_back(std::move(game));
}

void DeviceScene::AddName(SceneObject& parent, std::string text) {
    auto& name = _labels.emplace_back(std::make_unique<Text>("NameText"));
    name->SetText(std::move(text));
    name->SetParent(&parent);
}

Text& DeviceScene::AddLabel(SceneObject& parent, std::string name, bool upperCase) {
    auto& label = _labels.emplace_back(std::make_unique<TranslatedLabel>(std::move(name), upperCase));
    label->SetParent(&parent);
    return *label;
}

}  // namespace cardroom
