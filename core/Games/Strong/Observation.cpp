/*
 * Name lookups on a finished view that answer a missing name with a default.
 */
#include "Games/Strong/Observation.h"

namespace cardroom::Strong {

const std::vector<CardId>& Observation::Stack(std::string_view name) const {
    // Static, so the reference returned for a missing name outlives the call.
    static const std::vector<CardId> none;
    auto found = OpenStacks.find(name);
    return found == OpenStacks.end() ? none : found->second;
}

std::int32_t Observation::Key(std::string_view name, std::int32_t fallback) const {
    auto found = Keys.find(name);
    return found == Keys.end() ? fallback : found->second;
}

}  // namespace cardroom::Strong
