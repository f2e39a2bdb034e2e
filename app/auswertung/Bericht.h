#pragma once

// Every report of the evaluation window's menu by what it is. The print
// centre's tiles and the declaration windows ask for a report by it, so a
// renamed menu entry still opens its report.
enum class TBericht {
    Keiner,
    // Abschlüsse
    TitelJahresabschluss,
    Kontenzusammenstellung,
    Jahresabschluss,
    GVRechnungMonatlich,
    GVRechnungVierteljaehrlich,
    GVRechnungJaehrlich,
    Kostenverteilung,
    NichtGemeinnuetzigerJahresabschluss,
    Vermoegensaufstellung,
    Inventarliste,
    Spenderliste,
    Zuwendungsbescheinigung,
    Sammelbestaetigung,
    AbrechnungNachBeleg,
    AbrechnungNachGegenkonto,
    AbrechnungVergleichPlanung,
    Haushaltplaene,
    // Journale
    FinanzkontenMonatlich,
    FinanzkontenVierteljaehrlich,
    FinanzkontenJaehrlich,
    SachkontenMitZuteilung,
    SachkontenOhneZuteilung,
    EuerJournal,
    AnlageAVEuerAutomatik,
    AnlageAVEuerManuell,
    AnlageEuerAutomatik,
    AnlageEuerManuell,
    AnlageSZE,
    // Umsatzsteuer
    UStVoranmeldungMonatlich,
    UStVoranmeldungVierteljaehrlich,
    UStVoranmeldungJaehrlich,
    UStJournalMonatlich,
    UStJournalVierteljaehrlich,
    UStJournalJaehrlich,
    VStJournalMonatlich,
    VStJournalVierteljaehrlich,
    VStJournalJaehrlich,
    NichtabzugsfaehigeVorsteuer,
    SteuerfreieUmsaetze,
    Dauerfristverlaengerung,
    Sondervorauszahlung,
    // Kontenplan
    EigenerKontenplan,
    VollstaendigerKontenplan,
    Kostenstellenplan,
    Inventarkontenplan,
};
