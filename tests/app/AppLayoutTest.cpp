// Every table of the catalogue and the lobby at the window sizes players use, upright and lying: a phone
// (450×800 and 800×450), a laptop (1280×800) and a full-HD screen (1920×1080). Nothing a player must see is
// cut off by the window's edge or covered by another element: the seat boxes, the own hand, the turn timer,
// the table's action button, the piles, the deck, the room's name and buttons, and in the lobby the house's
// cards beside the title. A screenshot of each table at each size is saved into the build folder.
#include <QRectF>
#include <algorithm>
#include <vector>

#include "AppFixture.h"
#include "Cards/Card.h"
#include "Cards/CardStack.h"
#include "Catalogue/GameCatalogue.h"
#include "Core/Player.h"
#include "Core/Rum.h"

namespace cardroom {
namespace {

using test::FramesIn;

const QSize Sizes[] = {{450, 800}, {800, 450}, {1280, 800}, {1920, 1080}};

// An element as drawn, in window coordinates (a turned element by the rectangle around it).
struct Placed {
    QString name;
    QRectF area;
};

QRectF AreaOf(const QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

std::string Text(const QRectF& area) {
    return std::to_string(static_cast<int>(area.x())) + "," + std::to_string(static_cast<int>(area.y())) +
           " " + std::to_string(static_cast<int>(area.width())) + "x" +
           std::to_string(static_cast<int>(area.height()));
}

// Two elements overlap when they share more than a sliver: touching edges and rounding are no covering.
bool Overlap(const QRectF& a, const QRectF& b) {
    const QRectF shared = a.intersected(b);
    return shared.width() > 1.5 && shared.height() > 1.5;
}

class LayoutFixture : public test::AppFixture {
protected:
    // Every seat's cards have flown into its hand.
    static bool HandsLanded() {
        for (const Player* player : Rum::Players()) {
            if (!player->Hand) return false;
            for (const Card* card : player->Hand->Cards)
                if (card->InFlight() || card->Parent() != player->Hand) return false;
        }
        return true;
    }
    void Resize(QSize size) {
        app->Window()->resize(size);
        ASSERT_TRUE(FramesUntil([&] { return app->Window()->size() == size; }, FramesIn(2)));
        // The cards fly to the places of the new layout, and a card being dealt lands first.
        RunFrames(FramesIn(0.8));
        ASSERT_TRUE(FramesUntil([] { return HandsLanded(); }, FramesIn(20)));
        ASSERT_TRUE(Drawn());
    }
    // The shown elements of `names` that take room; those of `whenShown` where they stand when they show
    // (the own turn's timer and button come and go with the turn).
    std::vector<Placed> Shown(const std::vector<QString>& names,
                              const std::vector<QString>& whenShown = {}) const {
        std::vector<Placed> placed;
        for (const QString& name : names) {
            const bool comesAndGoes = std::find(whenShown.begin(), whenShown.end(), name) != whenShown.end();
            QQuickItem* item = comesAndGoes ? Item(name) : ShownItem(name);
            if (!item || item->width() < 1 || item->height() < 1) continue;
            placed.push_back({name, AreaOf(item)});
        }
        return placed;
    }
    void ExpectInside(const std::vector<Placed>& placed, QSize size) const {
        const QRectF window(0, 0, size.width(), size.height());
        for (const Placed& p : placed)
            EXPECT_TRUE(window.contains(p.area.adjusted(1, 1, -1, -1)))
                << p.name.toStdString() << " reaches out of the window: " << Text(p.area);
    }
    static void ExpectApart(const std::vector<Placed>& placed) {
        for (std::size_t i = 0; i < placed.size(); ++i)
            for (std::size_t j = i + 1; j < placed.size(); ++j)
                EXPECT_FALSE(Overlap(placed[i].area, placed[j].area))
                    << placed[i].name.toStdString() << " and " << placed[j].name.toStdString()
                    << " overlap: " << Text(placed[i].area) << " and " << Text(placed[j].area);
    }
    // Each card of this device's own hand as drawn.
    std::vector<Placed> OwnHand() const {
        std::vector<Placed> cards;
        DeviceScope scope(app->Device());
        for (const Card* card : Rum::Me()->Hand->Cards) {
            const QString name = QStringLiteral("Card-") + QString::fromStdString(card->Name());
            if (QQuickItem* item = ShownItem(name)) cards.push_back({name, AreaOf(item)});
        }
        return cards;
    }
};

class AppLayoutTest : public LayoutFixture, public ::testing::WithParamInterface<const GameEntry*> {};

TEST_P(AppLayoutTest, EverySeatAndTheOwnHandLieInsideTheWindowAndNoNamedElementCoversAnother) {
    const GameEntry& entry = *GetParam();
    const QString key = QString::fromStdString(GameKey(entry));
    Click(QStringLiteral("Lobby") + key + QStringLiteral("Toggle"));
    Click(QStringLiteral("LobbyCreateOfflineRoomButton"));
    // Four seats, the hands dealt and landed.
    ASSERT_TRUE(FramesUntil(
        [&] {
            Player* me = Rum::Me();
            return Rum::Players().size() == 4 && me && me->Hand && me->Hand->Cards.size() >= 4 &&
                   HandsLanded();
        },
        FramesIn(60)));

    const std::vector<QString> seats{QStringLiteral("PlayerBox0"), QStringLiteral("PlayerBox1"),
                                     QStringLiteral("PlayerBox2"), QStringLiteral("PlayerBox3")};
    std::vector<QString> named = seats;
    for (const char* name : {"TurnTimer", "AltActionButton", "Pile0Place", "Pile1Place", "DeckPlace",
                             "SuitImagePlace", "BoardPlace", "RoomName", "RoomExitButton", "RoomSoundToggle"})
        named.push_back(QString::fromUtf8(name));
    {
        // The name a private room shows, as long as a shown name may be (19 letters).
        DeviceScope scope(app->Device());
        Rum::Instance()->RoomText.SetText("Wednesday's WWWWWWW");
    }
    for (const QSize size : Sizes) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        Resize(size);
        const std::vector<Placed> boxes = Shown(seats);
        EXPECT_EQ(boxes.size(), 4u);
        ExpectInside(boxes, size);
        const std::vector<Placed> hand = OwnHand();
        EXPECT_GE(hand.size(), 4u);
        ExpectInside(hand, size);
        // The elements do not cover each other, and the own hand covers none of them.
        const std::vector<Placed> elements =
            Shown(named, {QStringLiteral("TurnTimer"), QStringLiteral("AltActionButton")});
        ExpectInside(elements, size);
        ExpectApart(elements);
        for (const Placed& card : hand)
            for (const Placed& element : elements)
                EXPECT_FALSE(Overlap(card.area, element.area))
                    << card.name.toStdString() << " covers " << element.name.toStdString() << ": "
                    << Text(card.area) << " over " << Text(element.area);
        Shot(QStringLiteral("app-layout-%1-%2x%3.png").arg(key).arg(size.width()).arg(size.height()));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryGame, AppLayoutTest, ::testing::ValuesIn([] {
                             std::vector<const GameEntry*> entries;
                             for (const GameEntry& entry : GameCatalogue) entries.push_back(&entry);
                             return entries;
                         }()),
                         [](const auto& param) { return std::string(param.param->Code); });

class AppLobbyLayoutTest : public LayoutFixture {};

TEST_F(AppLobbyLayoutTest, TheLobbysTitleButtonsAndTheHousesCardsStandApartAtEverySize) {
    for (const QSize size : Sizes) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        Resize(size);
        std::vector<Placed> top =
            Shown({QStringLiteral("LobbyCreHeader"), QStringLiteral("LobbyExitButton"),
                   QStringLiteral("LobbySoundToggle"), QStringLiteral("LobbySettingsButton")});
        // The house's fanned cards, as one element.
        QRectF cards;
        for (const char* card : {"card-2-12", "card-3-11", "card-1-10", "card-0-9", "card-3-8", "card-back"})
            if (QQuickItem* item = ShownItem(QStringLiteral("LobbyCard-") + QString::fromUtf8(card)))
                cards = cards.united(AreaOf(item));
        top.push_back({QStringLiteral("the house's cards"), cards});
        EXPECT_EQ(top.size(), 5u);
        ExpectInside(top, size);
        ExpectApart(top);
        Shot(QStringLiteral("app-layout-lobby-%1x%2.png").arg(size.width()).arg(size.height()));
    }
}

}  // namespace
}  // namespace cardroom
