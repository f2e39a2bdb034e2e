/*
 * Reads and writes the tables EUER_KONTO and MAP_EUER_KONTEN and totals the bookings in BUCHUNG
 * per account. Rows pass through the EUERKontoDTOA and EUERKontoMapDTOA mappers in both
 * directions. Calls on the first table use the inherited machinery directly, while calls on the
 * second go through fMap, which is built on the same database. The two tables meet on VEREIN_ID
 * and KENNZAHL, which the lookups by pRechnungsweise rely on. getEuerKontoSummen stands apart: SQL
 * groups the bookings, and C++ then forms the absolute values for each combination of areas.
 */
#include "data/DBX_DAO_EuerKonto.h"
#include "data/Abzugsfaehigkeit.h"

#include "data/DTOA_EUERKonto.h"
#include "data/DTOA_EUERKontoMap.h"

#include <cmath>

namespace {

std::shared_ptr<EUERKontoDTO> zeileLesen(TClientDataSet &row)
{
    return EUERKontoDTOA::toEUERKontoDTO(row);
}

std::shared_ptr<EUERKontoMapDTO> mapLesen(TClientDataSet &row)
{
    return EUERKontoMapDTOA::toEUERKontoMapDTO(row);
}

QString kennzahlSchluessel(const EUERKontoDTO &zeile)
{
    return zeile.Kennzahl;
}

QString mapSchluessel(const EUERKontoMapDTO &map)
{
    return map.getIndex();
}

// Keys a list by account number alone, where mapSchluessel uses the index that the mapping
// supplies itself.
QString kontoSchluessel(const EUERKontoMapDTO &map)
{
    return QString::number(map.KontoNummer);
}

// Full key of one mapping. Reading and deleting share it, so both address the same row for the
// same three values.
TKeyValues mapKey(const QString &kennzahl, int konto, int vereinID)
{
    return {{QStringLiteral("VEREIN_ID"), vereinID},
            {QStringLiteral("KENNZAHL"), kennzahl},
            {QStringLiteral("KONTO_NUMMER"), konto}};
}

} // namespace

// The map table through the same machinery.
class TEuerKontoDBXDAO::TMapTabelle : public TVereinTabelleDBXDAO
{
public:
    // The using declarations below make these base methods public here, so that the outer class
    // can call them on fMap, which is a separate object and not its own base.
    explicit TMapTabelle(const QSqlDatabase &db) : TVereinTabelleDBXDAO(db, QStringLiteral("MAP_EUER_KONTEN")) {}
    using TBasicDBXDAO::deleteRows;
    using TBasicDBXDAO::deleteVereinRows;
    using TBasicDBXDAO::getRow;
    using TBasicDBXDAO::getRows;
    using TBasicDBXDAO::insertRow;
    using TBasicDBXDAO::insertRows;
};

TEuerKontoDBXDAO::TEuerKontoDBXDAO(const QSqlDatabase &db)
    : TVereinTabelleDBXDAO(db, QStringLiteral("EUER_KONTO")), fMap(std::make_unique<TMapTabelle>(db))
{
}

// Defined here and not in the header because unique_ptr needs the complete TMapTabelle to delete
// it, and the header only declares that class.
TEuerKontoDBXDAO::~TEuerKontoDBXDAO() = default;

std::shared_ptr<EUERKontoDTO> TEuerKontoDBXDAO::getEuerKonto(const QString &pKennzahl, int pVereinID)
{
    return getRow<EUERKontoDTO>(vereinUnd(pVereinID, QStringLiteral("KENNZAHL"), pKennzahl), zeileLesen);
}

TDTOList<EUERKontoDTO> TEuerKontoDBXDAO::getEuerKontenListe(int pVereinID)
{
    return getRows<EUERKontoDTO>(
        {QStringLiteral(" SELECT * FROM EUER_KONTO "), QStringLiteral(" WHERE VEREIN_ID = ") + zahl(pVereinID)}, {},
        zeileLesen, kennzahlSchluessel);
}

// pSteuerType is text and goes in as the bound parameter :STEUER_TYPE; the numeric pVereinID is
// written into the statement through zahl.
TDTOList<EUERKontoDTO> TEuerKontoDBXDAO::getEuerKontenListe(const QString &pSteuerType, int pVereinID)
{
    return getRows<EUERKontoDTO>({QStringLiteral(" SELECT * FROM EUER_KONTO "),
                                  QStringLiteral(" WHERE VEREIN_ID = ") + zahl(pVereinID),
                                  QStringLiteral(" AND STEUER_TYPE = :STEUER_TYPE ")},
                                 {{QStringLiteral("STEUER_TYPE"), pSteuerType}}, zeileLesen, kennzahlSchluessel);
}

std::shared_ptr<EUERKontoMapDTO> TEuerKontoDBXDAO::getEuerKontoMap(const QString &pKennzahl, int pKontoNummer,
                                                                   int pVereinID)
{
    return fMap->getRow<EUERKontoMapDTO>(mapKey(pKennzahl, pKontoNummer, pVereinID), mapLesen);
}

// Finds the mapping of an account whose EUER_KONTO line has the given RECHNUNG_WEISE. The mapping
// row holds no such condition itself, so the subquery checks it on the line with the same
// VEREIN_ID and KENNZAHL.
std::shared_ptr<EUERKontoMapDTO> TEuerKontoDBXDAO::getEuerKontoMap(int pKontoNummer, int pRechnungsweise, int pVereinID)
{
    TDTOList<EUERKontoMapDTO> maps = fMap->getRows<EUERKontoMapDTO>(
        {QStringLiteral(" SELECT M.* FROM MAP_EUER_KONTEN M "), QStringLiteral(" WHERE M.VEREIN_ID = ") + zahl(pVereinID),
         QStringLiteral(" AND M.KONTO_NUMMER = ") + zahl(pKontoNummer),
         QStringLiteral(" AND EXISTS (SELECT 1 FROM EUER_KONTO K WHERE K.VEREIN_ID = M.VEREIN_ID "),
         QStringLiteral("   AND K.KENNZAHL = M.KENNZAHL AND K.RECHNUNG_WEISE = ") + zahl(pRechnungsweise)
             + QStringLiteral(") ")},
        {}, mapLesen, mapSchluessel);
    // The query has no ORDER BY, so with several matching mappings the database does not fix which
    // one comes first. No match gives a null pointer, which callers must check.
    return maps.isEmpty() ? nullptr : maps.object(0);
}

TDTOList<EUERKontoMapDTO> TEuerKontoDBXDAO::getEuerKontoMapListe(int pVereinID)
{
    return fMap->getRows<EUERKontoMapDTO>(
        {QStringLiteral(" SELECT * FROM MAP_EUER_KONTEN "), QStringLiteral(" WHERE VEREIN_ID = ") + zahl(pVereinID)}, {},
        mapLesen, mapSchluessel);
}

TDTOList<EUERKontoMapDTO> TEuerKontoDBXDAO::getEuerKontoMapListe(int pKontoNummer, int pVereinID)
{
    return fMap->getRows<EUERKontoMapDTO>({QStringLiteral(" SELECT * FROM MAP_EUER_KONTEN "),
                                           QStringLiteral(" WHERE VEREIN_ID = ") + zahl(pVereinID),
                                           QStringLiteral(" AND KONTO_NUMMER = ") + zahl(pKontoNummer)},
                                          {}, mapLesen, mapSchluessel);
}

// Applies the same condition as getEuerKontoMap by pRechnungsweise, but for all accounts of the
// Verein, and keys the result by account number.
TDTOList<EUERKontoMapDTO> TEuerKontoDBXDAO::getZugeordnetEuerKontoMapListe(int pRechnungsweise, int pVereinID)
{
    // EXISTS rather than a join: a line stored twice must not double its mappings.
    return fMap->getRows<EUERKontoMapDTO>(
        {QStringLiteral(" SELECT M.* FROM MAP_EUER_KONTEN M "), QStringLiteral(" WHERE M.VEREIN_ID = ") + zahl(pVereinID),
         QStringLiteral(" AND EXISTS (SELECT 1 FROM EUER_KONTO K WHERE K.VEREIN_ID = M.VEREIN_ID "),
         QStringLiteral("   AND K.KENNZAHL = M.KENNZAHL AND K.RECHNUNG_WEISE = ") + zahl(pRechnungsweise)
             + QStringLiteral(") ")},
        {}, mapLesen, kontoSchluessel);
}

void TEuerKontoDBXDAO::insertEuerKontenListe(const TDTOList<EUERKontoDTO> &pEuerKontenListe)
{
    // Row i is filled from object i, so the list must keep its size and order until the call
    // returns.
    insertRows(
        pEuerKontenListe.count(),
        [&](int i, TClientDataSet &row) { EUERKontoDTOA::toEUERKontoEO(pEuerKontenListe.object(i), row); }, {});
}

void TEuerKontoDBXDAO::insertEuerKontoMap(const std::shared_ptr<EUERKontoMapDTO> &pEuerKontoMap)
{
    fMap->insertRow([&](TClientDataSet &row) { EUERKontoMapDTOA::toEUERKontoMapEO(pEuerKontoMap, row); });
}

// Builds a temporary DTO and hands it to the overload above, so both ways of inserting write
// through the same mapper.
void TEuerKontoDBXDAO::insertEuerKontoMap(const QString &pKennzahl, int pKontoNummer, int pVereinID)
{
    insertEuerKontoMap(std::make_shared<EUERKontoMapDTO>(pKennzahl, pKontoNummer, pVereinID));
}

void TEuerKontoDBXDAO::insertEuerKontoMapListe(const TDTOList<EUERKontoMapDTO> &pEuerKontoMapListe)
{
    fMap->insertRows(
        pEuerKontoMapListe.count(),
        [&](int i, TClientDataSet &row) { EUERKontoMapDTOA::toEUERKontoMapEO(pEuerKontoMapListe.object(i), row); }, {});
}

// Passes pVereinID to the mapper beside each entry, whereas the overload without it leaves the
// mapper with the entry alone.
void TEuerKontoDBXDAO::insertEuerKontoMapListe(const TDTOList<EUERKontoMapDTO> &pEuerKontoMapListe, int pVereinID)
{
    fMap->insertRows(
        pEuerKontoMapListe.count(),
        [&](int i, TClientDataSet &row) {
            EUERKontoMapDTOA::toEUERKontoMapEO(pEuerKontoMapListe.object(i), row, pVereinID);
        },
        {});
}

// Writes the line whether or not it exists yet: the insert runs only if updateRow reports that it
// found no row for VEREIN_ID and KENNZAHL. One filler serves both paths, so they store the same
// columns.
void TEuerKontoDBXDAO::updateEuerKonto(const std::shared_ptr<EUERKontoDTO> &pEuerKonto)
{
    const auto fill = [&](TClientDataSet &row) { EUERKontoDTOA::toEUERKontoEO(pEuerKonto, row); };
    // The transaction keeps the attempted update and the insert that may follow it together as one
    // unit.
    inTransaction([&] {
        if (!updateRow(vereinUnd(pEuerKonto->VereinId, QStringLiteral("KENNZAHL"), pEuerKonto->Kennzahl), fill))
            insertRow(fill);
    });
}

// Issues a delete for EUER_KONTO only; the mappings have their own call, deleteEuerKontoMap(int).
void TEuerKontoDBXDAO::deleteEuerKonto(int pVereinID)
{
    deleteVereinRows(pVereinID);
}

void TEuerKontoDBXDAO::deleteEuerKontoMap(const std::shared_ptr<EUERKontoMapDTO> &pEuerKontoMap)
{
    deleteEuerKontoMap(pEuerKontoMap->Kennzahl, pEuerKontoMap->KontoNummer, pEuerKontoMap->VereinId);
}

void TEuerKontoDBXDAO::deleteEuerKontoMap(const QString &pKennzahl, int pKontoNummer, int pVereinID)
{
    fMap->deleteRows(mapKey(pKennzahl, pKontoNummer, pVereinID));
}

void TEuerKontoDBXDAO::deleteEuerKontoMap(int pVereinID)
{
    fMap->deleteVereinRows(pVereinID);
}

namespace {

// The order fixes the meaning of index k everywhere below: it selects the column prefix, the slot
// in the income arrays and bit k of the expense masks. Reordering the entries would move amounts
// to other areas in the result.
const char *const kBereiche[4] = {"I", "V", "Z", "W"};

// Deductible tax of area k (area W always deducts); a null flag or tax counts 0.
QString abzug(int k)
{
    return Abzugsfaehigkeit::sqlTeil(QLatin1String(kBereiche[k]), QStringLiteral("STEUER"));
}

// Replaces null by 0 so that comparisons and differences stay defined. With a null amount and a
// deductible tax of -5 the difference is 0 - (-5) = 5, which is above 0; without this it would be
// null and the test would not hold.
QString wert(const QString &ausdruck)
{
    return QStringLiteral("COALESCE(") + ausdruck + QStringLiteral(", 0)");
}

// An expense booking with a term above 0 (an area amount, an amount less its
// deductible tax, or a deductible tax): the absolute value of its sum over
// areas is not the sum of the absolute values, so it is taken on its own.
QString gemischt()
{
    QStringList teile;
    for (int k = 0; k < 4; ++k) {
        const QString betrag = wert(QStringLiteral("B.") + QLatin1String(kBereiche[k]) + QStringLiteral("_BETRAG"));
        teile << betrag + QStringLiteral(" > 0") << abzug(k) + QStringLiteral(" > 0")
              << betrag + QStringLiteral(" - ") + abzug(k) + QStringLiteral(" > 0");
    }
    // The parentheses are needed because AND binds tighter than OR; without them only the first of
    // the twelve terms would be tied to a negative booking.
    return QStringLiteral("B.BETRAG < 0 AND (") + teile.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

} // namespace

QHash<int, EuerKontoSumme> TEuerKontoDBXDAO::getEuerKontoSummen(int pVereinID)
{
    // One pass: per account and sign of the booking the sums of the area
    // amounts, the area taxes and the deductible taxes (SUM leaves nulls out,
    // so a null counts 0); an expense booking with a term above 0 forms a
    // group of its own (by its ID) and is taken booking by booking.
    QStringList summen;
    // Adds three columns per area in a fixed order, amount, tax, deductible tax. The reading loop
    // below depends on this order and on the three grouping columns before them.
    for (int k = 0; k < 4; ++k)
        summen << QStringLiteral("SUM(B.") + QLatin1String(kBereiche[k]) + QStringLiteral("_BETRAG)")
               << QStringLiteral("SUM(B.") + QLatin1String(kBereiche[k]) + QStringLiteral("_STEUER)")
               << QStringLiteral("SUM(") + abzug(k) + u')';
    // Value 0 marks the shared group and any other value a single booking, so this relies on B.ID
    // not being 0. Income never meets the condition and therefore stays in one group per account.
    const QString einzeln = QStringLiteral("CASE WHEN ") + gemischt() + QStringLiteral(" THEN B.ID ELSE 0 END");
    TDatenKette chain(database());
    // GROUP BY names the first three select columns by position, so they must stay in front. A
    // null IS_INFO counts like 0, and since BETRAG <> 0 drops zero and null amounts, SIGN can only
    // give 1 or -1.
    TClientDataSet &rows = chain.open(
        {QStringLiteral(" SELECT B.G_KONTO_NR, SIGN(B.BETRAG) AS VZ, ") + einzeln + QStringLiteral(" AS EINZELN, ")
             + summen.join(QStringLiteral(", ")),
         QStringLiteral(" FROM BUCHUNG B WHERE B.VEREIN_ID = ") + zahl(pVereinID),
         QStringLiteral(" AND (B.IS_INFO IS NULL OR B.IS_INFO = 0) AND B.BETRAG <> 0 "),
         QStringLiteral(" GROUP BY 1, 2, 3 ")});
    QHash<int, EuerKontoSumme> result;
    const QList<TField *> f = rows.fields();
    for (rows.first(); !rows.eof(); rows.next()) {
        // An account can come back in several rows: one for income, one for its plain expenses and
        // one for each mixed booking. All of them add to the same entry, hence the += below.
        // Accounts without a matching booking get no entry.
        EuerKontoSumme &s = result[f[0]->asInteger()];
        s.KontoNummer = f[0]->asInteger();
        double brutto[4], netto[4], vorsteuer[4];
        for (int k = 0; k < 4; ++k) {
            // Area k starts at field 3 + 3 * k; for k = 2 the amount is field 9, the tax field 10
            // and the deductible tax field 11.
            brutto[k] = f[3 + 3 * k]->asFloat();
            vorsteuer[k] = f[5 + 3 * k]->asFloat();
            // Expenses lose only their deductible tax: -119 with a deductible tax of -19 leaves
            // -100, and with -9.5 it leaves -109.5.
            netto[k] = brutto[k] - vorsteuer[k];
        }
        if (f[1]->asInteger() > 0) {
            for (int k = 0; k < 4; ++k) {
                s.Einnahme[k] += brutto[k];
                // Income subtracts the whole area tax, not the deductible part used for netto, and
                // is kept per area without combinations.
                s.EinnahmeNetto[k] += brutto[k] - f[4 + 3 * k]->asFloat();
            }
            continue;
        }
        const bool einzelneBuchung = f[2]->asInteger() != 0;
        for (int maske = 1; maske < 16; ++maske) {
            double b = 0, n = 0, v = 0;
            for (int k = 0; k < 4; ++k)
                if (maske & (1 << k)) {
                    b += brutto[k];
                    n += netto[k];
                    v += vorsteuer[k];
                }
            // Every term at most 0: the sum of the absolute values is minus the sum.
            s.Ausgabe[maske] += einzelneBuchung ? std::abs(b) : -b;
            s.AusgabeNetto[maske] += einzelneBuchung ? std::abs(n) : -n;
            s.Vorsteuer[maske] += einzelneBuchung ? std::abs(v) : -v;
        }
    }
    return result;
}
