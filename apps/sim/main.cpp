// cardroom-sim: the headless tool that runs the core without a screen.
#include <algorithm>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "Args.h"
#include "Catalogue/GameCatalogue.h"
#include "Commands.h"

namespace {

using namespace cardroom::sim;

// One command of the tool, with its options as the usage text shows them.
struct Command {
    const char* Name;
    // Gets the words after the command's name and the stream for its output; what it returns
    // becomes the process's exit code.
    std::function<int(const std::vector<std::string>&, std::ostream&)> Run;
    // Continuation lines inside this text carry ten spaces of their own, to line up with the
    // column where Usage() starts it.
    std::string Usage;
};

// The order here is the order in both the usage text and the list of names printed when no command
// is given.
std::vector<Command> Commands() {
    std::string games;
    // Joins the catalogue's codes with "|", so a new game appears in the usage text without a
    // change here.
    for (const cardroom::GameEntry& entry : cardroom::GameCatalogue)
        games += (games.empty() ? "" : "|") + std::string(entry.Code);
    return {
        {"random", RandomCommand, "--seed S --count N [--max M]   N values of the seeded generator"},
        {"shuffle", ShuffleCommand, "--game " + games + " --seed S   a game's deck after the seeded shuffle"},
        {"demo", DemoCommand, "[--seed S]                     every game's deck shuffled from one seed"},
        {"play", PlayCommand,
         "--game " + games +
             " --games G [--seats 2|4 --devices D --driver bot|monkey|idle --seed S\n"
             "          --speed 0|1 --delay-ms A-B --server URL[,URL...] --trace FILE --bot-level "
             "classic|strong\n"
             "          --levels L,L[,L,L] --move-times FILE]   devices play G games through the human path\n"
             "          (in-process, or on cardroomd nodes: device i on the (i mod n)th) and report what "
             "the\n"
             "          room went through; --levels gives\n"
             "          each seat its level, --move-times writes each strong move's microseconds"},
        {"replay", ReplayCommand,
         "TRACE [--language English|Slovene|SerboCroatian|Romanian]   a --trace file told move by move"},
        {"watch", WatchCommand,
         "[--seed S --language L]        one game of each on two devices, computer players in every seat,\n"
         "          told move by move"},
        {"load", LoadCommand,
         "--server URL[,URL...] [--echo URL] [--rooms R --clients C --seconds T --rate W --idle N\n"
         "          --server-pid P --echo-pid P --trust PEM --askers A --ask-rate J]   rooms writing on a\n"
         "          cardroomd, beside a bare echo server; A connections asking J join-randoms a second each"},
    };
}

std::string Usage(const std::vector<Command>& commands) {
    std::string usage = "usage: cardroom-sim <command> [options]\n";
    for (const Command& command : commands) {
        std::string name = command.Name;
        // Pads the name to seven characters, the length of "shuffle": "play" gets three spaces.
        // The max keeps a longer name from being cut. Two leading spaces, seven for the name and
        // one after it make the ten that the continuation lines repeat, so a new width must be
        // changed there too.
        name.resize(std::max<std::size_t>(name.size(), 7), ' ');
        usage += "  " + name + " " + command.Usage + "\n";
    }
    return usage;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<Command> commands = Commands();
    std::vector<std::string> words(argv + 1, argv + argc);
    // A missing command is a usage error, told on stderr with code 2, while asking for help prints
    // to stdout and ends with 0.
    if (words.empty()) {
        std::string names;
        for (const Command& command : commands)
            names += (names.empty() ? "" : ", ") + std::string(command.Name);
        std::cerr << "cardroom-sim: no command given (" << names << "; --help explains them)\n";
        return 2;
    }
    if (words[0] == "--help" || words[0] == "help") {
        std::cout << Usage(commands);
        return 0;
    }
    // The projection compares each Name with the word by content, since one side is a std::string.
    auto command = std::ranges::find(commands, words[0], &Command::Name);
    try {
        // Thrown inside the try so that an unknown command ends like bad options do, with code 2.
        // It also has to come before the iterator is used below.
        if (command == commands.end()) throw UsageError("unknown command '" + words[0] + "'");
        std::vector<std::string> options(words.begin() + 1, words.end());
        return command->Run(options, std::cout);
    } catch (const UsageError& e) {
        // This handler stands before the general one so that usage mistakes give 2 and other
        // failures give 1.
        std::cerr << "cardroom-sim: " << e.what() << '\n';
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "cardroom-sim: " << e.what() << '\n';
        return 1;
    }
}
