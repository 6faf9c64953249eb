#pragma once

#include <string>

#include "Platform/DeviceContext.h"

namespace cardroom::test {

// A device on a simulated clock, current for the fixture's lifetime.
struct TestDevice {
    explicit TestDevice(std::string name = "test", std::optional<std::int32_t> seed = 1)
        : context(DeviceContext::Options{std::move(name), nullptr, nullptr, seed}), scope(context) {}
    DeviceContext context;
    DeviceScope scope;
};

}  // namespace cardroom::test
