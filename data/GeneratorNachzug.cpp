#include "data/GeneratorNachzug.h"

#include "common/QVRLogger.h"
#include "data/DBX_DAO_Basic.h"
#include "platform/dataset/Field.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <map>

namespace GeneratorNachzug {

namespace {

// The rows a generator numbers: those of one club-year, or of the whole
// table for a generator of its own (vereinID < 0).
struct Zeilen
{
    QString table;
    int vereinID = -1;
};

// A move that waits for the commit.
struct Offen
{
    Zeilen zeilen;
    qint64 hoechste = 0;     // the highest ID known to be in use
    bool ausTabelle = false; // the highest ID is read from the table
    qint64 vergeben = 0;     // the highest ID handed out in the transaction
};

struct Verbindung
{
    bool laeuft = false;
    std::map<QString, Offen> offen; // of the running transaction, by generator
};

// Every use of the database is on the GUI thread.
std::map<QString, Verbindung> &verbindungen()
{
    static std::map<QString, Verbindung> v;
    return v;
}

Verbindung &verbindung(const QSqlDatabase &db)
{
    return verbindungen()[db.connectionName()];
}

// The highest ID of the rows; 0 for none.
qint64 hoechsteID(const QSqlDatabase &db, const Zeilen &z)
{
    QString sql = QStringLiteral("SELECT MAX(ID) FROM ") + z.table;
    if (z.vereinID >= 0)
        sql += QStringLiteral(" WHERE VEREIN_ID = ") + QString::number(z.vereinID);
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw EDatabaseError(query.lastError().text());
    return query.next() && !query.value(0).isNull() ? query.value(0).toLongLong() : 0;
}

// Forward only: an ID handed out once (perhaps to a row deleted since) is never issued again.
void vorziehen(const QSqlDatabase &db, const QString &generator, qint64 hoechste)
{
    const qint64 jetzt = wert(db, generator, 0);
    if (hoechste > jetzt)
        wert(db, generator, hoechste - jetzt);
}

// The moves of a committed transaction as one statement: one write of the
// generators' page instead of several per generator. A generator dropped
// meanwhile (its club-year deleted) is skipped.
QString nachzugsBlock(const std::map<QString, Offen> &offen)
{
    QString block = QStringLiteral("EXECUTE BLOCK AS DECLARE V BIGINT; DECLARE H BIGINT; BEGIN ");
    for (const auto &[generator, o] : offen) {
        const QString wertVon = QStringLiteral("'SELECT GEN_ID(") + generator + QStringLiteral(", ");
        block += QStringLiteral("IF (EXISTS (SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = '%1')) THEN BEGIN "
                                "H = %2; ")
                     .arg(generator)
                     .arg(std::max(o.hoechste, o.vergeben));
        if (o.ausTabelle) {
            block += QStringLiteral("SELECT MAX(ID) FROM ") + o.zeilen.table
                     + (o.zeilen.vereinID >= 0 ? QStringLiteral(" WHERE VEREIN_ID = ") + QString::number(o.zeilen.vereinID)
                                               : QString())
                     + QStringLiteral(" INTO :V; IF (V > H) THEN H = V; ");
        }
        block += QStringLiteral("EXECUTE STATEMENT ") + wertVon + QStringLiteral("0) FROM RDB$DATABASE' INTO :V; ")
                 + QStringLiteral("IF (H > V) THEN EXECUTE STATEMENT ") + wertVon
                 + QStringLiteral("' || (H - V) || ') FROM RDB$DATABASE' INTO :V; END ");
    }
    return block + QStringLiteral("END");
}

QString zahl(qint64 n)
{
    return QLocale(QLocale::German, QLocale::Germany).toString(n);
}

// An ID of the range, or EDatabaseError at its end.
int geprueft(qint64 id, const QString &wofuer)
{
    if (id > kHoechsteID) {
        throw EDatabaseError(QStringLiteral("Für neue Einträge %1 sind keine Nummern mehr frei: die Nummern reichen "
                                            "nur bis %2.")
                                 .arg(wofuer, zahl(kHoechsteID)));
    }
    return int(id);
}

// The generator's next value and the highest ID of the rows from that value
// (or from pAb, when higher) on, in one statement; belegt is 0 for none.
struct Gezogen
{
    qint64 wert = 0;
    qint64 belegt = 0;
};

Gezogen ziehen(const QSqlDatabase &db, const QString &generator, const Zeilen &z, qint64 pAb)
{
    QString bedingung = QStringLiteral("ID >= MAXVALUE(:NEU, %1)").arg(pAb);
    if (z.vereinID >= 0)
        bedingung = QStringLiteral("VEREIN_ID = %1 AND ").arg(z.vereinID) + bedingung;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("EXECUTE BLOCK RETURNS (NEU BIGINT, BELEGT BIGINT) AS BEGIN NEU = GEN_ID(%1, 1); "
                                   "SELECT MAX(ID) FROM %2 WHERE %3 INTO :BELEGT; SUSPEND; END")
                        .arg(generator, z.table, bedingung)))
        throw EDatabaseError(query.lastError().text());
    if (!query.next())
        throw EDatabaseError(QStringLiteral("Der Generator %1 liefert keinen Wert.").arg(generator));
    return {query.value(0).toLongLong(), query.value(1).isNull() ? 0 : query.value(1).toLongLong()};
}

int naechste(const QSqlDatabase &db, const QString &generator, const Zeilen &z)
{
    Verbindung &v = verbindung(db);
    // Above what the running transaction brought in or handed out (nothing
    // is waiting outside a transaction).
    const auto offen = v.offen.find(generator);
    const qint64 ab = offen == v.offen.end() ? 0 : std::max(offen->second.hoechste, offen->second.vergeben) + 1;
    const Gezogen gezogen = ziehen(db, generator, z, ab);
    // A generator set below the range goes on from 1.
    qint64 id = std::max({gezogen.wert, ab, qint64(1)});
    // Rows the generator does not know: those of the running transaction,
    // or those of a commit whose move was lost.
    if (gezogen.belegt >= id)
        id = gezogen.belegt + 1;
    const int neu = geprueft(id, QStringLiteral("der Tabelle ") + z.table);
    if (id > gezogen.wert) {
        if (v.laeuft) {
            Offen &o = v.offen[generator];
            o.zeilen = z;
            o.vergeben = std::max(o.vergeben, id);
        } else {
            wert(db, generator, id - gezogen.wert);
        }
    }
    return neu;
}

} // namespace

void begonnen(const QSqlDatabase &db)
{
    verbindung(db).laeuft = true;
}

void festgeschrieben(const QSqlDatabase &db)
{
    Verbindung &v = verbindung(db);
    v.laeuft = false;
    std::map<QString, Offen> offen;
    offen.swap(v.offen);
    if (offen.empty())
        return;
    QSqlQuery query(db);
    if (!query.exec(nachzugsBlock(offen))) {
        // The next ID of each generator is found above the rows all the same.
        TLogger::getInstance().Error(QStringLiteral("Die Generatoren konnten nach dem Speichern nicht nachgezogen "
                                                    "werden: ")
                                     + query.lastError().text());
    }
}

void verworfen(const QSqlDatabase &db)
{
    Verbindung &v = verbindung(db);
    v.laeuft = false;
    v.offen.clear();
}

bool laeuft(const QSqlDatabase &db)
{
    return verbindung(db).laeuft;
}

bool vorhanden(const QSqlDatabase &db, const QString &generator)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?"));
    query.addBindValue(generator);
    if (!query.exec())
        throw EDatabaseError(query.lastError().text());
    return query.next();
}

qint64 wert(const QSqlDatabase &db, const QString &generator, qint64 step)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT GEN_ID(") + generator + QStringLiteral(", ") + QString::number(step)
                    + QStringLiteral(") AS ID FROM RDB$DATABASE")))
        throw EDatabaseError(query.lastError().text());
    if (!query.next())
        throw EDatabaseError(QStringLiteral("Der Generator %1 liefert keinen Wert.").arg(generator));
    return query.value(0).toLongLong();
}

void nachziehen(const QSqlDatabase &db, const QString &table, int vereinID, qint64 pHoechste)
{
    const QString generator = TBasicDBXDAO::generatorName(table, vereinID);
    const Zeilen z{table, vereinID};
    Verbindung &v = verbindung(db);
    if (v.laeuft) {
        // A club-year without its generator keeps none of the rows.
        if (!v.offen.count(generator) && !vorhanden(db, generator))
            throw EDatabaseError(QStringLiteral("Der Generator %1 fehlt.").arg(generator));
        Offen &o = v.offen[generator];
        o.zeilen = z;
        if (pHoechste < 0)
            o.ausTabelle = true;
        else
            o.hoechste = std::max(o.hoechste, pHoechste);
        return;
    }
    vorziehen(db, generator, pHoechste < 0 ? hoechsteID(db, z) : pHoechste);
}

int naechsteID(const QSqlDatabase &db, const QString &table, int vereinID)
{
    return naechste(db, TBasicDBXDAO::generatorName(table, vereinID), Zeilen{table, vereinID});
}

int naechsteID(const QSqlDatabase &db, const QString &generator, const QString &table)
{
    return naechste(db, generator, Zeilen{table, -1});
}

} // namespace GeneratorNachzug
