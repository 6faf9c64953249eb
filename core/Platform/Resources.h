#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace cardroom {

class SceneObject;

// Templates loaded by resource name ("Card", "AlertDialog", "Popup" ...). The app and tests register a
// factory per name; loading makes a fresh object from it.
namespace Resources {
using Factory = std::function<std::unique_ptr<SceneObject>()>;
void Register(std::string name, Factory factory);
bool Has(std::string_view name);
// A new object made from the template, or nullptr when no template has that name.
std::unique_ptr<SceneObject> Instantiate(std::string_view name);
// The template itself, to keep and copy from later; empty when no template has that name.
Factory Load(std::string_view name);
}  // namespace Resources

}  // namespace cardroom
