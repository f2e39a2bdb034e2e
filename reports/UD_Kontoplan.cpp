/*
 * Lists the accounts of one club by account group. One table, kSpalten, drives the constructor,
 * which makes a heading and a detail field from each entry and adds the group header. Init then
 * reopens the data set, and the BeforeOpen hook writes the SQL, whose order the grouping relies
 * on.
 */
#include "reports/UD_Kontoplan.h"

#include "data/Kontenrollen.h"

namespace {
constexpr double kZeile = 16;
const Qt::Alignment kRechts = Qt::AlignRight;

// One printed column; zahl right-aligns heading and value but does not choose the number format.
struct TSpalte
{
    const char *caption;
    const char *feld;
    double links;
    double breite;
    bool zahl;
};

const TSpalte kSpalten[] = {
    {"Konto Nr.", "NUMMER", 0, 56, true},         {"Bezeichnung", "BEZEICHNUNG", 64, 226, false},
    {"USt. Kto.", "UST_KONTO_NUMMER", 292, 52, true}, {"USt. Pro.", "UST_PROZENT", 346, 52, true},
    {"VSt. Kto.", "VST_KONTO_NUMMER", 398, 52, true}, {"VSt. Pro.", "VST_PROZENT", 452, 52, true},
    {"I-Ber.", "I_ANTEIL", 506, 48, true},        {"V-Ber.", "V_ANTEIL", 556, 48, true},
    {"Z-Ber.", "Z_ANTEIL", 606, 48, true},        {"W-Ber.", "W_ANTEIL", 656, 48, true},
};
} // namespace

TfdKontoplan::TfdKontoplan(QObject *aOwner, const QString &aTitel, bool aEigenerKontenplan)
    : TfrmCustomDruckHeadFootForm(aOwner), fEigenerKontenplan(aEigenerKontenplan)
{
    FTitel = aTitel;
    cdsDaten.BeforeOpen = [this](TClientDataSet &) { cdsDatenBeforeOpen(); };

    for (const TSpalte &s : kSpalten) {
        const QString feldName = QLatin1String(s.feld);
        spaltenKopf(QString::fromUtf8(s.caption), s.links, s.breite, s.zahl ? kRechts : Qt::AlignLeft);
        // The format follows the field name, not zahl: UST_PROZENT and I_ANTEIL get two decimals,
        // while NUMMER and UST_KONTO_NUMMER go without this format although zahl is set.
        const bool prozent = feldName.endsWith(QLatin1String("PROZENT")) || feldName.endsWith(QLatin1String("ANTEIL"));
        feld(ppbDetail, QStringLiteral("dbt") + feldName, feldName, s.links, 1, s.breite, 9,
             s.zahl ? kRechts : Qt::AlignLeft, prozent ? QStringLiteral("#,##0.00") : QString());
    }
    ppbDetail->setHeight(kZeile);

    TReportGroup *gruppe = pprReport.addGroup(QStringLiteral("KONTO_GROUP_ID"));
    TReportBand *kopf = gruppe->header();
    kopf->setHeight(22);
    feld(kopf, QStringLiteral("dbtKontoGroupID"), QStringLiteral("KONTO_GROUP_ID"), 4, 4, 50, 10)->setBold(true);
    feld(kopf, QStringLiteral("dbtKontoGroupBezeichnung"), QStringLiteral("KONTO_GROUP_BEZEICHNUNG"), 64, 4, 440, 10)
        ->setBold(true);
    gruppe->footer()->setHeight(0);
}

// The dates are taken from the year here because this constructor receives none; the query does
// not use them.
void TfdKontoplan::Init()
{
    TfrmCustomDruckHeadFootForm::Init();
    datenNeuOeffnen();
    FBeginnDatum = jahresBeginn();
    FEndeDatum = jahresEnde();
}

void TfdKontoplan::cdsDatenBeforeOpen()
{
    qryDaten.sql().clear();
    qryDaten.add(QStringLiteral(" SELECT K.*, KG.BEZEICHNUNG AS KONTO_GROUP_BEZEICHNUNG "));
    qryDaten.add(QStringLiteral(" FROM KONTO K, KONTO_GROUP KG "));
    // The inner join drops accounts whose group does not exist.
    qryDaten.add(QStringLiteral(" WHERE K.KONTO_GROUP_ID = KG.ID "));
    qryDaten.add(QStringLiteral(" AND K.BEZEICHNUNG <> 'frei' "));
    qryDaten.add(QStringLiteral(" AND ") + Kontenrollen::sqlFinanzkonto(QStringLiteral("K.NUMMER")) + QLatin1Char(' '));
    qryDaten.add(QStringLiteral(" AND K.VEREIN_ID = ") + QString::number(vereinID()));
    // Read at each opening, so changing the flag takes effect with the next one.
    if (fEigenerKontenplan)
        qryDaten.add(QStringLiteral(" AND SOLLDRUCKEN = 1"));
    // The group header starts anew when KONTO_GROUP_ID changes, so the rows must arrive sorted by
    // it first.
    qryDaten.add(QStringLiteral(" ORDER BY K.KONTO_GROUP_ID, K.NUMMER"));
}
