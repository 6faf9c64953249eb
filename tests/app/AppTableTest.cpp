// The app played as a player plays it: the room screen against computer players, a card played by a click
// and one dragged onto the board, the settings and the language. A screenshot of each moment is saved into
// the build folder.
#include "AppFixture.h"
#include "Cards/Card.h"
#include "Cards/CardStack.h"
#include "Catalogue/DeviceScene.h"
#include "Core/Player.h"
#include "Core/Rum.h"
#include "Games/Tablanet/Game.h"

namespace cardroom {
namespace {

using test::FramesIn;

class AppTableTest : public test::AppFixture {
protected:
    // The lobby's header of a game, once it is shown with its caption.
    QString Header(const char* header) {
        QQuickItem* item = Item(QString::fromUtf8(header));
        if (!item ||
            !FramesUntil([&] { return item->isVisible() && !item->property("text").toString().isEmpty(); },
                         FramesIn(10)))
            return {};
        return item->property("text").toString();
    }
    // From the lobby: Tablanet chosen, then "Play Against Computer".
    void PlayTablanetAgainstTheComputer() {
        EXPECT_EQ(Header("LobbyCreHeader"), QStringLiteral("Crazy Eights"));
        Shot("app-lobby-crazy-eights.png");
        Click(QStringLiteral("LobbyTblToggle"));
        EXPECT_EQ(Header("LobbyTblHeader"), QStringLiteral("Tablanet"));
        QQuickItem* offline = Item(QStringLiteral("LobbyCreateOfflineRoomButton"));
        ASSERT_NE(offline, nullptr);
        EXPECT_EQ(offline->property("label").toString(), QStringLiteral("Play Against Computer"));
        Shot("app-lobby-tablanet.png");
        Click(QStringLiteral("LobbyCreateOfflineRoomButton"));
        ASSERT_TRUE(
            FramesUntil([&] { return Item(QStringLiteral("RoomScreen"))->isVisible(); }, FramesIn(20)));
    }
    Tablanet::Game* Tablanet() const {
        for (const auto& game : app->Screens().Games())
            if (auto* tablanet = dynamic_cast<Tablanet::Game*>(game.get())) return tablanet;
        return nullptr;
    }
    // The stack holds that many cards and every one of them has landed in it.
    static bool Settled(const CardStack& stack, std::size_t cards) {
        if (stack.Cards.size() != cards) return false;
        for (const Card* card : stack.Cards)
            if (card->InFlight() || card->Parent() != &stack) return false;
        return true;
    }
    // Waits for this device's human to be on turn with nothing in the air.
    bool WaitForMyTurn(Tablanet::Game& game) {
        return FramesUntil(
            [&] {
                Player* me = Rum::Me();
                if (!game.HumanTurn() || !me || !me->Hand || me->Hand->Cards.empty()) return false;
                return Settled(*me->Hand, me->Hand->Cards.size()) &&
                       Settled(*game.Board, game.Board->Cards.size());
            },
            FramesIn(60));
    }
    // The hand card drawn last in the fan, and its item.
    std::pair<Card*, QQuickItem*> MyCard() {
        DeviceScope scope(app->Device());
        Card* card = Rum::Me()->Hand->Cards.back();
        return {card, Item(QStringLiteral("Card-") + QString::fromStdString(card->Name()))};
    }
};

TEST_F(AppTableTest, FromTheLobbyAgainstTheComputerACardIsPlayedByAClickAndAnotherDraggedOntoTheBoard) {
    PlayTablanetAgainstTheComputer();
    Tablanet::Game* game = Tablanet();
    ASSERT_NE(game, nullptr);
    // Four seats, three of them computer players, and a dealt table.
    ASSERT_TRUE(FramesUntil(
        [&] {
            Player* me = Rum::Me();
            return Rum::Players().size() == 4 && me && me->Hand && Settled(*me->Hand, 6) &&
                   Settled(*game->Board, 4);
        },
        FramesIn(30)));
    {
        DeviceScope scope(app->Device());
        int bots = 0;
        for (Player* player : Rum::Players()) bots += player->Bot ? 1 : 0;
        EXPECT_EQ(bots, 3);
    }
    for (int seat = 0; seat < 4; ++seat) {
        QQuickItem* box = Item(QStringLiteral("PlayerBox%1").arg(seat));
        ASSERT_NE(box, nullptr) << seat;
        EXPECT_TRUE(box->isVisible()) << seat;
    }
    ASSERT_NE(Item(QStringLiteral("BoardPlace")), nullptr);
    Shot("app-table-dealt.png");

    // A click plays the card onto the board.
    ASSERT_TRUE(WaitForMyTurn(*game));
    auto [clicked, clickedItem] = MyCard();
    ASSERT_NE(clickedItem, nullptr);
    Click(clickedItem);
    ASSERT_TRUE(FramesUntil([&] { return clicked->Parent() == game->Board; }, FramesIn(10)));
    EXPECT_EQ(clickedItem->parentItem(), Item(QStringLiteral("BoardPlace")));
    Shot("app-card-clicked.png");

    // A drag carries the next card above everything; dropped where nothing takes it, it goes back to the
    // hand, and dropped on the board it is played there.
    ASSERT_TRUE(WaitForMyTurn(*game));
    auto [dragged, draggedItem] = MyCard();
    ASSERT_NE(draggedItem, nullptr);
    QQuickItem* board = Item(QStringLiteral("BoardPlace"));
    QQuickItem* hand = draggedItem->parentItem();
    Drag(Middle(draggedItem),
         board->mapToScene(QPointF(-board->height() * 0.3, board->height() * 0.05)).toPoint(), 8);
    ASSERT_TRUE(FramesUntil([&] { return dragged->Parent() == Rum::Me()->Hand; }, FramesIn(5)));
    EXPECT_EQ(draggedItem->parentItem(), hand);
    const QPoint from = Middle(draggedItem);
    const QPoint to = board->mapToScene(QPointF(board->width() * 0.9, board->height() * 0.85)).toPoint();
    constexpr int Steps = 12;
    Drag(from, to, Steps, [&](int step) {
        if (step != Steps / 2) return;
        // On its way the card is drawn on the canvas, above the table.
        EXPECT_EQ(draggedItem->parentItem(), Item(QStringLiteral("CanvasPlace")));
        Shot("app-card-dragging.png");
    });
    ASSERT_TRUE(FramesUntil([&] { return dragged->Parent() == game->Board; }, FramesIn(10)));
    EXPECT_EQ(draggedItem->parentItem(), board);
    Shot("app-card-dragged.png");

    // Turned upright, the table lays itself out again and the cards follow their places.
    app->Window()->resize(450, 800);
    ASSERT_TRUE(FramesUntil([&] { return app->Window()->property("portrait").toBool(); }, FramesIn(5)));
    ASSERT_TRUE(FramesUntil([&] { return Settled(*game->Board, game->Board->Cards.size()); }, FramesIn(10)));
    Shot("app-table-portrait.png");
    const QRectF boardArea = board->mapRectToScene(QRectF(0, 0, board->width(), board->height()));
    EXPECT_LE(boardArea.right(), 450);

    // The exit leaves the room at once (no confirmation is asked by default) and the lobby is back.
    Click(QStringLiteral("RoomExitButton"));
    ASSERT_TRUE(FramesUntil([&] { return Item(QStringLiteral("LobbyScreen"))->isVisible(); }, FramesIn(10)));
    EXPECT_FALSE(Item(QStringLiteral("RoomScreen"))->isVisible());
    Shot("app-lobby-after-the-room.png");
}

TEST_F(AppTableTest, TheSettingsSwitchTheLanguageToSlovene) {
    QQuickItem* gear = Item(QStringLiteral("LobbySettingsButton"));
    ASSERT_NE(gear, nullptr);
    Click(gear);
    QQuickItem* title = Item(QStringLiteral("SettingsTitle"));
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(FramesUntil(
        [&] { return title->isVisible() && !title->property("text").toString().isEmpty(); }, FramesIn(5)));
    const QString english = title->property("text").toString();
    EXPECT_EQ(english, QStringLiteral("Settings"));
    Shot("app-settings-english.png");

    QQuickItem* language = Item(QStringLiteral("SettingsLanguageButton"));
    ASSERT_NE(language, nullptr);
    Click(language);
    QQuickItem* slovene = Item(QStringLiteral("Languages-SlovenianButton"));
    ASSERT_NE(slovene, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return slovene->isVisible(); }, FramesIn(5)));
    Shot("app-languages.png");
    Click(slovene);
    ASSERT_TRUE(FramesUntil([&] { return title->property("text").toString() != english; }, FramesIn(5)));
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Nastavitve"));
    EXPECT_FALSE(slovene->isVisible());  // the pick closed the languages dialog
    Shot("app-settings-slovene.png");
}

}  // namespace
}  // namespace cardroom
