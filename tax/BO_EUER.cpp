/*
 * Calculates the numbered lines of a club-year's income-surplus statement (EÜR) from bookings,
 * account sums, asset depreciation and typed amounts. getInstance hands out the single object and
 * reloads it when the data-access objects or the current club have changed, so callers should
 * fetch it anew rather than keep a pointer across such a change. refresh fills the cached lines,
 * account sums and mappings; getEuerSumme then works out a line on demand and keeps the result in
 * iMemo. A line's amount comes from the formula table, from its own stored amount or from the
 * accounts mapped to it. Writing a line drops the kept results of the lines that depend on it,
 * along the graph derived from the same table.
 */
#include "tax/BO_EUER.h"

#include "bookkeeping/AfaVerteilung.h"
#include "data/Kontenrollen.h"
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Inventar.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DAO_EuerKonto.h"
#include "data/DAO_EuerKontoPlan.h"
#include "data/DAO_Konto.h"
#include "data/DTOA_Values.h"
#include "data/DTO_Stammdaten.h"
#include "data/DTO_Verein.h"
#include "platform/format/QVRFormat.h"

#include <algorithm>

namespace {
// The line that refresh assigns to accounts not yet mapped to one; it is also an input of the
// total 6005301.
const QString kStandardKennzahl = QStringLiteral("6004901");
// For these lines a typed amount takes part in the formula. It is held apart in iEingabe, because
// getEuerSumme overwrites the line's Betrag with the calculated result.
const QSet<QString> kEingabeZeilen{QStringLiteral("6000101"), QStringLiteral("6000201"), QStringLiteral("6000301")};
// The comparison is strict: 17499.99 is still below the limit, 17500.00 is not.
constexpr double kKleinunternehmerGrenze = 17500.0;

// Asset numbers of the inclusive ranges, as decimal text.
QStringList nummern(std::initializer_list<std::pair<int, int>> bereiche)
{
    // Both ends belong to the range: {130, 149} yields the 20 texts "130" to "149".
    QStringList liste;
    for (const auto &[von, bis] : bereiche)
        for (int n = von; n <= bis; ++n)
            liste << QString::number(n);
    return liste;
}

// The single instance, made on first use; it lives for the whole run.
EuerBO *EuerBOInstance = nullptr;
const QStringList &gebaeude()
{
    static const QStringList l = nummern({{130, 149}});
    return l;
}
const QStringList &immateriell()
{
    static const QStringList l = nummern({{100, 119}});
    return l;
}
const QStringList &beweglich()
{
    // Ends right before the 5000 of sammelposten, so the depreciation lines built from the two
    // lists share no asset number.
    static const QStringList l = nummern({{150, 4999}});
    return l;
}
const QStringList &sammelposten()
{
    static const QStringList l = nummern({{5000, 5050}});
    return l;
}

// Turns a stored flag into exactly 0 or 1, so that it can serve as a factor or be multiplied by a
// bit weight. A stored -1 would otherwise subtract an area or spoil the mask.
int flag(int wert) { return wert != 0 ? 1 : 0; }
} // namespace

EuerBO *EuerBO::getInstance()
{
    // For callers that don't need to know whether the data was reloaded.
    bool aufgefrischt = false;
    return getInstance(aufgefrischt);
}

EuerBO *EuerBO::getInstance(bool &pAufgefrischt)
{
    // Becomes true only if refresh runs in this call, which tells the caller that line objects
    // obtained earlier are no longer the cached ones.
    pAufgefrischt = false;
    bool neu = false;
    if (!EuerBOInstance) {
        EuerBOInstance = new EuerBO(); // lives for the whole run
        neu = true;
    }
    // A new factory's objects may sit at the old ones' addresses: compare
    // the factory itself as well as each data-access object.
    const bool factoryNeu = EuerBOInstance->factoryGewechselt();
    if (factoryNeu || EuerBOInstance->iEuerKontoDAO != DBXDAOFacotry->getEuerKontoDAO()
        || EuerBOInstance->iEuerKontoPlanDAO != DBXDAOFacotry->getEuerKontoPlanDAO()
        || EuerBOInstance->iKontoDAO != DBXDAOFacotry->getKontoDAO()) {
        // Also resets iVereinID to -1. If no club is open now, the local neu is lost, but the id
        // mismatch still triggers the refresh on a later call.
        EuerBOInstance->datenzugriffHolen();
        neu = true;
    }
    // Without a current club the instance is returned as it is, with nothing loaded by this call.
    if (QVRVerein && (neu || EuerBOInstance->iVereinID != QVRVerein->ID)) {
        EuerBOInstance->refresh();
        pAufgefrischt = true;
    }
    return EuerBOInstance;
}

void EuerBO::datenzugriffHolen()
{
    iEuerKontoDAO = DBXDAOFacotry->getEuerKontoDAO();
    iEuerKontoPlanDAO = DBXDAOFacotry->getEuerKontoPlanDAO();
    iKontoDAO = DBXDAOFacotry->getKontoDAO();
    // Marks the cached data as belonging to no club, so the next getInstance with a club open
    // refreshes it.
    iVereinID = -1;
}

void EuerBO::refresh()
{
    if (!QVRVerein)
        return;
    // Set first because getNichtZugeordneteKonto and the sums further down use iVereinID rather
    // than a parameter.
    iVereinID = QVRVerein->ID;
    BuchungBO *buchungBO = BuchungBO::getInstance();
    iKontoListe = buchungBO->getKontoList(iVereinID);
    iKontoSummen = iEuerKontoDAO->getEuerKontoSummen(iVereinID);
    iEuerKontoListe = getEuerKontoListe(iVereinID);
    // A club-year made before the template existed gets its lines now.
    if (iEuerKontoListe.isEmpty()) {
        vorlageUebernehmen(iVereinID, QVRVerein->RegisterJahr);
        iEuerKontoListe = getEuerKontoListe(iVereinID);
    }
    // The old entries point to line objects of the previous list and hold its amounts, so they
    // must go before anything is calculated from the new one.
    iMemo.clear();
    iEingabe.clear();
    iBuchungssummen.clear();
    // Must happen while Betrag still holds what the database returned; the first getEuerSumme of
    // such a line replaces it with the calculated value.
    for (const auto &[k, zeile] : iEuerKontoListe)
        if (kEingabeZeilen.contains(k))
            iEingabe.insert(k, zeile->Betrag);

    // Accounts without a mapping would be missing from the statement, so each gets one to the
    // default line. This needs iKontoListe loaded already.
    TDTOList<EUERKontoMapDTO> neu;
    for (const QString &nummer : getNichtZugeordneteKonto()) {
        auto map = std::make_shared<EUERKontoMapDTO>();
        map->Kennzahl = kStandardKennzahl;
        map->KontoNummer = nummer.toInt();
        map->VereinId = iVereinID;
        neu.add(map->getIndex(), map);
    }
    insertEuerKontoMapListe(neu, iVereinID);
    // Read again after the insert, so that iKontenJeZeile includes the mappings just added.
    mapListeSetzen(getEuerKontoMapListe(iVereinID));
}

void EuerBO::vorlageUebernehmen(int pVereinID, int pRegisterJahr)
{
    // Only what the club-year lacks: lines by Kennzahl, mappings of accounts
    // that are mapped to no line yet.
    const TDTOList<EUERKontoDTO> vorhanden = getEuerKontoListe(pVereinID);
    TDTOList<EUERKontoDTO> zeilen;
    for (const auto &[k, zeile] : getEuerKontoPlanListe(pVereinID))
        if (vorhanden.indexOf(k) < 0)
            zeilen.add(k, zeile);
    // Collected by account number alone: an account the club has mapped to some line gets no
    // template mapping, even if the template puts it on a different line. This keeps the user's
    // own assignments.
    QSet<int> gemappt;
    for (const auto &[key, map] : getEuerKontoMapListe(pVereinID))
        gemappt.insert(map->KontoNummer);
    TDTOList<EUERKontoMapDTO> vorlage = getEuerKontoMapListe(vorlageVereinID(pRegisterJahr));
    // If the template of the club's own year has no mappings, the one of the edition year stands
    // in.
    if (vorlage.isEmpty())
        vorlage = getEuerKontoMapListe(vorlageVereinID(QVREditionYear));
    TDTOList<EUERKontoMapDTO> map;
    for (const auto &[key, m] : vorlage)
        if (!gemappt.contains(m->KontoNummer))
            map.add(key, m);
    // Lines and mappings are written within one inTransaktion call, the lines first. The mappings
    // were read under the template's club id, hence the explicit pVereinID for the insert.
    inTransaktion([&] {
        if (!zeilen.isEmpty())
            insertEuerKontoListe(zeilen);
        insertEuerKontoMapListe(map, pVereinID);
    });
}

void EuerBO::refreshMapListe()
{
    if (QVRVerein)
        mapListeSetzen(getEuerKontoMapListe(QVRVerein->ID));
}

void EuerBO::mapListeSetzen(TDTOList<EUERKontoMapDTO> pListe)
{
    // Both views of the mappings are replaced together here, so they can't drift apart.
    // iKontenJeZeile keeps a set per line, so an account listed twice for the same line is counted
    // once by kontenBetrag.
    iEuerKontoMapListe = std::move(pListe);
    iKontenJeZeile.clear();
    for (const auto &[key, map] : iEuerKontoMapListe)
        iKontenJeZeile[map->Kennzahl].insert(map->KontoNummer);
}

void EuerBO::zuruecksetzen()
{
    // Without master data the lines keep their area flags and only the amounts are set to 0.
    const StammdatenDTO *st = QVRVerein ? QVRVerein->Stammdaten.get() : nullptr;
    inTransaktion([&] {
        for (const auto &[k, zeile] : iEuerKontoListe) {
            if (st)
                bereicheSetzen(*zeile, *st);
            zeile->Betrag = 0;
            // Going through updateEuerKonto rather than the data-access object also sets the typed
            // amounts in iEingabe to 0; otherwise the formulas would go on using them.
            updateEuerKonto(zeile);
        }
    });
    iMemo.clear();
}

void EuerBO::bereicheSetzen(EUERKontoDTO &pZeile, const StammdatenDTO &pStammdaten)
{
    // Changes the object only; the caller has to write it. The flags are copied raw, and
    // kontenBetrag normalises them when it reads them.
    pZeile.IZuordnung = pStammdaten.IsEuerIZugeordnet;
    pZeile.VZuordnung = pStammdaten.IsEuerVZugeordnet;
    pZeile.ZZuordnung = pStammdaten.IsEuerZZugeordnet;
    pZeile.WZuordnung = pStammdaten.IsEuerWZugeordnet;
}

void EuerBO::bereicheUebernehmen(int pVereinID, const StammdatenDTO &pStammdaten)
{
    // With no area chosen there is nothing to take over, and the areas stored in the lines stay as
    // they are.
    if (!flag(pStammdaten.IsEuerIZugeordnet) && !flag(pStammdaten.IsEuerVZugeordnet)
        && !flag(pStammdaten.IsEuerZZugeordnet) && !flag(pStammdaten.IsEuerWZugeordnet))
        return;
    inTransaktion([&] {
        for (const auto &[k, zeile] : getEuerKontoListe(pVereinID)) {
            bereicheSetzen(*zeile, pStammdaten);
            // Works on freshly read lines and writes them directly, so neither the cached lines
            // nor iMemo learn of the new areas; resetting iVereinID below makes up for that.
            iEuerKontoDAO->updateEuerKonto(zeile);
        }
    });
    // the cached lines are read anew at the next getInstance
    if (pVereinID == iVereinID)
        iVereinID = -1;
}

QString EuerBO::kontoText(const KontoDTO &pKonto)
{
    // Account 500 named "Miete" becomes "500 : Miete". The text is also the key of the account
    // lists, and getGegenMapKontoList compares by it, so both sides must be built here.
    return QString::number(pKonto.Nummer) + QStringLiteral(" : ") + pKonto.Bezeichnung;
}

TDTOList<KontoDTO> EuerBO::getMapKontoList(const QString &pKennzahl)
{
    TDTOList<KontoDTO> result;
    if (!QVRVerein)
        return result;
    for (const auto &[key, konto] : iKontoDAO->getKontoListe(pKennzahl, QVRVerein->ID))
        result.add(kontoText(*konto), konto);
    return result;
}

TDTOList<KontoDTO> EuerBO::getGegenMapKontoList(const QString &pKennzahl)
{
    TDTOList<KontoDTO> result;
    if (!QVRVerein)
        return result;
    // The counterpart of getMapKontoList: general ledger accounts not mapped to this line. An
    // account mapped to another line is not excluded by this test.
    const TDTOList<KontoDTO> zugeordnet = getMapKontoList(pKennzahl);
    for (const auto &[key, konto] : iKontoDAO->getKontoListe(QVRVerein->ID)) {
        const bool kandidat = Kontenrollen::istSachkonto(konto->Nummer);
        const QString text = kontoText(*konto);
        if (kandidat && zugeordnet.indexOf(text) < 0)
            result.add(text, konto);
    }
    return result;
}

std::shared_ptr<EUERKontoMapDTO> EuerBO::getGegenEuerKontoMap(int pKontoNummer,
                                                             const std::shared_ptr<EUERKontoDTO> &pEuerKonto)
{
    if (!pEuerKonto)
        return nullptr;
    // Looks for a line the account is already mapped to that has the same SteuerType and
    // RechnungsWeise as the given one, and returns the first such mapping. The club is taken from
    // the line, not from QVRVerein. Null means there is no such mapping.
    for (const auto &[key, map] : getEuerKontoMapListe(pKontoNummer, pEuerKonto->VereinId)) {
        const auto zeile = iEuerKontoDAO->getEuerKonto(map->Kennzahl, pEuerKonto->VereinId);
        if (zeile && zeile->SteuerType == pEuerKonto->SteuerType
            && zeile->RechnungsWeise == pEuerKonto->RechnungsWeise)
            return map;
    }
    return nullptr;
}

void EuerBO::updateEuerKonto(const std::shared_ptr<EUERKontoDTO> &pEuerKonto)
{
    if (!pEuerKonto)
        return;
    // The database comes first: if the write throws, iEingabe and iMemo are still unchanged, which
    // betragSpeichern relies on when it restores only the amount.
    iEuerKontoDAO->updateEuerKonto(pEuerKonto);
    const QString &k = pEuerKonto->Kennzahl;
    if (kEingabeZeilen.contains(k))
        iEingabe.insert(k, pEuerKonto->Betrag);
    if (const auto it = iMemo.find(k); it != iMemo.end())
        it.value()->Betrag = pEuerKonto->Betrag;
    else
        iMemo.insert(k, pEuerKonto);
    // Drops the kept result of this line and of the lines that depend on it, so the next
    // getEuerSumme calculates them anew.
    updateEuerSumme(k);
}

void EuerBO::betragSpeichern(const QString &pKennzahl, double pBetrag)
{
    // A Kennzahl that is not among the cached lines is ignored without a message.
    const auto zeile = getEuerKonto(pKennzahl);
    if (!zeile)
        return;
    // The line object is shared with the cache and must carry the new amount before it is written.
    // If the write fails, the old amount is put back and the exception passed on, so memory
    // doesn't show a value the database lacks.
    const double vorher = zeile->Betrag;
    zeile->Betrag = pBetrag;
    try {
        updateEuerKonto(zeile);
    } catch (...) {
        zeile->Betrag = vorher;
        throw;
    }
}

double EuerBO::getEuerSumme(const QString &pKennenzahl)
{
    return getEuerSumme(getEuerKonto(pKennenzahl));
}

double EuerBO::getEuerSumme(const std::shared_ptr<EUERKontoDTO> &pEUERKonto)
{
    if (!pEUERKonto)
        return 0;
    if (const auto it = iMemo.constFind(pEUERKonto->Kennzahl); it != iMemo.constEnd())
        return it.value()->Betrag;
    // berechne may read further lines and so fill iMemo on the way; that is why the iterator from
    // above isn't reused and iMemo is asked again before inserting.
    const double wert = berechne(*pEUERKonto);
    if (!iMemo.contains(pEUERKonto->Kennzahl)) {
        // The result is also placed in the line object itself, where holders of that object see
        // it. For the three input lines this overwrites the typed amount, which survives in
        // iEingabe.
        pEUERKonto->Betrag = wert;
        iMemo.insert(pEUERKonto->Kennzahl, pEUERKonto);
    }
    return wert;
}

void EuerBO::updateEuerSumme(const QString &pKennzahl)
{
    // Follows the dependents recursively without a list of visited lines; it ends because the
    // formula table has no cycle, and a new formula must keep it so. Example: a change of 6005902
    // drops 6001101 and 6006302, then 6001201 and 6005501, then 6006801 and what follows from it.
    iMemo.remove(pKennzahl);
    for (const QString &abh : direktAbhaengige(pKennzahl))
        updateEuerSumme(abh);
}

QStringList EuerBO::direktAbhaengige(const QString &pKennzahl)
{
    return abhaengige().value(pKennzahl);
}

const QHash<QString, QStringList> &EuerBO::abhaengige()
{
    // Inverts the formula table once: for each line read, the lines made from it. The entry for
    // 6012501 reads 6006601, so 6006601 leads to 6012501. The check for duplicates keeps a
    // dependent from being listed twice.
    static const QHash<QString, QStringList> graph = [] {
        QHash<QString, QStringList> g;
        for (const Formel &f : formeln())
            for (const QString &eingang : f.Liest)
                for (const QString &k : f.Kennzahlen)
                    if (!g[eingang].contains(k))
                        g[eingang] << k;
        return g;
    }();
    return graph;
}

bool EuerBO::hatSonderRechtsform(int pRechtsformId)
{
    static const QSet<int> formen{11, 12, 13, 14, 15, 16, 19, 27, 29, 79};
    return formen.contains(pRechtsformId);
}

QString EuerBO::nichtBerechenbar()
{
    // An empty result means the statement can be calculated, and one chosen area is enough. A
    // missing club or missing master data also yields the message.
    const StammdatenDTO *st = QVRVerein ? QVRVerein->Stammdaten.get() : nullptr;
    if (st && (flag(st->IsEuerIZugeordnet) || flag(st->IsEuerVZugeordnet) || flag(st->IsEuerZZugeordnet)
               || flag(st->IsEuerWZugeordnet)))
        return {};
    return QStringLiteral("Die Einnahmenüberschussrechnung kann noch nicht berechnet werden: Für sie ist noch "
                          "kein Vereinsbereich gewählt.\rBitte wählen Sie die Vereinsbereiche im Fenster "
                          "„EÜR Info“ (Elster, „EÜR - Einnahmenüberschussrechnung“).");
}

double EuerBO::summe(std::initializer_list<const char *> pKennzahlen)
{
    double s = 0;
    for (const char *k : pKennzahlen)
        s += S(k);
    return s;
}

double EuerBO::eingabe(const EUERKontoDTO &pZeile) const
{
    // Reads the kept typed amount rather than pZeile.Betrag, which may already hold a calculated
    // result; 0 means nothing was typed.
    return iEingabe.value(pZeile.Kennzahl, 0.0);
}

std::array<bool, 4> EuerBO::bereiche() const
{
    if (!QVRVerein || !QVRVerein->Stammdaten)
        return {};
    const StammdatenDTO &st = *QVRVerein->Stammdaten;
    // The order is I, V, Z, W; anteilVon hands the array on as it is. Without a club or its master
    // data all four are false.
    return {flag(st.IsEuerIZugeordnet) == 1, flag(st.IsEuerVZugeordnet) == 1, flag(st.IsEuerZZugeordnet) == 1,
            flag(st.IsEuerWZugeordnet) == 1};
}

double EuerBO::anteilVon(double pBetrag) const
{
    // Spreads an amount from the inventory over the areas by the club's percentages and keeps the
    // part of the chosen areas, since the assets are not recorded per area here.
    const TAfaVerteilung v =
        TAfaVerteilung::berechnen(pBetrag, TAfaVerteilung::prozente(QVRVerein ? QVRVerein->Stammdaten.get() : nullptr));
    return QVRFormat::euros(v.teil(bereiche()));
}

double EuerBO::buchungssumme(Buchungssumme pArt) const
{
    if (!QVRVerein)
        return 0;
    // Whenever a club is open, its Stammdaten must be set; they are used directly here.
    const StammdatenDTO &st = *QVRVerein->Stammdaten;
    const QString jahr = QString::number(QVRVerein->RegisterJahr);
    const auto beginn = QVRFormat::strToDateTime(QStringLiteral("01.01.") + jahr);
    const auto ende = QVRFormat::strToDateTime(QStringLiteral("31.12.") + jahr);
    BuchungBO *b = BuchungBO::getInstance();
    const int i = st.IsEuerIZugeordnet, v = st.IsEuerVZugeordnet, z = st.IsEuerZZugeordnet, w = st.IsEuerWZugeordnet;
    const int schluessel = flag(i) + 2 * flag(v) + 4 * flag(z) + 8 * flag(w);
    auto it = iBuchungssummen.constFind(schluessel);
    if (it == iBuchungssummen.constEnd())
        it = iBuchungssummen.insert(schluessel, b->getEUERBuchungssummen(iVereinID, beginn, ende, i, v, z, w));
    switch (pArt) {
    case Buchungssumme::Einnahme:
        return it->Einnahme;
    case Buchungssumme::SteuerFrei:
        return it->SteuerFrei;
    case Buchungssumme::SteuerPflichtigNetto:
        return it->SteuerPflichtigNetto;
    case Buchungssumme::SteuerPflichtigSteuer:
        return it->SteuerPflichtigSteuer;
    }
    return 0;
}

double EuerBO::vorsteuer() const
{
    if (!QVRVerein)
        return 0;
    const StammdatenDTO &st = *QVRVerein->Stammdaten;
    // Vorsteuer is indexed by a combination of areas, so the mask must be built from the weights
    // of EuerKontoSumme. One lookup per account then gives the value for all chosen areas
    // together.
    const int maske = flag(st.IsEuerIZugeordnet) * EuerKontoSumme::I + flag(st.IsEuerVZugeordnet) * EuerKontoSumme::V
        + flag(st.IsEuerZZugeordnet) * EuerKontoSumme::Z + flag(st.IsEuerWZugeordnet) * EuerKontoSumme::W;
    double s = 0;
    // Runs over every account with sums, whether or not it is mapped to a line.
    for (const EuerKontoSumme &konto : iKontoSummen)
        s += konto.Vorsteuer[maske];
    return s;
}

double EuerBO::kontenBetrag(const EUERKontoDTO &pZeile) const
{
    const int art = pZeile.RechnungsWeise;
    // Only 1 to 4 are calculated from accounts: 1 income, 2 net income, 3 expense, 4 net expense.
    // Because of this test the default branch below can only mean 4.
    if (art < 1 || art > 4)
        return 0;
    // The areas come from the line itself, not from the club's current choice as in vorsteuer, so
    // a change of areas takes effect here once it has been written into the lines.
    const int f[4] = {flag(pZeile.IZuordnung), flag(pZeile.VZuordnung), flag(pZeile.ZZuordnung),
                      flag(pZeile.WZuordnung)};
    const int maske = f[0] * EuerKontoSumme::I + f[1] * EuerKontoSumme::V + f[2] * EuerKontoSumme::Z
        + f[3] * EuerKontoSumme::W;
    double s = 0;
    for (const int nummer : iKontenJeZeile.value(pZeile.Kennzahl)) {
        const auto it = iKontoSummen.constFind(nummer);
        // A mapped account without an entry in the sums contributes nothing.
        if (it == iKontoSummen.constEnd())
            continue;
        const EuerKontoSumme &k = it.value();
        switch (art) {
        case 1:
        case 2: {
            const auto &werte = art == 1 ? k.Einnahme : k.EinnahmeNetto;
            for (int b = 0; b < 4; ++b)
                s += f[b] * werte[b];
            break;
        }
        case 3:
            s += k.Ausgabe[maske];
            break;
        default:
            s += k.AusgabeNetto[maske];
        }
    }
    return s;
}

double EuerBO::berechne(const EUERKontoDTO &pZeile)
{
    bool ok = false;
    // Formulas are found by number, so "06000101" would match 6000101 too. A Kennzahl that is no
    // integer raises an error rather than counting as 0.
    const int nummer = pZeile.Kennzahl.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'") + pZeile.Kennzahl + QStringLiteral("' ist kein gültiger Integerwert"));
    // The pointers stay valid because formeln returns one static table that is not changed after
    // it is built.
    static const QHash<int, const Formel *> jeKennzahl = [] {
        QHash<int, const Formel *> h;
        for (const Formel &f : formeln())
            for (const QString &k : f.Kennzahlen)
                h.insert(k.toInt(), &f);
        return h;
    }();
    // A formula takes precedence over the line's RechnungsWeise. Only lines without one are looked
    // at further: 9 means the stored amount stands, anything else is summed from the accounts.
    if (const Formel *f = jeKennzahl.value(nummer))
        return f->Wert(*this, pZeile);
    if (pZeile.RechnungsWeise == 9)
        return pZeile.Betrag;
    return kontenBetrag(pZeile);
}

const std::vector<EuerBO::Formel> &EuerBO::formeln()
{
    using Z = const EUERKontoDTO &;
    // T of the small-business limit: the income less the lines of assets, car
    // use, withdrawals and refunded VAT.
    const auto kleinT = [](EuerBO &bo) {
        // Income of 20000 with 3000 on 6000801 and nothing on the other three gives 17000, which
        // is below the limit although the income as a whole is not.
        return bo.buchungssumme(Buchungssumme::Einnahme) - bo.S("6000801") - bo.S("6000901") - bo.S("6001001")
            - bo.S("6000701");
    };
    // Income that carries output tax is a VAT-liable club's: never a small
    // business's, whatever its amount.
    const auto kleinunternehmer = [](EuerBO &bo, double t) {
        // The tax is compared in whole cents, so a remainder such as 0.004 from adding doubles
        // doesn't count as output tax.
        return t < kKleinunternehmerGrenze && QVRFormat::cents(bo.buchungssumme(Buchungssumme::SteuerPflichtigSteuer)) == 0;
    };
    const auto positiv = [](double w) { return w >= 0 ? w : 0.0; };
    const QStringList kleinEingang{"6000801", "6000901", "6001001", "6000701"};
    // Each entry holds the lines it makes, the lines it reads and the calculation. The second list
    // must name what the result depends on, directly or through its inputs: abhaengige knows
    // nothing else, and a forgotten input would leave an outdated result in iMemo. The table
    // outlives this call, so its lambdas capture the helpers above by copy.
    static const std::vector<Formel> tabelle{
        {{"6000101"}, kleinEingang,
         [=](EuerBO &bo, Z z) {
             // A typed amount other than 0 overrides the calculation, including the test of the
             // limit.
             if (const double e = bo.eingabe(z); e != 0)
                 return e;
             const double t = kleinT(bo);
             return kleinunternehmer(bo, t) ? t : 0.0;
         }},
        {{"6000201"}, kleinEingang,
         [=](EuerBO &bo, Z z) {
             if (const double e = bo.eingabe(z); e != 0)
                 return e;
             // The limit only decides whether the line is filled; the amount is the tax-free
             // income, not T.
             return kleinunternehmer(bo, kleinT(bo)) ? bo.buchungssumme(Buchungssumme::SteuerFrei) : 0.0;
         }},
        {{"6000301"}, {"6000101"}, [](EuerBO &bo, Z z) { return bo.S("6000101") > 0 ? 0.0 : bo.eingabe(z); }},
        {{"6000401"}, {"6000101", "6000801", "6000901", "6001001"},
         [](EuerBO &bo, Z) {
             // A positive 6000101 means the income is already reported there, so this line and its
             // neighbours 6000301, 6000501 and 6000601 become 0 and 6001201 doesn't count it
             // twice. Otherwise the lines with a place of their own are taken out: 50000 net less
             // 5000 and 1000 leaves 44000, and the total adds those 6000 again.
             return bo.S("6000101") > 0 ? 0.0
                                       : bo.buchungssumme(Buchungssumme::SteuerPflichtigNetto) - bo.S("6000801")
                     - bo.S("6000901") - bo.S("6001001");
         }},
        {{"6000501"}, {"6000101", "6000701"},
         [](EuerBO &bo, Z) {
             // 6000701 is an item of its own in the total 6001201 as well, so it is taken out of
             // the tax-free income here.
             return bo.S("6000101") > 0 ? 0.0 : bo.buchungssumme(Buchungssumme::SteuerFrei) - bo.S("6000701");
         }},
        {{"6000601"}, {"6000101"},
         [](EuerBO &bo, Z) {
             return bo.S("6000101") > 0 ? 0.0 : bo.buchungssumme(Buchungssumme::SteuerPflichtigSteuer);
         }},
        {{"6001201", "6005501"},
         {"6000101", "6000301", "6000401", "6000501", "6000601", "6000701", "6000801", "6000901", "6001001",
          "6001101"},
         [](EuerBO &bo, Z) {
             // 6000201 is not among the items: it is reported beside 6000101 but does not raise
             // the total.
             return bo.summe({"6000101", "6000301", "6000401", "6000501", "6000601", "6000701", "6000801",
                              "6000901", "6001001", "6001101"});
         }},
        {{"6001901"}, {}, [](EuerBO &bo, Z) { return bo.anteilVon(InventarBO::getInstance()->getAfA(gebaeude())); }},
        {{"6002001"}, {}, [](EuerBO &bo, Z) { return bo.anteilVon(InventarBO::getInstance()->getAfA(immateriell())); }},
        {{"6002101"}, {},
         [](EuerBO &bo, Z) {
             InventarBO *inv = InventarBO::getInstance();
             // The part that getAfA returns for 100.0 has its own line, 6002301. Of 3000 in all
             // with 800 in that part, 2200 stay here, so the expense total, which reads both
             // lines, counts nothing twice.
             return bo.anteilVon(inv->getAfA(beweglich()) - inv->getAfA(beweglich(), 100.0));
         }},
        {{"6002201"}, {}, [](EuerBO &bo, Z) { return bo.anteilVon(InventarBO::getInstance()->getSonderAfA()); }},
        {{"6002301"}, {},
         [](EuerBO &bo, Z) { return bo.anteilVon(InventarBO::getInstance()->getAfA(beweglich(), 100.0)); }},
        {{"6002401"}, {}, [](EuerBO &bo, Z) { return bo.anteilVon(InventarBO::getInstance()->getAbgaenge()); }},
        {{"6003302"}, {},
         [](EuerBO &bo, Z) { return bo.anteilVon(InventarBO::getInstance()->getAfA(sammelposten())); }},
        {{"6005001"}, {}, [](EuerBO &bo, Z) { return bo.vorsteuer(); }},
        {{"6005201", "6006301"}, {"6005901", "6006901", "6005401"},
         [](EuerBO &bo, Z) { return bo.summe({"6005901", "6006901", "6005401"}); }},
        {{"6001101", "6006302"}, {"6005902", "6005402"},
         [](EuerBO &bo, Z) { return bo.summe({"6005902", "6005402"}); }},
        {{"6005301", "6005601"},
         {"6001401", "6001501", "6001601", "6001701", "6001801", "6001901", "6002001", "6002101", "6002201",
          "6003102", "6002301", "6003302", "6002401", "6003201", "6003703", "6003301", "6003901", "6004004",
          "6004003", "6004801", "6004304", "6004402", "6004501", "6004202", "6004303", "6005001", "6005101",
          "6005201", "6004901", "6004002", "6004102", "6005002", "6003101", "6004302", "6005303", "6005801",
          "6005903", "6006003", "6006103", "6002701", "6003702"},
         [](EuerBO &bo, Z) {
             // Of the expense lines, 6002701 is subtracted and 6003702 added apart from the list:
             // items of 10000 with 300 and 200 there give 9900. Both must still be named among the
             // lines read above.
             return bo.summe({"6001401", "6001501", "6001601", "6001701", "6001801", "6001901", "6002001",
                              "6002101", "6002201", "6003102", "6002301", "6003302", "6002401", "6003201",
                              "6003703", "6003301", "6003901", "6004004", "6004003", "6004801", "6004304",
                              "6004402", "6004501", "6004202", "6004303", "6005001", "6005101", "6005201",
                              "6004901", "6004002", "6004102", "6005002", "6003101", "6004302", "6005303",
                              "6005801", "6005903", "6006003", "6006103"})
                 - bo.S("6002701") + bo.S("6003702");
         }},
        {{"6006801"},
         {"6005501", "6005601", "6007302", "6007402", "6007502", "6006401", "6004804", "6006702", "6006703"},
         [](EuerBO &bo, Z) {
             // Income less expenses, then the corrections, of which only 6004804 is subtracted:
             // 50000 less 30000 with a 6004804 of 500 and no others gives 19500.
             return bo.S("6005501") - bo.S("6005601") + bo.S("6007302") + bo.S("6007402") + bo.S("6007502")
                 + bo.S("6006401") - bo.S("6004804") + bo.S("6006702") + bo.S("6006703");
         }},
        {{"6007002", "6012403"}, {"6006801", "6006903"}, [](EuerBO &bo, Z) { return bo.summe({"6006801", "6006903"}); }},
        {{"6007202"}, {"6007002", "6007102"}, [](EuerBO &bo, Z) { return bo.summe({"6007002", "6007102"}); }},
        {{"6012501"}, {"6006601"}, [](EuerBO &bo, Z) { return bo.S("6006601"); }},
        {{"6012802"}, {"6012403", "6012502", "6012602", "6012702"},
         [](EuerBO &bo, Z) { return bo.summe({"6012403", "6012502", "6012602", "6012702"}); }},
        {{"6012201"}, {"6012802"}, [=](EuerBO &bo, Z) { return positiv(bo.S("6012802")); }},
        {{"6012202"}, {"6004303"}, [](EuerBO &bo, Z) { return bo.S("6004303"); }},
        {{"6012301"}, {"6006701"}, [](EuerBO &bo, Z) { return bo.S("6006701"); }},
        {{"6012601"}, {"6012501", "6012201", "6012301"},
         [](EuerBO &bo, Z) { return bo.S("6012501") - bo.S("6012201") - bo.S("6012301"); }},
        {{"6012901"}, {"6012601"}, [=](EuerBO &bo, Z) { return positiv(bo.S("6012601")); }},
        {{"6013502"}, {"6012601"},
         [](EuerBO &bo, Z) {
             // Counterpart of 6012901, which takes the same value when it is positive. With
             // 6012601 at -300 this line shows 300 and 6012901 shows 0, so 6013201 and 6013301
             // work with amounts free of a sign.
             const double w = bo.S("6012601");
             return w <= 0 ? -w : 0.0;
         }},
        {{"6013702"}, {"6012802"},
         [](EuerBO &bo, Z) {
             // The same split for 6012802: a positive value goes to 6012201, a negative one
             // appears here without its sign and is subtracted in 6013201.
             const double w = bo.S("6012802");
             return w <= 0 ? -w : 0.0;
         }},
        {{"6013201"}, {"6013502", "6013602", "6013702", "6013802"},
         [](EuerBO &bo, Z) { return bo.S("6013502") + bo.S("6013602") - bo.S("6013702") - bo.S("6013802"); }},
        {{"6013202"}, {"6013201"}, [=](EuerBO &bo, Z) { return positiv(bo.S("6013201")); }},
        {{"6013301"}, {"6012901", "6013001", "6013202"},
         [](EuerBO &bo, Z) { return bo.S("6012901") + bo.S("6013001") - bo.S("6013202"); }},
        // Reads 6013301, which only these three make.
        {{"6013401"}, {"6012901", "6013001", "6013202"},
         [=](EuerBO &bo, Z) { return positiv(bo.S("6013301") * 0.06); }},
        {{"6013801"}, {"6012202", "6012302"},
         [=](EuerBO &bo, Z) { return positiv(bo.S("6012202") - bo.S("6012302") - 2050.0); }},
        {{"6007102", "6013901"}, {"6013401", "6013801"},
         [](EuerBO &bo, Z) {
             // Takes the smaller of the 6 percent amount and the ceiling. With 6013301 at 40000,
             // 6013401 is 2400; 6012202 at 5000 and 6012302 at 1000 leave a ceiling of 5000 - 1000
             // - 2050 = 1950, so 1950 results. If the ceiling is 0, so is the result.
             const double r = std::abs(bo.S("6013401"));
             const double hoechst = bo.S("6013801");
             return hoechst >= r ? r : hoechst;
         }},
    };
    return tabelle;
}

QStringList EuerBO::getNichtZugeordneteKonto()
{
    const TDTOList<EUERKontoMapDTO> zugeordnet = iEuerKontoDAO->getZugeordnetEuerKontoMapListe(4, iVereinID);
    QStringList result;
    for (const auto &[key, konto] : iKontoListe) {
        // the Sachkonten up to the last but one split account (899 and 990 stay out)
        const bool sachkonto = Kontenrollen::kSachkonten.enthaelt(konto->Nummer) && konto->Nummer < Kontenrollen::kAufzuteilen.bis;
        // The mappings are looked up by the account number as text, so the number has to be
        // converted the same way on both sides.
        if (sachkonto && zugeordnet.indexOf(QString::number(konto->Nummer)) < 0)
            result << QString::number(konto->Nummer);
    }
    return result;
}

std::shared_ptr<EUERKontoDTO> EuerBO::getEuerKonto(const QString &pKennzahl, int /*pVereinID*/)
{
    // The club id has no effect: the line comes from the cached list of the loaded club. For
    // another club's lines use getEuerKontoListe.
    return getEuerKonto(pKennzahl);
}

std::shared_ptr<EUERKontoDTO> EuerBO::getEuerKonto(const QString &pKennzahl)
{
    // Returns the cached object itself, not a copy, so a change to it is seen by later
    // calculations.
    return iEuerKontoListe.find(pKennzahl);
}

TDTOList<EUERKontoDTO> EuerBO::getEuerKontoPlanListe(int pVereinID) { return iEuerKontoPlanDAO->getEuerKontoListe(pVereinID); }
TDTOList<EUERKontoDTO> EuerBO::getEuerKontoListe(int pVereinID) { return iEuerKontoDAO->getEuerKontenListe(pVereinID); }
TDTOList<EUERKontoDTO> EuerBO::getEuerKontoListe(const QString &pSteuerType, int pVereinID)
{
    return iEuerKontoDAO->getEuerKontenListe(pSteuerType, pVereinID);
}
std::shared_ptr<EUERKontoMapDTO> EuerBO::getEuerKontoMap(int pKontoNummer, int pRechnungsweise, int pVereinID)
{
    return iEuerKontoDAO->getEuerKontoMap(pKontoNummer, pRechnungsweise, pVereinID);
}
TDTOList<EUERKontoMapDTO> EuerBO::getEuerKontoMapListe(int pVereinID) { return iEuerKontoDAO->getEuerKontoMapListe(pVereinID); }
TDTOList<EUERKontoMapDTO> EuerBO::getEuerKontoMapListe(int pKontoNummer, int pVereinID)
{
    return iEuerKontoDAO->getEuerKontoMapListe(pKontoNummer, pVereinID);
}
void EuerBO::insertEuerKontoListe(const TDTOList<EUERKontoDTO> &p) { iEuerKontoDAO->insertEuerKontenListe(p); }
void EuerBO::insertEuerKontoMap(const QString &pKennzahl, int pKontoNummer, int pVereinID)
{
    // The inserts and deletes of mappings below write to the database only. kontenBetrag goes on
    // using the accounts in iKontenJeZeile until refreshMapListe or refresh reads them again.
    iEuerKontoDAO->insertEuerKontoMap(pKennzahl, pKontoNummer, pVereinID);
}
void EuerBO::insertEuerKontoMap(const std::shared_ptr<EUERKontoMapDTO> &pEuerKontoMap)
{
    if (!pEuerKontoMap)
        return;
    // Unlike the overload with single values, this one leaves an existing mapping of the same
    // line, account and club alone.
    if (!iEuerKontoDAO->getEuerKontoMap(pEuerKontoMap->Kennzahl, pEuerKontoMap->KontoNummer, pEuerKontoMap->VereinId))
        iEuerKontoDAO->insertEuerKontoMap(pEuerKontoMap);
}
void EuerBO::insertEuerKontoMapListe(const TDTOList<EUERKontoMapDTO> &p) { iEuerKontoDAO->insertEuerKontoMapListe(p); }
void EuerBO::insertEuerKontoMapListe(const TDTOList<EUERKontoMapDTO> &p, int pVereinID)
{
    // refresh calls this even when each account already has its line, so an empty list is normal
    // and must not reach the database.
    if (!p.isEmpty())
        iEuerKontoDAO->insertEuerKontoMapListe(p, pVereinID);
}
void EuerBO::deleteEuerKonto(int pVereinID) { iEuerKontoDAO->deleteEuerKonto(pVereinID); }
void EuerBO::deleteEuerKontoMap(const QString &pKennzahl, int pKontoNummer, int pVereinID)
{
    iEuerKontoDAO->deleteEuerKontoMap(pKennzahl, pKontoNummer, pVereinID);
}
void EuerBO::deleteEuerKontoMap(const std::shared_ptr<EUERKontoMapDTO> &p) { iEuerKontoDAO->deleteEuerKontoMap(p); }
void EuerBO::deleteEuerKontoMap(int pVereinID) { iEuerKontoDAO->deleteEuerKontoMap(pVereinID); }
void EuerBO::deleteEuerKontoMapListe(const TDTOList<EUERKontoMapDTO> &pListe)
{
    // Deletes one mapping at a time and opens no transaction itself; a caller that needs all or
    // nothing has to provide one.
    for (const auto &[key, map] : pListe)
        iEuerKontoDAO->deleteEuerKontoMap(map);
}
QString EuerBO::getRechtsform(int pRechtsformID) { return iEuerKontoPlanDAO->getRechtsform(pRechtsformID); }
