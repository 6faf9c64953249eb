/*
 * Builds a full-screen advertisement as SVG text by appending shapes to one string. SVG paints in
 * document order, so the background and frame come first, then the fan of cards, then the texts
 * and the button. Headline and tagline pass through Escaped before Label puts them into the
 * markup, because Label inserts its text unchanged.
 */
#include "AdArt.h"

#include <array>
#include <string_view>

#include "CardArt.h"
#include "Svg.h"

namespace cardroom::art {

namespace {

constexpr double Width = 1600;
constexpr double Height = 900;
constexpr std::string_view Font = "DejaVu Sans, Liberation Sans, Arial, sans-serif";

// The x coordinate is the middle of the text and y its baseline. The text must already be valid
// XML content.
std::string Label(double x, double y, double size, std::string_view fill, std::string_view text, bool bold) {
    return "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" font-family=\"" + std::string(Font) +
           "\" font-size=\"" + Num(size) + "\"" + (bold ? " font-weight=\"bold\"" : "") + " fill=\"" +
           std::string(fill) + "\" text-anchor=\"middle\">" + std::string(text) + "</text>";
}

// Text for an XML document.
std::string Escaped(std::string_view text) {
    std::string out;
    // Each input character is looked at once and the output is never scanned again, so the
    // ampersand of an inserted entity is not escaped a second time.
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// One card of the fan: a white card with its suit large in the middle, turned about its bottom.
std::string FanCard(CardSuit suit, double degrees) {
    constexpr double w = 190;
    constexpr double h = 266;
    // Turned about a point well below the cards, so that the fan opens wide enough to show every suit.
    constexpr double below = 300;
    // The group's origin is the pivot at (800, 860), and the card is drawn above it in negative y.
    // At 0 degrees its bottom edge lies at 860 - 300 = 560 and its top edge at 860 - 566 = 294.
    std::string card = "<g transform=\"" + Place(Width / 2, 560 + below, degrees) + "\">";
    card += "<rect x=\"" + Num(-w / 2) + "\" y=\"" + Num(-h - below) + "\" width=\"" + Num(w) +
            "\" height=\"" + Num(h) + "\" rx=\"18\" fill=\"#fbfaf5\" stroke=\"#1b1b1f\" stroke-width=\"3\"/>";
    // The small mark's centre lies 50 units below the card's top edge, halfway between the left
    // edge and the middle.
    card += SuitMark(suit, -w / 4, -below - h + 50, 54);
    card += SuitMark(suit, 0, -below - h / 2, 110);
    card += "</g>";
    return card;
}

}  // namespace

std::string Interstitial(const HouseAd& ad) {
    // Each game gets its own suits in the fan; the invitation shows hearts.
    static constexpr std::array<CardSuit, 4> suits = {CardSuit::Club, CardSuit::Diamond, CardSuit::Heart,
                                                      CardSuit::Spade};
    const int shift = ad.Game == GameName::All ? 2 : static_cast<int>(ad.Game);
    std::string body =
        "<defs><linearGradient id=\"felt\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" "
        "stop-color=\"#1f7a4a\"/><stop offset=\"1\" stop-color=\"#0b3a22\"/></linearGradient></defs>";
    body += "<rect width=\"" + Num(Width) + "\" height=\"" + Num(Height) + "\" fill=\"url(#felt)\"/>";
    body += "<rect x=\"24\" y=\"24\" width=\"" + Num(Width - 48) + "\" height=\"" + Num(Height - 48) +
            "\" rx=\"36\" fill=\"none\" stroke=\"#d9a21b\" stroke-width=\"6\"/>";
    constexpr std::array<double, 5> angles = {-24, -12, 0, 12, 24};
    // Five cards share four suits, so the fifth repeats the first. A shift of 1 gives diamond,
    // heart, spade, club, diamond. Later cards overlap earlier ones.
    for (std::size_t i = 0; i < angles.size(); ++i) {
        const CardSuit suit = ad.Game == GameName::All
                                  ? CardSuit::Heart
                                  : suits[(i + static_cast<std::size_t>(shift)) % suits.size()];
        body += FanCard(suit, angles[i]);
    }
    body += Label(Width / 2, 130, 84, "#f5f0e1", Escaped(ad.Headline), true);
    body += Label(Width / 2, 680, 44, "#f5f0e1", Escaped(ad.Tagline), false);
    // The button is centred by hand: it runs from 800 - 170 = 630 to 970, around the label's
    // middle at 800.
    body += "<rect x=\"" + Num(Width / 2 - 170) +
            "\" y=\"730\" width=\"340\" height=\"86\" rx=\"43\" "
            "fill=\"#d9a21b\"/>";
    body += Label(Width / 2, 790, 48, "#0b3a22", "Cardroom", true);
    return Document(Width, Height, body);
}

}  // namespace cardroom::art
