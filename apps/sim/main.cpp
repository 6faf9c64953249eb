// cardroom-sim: the headless tool that runs the core without a screen.
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "Args.h"
#include "Commands.h"

namespace {

const char* const Usage =
    "usage: cardroom-sim <command> [options]\n"
    "  random  --seed S --count N [--max M]   N values of the seeded generator\n"
    "  shuffle --game tbl|sdm|mau|cre|rem --seed S   a game's deck after the seeded shuffle\n"
    "  demo    [--seed S]                     every game's deck shuffled from one seed\n"
    "  load    --server URL [--echo URL] [--rooms R --clients C --seconds T --rate W --idle N\n"
    "          --server-pid P --echo-pid P --trust PEM --askers A --ask-rate J]   rooms writing on a\n"
    "          cardroomd, beside a bare echo server; A connections asking J join-randoms a second each\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace cardroom::sim;
    const std::map<std::string, std::function<int(const std::vector<std::string>&, std::ostream&)>> commands =
        {{"random", RandomCommand},
         {"shuffle", ShuffleCommand},
         {"demo", DemoCommand},
         {"play", PlayCommand},
         {"load", LoadCommand}};
    std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty()) {
        std::cerr << "cardroom-sim: no command given (random, shuffle or demo; --help explains them)\n";
        return 2;
    }
    if (words[0] == "--help" || words[0] == "help") {
        std::cout << Usage;
        return 0;
    }
    auto command = commands.find(words[0]);
    try {
        if (command == commands.end()) throw UsageError("unknown command '" + words[0] + "'");
        std::vector<std::string> options(words.begin() + 1, words.end());
        return command->second(options, std::cout);
    } catch (const UsageError& e) {
        std::cerr << "cardroom-sim: " << e.what() << '\n';
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "cardroom-sim: " << e.what() << '\n';
        return 1;
    }
}
