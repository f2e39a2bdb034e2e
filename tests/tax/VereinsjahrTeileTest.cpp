#include "SchemaDatabase.h"

#include "bookkeeping/VereinsjahrTeile.h"
#include "data/DBX_DAO_Verein.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace {

// This test program links its layers as needed, like the program: the parts
// of every layer are there because the start registered them, not because a
// library happened to be loaded.
TEST(VereinsjahrTeile, EveryLayersPartsAreRegisteredInTheirOrderAndFrozen)
{
    QStringList namen;
    for (const VereinsjahrTeil &teil : VereinsjahrTeile::alle())
        namen << teil.Name;
    EXPECT_EQ(namen, (QStringList{"Stammsatz", "Buchungen", "Inventar", "Kostenrechnung", "Spenden",
                                  "Vereinsdaten", "EÜR"}));
    EXPECT_TRUE(VereinsjahrTeile::eingefroren());
    VereinsjahrTeil spaet;
    spaet.Name = QStringLiteral("Nachzügler");
    EXPECT_THROW(VereinsjahrTeile::registrieren(spaet), std::logic_error);
    EXPECT_EQ(VereinsjahrTeile::alle().size(), 7u);
}

// A table with a club-year column that no part declares would be left out of
// backups, deletions and takeovers; one declared twice would be written twice.
TEST(VereinsjahrTeile, EveryTableWithAClubYearColumnBelongsToExactlyOnePart)
{
    SchemaDatabase db;
    QSqlQuery q(db.database());
    ASSERT_TRUE(q.exec(QStringLiteral(
        "SELECT TRIM(f.RDB$RELATION_NAME) FROM RDB$RELATION_FIELDS f "
        "JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = f.RDB$RELATION_NAME "
        "WHERE f.RDB$FIELD_NAME = 'VEREIN_ID' AND COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 AND r.RDB$VIEW_BLR IS NULL")))
        << q.lastError().text().toStdString();
    std::map<QString, int> schema;
    while (q.next())
        schema[q.value(0).toString()] = 0;
    ASSERT_FALSE(schema.empty());

    std::map<QString, QStringList> teileJeTabelle;
    for (const VereinsjahrTeil &teil : VereinsjahrTeile::alle())
        for (const VereinsjahrTabelle &t : teil.Tabellen)
            teileJeTabelle[t.Name] << teil.Name;
    for (const auto &[tabelle, leer] : schema)
        EXPECT_EQ(teileJeTabelle[tabelle].size(), 1) << tabelle.toStdString() << ": "
                                                    << teileJeTabelle[tabelle].join(u',').toStdString();
    for (const auto &[tabelle, teile] : teileJeTabelle)
        EXPECT_TRUE(schema.count(tabelle)) << tabelle.toStdString() << " hat keine Spalte VEREIN_ID";
}

// The data layer's own tests take these tables from the schema; the parts must name the same.
TEST(VereinsjahrTeile, TheTablesWithAGeneratorAreThoseTheSchemaKeysByClubYearAndID)
{
    QStringList ausTeilen = TVereinDBXDAO::generatorTabellen();
    ausTeilen.sort();
    EXPECT_EQ(ausTeilen, SchemaDatabase::tabellenMitGenerator());
    EXPECT_EQ(ausTeilen.size(), 14);
}

} // namespace
