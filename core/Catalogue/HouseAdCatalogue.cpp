/*
 * Builds the list of house interstitials from the game catalogue, so a game added there gets its
 * advertisement without a change here.
 */
#include "Catalogue/HouseAdCatalogue.h"

#include "Catalogue/GameCatalogue.h"
#include "Localization/Translate.h"

namespace cardroom {

namespace {

// The game's name as the lobby shows it in English: its caption, else its translated header.
std::string ShownName(const GameEntry& entry) {
    if (!entry.Caption.empty()) return std::string(entry.Caption);
    // The key is the capitalised code, such as "Sdm"; without such a translation, or without an
    // English text for it, the entry's code name is used.
    if (auto key = ParseTranslation(GameKey(entry))) {
        const auto& texts = Translate::Translations().at(*key);
        if (auto english = texts.find(Language::English); english != texts.end()) return english->second;
    }
    return std::string(entry.Name);
}

}  // namespace

const std::vector<HouseAd>& HouseAdCatalogue() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<HouseAd> ads = [] {
        std::vector<HouseAd> list;
        for (const GameEntry& entry : GameCatalogue)
            list.push_back({"ad-" + std::string(entry.Code), ShownName(entry),
                            "Play it now in Cardroom, against friends or the computer", entry.Game});
        list.push_back({"ad-invite", "Invite a friend to your room",
                        "Make a private room, tell them its name, and play together", GameName::All});
        return list;
    }();
    return ads;
}

}  // namespace cardroom
