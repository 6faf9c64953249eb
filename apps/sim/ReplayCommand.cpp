// `replay` and `watch`: games told as transcripts a person reads.
#include <fstream>
#include <ostream>
#include <sstream>

#include "Args.h"
#include "Catalogue/GameCatalogue.h"
#include "Commands.h"
#include "PlaySession.h"
#include "Transcript.h"

namespace cardroom::sim {

namespace {

// Without the option the language is English, but a name that does not parse is a usage error, not
// a fall back to English.
Language LanguageOption(const Args& args) {
    if (!args.Has("language")) return Language::English;
    const auto language = ParseLanguage(args.String("language"));
    if (!language) throw UsageError("--language must be English, Slovene, SerboCroatian or Romanian");
    return *language;
}

}  // namespace

// The file must be the first word: a leading option is refused here, before Args sees the rest.
// That check also guarantees that words.begin() + 1 is valid. A file that will not open is a
// runtime error, not a usage error.
int ReplayCommand(const std::vector<std::string>& words, std::ostream& out) {
    if (words.empty() || words[0].starts_with("--")) throw UsageError("replay needs a trace file");
    const Args args(std::vector<std::string>(words.begin() + 1, words.end()), {"language"});
    std::ifstream trace(words[0]);
    if (!trace) throw std::runtime_error("cannot read the trace file '" + words[0] + "'");
    PrintTranscript(trace, out, LanguageOption(args));
    return 0;
}

int WatchCommand(const std::vector<std::string>& words, std::ostream& out) {
    const Args args(words, {"seed", "language"});
    // Read before the loop, so a bad language stops the command before a game is played.
    const Language language = LanguageOption(args);
    PlayOptions options;
    options.Seats = 2;
    options.Devices = 2;
    options.Driver = DriverKind::Bot;
    options.Seed = args.Has("seed") ? args.Int32("seed") : 7;
    int status = 0;
    for (const GameEntry& entry : GameCatalogue) {
        // Each game gets its own stream, so options.Trace must be pointed at the new one every
        // time round; the previous stream is gone by then.
        std::stringstream trace;
        options.Trace = &trace;
        const PlayResult result = Play(*FindPlayGame(entry.Game), options);
        // Printed before the result is checked, so a game that stopped early still shows the steps
        // it traced. The loop then goes on to the next game, and the status stays 1.
        PrintTranscript(trace, out, language);
        out << '\n';
        if (!result.Failure.empty() || !result.Agreed) {
            out << "(the devices did not finish the game: " << Explain(result) << ")\n";
            status = 1;
        }
    }
    return status;
}

}  // namespace cardroom::sim
