#pragma once

#include <map>
#include <memory>
#include <optional>

#include "Platform/Scene.h"

namespace cardroom {

// Where an object lies in the space of the table's top-level canvas: the same four parts as its transform
// within its parent (centre, rotation in degrees, scale, size before scaling), composed up to the canvas.
using Placement = Transform;

// The view's report of where its layout puts the placement objects of the table (stack slots, roots, the
// canvas). The core asks it whenever it needs a place on screen, so a layout that reflows (a resized window)
// is followed; objects it does not place keep their own transform within their parent.
class CardLayout {
public:
    virtual ~CardLayout() = default;
    // The placement of the object in canvas space, or none to compose it from its parent's.
    virtual std::optional<Placement> Place(const SceneObject& object) const = 0;

    // The current device's layout; none leaves every object to the scene's transforms.
    static void Set(std::shared_ptr<CardLayout> layout);
    static const CardLayout* Current();
};

// A layout of fixed rectangles per object (tests and the headless simulator).
class FixedCardLayout : public CardLayout {
public:
    void Set(const SceneObject& object, const Placement& placement) { _places[&object] = placement; }
    std::optional<Placement> Place(const SceneObject& object) const override;

private:
    std::map<const SceneObject*, Placement> _places;
};

// The object's placement in canvas space: what the layout reports for it, or its own transform composed
// with its parent's placement. A parentless object's transform is its placement.
Placement WorldPlacement(const SceneObject& object);
// Sets the object's transform within its parent so that its placement becomes `placement`.
void SetWorldPlacement(SceneObject& object, const Placement& placement);
// Makes the object fill its parent: it takes the size its parent is placed with.
void FillParent(SceneObject& object);
// Moves the object under a new parent, last among its siblings, keeping its place on screen.
void ReparentKeepingPlace(SceneObject& object, SceneObject* parent);
// The outermost canvas above the object (where cards fly and are dragged, drawn above everything); the
// outermost ancestor when there is no canvas; none for a parentless object.
SceneObject* TopLevelCanvas(const SceneObject& object);

// Rotation from `from` to `to` degrees at t in 0..1 as the normalized linear interpolation of the two
// rotations (the shorter way round); the result lies in (-180, 180].
double NlerpDegrees(double from, double to, double t);

}  // namespace cardroom
