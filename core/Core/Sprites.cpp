#include "Core/Sprites.h"

#include <algorithm>

namespace cardroom {

namespace {

// Avatars are drawn by the app; each name is an animal and a number.
const std::vector<Picture> avatars = {
    {"bow-1625964", ""}, {"fox-2213", ""},     {"owl-3187", ""},      {"cat-4410", ""},
    {"bear-5120", ""},   {"rabbit-6071", ""},  {"panda-7309", ""},    {"lion-8152", ""},
    {"frog-9034", ""},   {"penguin-1204", ""}, {"koala-2318", ""},    {"tiger-3476", ""},
    {"wolf-4583", ""},   {"deer-5691", ""},    {"hedgehog-6702", ""}, {"whale-7815", ""},
};

// The flag of a country is the emoji of its two regional-indicator letters.
const std::vector<Picture> countries = {
    {"Afghanistan", "\U0001F1E6\U0001F1EB"},
    {"Albania", "\U0001F1E6\U0001F1F1"},
    {"Algeria", "\U0001F1E9\U0001F1FF"},
    {"Argentina", "\U0001F1E6\U0001F1F7"},
    {"Armenia", "\U0001F1E6\U0001F1F2"},
    {"Australia", "\U0001F1E6\U0001F1FA"},
    {"Austria", "\U0001F1E6\U0001F1F9"},
    {"Azerbaijan", "\U0001F1E6\U0001F1FF"},
    {"Belarus", "\U0001F1E7\U0001F1FE"},
    {"Belgium", "\U0001F1E7\U0001F1EA"},
    {"Bosnia and Herzegovina", "\U0001F1E7\U0001F1E6"},
    {"Brazil", "\U0001F1E7\U0001F1F7"},
    {"Bulgaria", "\U0001F1E7\U0001F1EC"},
    {"Canada", "\U0001F1E8\U0001F1E6"},
    {"Chile", "\U0001F1E8\U0001F1F1"},
    {"China", "\U0001F1E8\U0001F1F3"},
    {"Colombia", "\U0001F1E8\U0001F1F4"},
    {"Croatia", "\U0001F1ED\U0001F1F7"},
    {"Cyprus", "\U0001F1E8\U0001F1FE"},
    {"Czechia", "\U0001F1E8\U0001F1FF"},
    {"Denmark", "\U0001F1E9\U0001F1F0"},
    {"Egypt", "\U0001F1EA\U0001F1EC"},
    {"Estonia", "\U0001F1EA\U0001F1EA"},
    {"Finland", "\U0001F1EB\U0001F1EE"},
    {"France", "\U0001F1EB\U0001F1F7"},
    {"Georgia", "\U0001F1EC\U0001F1EA"},
    {"Germany", "\U0001F1E9\U0001F1EA"},
    {"Greece", "\U0001F1EC\U0001F1F7"},
    {"Hungary", "\U0001F1ED\U0001F1FA"},
    {"Iceland", "\U0001F1EE\U0001F1F8"},
    {"India", "\U0001F1EE\U0001F1F3"},
    {"Indonesia", "\U0001F1EE\U0001F1E9"},
    {"Iran", "\U0001F1EE\U0001F1F7"},
    {"Ireland", "\U0001F1EE\U0001F1EA"},
    {"Israel", "\U0001F1EE\U0001F1F1"},
    {"Italy", "\U0001F1EE\U0001F1F9"},
    {"Japan", "\U0001F1EF\U0001F1F5"},
    {"Kazakhstan", "\U0001F1F0\U0001F1FF"},
    {"Kosovo", "\U0001F1FD\U0001F1F0"},
    {"Latvia", "\U0001F1F1\U0001F1FB"},
    {"Lithuania", "\U0001F1F1\U0001F1F9"},
    {"Luxembourg", "\U0001F1F1\U0001F1FA"},
    {"Malta", "\U0001F1F2\U0001F1F9"},
    {"Mexico", "\U0001F1F2\U0001F1FD"},
    {"Moldova", "\U0001F1F2\U0001F1E9"},
    {"Montenegro", "\U0001F1F2\U0001F1EA"},
    {"Morocco", "\U0001F1F2\U0001F1E6"},
    {"Netherlands", "\U0001F1F3\U0001F1F1"},
    {"New Zealand", "\U0001F1F3\U0001F1FF"},
    {"North Macedonia", "\U0001F1F2\U0001F1F0"},
    {"Norway", "\U0001F1F3\U0001F1F4"},
    {"Poland", "\U0001F1F5\U0001F1F1"},
    {"Portugal", "\U0001F1F5\U0001F1F9"},
    {"Romania", "\U0001F1F7\U0001F1F4"},
    {"Russia", "\U0001F1F7\U0001F1FA"},
    {"Serbia", "\U0001F1F7\U0001F1F8"},
    {"Slovakia", "\U0001F1F8\U0001F1F0"},
    {"Slovenia", "\U0001F1F8\U0001F1EE"},
    {"South Africa", "\U0001F1FF\U0001F1E6"},
    {"South Korea", "\U0001F1F0\U0001F1F7"},
    {"Spain", "\U0001F1EA\U0001F1F8"},
    {"Sweden", "\U0001F1F8\U0001F1EA"},
    {"Switzerland", "\U0001F1E8\U0001F1ED"},
    {"Tunisia", "\U0001F1F9\U0001F1F3"},
    {"Turkey", "\U0001F1F9\U0001F1F7"},
    {"Ukraine", "\U0001F1FA\U0001F1E6"},
    {"United Kingdom", "\U0001F1EC\U0001F1E7"},
    {"United States", "\U0001F1FA\U0001F1F8"},
};

// Gift names are price, underscore, gift word; the price orders the gift dialog.
const std::vector<Picture> gifts = {
    {"50_cup_straw", "\U0001F964"}, {"80_lollipop", "\U0001F36D"},   {"100_rose", "\U0001F339"},
    {"120_coffee", "\U00002615"},   {"150_cookie", "\U0001F36A"},    {"200_ice_cream", "\U0001F368"},
    {"250_doughnut", "\U0001F369"}, {"300_hamburger", "\U0001F354"}, {"350_pizza", "\U0001F355"},
    {"400_cake", "\U0001F382"},     {"500_bouquet", "\U0001F490"},   {"600_beer", "\U0001F37A"},
    {"700_wine", "\U0001F377"},     {"800_champagne", "\U0001F37E"}, {"1000_gift", "\U0001F381"},
    {"1500_trophy", "\U0001F3C6"},  {"2000_crown", "\U0001F451"},    {"3000_diamond", "\U0001F48E"},
};

std::optional<Picture> Find(const std::vector<Picture>& pictures, std::string_view name) {
    if (name.empty()) return std::nullopt;
    auto it =
        std::find_if(pictures.begin(), pictures.end(), [name](const Picture& p) { return p.Name == name; });
    if (it == pictures.end()) return std::nullopt;
    return *it;
}

}  // namespace

const std::vector<Picture>& Sprites::Avatars() {
    return avatars;
}
const std::vector<Picture>& Sprites::Countries() {
    return countries;
}
const std::vector<Picture>& Sprites::Gifts() {
    return gifts;
}

const std::vector<Picture>& Sprites::Cards() {
    static const std::vector<Picture> faces = [] {
        std::vector<Picture> all;
        for (int rank = 0; rank <= 12; ++rank)
            for (CardSuit suit : AllSuits)
                all.push_back({"card-" + CardReference::Serialize(suit, static_cast<CardRank>(rank)), ""});
        return all;
    }();
    return faces;
}

const Picture& Sprites::CardBack() {
    static const Picture back{"card-back", ""};
    return back;
}

std::optional<Picture> Sprites::GetAvatar(std::string_view name) {
    return Find(avatars, name);
}
std::optional<Picture> Sprites::GetCountry(std::string_view name) {
    return Find(countries, name);
}
std::optional<Picture> Sprites::GetGift(std::string_view name) {
    return Find(gifts, name);
}

const Picture& Sprites::GetCard(CardSuit suit, CardRank rank) {
    return Cards()[static_cast<std::size_t>(CardReference::FaceIndex(suit, rank))];
}

}  // namespace cardroom
