#pragma once

#include <string>

#include "Games/Tablanet/States/StateImpl.h"
#include "Platform/PropertyTable.h"

namespace cardroom::Tablanet {

// The player on turn took board cards with a hand card; both go to his team's pile.
class Taken : public StateImpl {
public:
    Taken(Game& game, std::string handCardRef, StringArray boardCardsRef)
        : StateImpl(game), _handCardRef(std::move(handCardRef)), _boardCardsRef(std::move(boardCardsRef)) {}
    FrameTask Handle() override;

private:
    std::string _handCardRef;
    StringArray _boardCardsRef;
};

}  // namespace cardroom::Tablanet
