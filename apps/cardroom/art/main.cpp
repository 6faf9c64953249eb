// cardroom-art: draws the app's pictures and synthesises its sounds into a folder, with a Qt resource file
// that lists them. Run by the build; everything it writes comes from the code in this folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AdArt.h"
#include "AvatarArt.h"
#include "CardArt.h"
#include "Cards/CardId.h"
#include "Core/Sprites.h"
#include "SoundArt.h"

using namespace cardroom;

namespace {

// Writes the file only when its content changed, so the resources are rebuilt only when the art is.
bool Write(const std::filesystem::path& path, const std::string& content) {
    std::ifstream existing(path, std::ios::binary);
    if (existing) {
        std::string old((std::istreambuf_iterator<char>(existing)), std::istreambuf_iterator<char>());
        if (old == content) return true;
    }
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cardroom-art OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::vector<std::pair<std::string, std::string>> files;  // path in the folder, content

    for (int rank = 0; rank <= 12; ++rank)
        for (CardSuit suit : AllSuits) {
            const auto& picture = Sprites::GetCard(suit, static_cast<CardRank>(rank));
            files.emplace_back("cards/" + picture.Name + ".svg",
                               art::CardFace(suit, static_cast<CardRank>(rank)));
            files.emplace_back("cards4/" + picture.Name + ".svg",
                               art::CardFace(suit, static_cast<CardRank>(rank), art::Palette::FourColours));
        }
    files.emplace_back("cards/" + Sprites::CardBack().Name + ".svg", art::CardBack());
    for (CardSuit suit : AllSuits)
        files.emplace_back("suits/" + Sprites::GetSuit(suit).Name + ".svg", art::SuitPicture(suit));
    for (const auto& avatar : Sprites::Avatars())
        files.emplace_back("avatars/" + avatar.Name + ".svg", art::Avatar(avatar.Name));
    for (const HouseAd& ad : HouseAdCatalogue())
        files.emplace_back("ads/" + ad.Picture + ".svg", art::Interstitial(ad));
    files.emplace_back("sounds/card.wav", art::Wav(art::CardSound()));
    for (int i = 0; i < art::LoopVariants; ++i)
        files.emplace_back("sounds/loop-" + std::to_string(i + 1) + ".wav", art::Wav(art::LoopSound(i)));

    std::string qrc = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/art\">\n";
    for (const auto& [path, content] : files) {
        if (!Write(root / path, content)) {
            std::fprintf(stderr, "cardroom-art: cannot write %s\n", (root / path).string().c_str());
            return 1;
        }
        qrc += "  <file>" + path + "</file>\n";
    }
    qrc += "</qresource>\n</RCC>\n";
    if (!Write(root / "art.qrc", qrc)) return 1;
    return 0;
}
