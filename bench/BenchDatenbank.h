#pragma once

#include "app/ProzessStart.h"
#include "bookkeeping/BO_Verein.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "data/DTO_VereinType.h"
#include "data/DAOFactory_DBX.h"
#include "data/DatabaseSchema.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <cstdio>


// A new database file with the program's schema, connected and installed as
// the data factory for one benchmark run; the program folder is pOrdner.
// The club-year parts come from the process set-up (benchmarkAusfuehren),
// which the constructor asserts. Everything is taken down again when the object goes.
class TBenchDatenbank
{
public:
    TBenchDatenbank(const QString &pDatei, const QString &pOrdner)
    {
        // Figures of a process set up otherwise than the program's say nothing.
        if (!ProzessStart::eingerichtet())
            qFatal("Der Prozess des Messprogramms ist nicht wie der des Programms eingerichtet "
                   "(das Messprogramm startet über benchmarkAusfuehren).");
        fFehler = DatabaseSchema::createDatabaseFile(pDatei, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        if (!fFehler.isEmpty())
            return;
        fDb = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), kVerbindung);
        fDb.setDatabaseName(pDatei);
        fDb.setUserName(QStringLiteral("SYSDBA"));
        fDb.setPassword(QStringLiteral("masterkey"));
        fDb.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (!fDb.open()) {
            fFehler = fDb.lastError().text();
            return;
        }
        fFactory.sccAktDorvo = fDb;
        DBXDAOFacotry = &fFactory;
        QVRInstallpfad = pOrdner + QStringLiteral("/");
        QDir(pOrdner).mkpath(QStringLiteral("data"));
    }
    ~TBenchDatenbank()
    {
        QVRVerein.reset();
        if (DBXDAOFacotry == &fFactory) {
            fFactory.DataModuleDestroy();
            DBXDAOFacotry = nullptr;
        }
        fDb.close();
        fFactory.sccAktDorvo = QSqlDatabase();
        fDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(kVerbindung);
    }
    TBenchDatenbank(const TBenchDatenbank &) = delete;
    TBenchDatenbank &operator=(const TBenchDatenbank &) = delete;

    // Empty when the database is ready.
    QString fehler() const { return fFehler; }
    // True when the database is ready; otherwise says why on standard error.
    bool bereit() const
    {
        if (!fFehler.isEmpty())
            std::fprintf(stderr, "Datenbank: %s\n", qPrintable(fFehler));
        return fFehler.isEmpty();
    }

    // The club-year the benchmarks book into (2015), made the current one.
    static void vereinAnlegen(int pID)
    {
        VereinBO *vbo = VereinBO::getInstance();
        auto verein = std::make_shared<VereinDTO>();
        verein->ID = pID;
        verein->Name = QStringLiteral("Turnverein Beispielstadt");
        verein->Nummer = QStringLiteral("12-3456-78");
        verein->RegisterJahr = 2015;
        verein->VereinType = std::make_shared<VereinTypeDTO>(1, QString());
        vbo->insertVerein(verein);
        QVRVerein = vbo->getVerein(pID);
    }
    QSqlDatabase &db() { return fDb; }

private:
    inline static const QString kVerbindung = QStringLiteral("bench");
    QString fFehler;
    QSqlDatabase fDb;
    TDBXDAOFacotry fFactory;
};
