#pragma once

#include <functional>

// Modal results with which the section windows tell the main window where to go next.
enum TNavigationCode : int {
    ncOK = 1,
    ncHauptmenue = 2,
    ncBuchung = 100,
    ncAbrechnung = 101,
    ncPlanung = 102,
    ncInventar = 103,
    ncSpende = 104,
    ncKontenplan = 105,
    ncStammdaten = 107,
    ncInventarkontenplan = 109,
    ncDatenSichern = 111,
    ncDatenZuruecksichern = 112,
    ncDatenUebernehmen = 113,
    ncDatenImportieren = 114,
    ncAuswertung = 118,
    ncDatenExportieren = 119,
    ncElsterUStVoranmeldung = 126,
    ncElsterEUER = 127,
    ncElsterSondervorauszahlung = 128,
    ncElsterDauerfristverlaengerung = 129,
    ncElsterStammdaten = 130,
    ncSpendenAnzeigen = -125,
    ncSachSpendeAnlegen = -124,
    ncGeldSpendeAnlegen = -123,
    ncSpenderAnzeigen = -122,
    ncSpenderAuswaehlen = -121,
    ncSpenderNeu = -120,
};

// The entry points of the section windows. Each opens its window modally and
// returns its modal result; reference arguments are handed back by the window.
// An entry left empty means the section is not available yet.
struct TSectionEntries {
    std::function<int(int &aFKontoNr)> Finanzkonten;
    std::function<int(int &pKommvon, int pFKontoNr)> Buchung;
    std::function<int(int &pKostenstelleNummer)> BKonten;
    std::function<int(int &pKommvon, int &pKostenstelleNummer)> Abrechnung;
    std::function<int(int &pKommvon, int &pKostenstelleNummer)> Planung;
    std::function<int(int &pKommvon)> Inventar;
    std::function<int(int &pKommvon)> Stammdaten;

    std::function<int()> SpendenVerwalten;
    // The receipts of one donor (-1: all receipts), in browse state.
    std::function<int(int pSpenderId)> SpendAnzeigen;
    // A new receipt of the given kind (1 money, 2 in kind), in insert state, not handed back.
    std::function<int(int &pSpendQuittungID, int pSpendQuittungArt)> SpendNeu;
    std::function<int(int &pSpenderID, int pState)> Spender;
    std::function<int(int &aSpenderId)> SpenderListe;

    std::function<int()> Daten;
    std::function<int()> DatenSichern;
    std::function<int()> DatenZuruecksichern;
    std::function<int()> DatenUebernehmen;
    std::function<int()> DatenImportieren;
    std::function<int()> DatenExportieren;

    std::function<int()> Elster;
    std::function<int()> ElsterUStVoranmeldung;
    std::function<int()> EUER;
    std::function<int()> ElsterSondervorauszahlung;
    std::function<int()> ElsterDauerfristverlaengerung;
    std::function<int()> ElsterStammdaten;
};

// Follows the navigation codes from section to section. The main window owns
// one navigator and calls the handler of the pressed section button; the chain
// ends with the first code the current handler does not follow.
class TSectionNavigator
{
public:
    enum class TSection { Buchhaltung, Abrechnung, Inventar, Stammdaten, Spenden, Daten, Elster };

    // kommvon is the main window's caller code, handed to the sections by reference.
    explicit TSectionNavigator(int &kommvon);

    TSectionEntries &entries() { return m_entries; }
    // Called once after a chain that went through the master data section.
    void setAktualisieren(std::function<void()> aktualisieren) { m_aktualisieren = std::move(aktualisieren); }

    // True when every window the section's button opens first is registered.
    bool isAvailable(TSection section) const;

    void btnBuchhaltungClick() { run(TSection::Buchhaltung, ncBuchung); }
    void btnAbrechnungClick() { run(TSection::Abrechnung, ncAbrechnung); }
    void btnInventarClick() { run(TSection::Inventar, ncInventar); }
    void btnStammdatenClick() { run(TSection::Stammdaten, ncStammdaten); }
    void btnSpendClick() { run(TSection::Spenden, ncSpende); }
    void btnSicherungClick() { run(TSection::Daten, 0); }
    void btnElsterClick() { run(TSection::Elster, 0); }

    int AktForm = 0;    // last code received
    int fBKontoNr = 0;  // cost centre last chosen in the settlement section

private:
    void run(TSection section, int code);
    int openSection(TSection section, int code);
    int openSpenden();
    int openDaten();
    int openElster();
    int got(int code);
    int callIfSet(const std::function<int()> &entry);
    // The section that follows `code` after `from`, or false when the chain ends.
    static bool follows(TSection from, int code, TSection &next);

    int &kommvon;
    TSectionEntries m_entries;
    std::function<void()> m_aktualisieren;
};
