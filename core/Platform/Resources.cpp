/*
 * Keeps a map from resource name to factory in the current DeviceContext, which Instantiate calls
 * for a new object and Load hands out as a copy.
 */
#include "Platform/Resources.h"

#include <map>

#include "Platform/DeviceContext.h"
#include "Platform/Scene.h"

namespace cardroom::Resources {

namespace {
struct Templates {
    std::map<std::string, Factory, std::less<>> factories;
};
Templates& Current() {
    return DeviceContext::Current().Statics<Templates>();
}
}  // namespace

void Register(std::string name, Factory factory) {
    // Registering a name again replaces its factory; copies that Load gave out earlier keep the
    // old one.
    Current().factories[std::move(name)] = std::move(factory);
}

bool Has(std::string_view name) {
    return Current().factories.find(name) != Current().factories.end();
}

std::unique_ptr<SceneObject> Instantiate(std::string_view name) {
    auto& factories = Current().factories;
    auto it = factories.find(name);
    return it == factories.end() ? nullptr : it->second();
}

Factory Load(std::string_view name) {
    auto& factories = Current().factories;
    auto it = factories.find(name);
    return it == factories.end() ? Factory{} : it->second;
}

}  // namespace cardroom::Resources
