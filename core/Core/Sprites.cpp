/*
 * Holds the fixed picture catalogues and finds pictures in two ways. Avatars, countries and gifts
 * are looked up by name through Find, which hands out a copy or nothing. Card faces and suits are
 * reached by a computed position, so the order of those lists is part of their contract. The first
 * three catalogues are globals filled during static initialisation, so initialisers of globals in
 * other source files must not rely on them; the faces, the back and the suits are built on first
 * call.
 */
#include "Core/Sprites.h"

#include <algorithm>

#include "Cards/Card.h"

namespace cardroom {

namespace {

// Avatars are drawn by the app; each name is a subject and a number.
const std::vector<Picture> avatars = {
    {"bow-1625964", ""},    {"cook-1645968", ""},   {"wink-1676726", ""},      {"cyborg-1645970", ""},
    {"pirate-1645971", ""}, {"wizard-1645972", ""}, {"astronaut-1645973", ""}, {"ninja-1645974", ""},
    {"fox-2213", ""},       {"owl-3187", ""},       {"cat-4410", ""},          {"bear-5120", ""},
    {"rabbit-6071", ""},    {"panda-7309", ""},     {"lion-8152", ""},         {"frog-9034", ""},
    {"penguin-1204", ""},   {"koala-2318", ""},     {"tiger-3476", ""},        {"wolf-4583", ""},
    {"deer-5691", ""},      {"hedgehog-6702", ""},  {"whale-7815", ""},        {"robot-1645975", ""},
};

// The sovereign countries of the world, by their English names, in alphabetical order. The flag of a
// country is the emoji of its two regional-indicator letters.
const std::vector<Picture> countries = {
    {"Afghanistan", "\U0001F1E6\U0001F1EB"},
    {"Albania", "\U0001F1E6\U0001F1F1"},
    {"Algeria", "\U0001F1E9\U0001F1FF"},
    {"Andorra", "\U0001F1E6\U0001F1E9"},
    {"Angola", "\U0001F1E6\U0001F1F4"},
    {"Antigua and Barbuda", "\U0001F1E6\U0001F1EC"},
    {"Argentina", "\U0001F1E6\U0001F1F7"},
    {"Armenia", "\U0001F1E6\U0001F1F2"},
    {"Australia", "\U0001F1E6\U0001F1FA"},
    {"Austria", "\U0001F1E6\U0001F1F9"},
    {"Azerbaijan", "\U0001F1E6\U0001F1FF"},
    {"Bahamas", "\U0001F1E7\U0001F1F8"},
    {"Bahrain", "\U0001F1E7\U0001F1ED"},
    {"Bangladesh", "\U0001F1E7\U0001F1E9"},
    {"Barbados", "\U0001F1E7\U0001F1E7"},
    {"Belarus", "\U0001F1E7\U0001F1FE"},
    {"Belgium", "\U0001F1E7\U0001F1EA"},
    {"Belize", "\U0001F1E7\U0001F1FF"},
    {"Benin", "\U0001F1E7\U0001F1EF"},
    {"Bhutan", "\U0001F1E7\U0001F1F9"},
    {"Bolivia", "\U0001F1E7\U0001F1F4"},
    {"Bosnia and Herzegovina", "\U0001F1E7\U0001F1E6"},
    {"Botswana", "\U0001F1E7\U0001F1FC"},
    {"Brazil", "\U0001F1E7\U0001F1F7"},
    {"Brunei", "\U0001F1E7\U0001F1F3"},
    {"Bulgaria", "\U0001F1E7\U0001F1EC"},
    {"Burkina Faso", "\U0001F1E7\U0001F1EB"},
    {"Burundi", "\U0001F1E7\U0001F1EE"},
    {"Cabo Verde", "\U0001F1E8\U0001F1FB"},
    {"Cambodia", "\U0001F1F0\U0001F1ED"},
    {"Cameroon", "\U0001F1E8\U0001F1F2"},
    {"Canada", "\U0001F1E8\U0001F1E6"},
    {"Central African Republic", "\U0001F1E8\U0001F1EB"},
    {"Chad", "\U0001F1F9\U0001F1E9"},
    {"Chile", "\U0001F1E8\U0001F1F1"},
    {"China", "\U0001F1E8\U0001F1F3"},
    {"Colombia", "\U0001F1E8\U0001F1F4"},
    {"Comoros", "\U0001F1F0\U0001F1F2"},
    {"Costa Rica", "\U0001F1E8\U0001F1F7"},
    {"Côte d'Ivoire", "\U0001F1E8\U0001F1EE"},
    {"Croatia", "\U0001F1ED\U0001F1F7"},
    {"Cuba", "\U0001F1E8\U0001F1FA"},
    {"Cyprus", "\U0001F1E8\U0001F1FE"},
    {"Czechia", "\U0001F1E8\U0001F1FF"},
    {"Democratic Republic of the Congo", "\U0001F1E8\U0001F1E9"},
    {"Denmark", "\U0001F1E9\U0001F1F0"},
    {"Djibouti", "\U0001F1E9\U0001F1EF"},
    {"Dominica", "\U0001F1E9\U0001F1F2"},
    {"Dominican Republic", "\U0001F1E9\U0001F1F4"},
    {"Ecuador", "\U0001F1EA\U0001F1E8"},
    {"Egypt", "\U0001F1EA\U0001F1EC"},
    {"El Salvador", "\U0001F1F8\U0001F1FB"},
    {"Equatorial Guinea", "\U0001F1EC\U0001F1F6"},
    {"Eritrea", "\U0001F1EA\U0001F1F7"},
    {"Estonia", "\U0001F1EA\U0001F1EA"},
    {"Eswatini", "\U0001F1F8\U0001F1FF"},
    {"Ethiopia", "\U0001F1EA\U0001F1F9"},
    {"Fiji", "\U0001F1EB\U0001F1EF"},
    {"Finland", "\U0001F1EB\U0001F1EE"},
    {"France", "\U0001F1EB\U0001F1F7"},
    {"Gabon", "\U0001F1EC\U0001F1E6"},
    {"Gambia", "\U0001F1EC\U0001F1F2"},
    {"Georgia", "\U0001F1EC\U0001F1EA"},
    {"Germany", "\U0001F1E9\U0001F1EA"},
    {"Ghana", "\U0001F1EC\U0001F1ED"},
    {"Greece", "\U0001F1EC\U0001F1F7"},
    {"Grenada", "\U0001F1EC\U0001F1E9"},
    {"Guatemala", "\U0001F1EC\U0001F1F9"},
    {"Guinea", "\U0001F1EC\U0001F1F3"},
    {"Guinea-Bissau", "\U0001F1EC\U0001F1FC"},
    {"Guyana", "\U0001F1EC\U0001F1FE"},
    {"Haiti", "\U0001F1ED\U0001F1F9"},
    {"Honduras", "\U0001F1ED\U0001F1F3"},
    {"Hungary", "\U0001F1ED\U0001F1FA"},
    {"Iceland", "\U0001F1EE\U0001F1F8"},
    {"India", "\U0001F1EE\U0001F1F3"},
    {"Indonesia", "\U0001F1EE\U0001F1E9"},
    {"Iran", "\U0001F1EE\U0001F1F7"},
    {"Iraq", "\U0001F1EE\U0001F1F6"},
    {"Ireland", "\U0001F1EE\U0001F1EA"},
    {"Israel", "\U0001F1EE\U0001F1F1"},
    {"Italy", "\U0001F1EE\U0001F1F9"},
    {"Jamaica", "\U0001F1EF\U0001F1F2"},
    {"Japan", "\U0001F1EF\U0001F1F5"},
    {"Jordan", "\U0001F1EF\U0001F1F4"},
    {"Kazakhstan", "\U0001F1F0\U0001F1FF"},
    {"Kenya", "\U0001F1F0\U0001F1EA"},
    {"Kiribati", "\U0001F1F0\U0001F1EE"},
    {"Kosovo", "\U0001F1FD\U0001F1F0"},
    {"Kuwait", "\U0001F1F0\U0001F1FC"},
    {"Kyrgyzstan", "\U0001F1F0\U0001F1EC"},
    {"Laos", "\U0001F1F1\U0001F1E6"},
    {"Latvia", "\U0001F1F1\U0001F1FB"},
    {"Lebanon", "\U0001F1F1\U0001F1E7"},
    {"Lesotho", "\U0001F1F1\U0001F1F8"},
    {"Liberia", "\U0001F1F1\U0001F1F7"},
    {"Libya", "\U0001F1F1\U0001F1FE"},
    {"Liechtenstein", "\U0001F1F1\U0001F1EE"},
    {"Lithuania", "\U0001F1F1\U0001F1F9"},
    {"Luxembourg", "\U0001F1F1\U0001F1FA"},
    {"Madagascar", "\U0001F1F2\U0001F1EC"},
    {"Malawi", "\U0001F1F2\U0001F1FC"},
    {"Malaysia", "\U0001F1F2\U0001F1FE"},
    {"Maldives", "\U0001F1F2\U0001F1FB"},
    {"Mali", "\U0001F1F2\U0001F1F1"},
    {"Malta", "\U0001F1F2\U0001F1F9"},
    {"Marshall Islands", "\U0001F1F2\U0001F1ED"},
    {"Mauritania", "\U0001F1F2\U0001F1F7"},
    {"Mauritius", "\U0001F1F2\U0001F1FA"},
    {"Mexico", "\U0001F1F2\U0001F1FD"},
    {"Micronesia", "\U0001F1EB\U0001F1F2"},
    {"Moldova", "\U0001F1F2\U0001F1E9"},
    {"Monaco", "\U0001F1F2\U0001F1E8"},
    {"Mongolia", "\U0001F1F2\U0001F1F3"},
    {"Montenegro", "\U0001F1F2\U0001F1EA"},
    {"Morocco", "\U0001F1F2\U0001F1E6"},
    {"Mozambique", "\U0001F1F2\U0001F1FF"},
    {"Myanmar", "\U0001F1F2\U0001F1F2"},
    {"Namibia", "\U0001F1F3\U0001F1E6"},
    {"Nauru", "\U0001F1F3\U0001F1F7"},
    {"Nepal", "\U0001F1F3\U0001F1F5"},
    {"Netherlands", "\U0001F1F3\U0001F1F1"},
    {"New Zealand", "\U0001F1F3\U0001F1FF"},
    {"Nicaragua", "\U0001F1F3\U0001F1EE"},
    {"Niger", "\U0001F1F3\U0001F1EA"},
    {"Nigeria", "\U0001F1F3\U0001F1EC"},
    {"North Korea", "\U0001F1F0\U0001F1F5"},
    {"North Macedonia", "\U0001F1F2\U0001F1F0"},
    {"Norway", "\U0001F1F3\U0001F1F4"},
    {"Oman", "\U0001F1F4\U0001F1F2"},
    {"Pakistan", "\U0001F1F5\U0001F1F0"},
    {"Palau", "\U0001F1F5\U0001F1FC"},
    {"Palestine", "\U0001F1F5\U0001F1F8"},
    {"Panama", "\U0001F1F5\U0001F1E6"},
    {"Papua New Guinea", "\U0001F1F5\U0001F1EC"},
    {"Paraguay", "\U0001F1F5\U0001F1FE"},
    {"Peru", "\U0001F1F5\U0001F1EA"},
    {"Philippines", "\U0001F1F5\U0001F1ED"},
    {"Poland", "\U0001F1F5\U0001F1F1"},
    {"Portugal", "\U0001F1F5\U0001F1F9"},
    {"Qatar", "\U0001F1F6\U0001F1E6"},
    {"Republic of the Congo", "\U0001F1E8\U0001F1EC"},
    {"Romania", "\U0001F1F7\U0001F1F4"},
    {"Russia", "\U0001F1F7\U0001F1FA"},
    {"Rwanda", "\U0001F1F7\U0001F1FC"},
    {"Saint Kitts and Nevis", "\U0001F1F0\U0001F1F3"},
    {"Saint Lucia", "\U0001F1F1\U0001F1E8"},
    {"Saint Vincent and the Grenadines", "\U0001F1FB\U0001F1E8"},
    {"Samoa", "\U0001F1FC\U0001F1F8"},
    {"San Marino", "\U0001F1F8\U0001F1F2"},
    {"Sao Tome and Principe", "\U0001F1F8\U0001F1F9"},
    {"Saudi Arabia", "\U0001F1F8\U0001F1E6"},
    {"Senegal", "\U0001F1F8\U0001F1F3"},
    {"Serbia", "\U0001F1F7\U0001F1F8"},
    {"Seychelles", "\U0001F1F8\U0001F1E8"},
    {"Sierra Leone", "\U0001F1F8\U0001F1F1"},
    {"Singapore", "\U0001F1F8\U0001F1EC"},
    {"Slovakia", "\U0001F1F8\U0001F1F0"},
    {"Slovenia", "\U0001F1F8\U0001F1EE"},
    {"Solomon Islands", "\U0001F1F8\U0001F1E7"},
    {"Somalia", "\U0001F1F8\U0001F1F4"},
    {"South Africa", "\U0001F1FF\U0001F1E6"},
    {"South Korea", "\U0001F1F0\U0001F1F7"},
    {"South Sudan", "\U0001F1F8\U0001F1F8"},
    {"Spain", "\U0001F1EA\U0001F1F8"},
    {"Sri Lanka", "\U0001F1F1\U0001F1F0"},
    {"Sudan", "\U0001F1F8\U0001F1E9"},
    {"Suriname", "\U0001F1F8\U0001F1F7"},
    {"Sweden", "\U0001F1F8\U0001F1EA"},
    {"Switzerland", "\U0001F1E8\U0001F1ED"},
    {"Syria", "\U0001F1F8\U0001F1FE"},
    {"Taiwan", "\U0001F1F9\U0001F1FC"},
    {"Tajikistan", "\U0001F1F9\U0001F1EF"},
    {"Tanzania", "\U0001F1F9\U0001F1FF"},
    {"Thailand", "\U0001F1F9\U0001F1ED"},
    {"Timor-Leste", "\U0001F1F9\U0001F1F1"},
    {"Togo", "\U0001F1F9\U0001F1EC"},
    {"Tonga", "\U0001F1F9\U0001F1F4"},
    {"Trinidad and Tobago", "\U0001F1F9\U0001F1F9"},
    {"Tunisia", "\U0001F1F9\U0001F1F3"},
    {"Turkey", "\U0001F1F9\U0001F1F7"},
    {"Turkmenistan", "\U0001F1F9\U0001F1F2"},
    {"Tuvalu", "\U0001F1F9\U0001F1FB"},
    {"Uganda", "\U0001F1FA\U0001F1EC"},
    {"Ukraine", "\U0001F1FA\U0001F1E6"},
    {"United Arab Emirates", "\U0001F1E6\U0001F1EA"},
    {"United Kingdom", "\U0001F1EC\U0001F1E7"},
    {"United States", "\U0001F1FA\U0001F1F8"},
    {"Uruguay", "\U0001F1FA\U0001F1FE"},
    {"Uzbekistan", "\U0001F1FA\U0001F1FF"},
    {"Vanuatu", "\U0001F1FB\U0001F1FA"},
    {"Vatican City", "\U0001F1FB\U0001F1E6"},
    {"Venezuela", "\U0001F1FB\U0001F1EA"},
    {"Vietnam", "\U0001F1FB\U0001F1F3"},
    {"Yemen", "\U0001F1FE\U0001F1EA"},
    {"Zambia", "\U0001F1FF\U0001F1F2"},
    {"Zimbabwe", "\U0001F1FF\U0001F1FC"},
};

// Gift names are price, underscore, gift word; the price orders the gift dialog.
const std::vector<Picture> gifts = {
    {"50_cup_straw", "\U0001F964"},
    {"50_pie_slice", "\U0001F967"},
    {"50_ice_cream_cone_neapolitan", "\U0001F366"},
    {"80_lollipop", "\U0001F36D"},
    {"100_rose", "\U0001F339"},
    {"120_coffee", "\U00002615"},
    {"150_cookie", "\U0001F36A"},
    {"200_ice_cream", "\U0001F368"},
    {"250_doughnut", "\U0001F369"},
    {"300_hamburger", "\U0001F354"},
    {"350_pizza", "\U0001F355"},
    {"400_cake", "\U0001F382"},
    {"500_bouquet", "\U0001F490"},
    {"600_beer", "\U0001F37A"},
    {"700_wine", "\U0001F377"},
    {"800_champagne", "\U0001F37E"},
    {"1000_gift", "\U0001F381"},
    {"1500_trophy", "\U0001F3C6"},
    {"2000_crown", "\U0001F451"},
    {"3000_diamond", "\U0001F48E"},
};

// Scans from the front and returns the first picture whose whole name equals the given one, so
// with duplicate names the later entry could not be reached. The match is exact and minds case:
// "2000_crown" is found as the nineteenth gift, while "crown" or "2000_Crown" runs to the end and
// gives nothing. The cost grows with the length of the list, which stays small for these tables.
std::optional<Picture> Find(const std::vector<Picture>& pictures, std::string_view name) {
    // An empty name is answered at once, without a scan.
    if (name.empty()) return std::nullopt;
    // The lambda holds a view, not a copy, of the name; the caller's characters need to live only
    // until the scan ends.
    auto it =
        std::find_if(pictures.begin(), pictures.end(), [name](const Picture& p) { return p.Name == name; });
    if (it == pictures.end()) return std::nullopt;
    // Copies both strings into the result, so the caller may keep or change its picture without
    // touching the catalogue.
    return *it;
}

}  // namespace

// Hands out the catalogue itself, not a copy, in table order. The reference stays good until the
// program's globals are destroyed. GetAvatar does not depend on positions, so entries can move
// without changing what a name finds.
const std::vector<Picture>& Sprites::Avatars() {
    return avatars;
}
// The names here are the exact keys for GetCountry. They are compared byte by byte, so an accented
// name such as "Côte d'Ivoire" must reach the lookup in the same encoding as in the table.
const std::vector<Picture>& Sprites::Countries() {
    return countries;
}
// Nothing sorts here: the table itself runs by rising price, from three gifts at 50 up to one at
// 3000. A new gift has to be inserted at its price to keep that order for callers that read the
// list as it stands.
const std::vector<Picture>& Sprites::Gifts() {
    return gifts;
}

// The lambda runs once, on the first call, and the finished list is kept for later calls. C++
// guards the initialisation of a local static, so threads that call this together for the first
// time wait for one build and then share the same list.
const std::vector<Picture>& Sprites::Cards() {
    static const std::vector<Picture> faces = [] {
        std::vector<Picture> all;
        // Ranks 0 to 12 on the outside and the suits inside give 13 × 4 = 52 faces, with the four
        // suits of a rank side by side. Suit 1 of rank 2 thus lands at 1 + 4 × 2 = 9. With the
        // loops swapped it would land at 2 + 13 × 1 = 15, and GetCard would return the wrong face.
        for (int rank = 0; rank <= 12; ++rank)
            for (CardSuit suit : AllSuits)
                all.push_back({Card::FaceName(suit, static_cast<CardRank>(rank)), ""});
        return all;
    }();
    return faces;
}

// Kept apart from the faces, so that the list in Cards holds nothing but faces and its positions
// follow from suit and rank alone. Built on first call; later calls return the same object.
const Picture& Sprites::CardBack() {
    static const Picture back{std::string(Card::BackName), ""};
    return back;
}

// GetSuit uses the numeric value of the suit as the position here, so these four entries must stay
// in step with the enum: club 0, diamond 1, heart 2, spade 3. The names are keys for drawn art,
// which is why the emoji are empty.
const std::vector<Picture>& Sprites::Suits() {
    static const std::vector<Picture> suits{
        {"suit-club", ""}, {"suit-diamond", ""}, {"suit-heart", ""}, {"suit-spade", ""}};
    return suits;
}

// The value 2 gives "suit-heart". The index is not checked, so the caller must pass one of the
// four real suits; a number cast from outside 0 to 3 is undefined behaviour.
const Picture& Sprites::GetSuit(CardSuit suit) {
    return Suits()[static_cast<std::size_t>(suit)];
}

// Takes the full name with its number, such as "fox-2213"; "fox" alone finds nothing.
std::optional<Picture> Sprites::GetAvatar(std::string_view name) {
    return Find(avatars, name);
}
// Expects the English name as listed, not a country code: "Japan" gives its flag, "JP" gives none.
std::optional<Picture> Sprites::GetCountry(std::string_view name) {
    return Find(countries, name);
}
// The price is part of the key, so changing a gift's price in the table also changes its name, and
// a name saved or sent under the old price no longer finds it.
std::optional<Picture> Sprites::GetGift(std::string_view name) {
    return Find(gifts, name);
}

// FaceIndex must agree with the order in which Cards fills its list: suit 0 of rank 0 is element
// 0, and suit 3 of rank 12 is 3 + 4 × 12 = 51, the last one. As in GetSuit the index is not
// checked, so both values must name a real card. The result refers to the shared list and is not a
// copy.
const Picture& Sprites::GetCard(CardSuit suit, CardRank rank) {
    return Cards()[static_cast<std::size_t>(CardReference::FaceIndex(suit, rank))];
}

}  // namespace cardroom
