/*
 * Gives each test its own database and a data access factory bound to it, published through the
 * global DBXDAOFacotry for the duration of the test. Club-years are written through the factory,
 * while the generator helpers query the same database directly, so a test can check the factory's
 * effects independently.
 */
#pragma once

#include "SchemaDatabase.h"

#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DAO_Verein.h"
#include "data/DTO_Verein.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

// A level-32 database behind a factory of its own (as DBXDAOFacotry), with
// helpers to make club-years and read generators.
class DAOTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        factory.sccAktDorvo = db.database();
        DBXDAOFacotry = &factory;
    }

    void TearDown() override
    {
        factory.DataModuleDestroy();
        DBXDAOFacotry = nullptr;
    }

    // A club-year with its generators, made through the club-year data access.
    std::shared_ptr<VereinDTO> verein(int id, const QString &nummer = QStringLiteral("4711"),
                                      int jahr = 2015, const QString &name = QStringLiteral("TSV Musterstadt"),
                                      int typ = 1)
    {
        auto v = std::make_shared<VereinDTO>();
        v->ID = id;
        v->Name = name;
        v->Nummer = nummer;
        v->RegisterJahr = jahr;
        v->VereinType = std::make_shared<VereinTypeDTO>(typ, QString());
        v->Adresse->ID = 0;
        factory.getVereinDAO()->insertVerein(v);
        return v;
    }

    qint64 generator(const QString &name)
    {
        QSqlQuery q(db.database());
        // An increment of 0 reads the value without using up a number. A failed read marks the
        // test as failed but lets it run on with -1.
        if (!q.exec(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(name)) || !q.next()) {
            ADD_FAILURE() << name.toStdString() << ": " << q.lastError().text().toStdString();
            return -1;
        }
        return q.value(0).toLongLong();
    }

    void setGenerator(const QString &name, qint64 value)
    {
        db.exec(QStringLiteral("SET GENERATOR %1 TO %2").arg(name).arg(value));
    }

    int generatorCount(int vereinID)
    {
        // The escaped underscores are literal: 3 matches SEQ_ADRESSE_3 but not SEQ_ADRESSE_13.
        // TRIM removes the name column's padding, which would defeat the match at the end.
        return db.count(QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE TRIM(RDB$GENERATOR_NAME) LIKE 'SEQ\\_%\\_%1' ESCAPE '\\'")
                            .arg(vereinID));
    }

    // Declared before the factory so that it is destroyed after it.
    SchemaDatabase db;
    TDBXDAOFacotry factory;
};
