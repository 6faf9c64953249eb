/*
 * Keeps a bounded list of table events and shows it in a panel that a button toggles, with the
 * latest headline apart from it. Room changes pass through the narrator, which turns them into
 * events. Events are stored instead of finished sentences, so a language change can word the whole
 * list again. Without a narrator, changes are ignored and both texts are empty.
 */
#include "Games/GameLog.h"

#include "Games/TableStory.h"
#include "Localization/TablePhrases.h"
#include "Localization/Translate.h"
#include "RoomService/RoomService.h"

namespace cardroom {

GameLog::GameLog(NarratorOf narrators)
    : SceneObject("GameLog"), _narrators(std::move(narrators)), _room(RoomService::Of(Device())) {
    for (SceneObject* element : std::initializer_list<SceneObject*>{&LastMoveText, &LogButton, &LogPanel})
        element->SetParent(this);
    LogText.SetParent(&LogPanel);
    LogCaption.SetParent(&LogButton);
    LogPanel.SetActive(false);
    LogButton.OnClick.Connect([this] { LogPanel.SetActive(!LogPanel.ActiveSelf()); });
    _room.AddListener(this);
    Translate::RegisterListener(this);
    UpdateTranslation();
}

GameLog::~GameLog() {
    Translate::UnregisterListener(this);
    _room.RemoveListener(this);
}

std::deque<std::string> GameLog::Lines() const {
    std::deque<std::string> lines;
    if (!_narrator) return lines;
    for (const TableEvent& event : _events)
        lines.push_back(
            TableStory::Line(event, *_narrator, Translate::CurrentLanguage(), TableStory::Audience::Table));
    return lines;
}

void GameLog::OnJoinedRoom() {
    const PropertyTable& room = _room.RoomProperties();
    // A room without "game" gives -1, the same value Clear leaves in _game.
    const std::int32_t game = room.GetInt("game").value_or(-1);
    // Back in the same room's game after a drop, the story goes on from the room as it is now.
    if (!_narrator || game != _game) {
        // Clear resets both fields assigned below, so it has to come first.
        Clear();
        _narrator = _narrators(game);
        _game = game;
    }
    if (_narrator) _narrator->Begin(room);
}

void GameLog::OnLeftRoom() {
    Clear();
}

void GameLog::OnRoomPropertiesChanged(const PropertyTable& changed) {
    if (!_narrator) return;
    bool told = false;
    for (TableEvent& event : _narrator->Apply(changed)) {
        if (event.What == TableEvent::Kind::Dealt) continue;  // nobody sees the others' hands
        // Copied before the event is moved into _events; the headline therefore survives when its
        // line drops off the front.
        if (_narrator->IsHeadline(event)) _last = event;
        // Runs after the headline check, so a game's start never remains as the headline.
        if (event.What == TableEvent::Kind::GameStarted) _last.reset();
        _events.push_back(std::move(event));
        if (_events.size() > KeptLines) _events.pop_front();
        told = true;
    }
    // One render serves all events of a change; a change that brought only deals leaves the texts
    // as they are.
    if (told) Render();
}

void GameLog::UpdateTranslation() {
    LogCaption.SetText(Phrase(TablePhrase::GameLog, Translate::CurrentLanguage()));
    Render();
}

void GameLog::Clear() {
    _narrator.reset();
    _game = -1;
    _events.clear();
    _last.reset();
    Render();
}

void GameLog::Render() {
    std::string text;
    for (const std::string& line : Lines()) text += (text.empty() ? "" : "\n") + line;
    LogText.SetText(std::move(text));
    LastMoveText.SetText(
        _last && _narrator
            ? TableStory::Line(*_last, *_narrator, Translate::CurrentLanguage(), TableStory::Audience::Table)
            : "");
}

}  // namespace cardroom
