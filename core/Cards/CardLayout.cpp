/*
 * Finds where objects lie in canvas space and turns such places back into transforms within a
 * parent. A lookup climbs the parents until the layout reports a placement or the root is reached,
 * composing on the way back; setting a placement inverts one such step. The layout is held per
 * device context, and both directions consult it for the parent.
 */
#include "Cards/CardLayout.h"

#include <cmath>
#include <numbers>

#include "Platform/DeviceContext.h"
#include "Platform/Elements.h"

namespace cardroom {

namespace {

struct LayoutHolder {
    std::shared_ptr<CardLayout> layout;
};

constexpr double Radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

Vec2 Rotate(Vec2 v, double degrees) {
    const double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

Vec2 Times(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

// A zero scale has no inverse; the object then keeps a zero offset on that axis.
Vec2 Over(Vec2 a, Vec2 b) {
    return {b.x != 0 ? a.x / b.x : 0, b.y != 0 ? a.y / b.y : 0};
}

}  // namespace

void CardLayout::Set(std::shared_ptr<CardLayout> layout) {
    DeviceContext::Current().Statics<LayoutHolder>().layout = std::move(layout);
}

const CardLayout* CardLayout::Current() {
    return DeviceContext::Current().Statics<LayoutHolder>().layout.get();
}

std::optional<Placement> FixedCardLayout::Place(const SceneObject& object) const {
    auto it = _places.find(&object);
    if (it == _places.end()) return std::nullopt;
    return it->second;
}

Placement WorldPlacement(const SceneObject& object) {
    if (const CardLayout* layout = CardLayout::Current())
        if (auto placed = layout->Place(object)) return *placed;
    const Placement& local = object.Transform();
    if (!object.Parent()) return local;
    const Placement parent = WorldPlacement(*object.Parent());
    // Scale, then turn, then shift: a local (10, 0) under a parent at (100, 50), scaled by 2 and
    // turned 90 degrees, lands at (100, 70). Size is passed on unscaled, because a placement
    // carries the size before scaling.
    return {parent.Position + Rotate(Times(parent.Scale, local.Position), parent.Rotation),
            parent.Rotation + local.Rotation, Times(parent.Scale, local.Scale), local.Size};
}

void SetWorldPlacement(SceneObject& object, const Placement& placement) {
    Transform local = placement;
    if (object.Parent()) {
        const Placement parent = WorldPlacement(*object.Parent());
        // Undoes WorldPlacement's steps in reverse: (100, 70) under that same parent becomes (0,
        // 20), then (20, 0), then (10, 0).
        local.Position = Over(Rotate(placement.Position - parent.Position, -parent.Rotation), parent.Scale);
        local.Rotation = placement.Rotation - parent.Rotation;
        local.Scale = Over(placement.Scale, parent.Scale);
    }
    object.SetTransform(local);
}

void FillParent(SceneObject& object) {
    if (SceneObject* parent = object.Parent()) object.SetSize(WorldPlacement(*parent).Size);
}

void ReparentKeepingPlace(SceneObject& object, SceneObject* parent) {
    // Measured before the parent changes; afterwards the same transform would be composed with the
    // new parent and give another place.
    const Placement placement = WorldPlacement(object);
    object.SetParent(parent);
    if (parent) object.SetSiblingIndex(static_cast<int>(parent->Children().size()));
    SetWorldPlacement(object, placement);
}

SceneObject* TopLevelCanvas(const SceneObject& object) {
    SceneObject* canvas = nullptr;
    SceneObject* root = nullptr;
    for (SceneObject* o = object.Parent(); o; o = o->Parent()) {
        // The climb goes on past a canvas, so an outer one replaces a nested one.
        if (dynamic_cast<Canvas*>(o)) canvas = o;
        root = o;
    }
    return canvas ? canvas : root;
}

double NlerpDegrees(double from, double to, double t) {
    // Rotations about the axis facing the viewer as unit quaternions (w, z) of half the angle.
    double w0 = std::cos(Radians(from) / 2), z0 = std::sin(Radians(from) / 2);
    double w1 = std::cos(Radians(to) / 2), z1 = std::sin(Radians(to) / 2);
    // A rotation has two quaternions of opposite sign, and a negative dot product means this pair
    // would blend the long way round. From 170 to -170 degrees the flip puts the midpoint at 180
    // instead of 0.
    if (w0 * w1 + z0 * z1 < 0) {
        w1 = -w1;
        z1 = -z1;
    }
    const double w = w0 + (w1 - w0) * t, z = z0 + (z1 - z0) * t;
    // The angle depends on the ratio of z to w alone, so the blend needs no explicit normalizing.
    // Doubling can leave the range: 170 to -170 at t = 0.75 gives about 185, folded to about -175.
    double degrees = 2 * std::atan2(z, w) * 180 / std::numbers::pi;
    if (degrees > 180) degrees -= 360;
    if (degrees <= -180) degrees += 360;
    return degrees;
}

}  // namespace cardroom
