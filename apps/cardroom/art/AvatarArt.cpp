/*
 * Draws round avatar pictures as SVG text from a few shape helpers and one function per motif.
 * Avatar takes the part of the name before the first hyphen, paints a background disc for it and
 * then the matching drawing, or PlainFace when there is none. Shapes are painted in the order they
 * are joined, so in each drawing ears, manes or spikes come before the head that hides their inner
 * ends, and eyes and noses come late. The coordinates assume a 100 by 100 canvas with its middle
 * at x = 50.
 */
#include "AvatarArt.h"

#include <cstdint>
#include <functional>
#include <map>

#include "Svg.h"

namespace cardroom::art {

namespace {

std::string Circle(double x, double y, double r, std::string_view fill) {
    return "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"" + Num(r) + "\" fill=\"" +
           std::string(fill) + "\"/>";
}

std::string Ellipse(double x, double y, double rx, double ry, std::string_view fill) {
    return "<ellipse cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" rx=\"" + Num(rx) + "\" ry=\"" + Num(ry) +
           "\" fill=\"" + std::string(fill) + "\"/>";
}

std::string Path(std::string_view d, std::string_view fill) {
    return "<path d=\"" + std::string(d) + "\" fill=\"" + std::string(fill) + "\"/>";
}

// The explicit absence of a fill matters: SVG fills paths black by default, which would turn open
// curves such as a smile into solid shapes.
std::string Stroke(std::string_view d, std::string_view colour, double width) {
    return "<path d=\"" + std::string(d) + "\" fill=\"none\" stroke=\"" + std::string(colour) +
           "\" stroke-width=\"" + Num(width) + "\" stroke-linecap=\"round\"/>";
}

// Two eyes with a highlight, `gap` apart around the middle, at height y.
std::string Eyes(double y, double gap = 16, double r = 4.5) {
    std::string eyes;
    // With the default gap of 16 the eyes sit at x = 42 and 58. Both highlights are shifted to the
    // same side, up and to the right, so the light seems to come from one direction.
    for (double x : {50 - gap / 2, 50 + gap / 2})
        eyes += Circle(x, y, r, "#1d1d24") + Circle(x + 1.3, y - 1.5, 1.4, "#ffffff");
    return eyes;
}

// The control point lies 5 units below the ends, but a quadratic curve reaches only halfway to it,
// so Smile(66) dips to 68.5 at its middle.
std::string Smile(double y) {
    return Stroke("M44," + Num(y) + " Q50," + Num(y + 5) + " 56," + Num(y), "#3a2a2a", 2);
}

std::string Cheeks(double y) {
    return Circle(34, y, 4, "#f4a7a7") + Circle(66, y, 4, "#f4a7a7");
}

// The hair is painted over the face and the ribbon over the hair, so changing the order would hide
// the bow.
std::string Bow() {
    // A person with a big ribbon bow in the hair.
    return Circle(50, 55, 26, "#f3cfa8") +
           Path("M24,52 C22,28 38,22 50,22 C64,22 78,28 76,52 C70,40 58,34 50,34 C40,34 30,40 24,52 Z",
                "#6b3e26") +
           Path("M50,24 L30,12 L32,34 Z", "#e23b6d") + Path("M50,24 L70,12 L68,34 Z", "#e23b6d") +
           Circle(50, 24, 5, "#b81d4d") + Eyes(56) + Cheeks(64) + Smile(66);
}

// Both ears are closed subpaths of a single path, mirrored about x = 50: 24 pairs with 76, and 44
// with 56. The white muzzle shares the head's lower tip at (50, 82), so the two shapes have to be
// moved together.
std::string Fox() {
    return Path("M24,40 L28,14 L44,32 Z M76,40 L72,14 L56,32 Z", "#e8772e") +
           Path("M29,36 L30,22 L39,32 Z M71,36 L70,22 L61,32 Z", "#3b2416") +
           Path("M22,44 C22,30 36,26 50,26 C64,26 78,30 78,44 C78,62 62,80 50,82 C38,80 22,62 22,44 Z",
                "#e8772e") +
           Path("M30,56 C38,60 44,66 50,82 C56,66 62,60 70,56 C64,74 56,82 50,82 C44,82 36,74 30,56 Z",
                "#ffffff") +
           Eyes(50) + Ellipse(50, 74, 4, 3, "#1d1d24");
}

// Draws its own eyes instead of calling Eyes, because the white discs of radius 11 have to lie
// beneath the large pupils.
std::string Owl() {
    return Path("M24,34 L30,18 L42,28 Z M76,34 L70,18 L58,28 Z", "#8a5a35") +
           Ellipse(50, 54, 28, 30, "#a06a3e") + Ellipse(50, 64, 16, 16, "#e8cfa6") +
           Circle(39, 46, 11, "#ffffff") + Circle(61, 46, 11, "#ffffff") + Circle(39, 46, 6, "#1d1d24") +
           Circle(61, 46, 6, "#1d1d24") + Circle(41, 44, 2, "#ffffff") + Circle(63, 44, 2, "#ffffff") +
           Path("M46,54 L54,54 L50,62 Z", "#f0a21b");
}

// The whiskers start on the head and end at x = 16 and 84, beyond its edges at 23 and 77, so they
// are painted after it.
std::string Cat() {
    return Path("M24,44 L26,16 L44,30 Z M76,44 L74,16 L56,30 Z", "#9a9aa4") +
           Path("M29,36 L29,24 L38,31 Z M71,36 L71,24 L62,31 Z", "#f4a7a7") + Circle(50, 52, 27, "#9a9aa4") +
           Eyes(48) + Path("M47,58 L53,58 L50,62 Z", "#f27e9a") +
           Stroke("M30,60 L16,58 M30,64 L16,66 M70,60 L84,58 M70,64 L84,66", "#4a4a52", 1.4) + Smile(62);
}

std::string Bear() {
    return Circle(28, 30, 10, "#8b5a2b") + Circle(72, 30, 10, "#8b5a2b") + Circle(28, 30, 5, "#c89264") +
           Circle(72, 30, 5, "#c89264") + Circle(50, 54, 27, "#8b5a2b") + Ellipse(50, 64, 12, 9, "#d8b08a") +
           Eyes(48) + Ellipse(50, 60, 5, 3.5, "#2b1d14") + Smile(66);
}

// The ears reach down to y = 40 and the head's top is at 33, so the head covers their lower ends
// and leaves no gap.
std::string Rabbit() {
    return Ellipse(38, 22, 7, 18, "#f0f0f4") + Ellipse(62, 22, 7, 18, "#f0f0f4") +
           Ellipse(38, 22, 3.5, 13, "#f4a7a7") + Ellipse(62, 22, 3.5, 13, "#f4a7a7") +
           Circle(50, 58, 25, "#f0f0f4") + Eyes(54) + Path("M47,62 L53,62 L50,66 Z", "#f27e9a") + Cheeks(66) +
           Smile(67);
}

// The dark patches act as the eyes themselves, so they get only white dots; the dark pupils from
// Eyes would vanish against them.
std::string Panda() {
    return Circle(28, 32, 10, "#1d1d24") + Circle(72, 32, 10, "#1d1d24") + Circle(50, 54, 27, "#ffffff") +
           Ellipse(39, 50, 8, 10, "#1d1d24") + Ellipse(61, 50, 8, 10, "#1d1d24") +
           Circle(40, 49, 3, "#ffffff") + Circle(60, 49, 3, "#ffffff") + Ellipse(50, 62, 5, 3.5, "#1d1d24") +
           Smile(67);
}

std::string Lion() {
    std::string mane;
    // Twelve copies turned by 30 degrees close a full circle about (50, 52). Each tuft reaches in
    // to 16 units from that centre, well under the head's radius of 24, so no background shows
    // between mane and head.
    for (int i = 0; i < 12; ++i) {
        const double angle = i * 30.0;
        mane += "<g transform=\"rotate(" + Num(angle) + " 50 52)\">" + Ellipse(50, 22, 10, 14, "#b86b1f") +
                "</g>";
    }
    return mane + Circle(50, 52, 24, "#e8b04a") + Eyes(48) + Ellipse(50, 60, 5, 3.5, "#5a3414") + Smile(64);
}

// The eye bulges rise to y = 22 while the head's ellipse starts at 36, which makes the eyes stand
// out above the outline.
std::string Frog() {
    return Circle(34, 34, 12, "#5fb84a") + Circle(66, 34, 12, "#5fb84a") +
           Ellipse(50, 58, 30, 22, "#5fb84a") + Circle(34, 33, 7, "#ffffff") + Circle(66, 33, 7, "#ffffff") +
           Circle(34, 33, 3.5, "#1d1d24") + Circle(66, 33, 3.5, "#1d1d24") +
           Stroke("M34,64 Q50,74 66,64", "#2f6b22", 2.5) + Cheeks(62);
}

// The gap of 16 is the default, repeated only so that the smaller eye radius can be passed after
// it.
std::string Penguin() {
    return Ellipse(50, 54, 28, 30, "#25252d") +
           Path("M30,56 C30,40 40,36 50,44 C60,36 70,40 70,56 C70,72 60,80 50,80 C40,80 30,72 30,56 Z",
                "#ffffff") +
           Eyes(52, 16, 4) + Path("M44,60 L56,60 L50,68 Z", "#f0a21b");
}

std::string Koala() {
    return Circle(24, 38, 14, "#9c9ca8") + Circle(76, 38, 14, "#9c9ca8") + Circle(24, 38, 8, "#e6d6de") +
           Circle(76, 38, 8, "#e6d6de") + Circle(50, 54, 25, "#9c9ca8") + Eyes(48) +
           Ellipse(50, 60, 7, 9, "#3a3a44") + Smile(70);
}

// The stripes go on after the head but before the muzzle and face, so those stay on top where they
// meet.
std::string Tiger() {
    return Circle(28, 30, 9, "#f08a24") + Circle(72, 30, 9, "#f08a24") + Circle(50, 54, 27, "#f08a24") +
           Stroke(
               "M50,28 L50,38 M42,29 L44,37 M58,29 L56,37 M24,50 L34,52 M24,58 L33,58 M76,50 L66,52 M76,58 "
               "L67,58",
               "#2b1d14", 3) +
           Ellipse(50, 64, 12, 9, "#fbe7cf") + Eyes(48) + Ellipse(50, 60, 4.5, 3, "#2b1d14") + Smile(65);
}

std::string Wolf() {
    return Path("M24,42 L28,12 L44,30 Z M76,42 L72,12 L56,30 Z", "#6e7684") +
           Path("M22,46 C22,30 36,26 50,26 C64,26 78,30 78,46 C78,62 64,80 50,82 C36,80 22,62 22,46 Z",
                "#6e7684") +
           Path("M36,56 C42,60 46,64 50,82 C54,64 58,60 64,56 C62,74 56,82 50,82 C44,82 38,74 36,56 Z",
                "#d6dae2") +
           Eyes(50) + Ellipse(50, 72, 4.5, 3.5, "#1d1d24");
}

std::string Deer() {
    return Stroke("M38,30 L30,10 M33,20 L24,16 M62,30 L70,10 M67,20 L76,16", "#7a4a22", 3.5) +
           Ellipse(30, 40, 9, 5, "#b8793e") + Ellipse(70, 40, 9, 5, "#b8793e") +
           Ellipse(50, 56, 22, 26, "#b8793e") + Ellipse(50, 70, 11, 9, "#e8c9a0") + Eyes(50) +
           Ellipse(50, 68, 4.5, 3.5, "#2b1d14") + Circle(40, 62, 2, "#f3e3c8") + Circle(60, 62, 2, "#f3e3c8");
}

std::string Hedgehog() {
    std::string spikes;
    // Nine spikes from -88 to 88 degrees cover the upper half and leave the chin bare. Their bases
    // lie about 22 units from the centre, inside the head's radius of 24, which hides the flat
    // edges.
    for (int i = -4; i <= 4; ++i) {
        const double angle = i * 22.0;
        spikes += "<g transform=\"rotate(" + Num(angle) + " 50 56)\">" +
                  Path("M44,34 L50,14 L56,34 Z", "#6b4a30") + "</g>";
    }
    return spikes + Circle(50, 56, 24, "#6b4a30") + Ellipse(50, 62, 18, 16, "#f0d2a8") + Eyes(56, 14, 3.5) +
           Circle(50, 66, 3.5, "#1d1d24") + Cheeks(66);
}

// The wider gap of 22 puts the eyes at x = 39 and 61 to suit the broad body. The pale belly goes
// over the body, and the smile over the belly.
std::string Whale() {
    return Path("M16,58 C16,36 34,28 52,28 C72,28 84,40 84,58 C84,72 70,80 50,80 C30,80 16,72 16,58 Z",
                "#3d7fd1") +
           Path("M20,64 C30,74 70,74 80,64 C76,76 64,80 50,80 C36,80 24,76 20,64 Z", "#bcd8f5") +
           Stroke("M50,28 C50,18 44,14 40,12 M50,24 C52,16 58,13 62,12", "#9ac6f2", 2.5) + Eyes(52, 22, 4) +
           Smile(64);
}

// A plain smiling face for names without a drawing, in one of a few colour pairs chosen by the name.
std::string PlainFace(std::string_view name) {
    static constexpr std::string_view faces[] = {"#f3cfa8", "#d9a77a", "#a8744a", "#f1d9c2"};
    static constexpr std::string_view hair[] = {"#2b1d14", "#6b3e26", "#c98a2e", "#3a3a44"};
    // This is the 32-bit FNV-1a hash, which relies on unsigned overflow wrapping. It is fixed by
    // the bytes of the name, so a name keeps its colours between runs, which std::hash does not
    // promise.
    std::uint32_t hash = 2166136261u;
    // The cast keeps bytes above 127 from being sign-extended on platforms where char is signed,
    // which would give other colours there.
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    // The lowest two bits choose the face and the next two the hair, so the choices are separate
    // and give 16 pairs. A hash ending in binary 0110 takes face 2 and hair 1.
    const auto face = faces[hash % 4];
    const auto hairColour = hair[(hash / 4) % 4];
    return Circle(50, 55, 26, face) +
           Path("M24,50 C24,28 38,22 50,22 C62,22 76,28 76,50 C68,38 60,34 50,34 C40,34 32,38 24,50 Z",
                hairColour) +
           Eyes(54) + Cheeks(63) + Smile(65);
}

// The keys repeat those of the drawings in Avatar. A motif added there but not here still draws,
// on the fallback colour. The returned view points at a string literal, so it stays valid after
// the call.
std::string_view Background(std::string_view kind) {
    static const std::map<std::string_view, std::string_view> colours = {
        {"bow", "#ffd6e4"},  {"fox", "#fde3c4"},     {"owl", "#d8e8c8"},      {"cat", "#dfe4f6"},
        {"bear", "#f4e2c8"}, {"rabbit", "#d6ecf6"},  {"panda", "#c9ecd9"},    {"lion", "#fbeab0"},
        {"frog", "#d4eef4"}, {"penguin", "#d2e2fb"}, {"koala", "#e4f2d4"},    {"tiger", "#e0f0d0"},
        {"wolf", "#dcdff0"}, {"deer", "#f2e8d0"},    {"hedgehog", "#f6e4d8"}, {"whale", "#d2ecfa"}};
    const auto it = colours.find(kind);
    return it == colours.end() ? "#e6e1f4" : it->second;
}

}  // namespace

std::string Avatar(std::string_view name) {
    static const std::map<std::string_view, std::function<std::string()>> drawings = {
        {"bow", Bow},   {"fox", Fox},         {"owl", Owl},           {"cat", Cat},
        {"bear", Bear}, {"rabbit", Rabbit},   {"panda", Panda},       {"lion", Lion},
        {"frog", Frog}, {"penguin", Penguin}, {"koala", Koala},       {"tiger", Tiger},
        {"wolf", Wolf}, {"deer", Deer},       {"hedgehog", Hedgehog}, {"whale", Whale}};
    // Without a hyphen find returns npos, and substr then takes the whole name. The match is
    // exact, so "Fox-1" does not find "fox".
    const std::string_view kind = name.substr(0, name.find('-'));
    const auto it = drawings.find(kind);
    std::string body = Circle(50, 50, 50, Background(kind));
    // PlainFace gets the full name rather than the first word, so two names with the same unknown
    // first word share a background but can differ in face and hair.
    body += it == drawings.end() ? PlainFace(name) : it->second();
    return Document(100, 100, body);
}

}  // namespace cardroom::art
