// The contract between the QML and the core: every object the QML looks up by name, and every kind it
// compares against, exists in the device's scene while a room of each game is played. The names are read
// from the QML files themselves, so a lookup added to the view is checked without a change here; a name
// renamed on one side only fails here instead of showing nothing.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QMetaEnum>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AppFixture.h"
#include "Catalogue/GameCatalogue.h"
#include "Core/Lobby.h"
#include "Core/Player.h"
#include "Core/Rum.h"
#include "Games/GameName.h"
#include "Platform/Scene.h"
#include "Scene/SceneItem.h"
#include "UI/Popup.h"
#include "UI/SharedDialogs.h"

namespace cardroom {

// A game is named by its code in the test's messages.
void PrintTo(GameName game, std::ostream* out) {
    *out << GameCode(game);
}

namespace {

using test::FramesIn;

// What the QML files ask of the scene, each with the files that ask it.
struct QmlLookups {
    std::map<QString, std::set<QString>> names;     // looked up exactly
    std::map<QString, std::set<QString>> prefixes;  // looked up as a prefix and a number ("Seat" + index)
    std::map<QString, std::set<QString>> kinds;     // SceneItem.Kind values compared against
};

std::map<QString, QString> QmlSources() {
    std::map<QString, QString> sources;
    QDirIterator files(QStringLiteral(":/qt/qml/Cardroom"), {QStringLiteral("*.qml")}, QDir::Files);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly)) sources[file.fileName()] = QString::fromUtf8(file.readAll());
    }
    return sources;
}

// The string literals of a QML array, nested arrays included.
QStringList Literals(const QString& array) {
    static const QRegularExpression literal(QStringLiteral("\"([^\"]+)\""));
    QStringList found;
    for (const auto& match : literal.globalMatch(array)) found.push_back(match.captured(1));
    return found;
}

// The arrays assigned to `key:` in the text, each with where it ends, brackets balanced.
std::vector<std::pair<QString, qsizetype>> ArraysOf(const QString& text, const QString& key) {
    std::vector<std::pair<QString, qsizetype>> arrays;
    const QRegularExpression start(QStringLiteral(R"re(\b%1:\s*\[)re").arg(key));
    for (const auto& match : start.globalMatch(text)) {
        int depth = 0;
        for (qsizetype at = match.capturedEnd(0) - 1; at < text.size(); ++at) {
            if (text[at] == '[') ++depth;
            if (text[at] == ']' && --depth == 0) {
                const qsizetype from = match.capturedEnd(0) - 1;
                arrays.emplace_back(text.mid(from, at + 1 - from), at + 1);
                break;
            }
        }
    }
    return arrays;
}

// The lookups: literal names given to find() and child() or to a function that hands its argument on to
// child(), and the names of SceneLookup elements; arrays of names that a delegate hands on as modelData (a
// Repeater's model, or a property of a component whose delegates do); a literal followed by "+" as a prefix;
// and every SceneItem.X.
QmlLookups GatherLookups(const std::map<QString, QString>& sources) {
    const QRegularExpression forwarding(
        QStringLiteral(R"re(function\s+(\w+)\s*\(\s*(\w+)\s*\)\s*\{[^}]*\bchild\(\s*\2\s*\))re"));
    const QRegularExpression arrayProperty(QStringLiteral(R"re(property\s+var\s+(\w+)\s*:)re"));
    std::set<QString> lookups{QStringLiteral("find"), QStringLiteral("child")};
    std::set<QString> arrayProperties;
    for (const auto& [file, text] : sources) {
        for (const auto& match : forwarding.globalMatch(text)) lookups.insert(match.captured(1));
        if (text.contains(QStringLiteral("child(modelData")))
            for (const auto& match : arrayProperty.globalMatch(text))
                arrayProperties.insert(match.captured(1));
    }
    QStringList alternatives;
    for (const QString& lookup : lookups) alternatives.push_back(lookup);
    const QString calls = QStringLiteral(R"re(\b(?:%1)\(\s*"([^"]+)"\s*(\+?))re").arg(alternatives.join('|'));
    const QRegularExpression literalCall(calls);
    const QRegularExpression kind(QStringLiteral(R"re(\bSceneItem\.(\w+))re"));
    const QRegularExpression lookupElement(
        QStringLiteral(R"re(\bSceneLookup\s*\{[^}]*\bname:\s*"([^"]+)")re"));
    const QString modelDataLookup =
        QStringLiteral(R"re(\b(?:%1)\(\s*modelData\b)re").arg(alternatives.join('|'));
    const QRegularExpression delegateLookup(modelDataLookup);

    QmlLookups found;
    for (const auto& [file, text] : sources) {
        const QString shortName = file.section('/', -1);
        for (const auto& match : literalCall.globalMatch(text))
            (match.captured(2).isEmpty() ? found.names : found.prefixes)[match.captured(1)].insert(shortName);
        for (const auto& match : kind.globalMatch(text)) found.kinds[match.captured(1)].insert(shortName);
        for (const auto& match : lookupElement.globalMatch(text))
            found.names[match.captured(1)].insert(shortName);
        // A Repeater's model of names, when its delegate (what follows, up to the next model) looks them up.
        for (const auto& [array, end] : ArraysOf(text, QStringLiteral("model"))) {
            const qsizetype next = text.indexOf(QStringLiteral("model:"), end);
            const QString delegate = text.mid(end, next < 0 ? -1 : next - end);
            if (delegate.contains(delegateLookup))
                for (const QString& name : Literals(array)) found.names[name].insert(shortName);
        }
        for (const QString& property : arrayProperties)
            for (const auto& [array, end] : ArraysOf(text, property))
                for (const QString& name : Literals(array)) found.names[name].insert(shortName);
    }
    return found;
}

std::string Where(const std::set<QString>& files) {
    QStringList list(files.begin(), files.end());
    return list.join(QStringLiteral(", ")).toStdString();
}

TEST(QmlContract, TheLookupsAreGatheredFromTheQmlFiles) {
    const QmlLookups lookups = GatherLookups(QmlSources());
    // A few lookups of each way of writing one, so that a change of the QML's style that the gathering
    // misses shows here rather than as lookups silently left unchecked. The per-game names (a game's header,
    // toggle and table area) come from the catalogue's model, whose own test finds each in the scene.
    for (const char* name : {"Lobby", "AddBotLabel", "SuitImage", "SettingsButton", "SpadeButton",
                             "AllHeader", "ConfirmButton", "FirstTeamText", "AltActionButton"})
        EXPECT_EQ(lookups.names.count(QString::fromUtf8(name)), 1u) << name;
    EXPECT_EQ(lookups.prefixes.count(QStringLiteral("Seat")), 1u);
    EXPECT_EQ(lookups.kinds.count(QStringLiteral("Player")), 1u);
    EXPECT_EQ(lookups.names.count(QStringLiteral("card-back")), 0u) << "a picture's name is no lookup";
}

class QmlContractTest : public test::AppFixture, public ::testing::WithParamInterface<GameName> {
protected:
    // The names and kinds of every object of the scene, hidden ones included.
    void Collect() {
        DeviceScope scope(app->Device());
        for (SceneObject* object : app->Device().Scene().FindObjectsOfType<SceneObject>()) {
            _names.insert(QString::fromStdString(object->Name()));
            _kinds.insert(SceneItem::KindOf(*object));
        }
    }
    std::set<QString> _names;
    std::set<SceneItem::Kind> _kinds;
};

TEST_P(QmlContractTest, EveryNameAndKindTheQmlLooksUpIsInTheSceneOfTheGamesRoom) {
    {
        DeviceScope scope(app->Device());
        // The shared dialogs and popups are made when first shown; the overlays look up what they hold.
        ASSERT_NE(SharedDialogs::AlertDialog(), nullptr);
        ASSERT_NE(SharedDialogs::ConfirmDialog(), nullptr);
        ASSERT_NE(SharedDialogs::LoadingPanel(), nullptr);
        ASSERT_NE(Popup::ShowNew("a notice", 600), nullptr);
        Lobby::Instance()->SetGame(GetParam());
    }
    Collect();
    {
        DeviceScope scope(app->Device());
        Lobby::Instance()->CreateOfflineRoom();
    }
    ASSERT_TRUE(
        FramesUntil([] { return Rum::Me() && Rum::Me()->Hand && !Rum::Players().empty(); }, FramesIn(30)));
    RunFrames(FramesIn(1));
    Collect();

    const QmlLookups lookups = GatherLookups(QmlSources());
    ASSERT_FALSE(lookups.names.empty());
    for (const auto& [name, files] : lookups.names)
        EXPECT_EQ(_names.count(name), 1u) << name.toStdString() << " looked up in " << Where(files);
    for (const auto& [prefix, files] : lookups.prefixes) {
        const bool some = std::any_of(_names.begin(), _names.end(), [&](const QString& name) {
            static const QRegularExpression number(QStringLiteral("^\\d+$"));
            return name.startsWith(prefix) && number.match(name.mid(prefix.size())).hasMatch();
        });
        EXPECT_TRUE(some) << prefix.toStdString() << "N looked up in " << Where(files);
    }
    const QMetaEnum kinds = QMetaEnum::fromType<SceneItem::Kind>();
    for (const auto& [kind, files] : lookups.kinds) {
        bool known = false;
        const int value = kinds.keyToValue(kind.toUtf8().constData(), &known);
        ASSERT_TRUE(known) << "SceneItem." << kind.toStdString() << " in " << Where(files) << " is no kind";
        EXPECT_EQ(_kinds.count(static_cast<SceneItem::Kind>(value)), 1u)
            << "no object of the kind " << kind.toStdString() << " compared against in " << Where(files);
    }
}

std::vector<GameName> CatalogueGames() {
    std::vector<GameName> games;
    for (const GameEntry& entry : GameCatalogue) games.push_back(entry.Game);
    return games;
}

INSTANTIATE_TEST_SUITE_P(EveryGame, QmlContractTest, ::testing::ValuesIn(CatalogueGames()),
                         [](const ::testing::TestParamInfo<GameName>& game) {
                             return std::string(GameCode(game.param));
                         });

}  // namespace
}  // namespace cardroom
