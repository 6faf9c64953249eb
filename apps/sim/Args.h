#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace cardroom::sim {

// A command-line mistake: reported on one stderr line, exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "--name value" options after the command word.
class Args {
public:
    Args(const std::vector<std::string>& words, const std::vector<std::string>& known);

    bool Has(const std::string& name) const { return _values.count(name) != 0; }
    std::string String(const std::string& name) const;
    std::int32_t Int32(const std::string& name) const;
    std::optional<std::int32_t> OptionalInt32(const std::string& name) const;
    std::int64_t NonNegative(const std::string& name) const;

private:
    std::map<std::string, std::string> _values;
};

}  // namespace cardroom::sim
