#pragma once

// An offline room of one game entered as the lobby enters it, with the looks at its table that the app tests
// of the games share.
#include <QQuickItem>
#include <QQuickWindow>
#include <stdexcept>

#include "App/AppRuntime.h"
#include "AppFixture.h"
#include "Cards/Card.h"
#include "Cards/CardStack.h"
#include "Cards/Clickable.h"
#include "Catalogue/DeviceScene.h"
#include "Core/Player.h"
#include "Core/Rum.h"
#include "Core/Screens.h"
#include "Games/GameBase.h"
#include "Platform/DeviceContext.h"
#include "RoomService/RoomService.h"

namespace cardroom::test {

class OfflineTableFixture : public AppFixture {
protected:
    QQuickItem* CardItem(const Card& card) const {
        return ShownItem(QStringLiteral("Card-") + QString::fromStdString(card.Name()));
    }
    // The table in landscape, then in portrait, then back, each once the cards have moved to their places.
    void ShootBothWays(const QString& name) {
        Shot(name + QStringLiteral("-landscape.png"));
        app->Window()->resize(450, 800);
        RunFrames(FramesIn(0.4));
        Shot(name + QStringLiteral("-portrait.png"));
        app->Window()->resize(800, 450);
        RunFrames(FramesIn(0.4));
    }

    template <class TGame>
    TGame& Game() const {
        for (const auto& game : app->Screens().Games())
            if (auto* found = dynamic_cast<TGame*>(game.get())) return *found;
        throw std::logic_error("no such game");
    }
    // No card of the table is on its way.
    static bool Settled(const GameBase& game) {
        for (const CardStack* stack : game.Stacks())
            for (const Card* card : stack->Cards)
                if (card->InFlight()) return false;
        return true;
    }
    // The hand cards the core lets this device's human play now.
    static std::vector<Card*> Playable() {
        std::vector<Card*> cards;
        for (Card* card : Rum::Me()->Hand->Cards)
            if (card->GetBehaviour<Clickable>()) cards.push_back(card);
        return cards;
    }
};

}  // namespace cardroom::test
