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

// A move that waits for the commit.
struct Offen
{
    QString table;
    int vereinID = 0;
    qint64 hoechste = 0;     // the highest ID known to be in use
    bool ausTabelle = false; // the highest ID is read from the table
    qint64 vergeben = 0;     // the highest ID handed out in the transaction
};

struct Verbindung
{
    bool laeuft = false;
    std::map<QString, Offen> offen;      // of the running transaction, by generator
    std::map<QString, Offen> geschuldet; // of a commit before, whose move failed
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

qint64 hoechsteInTabelle(const QSqlDatabase &db, const QString &table, int vereinID)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT MAX(ID) FROM ") + table + QStringLiteral(" WHERE VEREIN_ID = ")
                    + QString::number(vereinID)))
        throw EDatabaseError(query.lastError().text());
    return query.next() && !query.value(0).isNull() ? query.value(0).toLongLong() : 0;
}

qint64 ziel(const QSqlDatabase &db, const Offen &o)
{
    return std::max({o.hoechste, o.vergeben, o.ausTabelle ? hoechsteInTabelle(db, o.table, o.vereinID) : 0});
}

// Forward only: an ID handed out once (perhaps to a row deleted since) is never issued again.
void vorziehen(const QSqlDatabase &db, const QString &generator, qint64 hoechste)
{
    const qint64 jetzt = wert(db, generator, 0);
    if (hoechste > jetzt)
        wert(db, generator, hoechste - jetzt);
}

// A waiting move carried out; a generator dropped meanwhile (its club-year
// deleted) is not missed.
void ausfuehren(const QSqlDatabase &db, const QString &generator, const Offen &o)
{
    if (!vorhanden(db, generator))
        return;
    vorziehen(db, generator, ziel(db, o));
}

QString zahl(qint64 n)
{
    return QLocale(QLocale::German, QLocale::Germany).toString(n);
}

int geprueft(qint64 id, const QString &wofuer)
{
    if (id > kHoechsteID) {
        throw EDatabaseError(QStringLiteral("Für neue Einträge %1 sind keine Nummern mehr frei: die Nummern reichen "
                                            "nur bis %2.")
                                 .arg(wofuer, zahl(kHoechsteID)));
    }
    if (id < 1) {
        throw EDatabaseError(QStringLiteral("Die Nummernfolge %1 steht auf %2 und gibt keine gültige Nummer für "
                                            "einen neuen Eintrag.")
                                 .arg(wofuer, zahl(id)));
    }
    return int(id);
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
    for (const auto &[generator, o] : offen) {
        try {
            ausfuehren(db, generator, o);
        } catch (const EDatabaseError &e) {
            TLogger::getInstance().Error(QStringLiteral("Der Generator %1 konnte nach dem Speichern nicht "
                                                        "nachgezogen werden: %2")
                                             .arg(generator, e.message()));
            Offen &g = v.geschuldet[generator];
            g.table = o.table;
            g.vereinID = o.vereinID;
            g.hoechste = std::max({g.hoechste, o.hoechste, o.vergeben});
            g.ausTabelle = g.ausTabelle || o.ausTabelle;
        }
    }
}

void verworfen(const QSqlDatabase &db)
{
    Verbindung &v = verbindung(db);
    v.laeuft = false;
    v.offen.clear();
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
    Verbindung &v = verbindung(db);
    if (v.laeuft) {
        // A club-year without its generator keeps none of the rows.
        if (!v.offen.count(generator) && !vorhanden(db, generator))
            throw EDatabaseError(QStringLiteral("Der Generator %1 fehlt.").arg(generator));
        Offen &o = v.offen[generator];
        o.table = table;
        o.vereinID = vereinID;
        if (pHoechste < 0)
            o.ausTabelle = true;
        else
            o.hoechste = std::max(o.hoechste, pHoechste);
        return;
    }
    vorziehen(db, generator, pHoechste < 0 ? hoechsteInTabelle(db, table, vereinID) : pHoechste);
}

int naechsteID(const QSqlDatabase &db, const QString &table, int vereinID)
{
    const QString generator = TBasicDBXDAO::generatorName(table, vereinID);
    Verbindung &v = verbindung(db);
    if (const auto owed = v.geschuldet.find(generator); owed != v.geschuldet.end() && !v.laeuft) {
        // A move owed from a commit before: first the generator, then the ID.
        ausfuehren(db, generator, owed->second);
        v.geschuldet.erase(owed);
    }
    qint64 id = wert(db, generator, 1);
    // Rows the generator does not know yet: those of the running transaction
    // and those of a commit whose move is still owed.
    for (std::map<QString, Offen> *liste : {&v.offen, &v.geschuldet}) {
        if (const auto o = liste->find(generator); o != liste->end()) {
            id = std::max(id, ziel(db, o->second) + 1);
            o->second.vergeben = std::max(o->second.vergeben, id);
        }
    }
    return geprueft(id, QStringLiteral("der Tabelle ") + table);
}

int naechsteID(const QSqlDatabase &db, const QString &generator, const QString &table)
{
    return geprueft(wert(db, generator, 1), QStringLiteral("der Tabelle ") + table);
}

} // namespace GeneratorNachzug
