#include "app/auswertung/AuswertungMenue.h"

#include "app/auswertung/U_Auswertung.h"

#include <QAction>

namespace AuswertungMenue {

namespace {
using A = TfrmAuswertung;

// monthly, quarterly and yearly entries of one operation
std::vector<TEintrag> zeitraeume(TOperation op)
{
    return {{"monatlich", op, {}, true, 1}, {"vierteljährlich", op, {}, true, 2}, {"jährlich", op, {}, true, 3}};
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
    if (const TEintrag *p = kind(aEintrag, aParentCaption))
        return kind(*p, aCaption);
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
    return ohneMarken(a).compare(ohneMarken(b), Qt::CaseInsensitive) == 0;
}

int art(const QAction *aSender, int sonst)
{
    const int a = aSender ? aSender->data().toInt() : 0;
    return a > 0 ? a : sonst;
}

const TEintrag *suchen(const QString &aCaption, const QString &aParentCaption)
{
    for (const TEintrag &oben : menue())
        if (const TEintrag *r = suchenIn(oben, aCaption, aParentCaption))
            return r;
    return nullptr;
}

bool gebaut(const QString &aCaption, const QString &aParentCaption)
{
    const TEintrag *e = suchen(aCaption, aParentCaption);
    return e && e->operation;
}

const std::vector<TEintrag> &menue()
{
    static const std::vector<TEintrag> eintraege = {
        {"&Abschlüsse", nullptr,
         {
             {"&Titel Jahresabschluss", &A::itelJahresabschluss1Click},
             {"&Kontenzusammenstellung", &A::Kontenzusammenstellung1Click},
             {"&Jahresabschluss", &A::Jahresabschluss1Click},
             {"&Gewinnermittlung", nullptr,
              {
                  {"G&&V Rechnung", nullptr, zeitraeume(&A::monatlich1Click)},
                  {"Kostenverteilung 200 - 899", &A::Kostenverteilung6008991Click},
                  {"nicht gemeinnütziger Jahresabschluss", &A::nichtgemeinntzigerJahresabschluss1Click},
              }},
             {"&Vermögensaufstellung", &A::Vermgensaufstellung1Click},
             {"-"},
             {"&Inventarliste", &A::Inventarliste2Click},
             {"Spenden", nullptr,
              {
                  {"Spenderliste", &A::Spenderliste1Click},
                  {"Zuwendungsbescheinigung", &A::Spendenquittung1Click},
                  {"Sammelbestätigung über Geldzuwendungen/Mitgliedsbeiträge", &A::Sammelspendenbescheinigung1Click},
              }},
             {"Betriebswirtschaftl. Abrechnungen", nullptr,
              {
                  {"Sortierung nach Beleg und Datum, Betrag", &A::AbrechnungnachEinzelbuchungen1Click, {}, true, 1},
                  {"Sortierung nach Gegenkonto", &A::AbrechnungnachEinzelbuchungen1Click, {}, true, 2},
                  {"Vergleich mit letzter Planung", &A::VergleichszahlenEinzelkonto1Click},
              }},
             {"Haushaltpläne &drucken", &A::Haushaltplnedrucken1Click},
         }},
        {"Journale", nullptr,
         {
             {"Finanzkonten 100 - 199", nullptr, zeitraeume(&A::monatlich2Click)},
             {"Sachkonten  200 - 899", nullptr,
              {{"mit Zuteilung", &A::mitZuteilung1Click}, {"ohne Zuteilung", &A::ohneZuteilung1Click}}},
             {"EÜR", nullptr,
              {
                  {"EÜR Journal", &A::ERJournal1Click},
                  {"Anlage AVEÜR automatik", &A::AnlageAVE1Click},
                  {"Anlage AVEÜR manuell", &A::AnlageER1Click},
                  {"Anlage EÜR automatik", &A::AnlageERautomatik1Click},
                  {"Anlage EÜR manuell", &A::AnlageERmanuell1Click},
                  {"Anlage SZE", &A::AnlageSZE1Click, {}, false},
              }},
         }},
        {"Umsatzsteuer", nullptr,
         {
             {"Umsatzsteuervoranmeldung", nullptr, zeitraeume(&A::jhrlich5Click)},
             {"Umsatzsteuerjournale", nullptr, zeitraeume(&A::jhrlich4Click)},
             {"Vorsteuerjournale", nullptr, zeitraeume(&A::jhrlich3Click)},
             {"nichtabzugfähige Vorsteuer", &A::nichtabzugfhigeVorsteuer1Click},
             {"steuerfreie Umsätze", &A::steuerfreieUmstze1Click},
             {"Dauerfristverlängerung", &A::Dauerfristverlngerung1Click},
             {"Sondervorauszahlung", &A::Sondervorauszahlung1Click},
         }},
        {"Kontenplan", nullptr,
         {
             {"Kontenplan", nullptr,
              {
                  {"Eigener Kontenplan", &A::EigenerKontenplan1Click},
                  {"Vollständiger Kontenplan", &A::VollstndigerKontenplan1Click},
              }},
             {"Kostenstellenplan", &A::Kostenstelle1Click},
             {"Inventarkontenplan", &A::Inventarplan1Click},
         }},
    };
    return eintraege;
}

} // namespace AuswertungMenue
