// Measures backup and restore of a club-year with 50,000 bookings on a
// fresh embedded database in a temporary folder.
#include "BenchDatenbank.h"
#include "BenchProzess.h"

#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Verein.h"
#include "bookkeeping/VereinBackupReader.h"
#include "common/QVRVariable.h"
#include "tax/BO_EUER.h"
#include "data/DAOFactory_DBX.h"
#include "data/DatabaseSchema.h"
#include "data/DTO_VereinDaten.h"
#include "platform/dataset/FirebirdAttachment.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <ibase.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <exception>
#include <vector>

namespace {

// Processor time of the whole process (all threads) in milliseconds: steadier
// than wall time on a busy machine.
long long cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    // Whole milliseconds, the rest cut off: 2 s and 345,678,901 ns give 2000 + 345 = 2345.
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The floor of the restore: the club-year's bookings inserted once more
// (under another club-year) by one prepared single-row INSERT through the
// client library in one transaction of its own, committed, every row's
// parameter buffers made beforehand. Deleted again afterwards; -1 on failure.
qint64 bareInsertMs(const QSqlDatabase &db)
{
    QSqlQuery rows(db);
    rows.setForwardOnly(true);
    if (!rows.exec(QStringLiteral("SELECT * FROM BUCHUNG WHERE VEREIN_ID = 1")))
        return -1;
    // The column list comes from the result itself, so the INSERT names the columns in the order
    // in which rows.value(c) delivers them; parameter c and column c belong together from here on.
    const QSqlRecord record = rows.record();
    QStringList columns;
    QStringList marks;
    for (int c = 0; c < record.count(); ++c) {
        columns << record.fieldName(c);
        marks << QStringLiteral("?");
    }
    const QByteArray sql = (QStringLiteral("INSERT INTO BUCHUNG (") + columns.join(QStringLiteral(", "))
                            + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'))
                               .toUtf8();
    const int vereinColumn = int(columns.indexOf(QStringLiteral("VEREIN_ID")));

    isc_db_handle attachment = firebirdAttachment(db);
    ISC_STATUS status[20] = {};
    isc_tr_handle transaction = 0;
    isc_stmt_handle statement = 0;
    if (isc_start_transaction(status, &transaction, 1, &attachment, 0, nullptr))
        return -1;
    // XSQLDA has a variable length: XSQLDA_LENGTH gives the bytes for a header with this many
    // sqlvar entries, and sqln tells the client library how many there is room for.
    std::vector<char> sqldaStorage(XSQLDA_LENGTH(columns.size()), 0);
    auto *sqlda = reinterpret_cast<XSQLDA *>(sqldaStorage.data());
    sqlda->version = SQLDA_VERSION1;
    sqlda->sqln = short(columns.size());
    // The calls run left to right and the first nonzero status ends the chain.
    // isc_dsql_describe_bind fills in type, length and scale of the parameters; sqld must equal
    // the column count, since the loops below index sqlvar and rows with the same c.
    if (isc_dsql_allocate_statement(status, &attachment, &statement)
        || isc_dsql_prepare(status, &transaction, &statement, 0, sql.constData(), SQL_DIALECT_V6, nullptr)
        || isc_dsql_describe_bind(status, &statement, SQL_DIALECT_V6, sqlda) || sqlda->sqld != columns.size()) {
        isc_rollback_transaction(status, &transaction);
        return -1;
    }
    // Per row one block: the parameters at fixed offsets, then the null indicators.
    std::vector<size_t> offset;
    size_t size = 0;
    for (int c = 0; c < sqlda->sqld; ++c) {
        offset.push_back(size);
        // The sqllen of a VARCHAR leaves out its two-byte length prefix, so each slot gets
        // sizeof(short) extra and is then rounded up to a multiple of 8. For sqllen 4 that is (4 +
        // 2 + 7) / 8 * 8 = 8, for sqllen 100 it is 109 / 8 * 8 = 104.
        size += (size_t(sqlda->sqlvar[c].sqllen) + sizeof(short) + 7) / 8 * 8;
    }
    const size_t indicators = size;
    size += size_t(sqlda->sqld) * sizeof(short);
    std::vector<std::vector<char>> images;
    while (rows.next()) {
        std::vector<char> image(size, 0);
        for (int c = 0; c < sqlda->sqld; ++c) {
            const XSQLVAR &v = sqlda->sqlvar[c];
            char *p = image.data() + offset[size_t(c)];
            // The copies go under club-year 2, so the closing DELETE can find them without
            // touching the originals of club-year 1.
            const QVariant value = c == vereinColumn ? QVariant(2) : rows.value(c);
            short null = value.isNull() ? -1 : 0;
            std::memcpy(image.data() + indicators + size_t(c) * sizeof(short), &null, sizeof null);
            if (null)
                continue;
            // The lowest bit of sqltype only says whether NULL is allowed, so it is masked off to
            // compare the bare type.
            switch (v.sqltype & ~1) {
            case SQL_LONG: {
                const ISC_LONG x = ISC_LONG(value.toLongLong());
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case SQL_INT64: {
                // The column holds a scaled integer: with sqlscale -2 an amount of 12.34 is
                // multiplied by 100 and stored as 1234. Rounding is needed because the product of
                // a double may fall just short of the whole number.
                const ISC_INT64 x = qRound64(value.toDouble() * std::pow(10.0, -v.sqlscale));
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case SQL_TYPE_DATE: {
                // Firebird counts days from 17 November 1858, which is Julian day 2400001: 1
                // January 2015 is 2457024 and becomes 57023.
                const ISC_DATE x = ISC_DATE(value.toDate().toJulianDay() - 2400001);
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case SQL_VARYING: {
                const QByteArray text = value.toString().toUtf8();
                const short length = short(text.size());
                std::memcpy(p, &length, sizeof length);
                std::memcpy(p + sizeof length, text.constData(), size_t(text.size()));
                break;
            }
            default:
                isc_rollback_transaction(status, &transaction);
                return -1;
            }
        }
        images.push_back(std::move(image));
    }
    rows.finish();

    QElapsedTimer t;
    // The rows are all converted by now, so the clock covers just the executes, dropping the
    // statement and the commit.
    t.start();
    bool ok = true;
    for (std::vector<char> &image : images) {
        for (int c = 0; c < sqlda->sqld; ++c) {
            XSQLVAR &v = sqlda->sqlvar[c];
            // With the lowest bit set the client library reads sqlind. Only pointers move from row
            // to row; the values stay in the row's own block, so no copying of ours is timed.
            v.sqltype |= 1;
            v.sqldata = image.data() + offset[size_t(c)];
            v.sqlind = reinterpret_cast<short *>(image.data() + indicators + size_t(c) * sizeof(short));
        }
        if (isc_dsql_execute(status, &transaction, &statement, SQL_DIALECT_V6, sqlda)) {
            ok = false;
            break;
        }
    }
    isc_dsql_free_statement(status, &statement, DSQL_drop);
    if (!ok) {
        isc_rollback_transaction(status, &transaction);
        return -1;
    }
    if (isc_commit_transaction(status, &transaction))
        return -1;
    const qint64 ms = t.elapsed();
    QSqlQuery(db).exec(QStringLiteral("DELETE FROM BUCHUNG WHERE VEREIN_ID = 2"));
    return ms;
}

// Peak resident memory since the last call, in KB (the peak is reset).
long long spitzeKb()
{
    long long kb = -1;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &zeile : status.readAll().split('\n')) {
            // The line looks like "VmHWM:   123456 kB": mid(6) drops the label, trimming drops the
            // padding, and the first word left is 123456. Without such a line the result stays -1.
            if (zeile.startsWith("VmHWM:"))
                kb = zeile.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    QFile zuruecksetzen(QStringLiteral("/proc/self/clear_refs"));
    if (zuruecksetzen.open(QIODevice::WriteOnly))
        zuruecksetzen.write("5");
    return kb;
}

// The backup pQuelle with its "DateiVersion" moved behind the lists into
// pZiel, cut off before its end when pAbschneiden; the time to read it (a
// cut-off file must be refused), -1 when the outcome is wrong.
qint64 versionHintenMs(VereinBO &bo, const QString &pQuelle, const QString &pZiel, bool pAbschneiden)
{
    QFile quelle(pQuelle);
    if (!quelle.open(QIODevice::ReadOnly))
        return -1;
    QByteArray inhalt = quelle.readAll();
    const QByteArray version("<DateiVersion>32</DateiVersion>");
    // With the version moved before the closing tag, the reader meets the lists before it knows
    // the version. The literal has to match what saveToFile writes: with another number the old
    // element would stay in front.
    inhalt.replace(version, "").replace("</Verein>", version + "</Verein>");
    // The version element has 31 bytes, so 51 go: more than the element and the 9 bytes of the
    // closing Verein tag together.
    if (pAbschneiden)
        inhalt.chop(version.size() + 20);
    QFile ziel(pZiel);
    if (!ziel.open(QIODevice::WriteOnly) || ziel.write(inhalt) != inhalt.size())
        return -1;
    ziel.close();
    // The file's bytes are given back before the peak is reset; otherwise this buffer would be
    // part of the memory reported for the read.
    inhalt.clear();
    inhalt.squeeze();
    spitzeKb();
    QElapsedTimer t;
    t.start();
    // A refusal arrives as EVereinDateiFehler. A cut-off file read without it gives -1, and so
    // does a whole file that raises it or brings no bookings; other exceptions go on to the
    // caller.
    try {
        const std::unique_ptr<VereinDatenDTO> daten = bo.getVereinDaten(pZiel);
        if (pAbschneiden || daten->BuchungList.isEmpty())
            return -1;
    } catch (const EVereinDateiFehler &) {
        if (!pAbschneiden)
            return -1;
    }
    return t.elapsed();
}

} // namespace

// Runs the measurements one after the other on the same generated club-year. The exit code is 0
// within the limits, 2 when one is missed, and 1 when the database is not ready or an exception
// was caught.
int main(int argc, char **argv)
{
    return benchmarkAusfuehren<QCoreApplication>(argc, argv, [&] {
        const int anzahl = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50000;
        // Declared outside the inner block, so the database object there disconnects while its
        // folder still exists; the folder goes last.
        QTemporaryDir dir;
        const QString dbDatei = dir.filePath(QStringLiteral("bench.fdb"));
        int rc = 0;
        {
            TBenchDatenbank datenbank(dbDatei, dir.path());
            if (!datenbank.bereit())
                return 1;
            QSqlDatabase &db = datenbank.db();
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
                    // i % 365 runs from 0 to 364, so the dates stay inside 2015: booking 364 falls
                    // on 31 December, booking 365 on 1 January again.
                    b->Datum = start + i % 365;
                    // Odd bookings are positive, even ones negative, with amounts up to 99.99:
                    // booking 1 has 0.01, booking 2 has -0.02, booking 12345 has 23.45.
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
                // restart returns the time so far and begins anew, so lesenDb and schreibenDatei
                // split the span that t measures as a whole.
                const qint64 lesenDb = phase.restart();
                QString text = bo->saveToFile(*daten, datei, nullptr);
                const qint64 schreibenDatei = phase.restart();
                const qint64 sichern = t.elapsed();
                const long long sichernCpu = cpuMs() - cpu;
                // An empty text means success, anything else is the error message. Throwing hands
                // it to the catch below, which prints it and sets exit code 1.
                if (!text.isEmpty())
                    throw std::runtime_error(text.toStdString());
                daten.reset();
                // The file alone, parsed as the restore parses it.
                phase.restart();
                daten = bo->getVereinDaten(datei);
                const qint64 lesenDatei = phase.elapsed();
                daten.reset();
                // The restore: the file is parsed while its bookings are written.
                t.restart();
                cpu = cpuMs();
                text = bo->loadFromFile(1, datei, nullptr);
                const qint64 zurueck = t.elapsed();
                const long long zurueckCpu = cpuMs() - cpu;
                if (!text.isEmpty())
                    throw std::runtime_error(text.toStdString());
                // For comparison the same one after the other: read, then write.
                daten = bo->getVereinDaten(datei);
                phase.restart();
                text = bo->loadFromDaten(1, *daten, nullptr);
                const qint64 schreibenDb = phase.elapsed();
                if (!text.isEmpty())
                    throw std::runtime_error(text.toStdString());
                daten.reset();
                std::printf("Buchungen: %d\nSicherung: %lld ms (%lld KB; Datenbank lesen %lld ms, Datei schreiben %lld ms)\n"
                            "Rücksicherung: %lld ms (Datei lesen und Datenbank schreiben überlappt)\n"
                            "Nacheinander gemessen: Datei lesen %lld ms, Datenbank schreiben %lld ms\n",
                            anzahl, static_cast<long long>(sichern), static_cast<long long>(QFileInfo(datei).size() / 1024),
                            static_cast<long long>(lesenDb), static_cast<long long>(schreibenDatei),
                            static_cast<long long>(zurueck), static_cast<long long>(lesenDatei),
                            static_cast<long long>(schreibenDb));
                std::printf("Prozessorzeit: Sicherung %lld ms, Rücksicherung %lld ms\n", sichernCpu, zurueckCpu);
                // The same file with its version behind the lists, cut off at the
                // end (refused), and whole (read twice).
                const qint64 ablehnung = versionHintenMs(*bo, datei, dir.filePath(QStringLiteral("hinten.xqvr")), true);
                // versionHintenMs resets the peak just before it reads, so fetching it right
                // afterwards gives the peak of that one read.
                const long long ablehnungSpitze = spitzeKb();
                const qint64 hintenGanz = versionHintenMs(*bo, datei, dir.filePath(QStringLiteral("hinten.xqvr")), false);
                const long long hintenSpitze = spitzeKb();
                std::printf("Version hinter den Listen: abgeschnitten abgelehnt in %lld ms (Spitze %lld MB), "
                            "ganz gelesen in %lld ms (Spitze %lld MB)\n",
                            static_cast<long long>(ablehnung), ablehnungSpitze / 1024,
                            static_cast<long long>(hintenGanz), hintenSpitze / 1024);
                const qint64 boden = bareInsertMs(db);
                // A failed floor measurement is -1 and shows as a ratio of 0.00; the same test
                // keeps a floor of 0 ms from being divided by.
                std::printf("Untergrenze (eine vorbereitete Einzelzeilen-Einfügung je Buchung, eine Transaktion): %lld ms;"
                            " Rücksicherung = %.2f x Untergrenze\n",
                            static_cast<long long>(boden), boden > 0 ? double(zurueck) / double(boden) : 0.0);
                // A refusal time of -1 means that the cut-off file was not refused or could not be
                // made, hence the lower bound. The floor and the read of the whole file are only
                // reported and do not change the exit code.
                rc = (sichern < 3000 && zurueck < 3000 && ablehnung >= 0 && ablehnung < 3000) ? 0 : 2;
            } catch (const std::exception &e) {
                std::fprintf(stderr, "Fehler: %s\n", e.what());
                rc = 1;
            }
        }
        return rc;
    });
}
