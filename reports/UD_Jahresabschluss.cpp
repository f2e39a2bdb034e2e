/*
 * Prints the annual result of a club, one line for each of four areas with income, expenses,
 * depreciation and the profit or loss they lead to. The dataset itself supplies only the areas;
 * cdsDatenCalcFields works out the amounts for each row from the bookings and the distributed
 * depreciation. The summary band adds up the columns and forms an overall result, whose sign
 * decides the wording next to it.
 */
#include "reports/UD_Jahresabschluss.h"

#include "bookkeeping/BO_Buchung.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/Field.h"
#include "platform/format/QVRFormat.h"

namespace {
const QString kBetrag = QStringLiteral("#,0.00;#,0.00");
const QString kErgebnis = QStringLiteral("+#,##0.00;-#,##0.00");
constexpr double kSchrift = 9;

struct TSpalte
{
    const char *caption;
    const char *feld;
    double links;
};
// This table drives the calculated fields, the headings, the detail fields and the sums. The field
// names have to match those that cdsDatenCalcFields fills, so a new entry also needs its value
// there.
const TSpalte kSpalten[] = {
    {"Einnahmen", "EINNAHME", 250},    {"Ausgaben", "AUSGABE", 340}, {"Abschreibung", "ABSCHREIBUNG", 430},
    {"Gewinn", "GEWINN", 520},         {"Verlust", "VERLUST", 610},
};
constexpr double kSpaltenBreite = 90;
} // namespace

TfdJahresabschluss::TfdJahresabschluss(QObject *aOwner, const QString &aTitel, const QDate &aBeginnDatum,
                                       const QDate &aEndeDatum)
    : TfrmAbschlussForm(aOwner, aTitel, aBeginnDatum, aEndeDatum)
{
    cdsDaten.BeforeOpen = [this](TClientDataSet &) {
        qryDaten.sql().clear();
        qryDaten.add(QStringLiteral(" SELECT * FROM KONTO_GROUP "));
        qryDaten.add(QStringLiteral(" WHERE ID IN (2,3,4,5) "));
        qryDaten.add(QStringLiteral(" ORDER BY ID "));
    };
    for (const TSpalte &s : kSpalten)
        cdsDaten.addCalcField(QLatin1String(s.feld), TFieldType::Float);
    cdsDaten.OnCalcFields = [this](TClientDataSet &) { cdsDatenCalcFields(); };
    layoutAufbauen();
}

// The depreciation is distributed before the base class continues, because cdsDatenCalcFields asks
// abschreibungVon for the share of each area as soon as rows are read.
void TfdJahresabschluss::FormCreate()
{
    logoLaden(imgLogo);
    abschreibungVerteilen();
    TfrmAbschlussForm::FormCreate();
}

// Runs for each area row, with the ID of the row as the area number. All five fields are set on
// each run, and gewinnVerlust returns its two results through the last two arguments.
void TfdJahresabschluss::cdsDatenCalcFields()
{
    const int g = cdsDaten.fieldByName(QStringLiteral("ID"))->asInteger();
    const auto beginn = QVRFormat::fromQDate(FBeginnDatum);
    const auto ende = QVRFormat::fromQDate(FEndeDatum);
    const double einnahme = BuchungBO::getInstance()->BereichEinnahme(vereinID(), g, beginn, ende, -1);
    const double ausgabe = bereichAusgabe(g, FBeginnDatum, FEndeDatum, true);
    const double abschreibung = abschreibungVon(g);
    cdsDaten.fieldByName(QStringLiteral("EINNAHME"))->setAsFloat(einnahme);
    cdsDaten.fieldByName(QStringLiteral("AUSGABE"))->setAsFloat(ausgabe);
    cdsDaten.fieldByName(QStringLiteral("ABSCHREIBUNG"))->setAsFloat(abschreibung);
    double gewinn = 0;
    double verlust = 0;
    gewinnVerlust(einnahme, ausgabe, abschreibung, gewinn, verlust);
    cdsDaten.fieldByName(QStringLiteral("GEWINN"))->setAsFloat(gewinn);
    cdsDaten.fieldByName(QStringLiteral("VERLUST"))->setAsFloat(verlust);
}

void TfdJahresabschluss::layoutAufbauen()
{
    // The title band grows first, to hold the two centred lines that follow, the second one 18
    // below the first.
    titelErweitern(40);
    const double oben = kTitelSpalten - 2;
    beschriftung(ppbTitel, QStringLiteral("lblUntertitel"),
                 QStringLiteral("Gewinnermittlung in den Vereinsbereichen I - V -  Z - W"), 0, oben, kBreite, 10,
                 Qt::AlignHCenter, true);
    beschriftung(ppbTitel, QStringLiteral("lblJahrTitel"), QString(), 0, oben + 18, kBreite, 10, Qt::AlignHCenter)
        ->OnGetText = [this](TReportTextComponent &c, QString &t) { lblJahrGetText(c, t); };
    spalte(QStringLiteral("Bereich"), 4, 240, Qt::AlignLeft);
    for (const TSpalte &s : kSpalten)
        spalte(QString::fromUtf8(s.caption), s.links, kSpaltenBreite);

    ppbDetail->setHeight(22);
    feld(ppbDetail, QStringLiteral("dbtBezeichnung"), QStringLiteral("BEZEICHNUNG"), 4, 3, 240, kSchrift)->setBold(true);
    for (const TSpalte &s : kSpalten)
        feld(ppbDetail, QStringLiteral("dbt") + QLatin1String(s.feld), QLatin1String(s.feld), s.links, 3,
             kSpaltenBreite, kSchrift, Qt::AlignRight, kBetrag)
            ->setBold(true);

    TReportBand *summary = pprReport.summaryBand();
    // The certification block starts at 80, which leaves it 250 of this height.
    summary->setHeight(330);
    beschriftung(summary, QStringLiteral("lblSumme"), QStringLiteral("Summe"), 4, 6, 240, kSchrift, Qt::AlignLeft, true);
    for (const TSpalte &s : kSpalten)
        summe(summary, QStringLiteral("dbcSumme") + QLatin1String(s.feld), QLatin1String(s.feld), s.links, 6,
              kSpaltenBreite, kBetrag, true);

    lblInsgesamt = beschriftung(summary, QStringLiteral("lblInsgesamt"), QStringLiteral("Gewinn insgesamt: "), 340, 34,
                                180, 10, Qt::AlignRight, true);
    ppvGewinnInsgesamt = summary->add<TReportVariable>(QStringLiteral("ppvGewinnInsgesamt"));
    ppvGewinnInsgesamt->setDataType(TReportDataType::Double);
    ppvGewinnInsgesamt->setDisplayFormat(kErgebnis);
    ppvGewinnInsgesamt->setCalcOn(TVariableCalcOn::Row);
    ppvGewinnInsgesamt->setGeometry(520, 34, kSpaltenBreite, 20);
    ppvGewinnInsgesamt->setFontSize(10);
    ppvGewinnInsgesamt->setBold(true);
    ppvGewinnInsgesamt->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Adds profit and loss of each area to the running value, in whole cents to keep binary
    // fractions out. VERLUST is added, not subtracted, so the total counts on losses being
    // negative: 800, -300 and 50.10 give 550.10.
    ppvGewinnInsgesamt->OnCalc = [this](TReportVariable &, QVariant &v) {
        const qint64 c = QVRFormat::cents(v.toDouble())
                         + QVRFormat::cents(pppDaten.value(QStringLiteral("GEWINN")).toDouble())
                         + QVRFormat::cents(pppDaten.value(QStringLiteral("VERLUST")).toDouble());
        v = c / 100.0;
    };
    // The wording follows the formatted text and not the raw value, so it agrees with the sign
    // printed beside it: -120.50 reads as "Verlust insgesamt:". The text set when the label was
    // created is replaced in either case.
    lblInsgesamt->OnGetText = [this](TReportTextComponent &, QString &t) {
        t = QVRFormat::formatFloat(kErgebnis, ppvGewinnInsgesamt->asDouble()).startsWith(QLatin1Char('-'))
                ? QStringLiteral("Verlust insgesamt:")
                : QStringLiteral("Gewinn insgesamt:");
    };
    bestaetigung(summary, 80, QStringLiteral("des Vereines"));
}
