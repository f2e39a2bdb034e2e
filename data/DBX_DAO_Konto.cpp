/*
 * Reads and writes the accounts of a club-year in table KONTO, mostly by handing row conditions
 * and small lambdas to the inherited table helpers. Writing goes through KontoDTOA::toKontoEO,
 * reading through lesen, and both account lists are keyed by account number. The version upgrade
 * changes titles with direct SQL, then uses the class's own lookup, ID and insert methods to
 * supply a missing account. The queries for accounts in use read BUCHUNG instead of KONTO.
 */
#include "data/DBX_DAO_Konto.h"

#include "data/DTOA_Konto.h"

namespace {

std::shared_ptr<KontoDTO> lesen(TClientDataSet &row)
{
    return KontoDTOA::toKontoDTO(row);
}

// Key of both account lists: the number as text, so account 614 is filed under "614" whatever its
// ID is.
QString nummerSchluessel(const KontoDTO &konto)
{
    return QString::number(konto.Nummer);
}

// Titles corrected for data older than file version 21.
struct Titel
{
    int nummer;
    const char *bezeichnung;
};
// The titles contain characters outside ASCII, so they are decoded with QString::fromUtf8 before
// they are bound.
const Titel kTitelVor21[] = {
    {614, "Freibeträge § 3 Nr.26,26a /26b EStG"},
    {713, "Geschenke §4Abs.5 Nr.1 S. 1 EStG"},
    {714, "Geschenke §4Abs.5 Nr.1 S. 2"},
    {716, "Bewirt. §4Abs.5 Nr.2 S. 1 EStG"},
    {717, "Bewirt. §4Abs.5 Nr.2 S. 1 EStG"},
    {724, "Bewirt. §4Abs. 5 .Nr5 EStG"},
};

const QString kKranz = QStringLiteral("Kranz und Grabgebinde");

} // namespace

TKontoDBXDAO::TKontoDBXDAO(const QSqlDatabase &db) : TVereinTabelleDBXDAO(db, QStringLiteral("KONTO")) {}

void TKontoDBXDAO::insert(const std::shared_ptr<KontoDTO> &pKonto)
{
    insertRow([&](TClientDataSet &row) { KontoDTOA::toKontoEO(pKonto, row); });
}

void TKontoDBXDAO::insert(const TDTOList<KontoDTO> &pKontoListe)
{
    // One club-year ID is collected per account, repeats included, and passed on beside the count
    // and the callback that fills row i.
    QList<int> vereine;
    for (const auto &entry : pKontoListe)
        vereine << entry.second->VereinID;
    insertListe(
        pKontoListe.count(),
        [&](int i, TClientDataSet &row) { KontoDTOA::toKontoEO(pKontoListe.object(i), row); }, vereine);
}

void TKontoDBXDAO::update(const std::shared_ptr<KontoDTO> &pKonto)
{
    // Club-year and ID together pick the row, so changing either in the DTO beforehand addresses a
    // different row.
    updateRow(vereinUndID(pKonto->VereinID, pKonto->ID),
              [&](TClientDataSet &row) { KontoDTOA::toKontoEO(pKonto, row); });
}

void TKontoDBXDAO::update(const TDTOList<KontoDTO> &pKontoList)
{
    updateRows(
        pKontoList.count(),
        [&](int i) { return qMakePair(pKontoList.object(i)->VereinID, pKontoList.object(i)->ID); },
        [&](int i, TClientDataSet &row) { KontoDTOA::toKontoEO(pKontoList.object(i), row); });
}

void TKontoDBXDAO::updateKontoTable(int pVereinID, int pDateiVersion)
{
    // The steps run in ascending order and each tests the file version for itself: version 20 gets
    // both, version 21 only the second, version 22 neither.
    if (pDateiVersion < 21) {
        for (const Titel &titel : kTitelVor21) {
            // An account number the club-year does not have matches no row, so this step adds no
            // accounts.
            execSQL({QStringLiteral(" UPDATE KONTO "), QStringLiteral(" SET BEZEICHNUNG = :BEZEICHNUNG "),
                     QStringLiteral(" WHERE NUMMER = ") + zahl(titel.nummer),
                     QStringLiteral(" AND VEREIN_ID = ") + zahl(pVereinID)},
                    {{QStringLiteral("BEZEICHNUNG"), QString::fromUtf8(titel.bezeichnung)}});
        }
    }
    if (pDateiVersion < 22) {
        // An existing account 718 only gets the new title. Otherwise it is created from 716, and
        // if that is missing too, nothing happens.
        if (auto konto718 = getKontoByNummer(pVereinID, 718)) {
            konto718->Bezeichnung = kKranz;
            update(konto718);
        } else if (auto konto716 = getKontoByNummer(pVereinID, 716)) {
            // The copy takes over the remaining fields of 716. ID and number must be replaced
            // before the insert, or the new row would repeat those of its source.
            auto kopie = std::make_shared<KontoDTO>(*konto716);
            kopie->ID = getID(pVereinID);
            kopie->Nummer = 718;
            kopie->Bezeichnung = kKranz;
            insert(kopie);
        }
    }
}

void TKontoDBXDAO::deleteKonto(int pVereinID)
{
    deleteVereinRows(pVereinID);
}

void TKontoDBXDAO::deleteByNummer(int pVereinID, int pNummer)
{
    deleteRows(vereinUnd(pVereinID, QStringLiteral("NUMMER"), pNummer));
}

int TKontoDBXDAO::getID(int pVereinID)
{
    return nextID(pVereinID);
}

// The result must be tested before use: updateKontoTable takes a null pointer to mean that the
// club-year has no such account.
std::shared_ptr<KontoDTO> TKontoDBXDAO::getKontoByNummer(int pVereinID, int pNummer)
{
    return getRow<KontoDTO>(vereinUnd(pVereinID, QStringLiteral("NUMMER"), pNummer), lesen);
}

void TKontoDBXDAO::alsGebuchtMarkieren(int pVereinID, const QList<int> &pNummern)
{
    // An empty list would produce "NUMMER IN ()", which is not valid SQL.
    if (pNummern.isEmpty())
        return;
    // Without reading the rows first: each read inside the transaction would
    // cost a prepare, and a row already marked is not written again.
    QStringList nummern;
    for (int nummer : pNummern)
        nummern << zahl(nummer);
    // IS DISTINCT FROM also picks rows whose SOLLDRUCKEN is NULL, which a plain "<> 1" would pass
    // over. For 614 and 713 the condition reads "NUMMER IN (614, 713)".
    execSQL({QStringLiteral(" UPDATE KONTO SET SOLLDRUCKEN = 1 "),
             QStringLiteral(" WHERE VEREIN_ID = ") + zahl(pVereinID),
             QStringLiteral(" AND NUMMER IN (") + nummern.join(QStringLiteral(", ")) + QStringLiteral(") "),
             QStringLiteral(" AND SOLLDRUCKEN IS DISTINCT FROM 1 ")});
}

TDTOList<KontoDTO> TKontoDBXDAO::getKontoListe(int pVereinID)
{
    return getRows<KontoDTO>({QStringLiteral(" SELECT * FROM KONTO"), QStringLiteral(" WHERE VEREIN_ID = ") + zahl(pVereinID)},
                             {}, lesen, nummerSchluessel);
}

TDTOList<KontoDTO> TKontoDBXDAO::getKontoListe(const QString &pKennzahl, int pVereinID)
{
    // EXISTS rather than a join: a mapping stored twice must not list its account twice.
    return getRows<KontoDTO>({QStringLiteral(" SELECT K.* FROM KONTO K "),
                              QStringLiteral(" WHERE K.VEREIN_ID = ") + zahl(pVereinID),
                              QStringLiteral(" AND EXISTS (SELECT 1 FROM MAP_EUER_KONTEN M "),
                              QStringLiteral("   WHERE M.VEREIN_ID = K.VEREIN_ID AND M.KONTO_NUMMER = K.NUMMER "),
                              QStringLiteral("   AND M.KENNZAHL = :KENNZAHL) ")},
                             {{QStringLiteral("KENNZAHL"), pKennzahl}}, lesen, nummerSchluessel);
}

QStringList TKontoDBXDAO::benutzteKonten(const QString &column, int pVereinID)
{
    // The column name goes into the SQL text because a column cannot be bound as a parameter; the
    // three callers pass fixed names. DISTINCT returns a number once however many bookings use it.
    return textListe({QStringLiteral(" SELECT DISTINCT ") + column + QStringLiteral(" FROM BUCHUNG"),
                      QStringLiteral(" WHERE VEREIN_ID = ") + zahl(pVereinID)});
}

QStringList TKontoDBXDAO::getBenutztFKonto(int pVereinID)
{
    return benutzteKonten(QStringLiteral("F_KONTO_NR"), pVereinID);
}

QStringList TKontoDBXDAO::getBenutztGKonto(int pVereinID)
{
    return benutzteKonten(QStringLiteral("G_KONTO_NR"), pVereinID);
}

QStringList TKontoDBXDAO::getBenutztSKonto(int pVereinID)
{
    return benutzteKonten(QStringLiteral("S_KONTO_NR"), pVereinID);
}
