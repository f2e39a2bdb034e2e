// Measures backup and restore of a club-year with 50,000 bookings on a
// fresh embedded database in a temporary folder.
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Verein.h"
#include "common/QVRVariable.h"
#include "tax/BO_EUER.h"
#include "data/DAOFactory_DBX.h"
#include "data/DatabaseSchema.h"
#include "data/DTO_VereinDaten.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <exception>

namespace {

// Processor time of the whole process (all threads) in milliseconds: steadier
// than wall time on a busy machine.
long long cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int anzahl = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50000;
    QTemporaryDir dir;
    const QString dbDatei = dir.filePath(QStringLiteral("bench.fdb"));
    const QString fehler = DatabaseSchema::createDatabaseFile(dbDatei, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    if (!fehler.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(fehler));
        return 1;
    }
    int rc = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("bench"));
        db.setDatabaseName(dbDatei);
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setPassword(QStringLiteral("masterkey"));
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (!db.open()) {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
            return 1;
        }
        TDBXDAOFacotry factory;
        factory.sccAktDorvo = db;
        DBXDAOFacotry = &factory;
        QVRInstallpfad = dir.path() + QStringLiteral("/");
        try {
            VereinBO *bo = VereinBO::getInstance();
            auto verein = std::make_shared<VereinDTO>();
            verein->ID = 1;
            verein->Name = QStringLiteral("Turnverein Beispielstadt");
            verein->Nummer = QStringLiteral("12-3456-78");
            verein->VereinType = std::make_shared<VereinTypeDTO>(1, QString());
            bo->insertVerein(verein);
            QVRVerein = bo->getVerein(1);

            TDTOList<BuchungDTO> liste;
            const double start = QVRFormat::fromQDate(QDate(2015, 1, 1));
            for (int i = 1; i <= anzahl; ++i) {
                auto b = std::make_shared<BuchungDTO>();
                b->ID = i;
                b->BelegNr = i;
                b->Datum = start + i % 365;
                b->Betrag = (i % 2 ? 1 : -1) * (i % 10000) / 100.0;
                b->FKontoNr = 100 + i % 3;
                b->GKontoNr = 200 + i % 400;
                b->SKontoNR = -1;
                b->SProzent = 19;
                b->Bemerkung = QStringLiteral("Buchung Nr. %1 für Mitgliedsbeitrag").arg(i);
                b->FBuchungID = -1;
                b->InventarID = -1;
                b->SpendenQuittungID = -1;
                b->VereinID = 1;
                liste.add(QString::number(i), b);
            }
            BuchungBO::getInstance()->insertBuchungList(liste);
            // The income-surplus object caches the current club-year once
            // (as it does at the first use in the program); not part of a backup.
            EuerBO::getInstance();

            const QString datei = dir.filePath(QStringLiteral("bench.xqvr"));
            QElapsedTimer t;
            QElapsedTimer phase;
            t.start();
            phase.start();
            long long cpu = cpuMs();
            std::unique_ptr<VereinDatenDTO> daten = bo->getVereinDaten(1);
            const qint64 lesenDb = phase.restart();
            QString text = bo->saveToFile(*daten, datei, nullptr);
            const qint64 schreibenDatei = phase.restart();
            const qint64 sichern = t.elapsed();
            const long long sichernCpu = cpuMs() - cpu;
            if (!text.isEmpty())
                throw std::runtime_error(text.toStdString());
            daten.reset();
            t.restart();
            phase.restart();
            cpu = cpuMs();
            daten = bo->getVereinDaten(datei);
            const qint64 lesenDatei = phase.restart();
            text = bo->loadFromDaten(1, *daten, nullptr);
            const qint64 schreibenDb = phase.restart();
            if (!text.isEmpty())
                throw std::runtime_error(text.toStdString());
            bo->updateVerein(daten->DateiVersion);
            const qint64 migration = phase.restart();
            const qint64 zurueck = t.elapsed();
            const long long zurueckCpu = cpuMs() - cpu;
            std::printf("Buchungen: %d\nSicherung: %lld ms (%lld KB; Datenbank lesen %lld ms, Datei schreiben %lld ms)\n"
                        "Rücksicherung: %lld ms (Datei lesen %lld ms, Datenbank schreiben %lld ms, Anpassung %lld ms)\n",
                        anzahl, static_cast<long long>(sichern), static_cast<long long>(QFileInfo(datei).size() / 1024),
                        static_cast<long long>(lesenDb), static_cast<long long>(schreibenDatei),
                        static_cast<long long>(zurueck), static_cast<long long>(lesenDatei),
                        static_cast<long long>(schreibenDb), static_cast<long long>(migration));
            std::printf("Prozessorzeit: Sicherung %lld ms, Rücksicherung %lld ms\n", sichernCpu, zurueckCpu);
            rc = (sichern < 3000 && zurueck < 3000) ? 0 : 2;
        } catch (const std::exception &e) {
            std::fprintf(stderr, "Fehler: %s\n", e.what());
            rc = 1;
        }
        QVRVerein.reset();
        factory.DataModuleDestroy();
        DBXDAOFacotry = nullptr;
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return rc;
}
