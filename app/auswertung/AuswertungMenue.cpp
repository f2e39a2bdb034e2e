/*
 * Holds the report menu as one constant tree and answers questions about it: by caption, by
 * report, or whether a report is built. Each node joins a caption with a report and a handler of
 * TfrmAuswertung, and submenus carry children instead. The searches walk the tree depth first and
 * return pointers into it, so a result lives as long as the tree searched. For the built-in menu
 * that is until the program ends. Captions are compared through ohneMarken, which makes marks and
 * case irrelevant.
 */
#include "app/auswertung/AuswertungMenue.h"

#include "app/auswertung/U_Auswertung.h"

#include <QAction>

namespace AuswertungMenue {

namespace {
using A = TfrmAuswertung;

// monthly, quarterly and yearly entries of one operation
std::vector<TEintrag> zeitraeume(TOperation op, TBericht monatlich, TBericht vierteljaehrlich, TBericht jaehrlich)
{
    // All three entries call the same handler, which tells them apart by the last value, 1 to 3,
    // read back through art. The empty braces stand for no children and true for visible.
    return {{"monatlich", monatlich, op, {}, true, 1},
            {"vierteljährlich", vierteljaehrlich, op, {}, true, 2},
            {"jährlich", jaehrlich, op, {}, true, 3}};
}

const TEintrag *mitBericht(const std::vector<TEintrag> &aEintraege, TBericht aBericht)
{
    // An entry is tested before its children, and the first hit in menu order wins, so a report
    // listed twice is found only at its first place. Recursion ends at entries without children.
    for (const TEintrag &e : aEintraege) {
        if (e.bericht == aBericht)
            return &e;
        if (const TEintrag *k = mitBericht(e.kinder, aBericht))
            return k;
    }
    return nullptr;
}

const TEintrag *kind(const TEintrag &aEintrag, const QString &aCaption)
{
    for (const TEintrag &k : aEintrag.kinder)
        if (qstrcmp(k.caption, "-") != 0 && captionGleich(QString::fromUtf8(k.caption), aCaption))
            return &k;
    return nullptr;
}

const TEintrag *suchenIn(const TEintrag &aEintrag, const QString &aCaption, const QString &aParentCaption)
{
    if (aParentCaption.isEmpty())
        return kind(aEintrag, aCaption);
    // Once a child matches the parent caption its answer is final for this branch, even when it is
    // nullptr. The entry passed in is itself not compared with the parent caption, so a direct
    // child of a top-level entry is found with an empty parent caption.
    if (const TEintrag *p = kind(aEintrag, aParentCaption))
        return kind(*p, aCaption);
    // Looking for "monatlich" under "G&&V Rechnung" finds no such child directly in "&Abschlüsse",
    // goes down into "&Gewinnermittlung", finds the parent there and returns its monthly entry.
    for (const TEintrag &k : aEintrag.kinder)
        if (!k.kinder.empty())
            if (const TEintrag *r = suchenIn(k, aCaption, aParentCaption))
                return r;
    return nullptr;
}
} // namespace

QString ohneMarken(const QString &aCaption)
{
    QString r;
    for (int i = 0; i < aCaption.size(); ++i) {
        if (aCaption[i] == QLatin1Char('&')) {
            // A doubled mark stands for one real "&", so "G&&V Rechnung" becomes "G&V Rechnung".
            // Skipping the second character keeps pairs apart: "&&&&" gives "&&", where it would
            // otherwise give "&&&". A single mark at the end of the text is dropped.
            if (i + 1 < aCaption.size() && aCaption[i + 1] == QLatin1Char('&')) {
                r += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        r += aCaption[i];
    }
    return r;
}

bool captionGleich(const QString &a, const QString &b)
{
    // Both sides are stripped, so a caption must be passed with its marks as in the menu. Text
    // already stripped to "G&V Rechnung" would lose its "&" as well and no longer match.
    return ohneMarken(a).compare(ohneMarken(b), Qt::CaseInsensitive) == 0;
}

int art(const QAction *aSender, int sonst)
{
    // A missing sender, an action without data and data that is no number all end up as 0, which
    // is also the default of TEintrag::art. Kinds therefore have to start at 1.
    const int a = aSender ? aSender->data().toInt() : 0;
    return a > 0 ? a : sonst;
}

const TEintrag *suchen(const QString &aCaption, const QString &aParentCaption)
{
    return suchen(menue(), aCaption, aParentCaption);
}

const TEintrag *suchen(const std::vector<TEintrag> &aMenue, const QString &aCaption, const QString &aParentCaption)
{
    // A top-level entry without a match does not end the search; the next one is tried, and the
    // first match in menu order is returned.
    for (const TEintrag &oben : aMenue)
        if (const TEintrag *r = suchenIn(oben, aCaption, aParentCaption))
            return r;
    return nullptr;
}

const TEintrag *eintrag(TBericht aBericht)
{
    return eintrag(menue(), aBericht);
}

const TEintrag *eintrag(const std::vector<TEintrag> &aMenue, TBericht aBericht)
{
    // Submenus and separators carry Keiner themselves; without this test a search for it would
    // return the first submenu, "&Abschlüsse".
    return aBericht == TBericht::Keiner ? nullptr : mitBericht(aMenue, aBericht);
}

bool gebaut(TBericht aBericht)
{
    const TEintrag *e = eintrag(aBericht);
    // An entry without an operation counts as not built, even though it stands in the menu.
    return e && e->operation;
}

const std::vector<TEintrag> &menue()
{
    using B = TBericht;
    // Built once, on the first call, and constant from then on, which keeps the pointers returned
    // by the searches valid. The searches ignore sichtbar, so the hidden "Anlage SZE" is still
    // found by report or caption. The two sort entries of the settlements share one handler and
    // differ by art 1 and 2, like the period entries.
    static const std::vector<TEintrag> eintraege = {
        {"&Abschlüsse", B::Keiner, nullptr,
         {
             {"&Titel Jahresabschluss", B::TitelJahresabschluss, &A::itelJahresabschluss1Click},
             {"&Kontenzusammenstellung", B::Kontenzusammenstellung, &A::Kontenzusammenstellung1Click},
             {"&Jahresabschluss", B::Jahresabschluss, &A::Jahresabschluss1Click},
             {"&Gewinnermittlung", B::Keiner, nullptr,
              {
                  {"G&&V Rechnung", B::Keiner, nullptr,
                   zeitraeume(&A::monatlich1Click, B::GVRechnungMonatlich, B::GVRechnungVierteljaehrlich,
                              B::GVRechnungJaehrlich)},
                  {"Kostenverteilung 200 - 899", B::Kostenverteilung, &A::Kostenverteilung6008991Click},
                  {"nicht gemeinnütziger Jahresabschluss", B::NichtGemeinnuetzigerJahresabschluss,
                   &A::nichtgemeinntzigerJahresabschluss1Click},
              }},
             {"&Vermögensaufstellung", B::Vermoegensaufstellung, &A::Vermgensaufstellung1Click},
             {"-"},
             {"&Inventarliste", B::Inventarliste, &A::Inventarliste2Click},
             {"Spenden", B::Keiner, nullptr,
              {
                  {"Spenderliste", B::Spenderliste, &A::Spenderliste1Click},
                  {"Zuwendungsbescheinigung", B::Zuwendungsbescheinigung, &A::Spendenquittung1Click},
                  {"Sammelbestätigung über Geldzuwendungen/Mitgliedsbeiträge", B::Sammelbestaetigung,
                   &A::Sammelspendenbescheinigung1Click},
              }},
             {"Betriebswirtschaftl. Abrechnungen", B::Keiner, nullptr,
              {
                  {"Sortierung nach Beleg und Datum, Betrag", B::AbrechnungNachBeleg,
                   &A::AbrechnungnachEinzelbuchungen1Click, {}, true, 1},
                  {"Sortierung nach Gegenkonto", B::AbrechnungNachGegenkonto, &A::AbrechnungnachEinzelbuchungen1Click,
                   {}, true, 2},
                  {"Vergleich mit letzter Planung", B::AbrechnungVergleichPlanung, &A::VergleichszahlenEinzelkonto1Click},
              }},
             {"Haushaltpläne &drucken", B::Haushaltplaene, &A::Haushaltplnedrucken1Click},
         }},
        {"Journale", B::Keiner, nullptr,
         {
             {"Finanzkonten 100 - 199", B::Keiner, nullptr,
              zeitraeume(&A::monatlich2Click, B::FinanzkontenMonatlich, B::FinanzkontenVierteljaehrlich,
                         B::FinanzkontenJaehrlich)},
             {"Sachkonten  200 - 899", B::Keiner, nullptr,
              {{"mit Zuteilung", B::SachkontenMitZuteilung, &A::mitZuteilung1Click},
               {"ohne Zuteilung", B::SachkontenOhneZuteilung, &A::ohneZuteilung1Click}}},
             {"EÜR", B::Keiner, nullptr,
              {
                  {"EÜR Journal", B::EuerJournal, &A::ERJournal1Click},
                  {"Anlage AVEÜR automatik", B::AnlageAVEuerAutomatik, &A::AnlageAVE1Click},
                  {"Anlage AVEÜR manuell", B::AnlageAVEuerManuell, &A::AnlageER1Click},
                  {"Anlage EÜR automatik", B::AnlageEuerAutomatik, &A::AnlageERautomatik1Click},
                  {"Anlage EÜR manuell", B::AnlageEuerManuell, &A::AnlageERmanuell1Click},
                  {"Anlage SZE", B::AnlageSZE, &A::AnlageSZE1Click, {}, false},
              }},
         }},
        {"Umsatzsteuer", B::Keiner, nullptr,
         {
             {"Umsatzsteuervoranmeldung", B::Keiner, nullptr,
              zeitraeume(&A::jhrlich5Click, B::UStVoranmeldungMonatlich, B::UStVoranmeldungVierteljaehrlich,
                         B::UStVoranmeldungJaehrlich)},
             {"Umsatzsteuerjournale", B::Keiner, nullptr,
              zeitraeume(&A::jhrlich4Click, B::UStJournalMonatlich, B::UStJournalVierteljaehrlich,
                         B::UStJournalJaehrlich)},
             {"Vorsteuerjournale", B::Keiner, nullptr,
              zeitraeume(&A::jhrlich3Click, B::VStJournalMonatlich, B::VStJournalVierteljaehrlich,
                         B::VStJournalJaehrlich)},
             {"nichtabzugfähige Vorsteuer", B::NichtabzugsfaehigeVorsteuer, &A::nichtabzugfhigeVorsteuer1Click},
             {"steuerfreie Umsätze", B::SteuerfreieUmsaetze, &A::steuerfreieUmstze1Click},
             {"Dauerfristverlängerung", B::Dauerfristverlaengerung, &A::Dauerfristverlngerung1Click},
             {"Sondervorauszahlung", B::Sondervorauszahlung, &A::Sondervorauszahlung1Click},
         }},
        {"Kontenplan", B::Keiner, nullptr,
         {
             {"Kontenplan", B::Keiner, nullptr,
              {
                  {"Eigener Kontenplan", B::EigenerKontenplan, &A::EigenerKontenplan1Click},
                  {"Vollständiger Kontenplan", B::VollstaendigerKontenplan, &A::VollstndigerKontenplan1Click},
              }},
             {"Kostenstellenplan", B::Kostenstellenplan, &A::Kostenstelle1Click},
             {"Inventarkontenplan", B::Inventarkontenplan, &A::Inventarplan1Click},
         }},
    };
    return eintraege;
}

} // namespace AuswertungMenue
