/*
 * Runs the main window's sections as a chain: each window opened returns a code, and that code
 * picks the section that opens next. The loop in run checks that a section is registered, opens it
 * through openSection and asks follows for the successor. The windows share the caller code
 * kommvon by reference, while AktForm keeps the last code recorded by got. Code 103 returned from
 * the Buchhaltung section, for example, leads to Inventar, and code 2 ends the chain.
 */
#include "app/SectionNavigator.h"

#include "common/QVRLogger.h"

TSectionNavigator::TSectionNavigator(int &kommvon)
    : kommvon(kommvon)
{
}

// Covers just the entries that openSection calls without a test of their own, since calling an
// empty std::function throws. Optional follow-up windows, such as SpendNeu or DatenSichern, are
// tested where they are called.
bool TSectionNavigator::isAvailable(TSection section) const
{
    const TSectionEntries &e = m_entries;
    switch (section) {
    case TSection::Buchhaltung: return e.Finanzkonten && e.Buchung;
    case TSection::Abrechnung: return e.BKonten && e.Abrechnung && e.Planung;
    case TSection::Inventar: return bool(e.Inventar);
    case TSection::Stammdaten: return bool(e.Stammdaten);
    case TSection::Spenden: return bool(e.SpendenVerwalten);
    case TSection::Daten: return bool(e.Daten);
    case TSection::Elster: return bool(e.Elster);
    }
    return false;
}

void TSectionNavigator::run(TSection section, int code)
{
    bool stammdatenBesucht = false;
    for (;;) {
        // Checked again for each hop, because a returned code can lead to a section whose windows
        // are not registered.
        if (!isAvailable(section)) {
            TLogger::getInstance().Info(QStringLiteral("Bereich nicht verfügbar, Navigation endet bei Code %1").arg(code));
            break;
        }
        if (section == TSection::Stammdaten)
            stammdatenBesucht = true;
        code = openSection(section, code);
        TSection next;
        if (!follows(section, code, next))
            break;
        section = next;
    }
    // Runs after the loop, so several visits to Stammdaten in one chain still cause one call.
    if (stammdatenBesucht && m_aktualisieren)
        m_aktualisieren();
}

// next is meaningful only when the result is true.
bool TSectionNavigator::follows(TSection from, int code, TSection &next)
{
    if (from == TSection::Daten || from == TSection::Elster)
        return false;
    switch (code) {
    case ncBuchung: next = TSection::Buchhaltung; return true;
    case ncAbrechnung: next = TSection::Abrechnung; return true;
    // 102 is followed only from within Abrechnung; coming from any other section it ends the
    // chain.
    case ncPlanung:
        next = TSection::Abrechnung;
        return from == TSection::Abrechnung;
    case ncInventar: next = TSection::Inventar; return true;
    case ncSpende: next = TSection::Spenden; return true;
    case ncStammdaten: next = TSection::Stammdaten; return true;
    default: return false;
    }
}

int TSectionNavigator::openSection(TSection section, int code)
{
    TSectionEntries &e = m_entries;
    switch (section) {
    case TSection::Buchhaltung: {
        int konto = -1;
        // Without 100 from the account choice the chain ends, and AktForm becomes 2 whatever the
        // window returned.
        if (got(e.Finanzkonten(konto)) != ncBuchung)
            return got(ncHauptmenue);
        return got(e.Buchung(kommvon, konto));
    }
    case TSection::Abrechnung: {
        // Coming from the settlement or the planning window the cost centre is already chosen.
        if (kommvon != ncAbrechnung && kommvon != ncPlanung)
            code = got(e.BKonten(fBKontoNr));
        // The two tests run in sequence on the same code: when Abrechnung returns 102, Planung
        // opens in this same pass. If Planung then returns 101, run comes back here, and fBKontoNr
        // still holds the chosen number.
        if (code == ncAbrechnung)
            code = got(e.Abrechnung(kommvon, fBKontoNr));
        if (code == ncPlanung)
            code = got(e.Planung(kommvon, fBKontoNr));
        return code;
    }
    case TSection::Inventar: return got(e.Inventar(kommvon));
    case TSection::Stammdaten: return got(e.Stammdaten(kommvon));
    case TSection::Spenden: return openSpenden();
    case TSection::Daten: return openDaten();
    case TSection::Elster: return openElster();
    }
    return ncHauptmenue;
}

// Records a window's result. Plain returns of ncHauptmenue bypass it, so AktForm then keeps the
// code of the last window.
int TSectionNavigator::got(int code)
{
    AktForm = code;
    return code;
}

int TSectionNavigator::callIfSet(const std::function<int()> &entry)
{
    return entry ? got(entry()) : ncHauptmenue;
}

int TSectionNavigator::openSpenden()
{
    TSectionEntries &e = m_entries;
    const int hub = got(e.SpendenVerwalten());
    // A 101 or 102 left in kommvon would make a later Abrechnung skip the BKonten choice.
    kommvon = ncOK;
    int spenderId = -1;
    int quittungId = -1;
    switch (hub) {
    case ncSpendenAnzeigen:
        return e.SpendAnzeigen ? got(e.SpendAnzeigen(-1)) : ncHauptmenue;
    case ncSachSpendeAnlegen:
        return e.SpendNeu ? got(e.SpendNeu(quittungId, 2)) : ncHauptmenue;
    case ncGeldSpendeAnlegen:
        return e.SpendNeu ? got(e.SpendNeu(quittungId, 1)) : ncHauptmenue;
    case ncSpenderAnzeigen:
        // The result reaches AktForm but steers nothing; the returned 2 ends the chain.
        if (e.Spender)
            got(e.Spender(spenderId, 0));
        return ncHauptmenue;
    case ncSpenderAuswaehlen:
        // The list fills spenderId by reference, so it must run before SpendAnzeigen reads it.
        if (e.SpenderListe && got(e.SpenderListe(spenderId)) == ncSpende && e.SpendAnzeigen)
            return got(e.SpendAnzeigen(spenderId));
        return got(ncHauptmenue);
    case ncSpenderNeu:
        spenderId = ncSpenderNeu;
        if (e.Spender)
            got(e.Spender(spenderId, 2));
        return ncHauptmenue;
    default:
        return ncHauptmenue;
    }
}

int TSectionNavigator::openDaten()
{
    TSectionEntries &e = m_entries;
    switch (got(e.Daten())) {
    case ncDatenSichern: callIfSet(e.DatenSichern); break;
    case ncDatenZuruecksichern: callIfSet(e.DatenZuruecksichern); break;
    case ncDatenUebernehmen: callIfSet(e.DatenUebernehmen); break;
    case ncDatenImportieren: callIfSet(e.DatenImportieren); break;
    case ncDatenExportieren: callIfSet(e.DatenExportieren); break;
    default: break;
    }
    return ncHauptmenue;
}

int TSectionNavigator::openElster()
{
    TSectionEntries &e = m_entries;
    switch (got(e.Elster())) {
    case ncElsterUStVoranmeldung: callIfSet(e.ElsterUStVoranmeldung); break;
    case ncElsterEUER: callIfSet(e.EUER); break;
    case ncElsterSondervorauszahlung: callIfSet(e.ElsterSondervorauszahlung); break;
    case ncElsterDauerfristverlaengerung: callIfSet(e.ElsterDauerfristverlaengerung); break;
    case ncElsterStammdaten: callIfSet(e.ElsterStammdaten); break;
    default: break;
    }
    return ncHauptmenue;
}
