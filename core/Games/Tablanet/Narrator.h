#pragma once

#include "Games/Narrator.h"

namespace cardroom::Tablanet {

// Tablanet's deals, gives and captures (with their tablas), and the cards the last capture gets at the end.
class Narrator : public cardroom::Narrator {
public:
    // The last-move view shows the last capture.
    bool IsHeadline(const TableEvent& event) const override {
        return event.What == TableEvent::Kind::Captured;
    }

protected:
    void Tell(std::int32_t left, const PropertyTable& before, const PropertyTable& after,
              std::vector<TableEvent>& out) const override;
};

}  // namespace cardroom::Tablanet
