#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace cardroom::sim {

// Each command reads its options, writes its result to out and returns the exit status; command-line
// mistakes are raised as UsageError.
int RandomCommand(const std::vector<std::string>& words, std::ostream& out);
int ShuffleCommand(const std::vector<std::string>& words, std::ostream& out);
int DemoCommand(const std::vector<std::string>& words, std::ostream& out);
int PlayCommand(const std::vector<std::string>& words, std::ostream& out);
int LoadCommand(const std::vector<std::string>& words, std::ostream& out);
int ReplayCommand(const std::vector<std::string>& words, std::ostream& out);
int WatchCommand(const std::vector<std::string>& words, std::ostream& out);

}  // namespace cardroom::sim
