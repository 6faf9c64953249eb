/*
 * Composes playing cards as SVG text on a 250 by 350 canvas. CardFace starts from Blank, adds an
 * ace, a court picture or rows of pips, then the corner indices, and finally swaps the ink for the
 * chosen palette. All symbols come from SuitShape, drawn around the origin and moved into place by
 * a surrounding group. Because later elements cover earlier ones, the order of appending is part
 * of each drawing, most of all in CardBack.
 */
#include "CardArt.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "Svg.h"

namespace cardroom::art {

namespace {

constexpr double Width = 250;
constexpr double Height = 350;
constexpr std::string_view Red = "#c62828";
constexpr std::string_view Black = "#1b1b1f";
constexpr std::string_view Gold = "#d9a21b";
constexpr std::string_view Font = "DejaVu Sans, Liberation Sans, Arial, sans-serif";

bool IsRed(CardSuit suit) {
    return suit == CardSuit::Heart || suit == CardSuit::Diamond;
}

// This is the two-colour ink, whatever the palette. CardFace searches for exactly this text when
// it recolours, so suit-coloured parts of a face must take their colour from here.
std::string_view Ink(CardSuit suit) {
    return IsRed(suit) ? Red : Black;
}

// Each suit symbol fills a 100 × 100 box centred on the origin.
std::string SuitShape(CardSuit suit, std::string_view fill) {
    // Only the fill is set, never a stroke, so a stroke on the surrounding group is inherited by
    // the shape; SuitPicture depends on that for its outline.
    const std::string f = "fill=\"" + std::string(fill) + "\"";
    switch (suit) {
        case CardSuit::Heart:
            return "<path " + f +
                   " d=\"M0,42 C-30,17 -50,-3 -50,-22 C-50,-40 -36,-50 -23,-50 C-12,-50 -4,-43 0,-34 "
                   "C4,-43 12,-50 23,-50 C36,-50 50,-40 50,-22 C50,-3 30,17 0,42 Z\"/>";
        case CardSuit::Diamond:
            return "<path " + f + " d=\"M0,-50 L38,0 L0,50 L-38,0 Z\"/>";
        case CardSuit::Spade:
            return "<path " + f +
                   " d=\"M0,-50 C30,-25 50,-8 50,10 C50,25 39,34 26,34 C16,34 8,29 4,22 C5,32 8,42 16,50 "
                   "L-16,50 C-8,42 -5,32 -4,22 C-8,29 -16,34 -26,34 C-39,34 -50,25 -50,10 C-50,-8 -30,-25 "
                   "0,-50 Z\"/>";
        case CardSuit::Club:
            return "<g " + f +
                   "><circle cx=\"0\" cy=\"-24\" r=\"23\"/><circle cx=\"-26\" cy=\"10\" r=\"23\"/>"
                   "<circle cx=\"26\" cy=\"10\" r=\"23\"/><circle cx=\"0\" cy=\"4\" r=\"12\"/>"
                   "<path d=\"M-4,8 C-4,28 -8,40 -16,50 L16,50 C8,40 4,28 4,8 Z\"/></g>";
    }
    return {};
}

// A symbol `size` units tall centred at (x, y), upside down when `flipped`.
std::string Pip(CardSuit suit, double x, double y, double size, bool flipped = false) {
    // The shapes are 100 units tall, so the scale is size / 100: a pip of 46 is drawn at 0.46.
    return "<g transform=\"" + Place(x, y, flipped ? 180 : 0, size / 100) + "\">" +
           SuitShape(suit, Ink(suit)) + "</g>";
}

std::string RankLabel(CardRank rank) {
    // The order has to follow the values of CardRank, where two is 0: ten is 8 and gives "10", and
    // the ace is 12 and gives "A". The index is not checked.
    static constexpr std::array<std::string_view, 13> labels = {"2", "3",  "4", "5", "6", "7", "8",
                                                                "9", "10", "J", "Q", "K", "A"};
    return std::string(labels[static_cast<std::size_t>(rank)]);
}

// The rank and a small symbol in the top-left corner, and the same turned round in the bottom-right one.
std::string CornerIndices(CardSuit suit, CardRank rank) {
    const std::string label = RankLabel(rank);
    // "10" is the one label with two characters, and the smaller font keeps it from spreading too
    // wide in the corner.
    const double fontSize = label.size() > 1 ? 38 : 44;
    const std::string index = "<text x=\"30\" y=\"54\" text-anchor=\"middle\" font-family=\"" +
                              std::string(Font) + "\" font-weight=\"bold\" font-size=\"" + Num(fontSize) +
                              "\" fill=\"" + std::string(Ink(suit)) + "\">" + label + "</text>" +
                              Pip(suit, 30, 82, 30);
    // The half turn is about the card's centre, so the label at (30, 54) appears again at (220,
    // 296), upside down.
    return "<g>" + index + "</g><g transform=\"rotate(180 125 175)\">" + index + "</g>";
}

// Where the symbols of a number card sit: column (-1 left, 0 middle, 1 right) and height from 0 (top row)
// to 1 (bottom row). Symbols in the lower half are drawn upside down, as on printed cards.
std::vector<std::pair<int, double>> PipLayout(int count) {
    using Layout = std::vector<std::pair<int, double>>;
    const Layout sides4 = {{-1, 0}, {1, 0}, {-1, 1}, {1, 1}};
    const Layout sides6 = {{-1, 0}, {1, 0}, {-1, 0.5}, {1, 0.5}, {-1, 1}, {1, 1}};
    const Layout sides8 = {{-1, 0},       {1, 0},       {-1, 1 / 3.0}, {1, 1 / 3.0},
                           {-1, 2 / 3.0}, {1, 2 / 3.0}, {-1, 1},       {1, 1}};
    // Takes the base by value, so the shared side layouts are left unchanged by the additions.
    auto plus = [](Layout base, const Layout& more) {
        base.insert(base.end(), more.begin(), more.end());
        return base;
    };
    switch (count) {
        case 2:
            return {{0, 0}, {0, 1}};
        case 3:
            return {{0, 0}, {0, 0.5}, {0, 1}};
        case 4:
            return sides4;
        case 5:
            return plus(sides4, {{0, 0.5}});
        case 6:
            return sides6;
        case 7:
            return plus(sides6, {{0, 0.25}});
        case 8:
            // Six at the sides plus two in the middle column, halfway between the rows above and
            // below them, make eight.
            return plus(sides6, {{0, 0.25}, {0, 0.75}});
        case 9:
            return plus(sides8, {{0, 0.5}});
        // Ten lands here, with eight at the sides and two in the middle. Any other count would get
        // the same ten symbols, so callers must pass 2 to 10.
        default:
            return plus(sides8, {{0, 1 / 6.0}, {0, 5 / 6.0}});
    }
}

std::string NumberPips(CardSuit suit, int count) {
    constexpr double top = 78, bottom = 272, columnStep = 48, size = 46;
    std::string pips;
    for (auto [column, height] : PipLayout(count)) {
        // Heights map onto y from 78 to 272, so the seven's middle pip at 0.25 lies at 78 + 194 *
        // 0.25 = 126.5. The columns lie at x = 77, 125 and 173.
        const double y = top + (bottom - top) * height;
        // The comparison is strict, so pips exactly on the middle row stay upright.
        pips += Pip(suit, Width / 2 + column * columnStep, y, size, height > 0.5);
    }
    return pips;
}

std::string AcePip(CardSuit suit) {
    // The spade is larger than the other aces, yet its half height of 65 still fits inside the
    // gold ring of radius 84.
    std::string ace = Pip(suit, Width / 2, Height / 2, suit == CardSuit::Spade ? 130 : 110);
    if (suit == CardSuit::Spade)
        ace += "<circle cx=\"125\" cy=\"175\" r=\"84\" fill=\"none\" stroke=\"" + std::string(Gold) +
               "\" stroke-width=\"3\"/>";
    return ace;
}

// The headwear that tells the three court cards apart, drawn above a head centred at the origin.
std::string Headwear(CardRank rank, std::string_view accent) {
    const std::string gold(Gold);
    switch (rank) {
        case CardRank::King:
            return "<path fill=\"" + gold +
                   "\" stroke=\"#7a5a00\" stroke-width=\"1.5\" d=\"M-24,-16 L-26,-44 L-14,-30 L-6,-50 L0,-32 "
                   "L6,-50 L14,-30 L26,-44 L24,-16 Z\"/><circle cx=\"0\" cy=\"-24\" r=\"4\" fill=\"" +
                   std::string(Red) + "\"/>";
        case CardRank::Queen:
            return "<path fill=\"" + gold +
                   "\" stroke=\"#7a5a00\" stroke-width=\"1.5\" d=\"M-22,-16 C-24,-30 -20,-38 -14,-40 "
                   "C-10,-30 -4,-30 0,-44 C4,-30 10,-30 14,-40 C20,-38 24,-30 22,-16 Z\"/>"
                   "<circle cx=\"0\" cy=\"-46\" r=\"4\" fill=\"" +
                   gold + "\"/><circle cx=\"0\" cy=\"-26\" r=\"3.5\" fill=\"#2e7dd7\"/>";
        // The jack's cap, reached for any rank but king and queen. It is the only headwear that
        // uses the accent colour.
        default:
            return "<path fill=\"" + std::string(accent) +
                   "\" d=\"M-26,-12 C-28,-34 -12,-42 2,-40 C18,-38 28,-30 26,-12 Z\"/>"
                   "<path fill=\"none\" stroke=\"" +
                   gold + "\" stroke-width=\"3\" d=\"M14,-36 C24,-52 36,-54 44,-50\"/>";
    }
}

// One half of a court card: a figure from the chest up with its headwear and the suit beside it.
std::string CourtHalf(CardSuit suit, CardRank rank) {
    const std::string ink(Ink(suit));
    // Robe and trim swap their two colours between red and black suits. Neither equals the suit
    // ink, so a palette change leaves the clothes alone.
    const std::string robe = IsRed(suit) ? "#b71c1c" : "#263a73";
    const std::string trim = IsRed(suit) ? "#263a73" : "#b71c1c";
    std::string half;
    // The figure uses whole-card coordinates and ends at y = 175, the card's middle, so that its
    // turned copy in CourtPicture joins it there. The head is painted after the collar, and the
    // headwear after the hair.
    half += "<path fill=\"" + robe +
            "\" d=\"M70,175 C72,146 90,132 125,130 C160,132 178,146 180,175 Z\"/>";  // shoulders
    half += "<path fill=\"" + trim + "\" d=\"M112,131 L125,175 L138,131 Z\"/>";      // collar
    half += "<path fill=\"none\" stroke=\"" + std::string(Gold) +
            "\" stroke-width=\"3\" d=\"M84,150 C100,142 150,142 166,150\"/>";
    half +=
        "<circle cx=\"125\" cy=\"108\" r=\"21\" fill=\"#f1c9a0\" stroke=\"#8a5a3b\" stroke-width=\"1.2\"/>";
    half += "<circle cx=\"118\" cy=\"106\" r=\"2.4\" fill=\"#2b1d14\"/>";
    half += "<circle cx=\"132\" cy=\"106\" r=\"2.4\" fill=\"#2b1d14\"/>";
    half +=
        "<path fill=\"none\" stroke=\"#8a3b2b\" stroke-width=\"1.6\" d=\"M119,117 C123,120 127,120 "
        "131,117\"/>";
    if (rank == CardRank::King)
        half += "<path fill=\"#7a5230\" d=\"M106,112 C108,132 142,132 144,112 C138,124 112,124 106,112 Z\"/>";
    if (rank == CardRank::Queen)
        half +=
            "<path fill=\"#6d3d1e\" d=\"M104,108 C100,126 106,134 112,136 C106,124 106,114 108,104 Z "
            "M146,108 C150,126 144,134 138,136 C144,124 144,114 142,104 Z\"/>";
    // Headwear is drawn around the origin, so this offset must equal the centre of the head circle
    // above.
    half += "<g transform=\"" + Place(125, 108) + "\">" + Headwear(rank, trim) + "</g>";
    half += Pip(suit, 82, 88, 30);
    half += "<path fill=\"none\" stroke=\"" + ink + "\" stroke-width=\"1\" d=\"M62,175 L188,175\"/>";
    return half;
}

std::string CourtPicture(CardSuit suit, CardRank rank) {
    const std::string ink(Ink(suit));
    std::string court =
        "<rect x=\"58\" y=\"60\" width=\"134\" height=\"230\" rx=\"6\" fill=\"#fff4dc\" stroke=\"" + ink +
        "\" stroke-width=\"2\"/>";
    const std::string half = CourtHalf(suit, rank);
    court += "<g>" + half + "</g><g transform=\"rotate(180 125 175)\">" + half + "</g>";
    return court;
}

// The part of the line from (x0, y0) to (x1, y1) inside the back's panel, as a path; empty outside it.
std::string PanelLine(double x0, double y0, double x1, double y1) {
    constexpr double left = 16, right = 234, top = 16, bottom = 334;
    // The line is clipped in its own parameter, 0 at the start and 1 at the end; each edge of the
    // panel narrows the range that is left.
    double from = 0, to = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    // For each edge, the points inside it satisfy p * t <= q. A negative p means the line enters
    // across that edge and raises the start; a positive p means it leaves and lowers the end.
    const std::array<std::pair<double, double>, 4> edges = {
        {{-dx, x0 - left}, {dx, right - x0}, {-dy, y0 - top}, {dy, bottom - y0}}};
    for (auto [p, q] : edges) {
        // A line parallel to the edge never crosses it: it is either wholly outside or not limited
        // by it, and dividing by p would be undefined.
        if (p == 0) {
            if (q < 0) return {};
            continue;
        }
        const double t = q / p;
        if (p < 0)
            from = std::max(from, t);
        else
            to = std::min(to, t);
    }
    // Equality counts as empty, so a line that only touches a corner gives no path.
    if (from >= to) return {};
    return "<path d=\"M" + Num(x0 + from * dx) + "," + Num(y0 + from * dy) + " L" + Num(x0 + to * dx) + "," +
           Num(y0 + to * dy) + "\"/>";
}

std::string Blank() {
    return "<rect x=\"2\" y=\"2\" width=\"246\" height=\"346\" rx=\"16\" fill=\"#ffffff\" stroke=\"#9a9a9a\" "
           "stroke-width=\"2\"/>";
}

}  // namespace

std::string_view SuitInk(CardSuit suit, Palette palette) {
    // Only diamonds and clubs get colours of their own; hearts and spades keep the usual red and
    // black in both palettes.
    if (palette == Palette::FourColours && suit == CardSuit::Diamond) return "#1556b8";
    if (palette == Palette::FourColours && suit == CardSuit::Club) return "#1d7a35";
    return Ink(suit);
}

std::string CardFace(CardSuit suit, CardRank rank, Palette palette) {
    std::string body = Blank();
    const int value = static_cast<int>(rank) + 2;  // Two is 0
    // The ace has to be tested first: it ranks above the king, so the court test below would also
    // accept it.
    if (rank == CardRank::Ace)
        body += AcePip(suit);
    else if (rank >= CardRank::Jack)
        body += CourtPicture(suit, rank);
    else
        body += NumberPips(suit, value);
    body += CornerIndices(suit, rank);
    // The face keeps its drawing; only the suit's ink changes.
    const std::string ink(Ink(suit));
    const std::string own(SuitInk(suit, palette));
    // The ink is replaced as text wherever it occurs in the body, so artwork that must keep its
    // colour needs a different colour string. Each search resumes after the inserted text, and
    // when both inks are equal the loop ends at once.
    for (auto at = body.find(ink); own != ink && at != std::string::npos;
         at = body.find(ink, at + own.size()))
        body.replace(at, ink.size(), own);
    return Document(Width, Height, body);
}

std::string CardBack() {
    std::string body = Blank();
    body += "<rect x=\"16\" y=\"16\" width=\"218\" height=\"318\" rx=\"10\" fill=\"#1f3f8f\"/>";
    // A lattice of thin diagonal lines over the panel; the margin drawn over it rounds the panel's corners.
    std::string lattice = "<g stroke=\"#5b7fd6\" stroke-width=\"2\" fill=\"none\">";
    // Each step adds a line falling to the right and its mirror image about x = 125; PanelLine
    // cuts both to the panel. At offset 6 the first runs from (22, 16) towards (340, 334) and is
    // cut two thirds of the way, at (234, 228). The first and last offsets reach past the sides so
    // that the corners are filled as well.
    for (double offset = -318; offset <= 218; offset += 18) {
        lattice += PanelLine(16 + offset, 16, 16 + offset + 318, 334);
        lattice += PanelLine(234 - offset, 16, 234 - offset - 318, 334);
    }
    lattice += "</g>";
    body += lattice;
    // The even-odd rule leaves the inner outline as a hole, so this paints only the white frame.
    // It must follow the lattice, whose lines end on the panel's square edges.
    body +=
        "<path fill=\"#ffffff\" fill-rule=\"evenodd\" d=\"M18,2 H232 A16,16 0 0 1 248,18 V332 "
        "A16,16 0 0 1 232,348 H18 A16,16 0 0 1 2,332 V18 A16,16 0 0 1 18,2 Z M26,16 H224 "
        "A10,10 0 0 1 234,26 V324 A10,10 0 0 1 224,334 H26 A10,10 0 0 1 16,324 V26 A10,10 0 0 1 26,16 Z\"/>";
    // The white frame has just covered the inner half of the outline drawn by Blank, so the
    // outline is drawn again.
    body +=
        "<rect x=\"2\" y=\"2\" width=\"246\" height=\"346\" rx=\"16\" fill=\"none\" stroke=\"#9a9a9a\" "
        "stroke-width=\"2\"/>";
    body +=
        "<rect x=\"24\" y=\"24\" width=\"202\" height=\"302\" rx=\"6\" fill=\"none\" stroke=\"#ffffff\" "
        "stroke-width=\"3\"/>";
    // The filled disc hides the lattice behind the emblem. The four suits sit 23 units from its
    // centre, each 20 units tall, well within the radius of 46.
    body += "<circle cx=\"125\" cy=\"175\" r=\"46\" fill=\"#1f3f8f\" stroke=\"#ffffff\" stroke-width=\"4\"/>";
    const std::array<std::pair<CardSuit, std::pair<double, double>>, 4> emblem = {
        {{CardSuit::Spade, {125, 152}},
         {CardSuit::Heart, {148, 175}},
         {CardSuit::Club, {125, 198}},
         {CardSuit::Diamond, {102, 175}}}};
    for (const auto& [suit, at] : emblem)
        body += "<g transform=\"" + Place(at.first, at.second, 0, 0.2) + "\">" + SuitShape(suit, "#ffffff") +
                "</g>";
    return Document(Width, Height, body);
}

// The shape is drawn twice. The first copy inherits a white stroke from its group, and the second
// covers the half of that stroke that falls inside the shape. The scale of 0.9 leaves 5 units on
// each side for the outline.
std::string SuitPicture(CardSuit suit) {
    // A light outline keeps the black suits visible on the dark table.
    return Document(100, 100,
                    "<g transform=\"" + Place(50, 50, 0, 0.9) + "\" stroke=\"#ffffff\" stroke-width=\"5\">" +
                        SuitShape(suit, Ink(suit)) + "</g><g transform=\"" + Place(50, 50, 0, 0.9) + "\">" +
                        SuitShape(suit, Ink(suit)) + "</g>");
}

// Gives other drawings access to Pip, with the suit upright and in its two-colour ink; there is no
// palette choice here.
std::string SuitMark(CardSuit suit, double x, double y, double size) {
    return Pip(suit, x, y, size);
}

}  // namespace cardroom::art
