/*
 * Checks the list model that hands the game catalogue to the QML. One test holds it to Qt's rules
 * for models and to the catalogue's length; the other compares each row with a written table of
 * expected texts. Role texts are read by the role's name, as a QML delegate reads them.
 */
#include "Scene/GameCatalogueModel.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QFile>

#include "App/QtText.h"
#include "Catalogue/GameCatalogue.h"

namespace cardroom {
namespace {

// Finds the role's number from its name. An unknown name gives 0, which is Qt::DisplayRole, and
// the model has no data for that, so the text compares as empty.
QVariant Role(const GameCatalogueModel& model, int row, const char* role) {
    return model.data(model.index(row), model.roleNames().key(role));
}

TEST(GameCatalogueModel, IsAWellBehavedListOfTheCatalogue) {
    GameCatalogueModel model;
    // Runs its checks on construction and aborts the whole program at the first broken rule.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), static_cast<int>(std::size(GameCatalogue)));
    EXPECT_EQ(model.rowCount(model.index(0)), 0) << "a list has no children";
    EXPECT_FALSE(model.data(model.index(0), Qt::DisplayRole).isValid());
}

TEST(GameCatalogueModel, EachRowNamesTheLobbysObjectsTheTableAreaAndALayoutTheViewHas) {
    struct Case {
        const char* code;
        const char* key;
        const char* tableName;
        const char* layout;
    };
    const Case cases[] = {{"sdm", "Sdm", "SevensTable", "SevensTable.qml"},
                          {"tbl", "Tbl", "TablanetTable", "TablanetTable.qml"},
                          {"mau", "Mau", "MaumauTable", "SheddingTable.qml"},
                          {"cre", "Cre", "CrazyEightsTable", "SheddingTable.qml"},
                          {"rem", "Rem", "RemiTable", "RemiTable.qml"}};
    GameCatalogueModel model;
    // Must stop the test here: with more rows than cases, cases[row] would read past the array.
    ASSERT_EQ(model.rowCount(), static_cast<int>(std::size(cases)));
    for (int row = 0; row < model.rowCount(); ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Role(model, row, "code").toString(), QString::fromLatin1(c.code));
        EXPECT_EQ(Role(model, row, "key").toString(), QString::fromLatin1(c.key));
        EXPECT_EQ(model.keys().at(row), QString::fromLatin1(c.key));
        EXPECT_EQ(Role(model, row, "tableName").toString(), QString::fromLatin1(c.tableName));
        EXPECT_EQ(Role(model, row, "tableName").toString(), Role(model, row, "name").toString() + "Table");
        const QString layout = Role(model, row, "layout").toString();
        EXPECT_EQ(layout, QString::fromLatin1(c.layout));
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/qt/qml/Cardroom/") + layout)) << layout.toStdString();
    }
}

}  // namespace
}  // namespace cardroom
