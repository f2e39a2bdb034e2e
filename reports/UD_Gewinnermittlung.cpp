/*
 * Prints the profit statement by areas, each a row of KONTO_GROUP with figures worked out in
 * calculated fields. Area 2, the non-taxable one, has its own dataset and pipeline and prints in
 * the title band; the taxable areas 3 to 5 are the detail rows of the main dataset. Both datasets
 * share bereichZeile and the same fields, so one list of columns serves headings, rows and sums.
 * The summary band then states the result of each side and picks profit or loss as its caption.
 */
#include "reports/UD_Gewinnermittlung.h"

#include "data/Kontenrollen.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/Field.h"
#include "platform/format/QVRFormat.h"

namespace {
// Negative values print without a minus, so a loss shows by its column or caption alone.
const QString kBetrag = QStringLiteral("#,##0.00;#,##0.00");
constexpr double kSchrift = 9;


TReportVariable *variable(TReportBand *aBand, const QString &aName, double aLinks, double aOben)
{
    constexpr double kSpaltenBreite = TfrmAbschlussForm::kSpaltenBreite;
    auto *v = aBand->add<TReportVariable>(aName);
    v->setDataType(TReportDataType::Double);
    v->setDisplayFormat(kBetrag);
    v->setCalcOn(TVariableCalcOn::Row);
    v->setGeometry(aLinks, aOben, kSpaltenBreite, 18);
    v->setFontSize(kSchrift);
    v->setBold(true);
    v->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return v;
}
} // namespace

TfdGewinnErmittlung::TfdGewinnErmittlung(QObject *aOwner, const QString &aTitel, const QDate &aBeginnDatum,
                                         const QDate &aEndeDatum)
    : TfrmAbschlussForm(aOwner, aTitel, aBeginnDatum, aEndeDatum), qryIBereich(verbindung()),
      dspIBereich(&qryIBereich), dscIBereich(&cdsIBereich), pppIBereich(&dscIBereich, QStringLiteral("pppIBereich"))
{
    cdsIBereich.setProvider(&dspIBereich);
    cdsDaten.BeforeOpen = [this](TClientDataSet &) {
        qryDaten.sql().clear();
        qryDaten.add(QStringLiteral(" SELECT ID, BEZEICHNUNG FROM KONTO_GROUP "));
        qryDaten.add(QStringLiteral(" WHERE ID IN (3,4,5) "));
        qryDaten.add(QStringLiteral(" ORDER BY ID "));
    };
    cdsIBereich.BeforeOpen = [this](TClientDataSet &) {
        qryIBereich.sql().clear();
        qryIBereich.add(QStringLiteral(" SELECT ID, BEZEICHNUNG FROM KONTO_GROUP "));
        qryIBereich.add(QStringLiteral(" WHERE ID = 2 "));
    };
    for (TClientDataSet *d : {&cdsDaten, &cdsIBereich}) {
        bereichFelder(*d);
        d->addCalcField(QStringLiteral("BEREICHNAME"), TFieldType::String, 25);
    }
    // The flag goes on to bereichRechnen: the taxable areas are worked out with it set, area 2
    // without.
    cdsDaten.OnCalcFields = [this](TClientDataSet &d) { bereichZeile(d, true); };
    cdsIBereich.OnCalcFields = [this](TClientDataSet &d) { bereichZeile(d, false); };
    layoutAufbauen();
}

QString TfdGewinnErmittlung::bereichName(int aBereich)
{
    if (aBereich < 2 || aBereich > 5)
        return QString();
    // Area 2 is entry 0, so area 3 reads entry 1. The check above keeps the index within 0 to 3
    // and gives other numbers an empty name.
    const Kontenrollen::TKonten &k = Kontenrollen::kBereiche[size_t(aBereich - 2)];
    return QStringLiteral("Konten %1 - %2").arg(k.von).arg(k.bis);
}

void TfdGewinnErmittlung::FormCreate()
{
    logoLaden(imgLogo);
    abschreibungVerteilen();
    TfrmAbschlussForm::FormCreate();
    // This second dataset is opened here, after abschreibungVerteilen and the base FormCreate, so
    // its row is there for the title band. Closing it first makes a repeated call read afresh.
    cdsIBereich.close();
    cdsIBereich.open();
}

void TfdGewinnErmittlung::bereichZeile(TClientDataSet &aDaten, bool aMitVorsteuer)
{
    bereichRechnen(aDaten, aMitVorsteuer);
    aDaten.fieldByName(QStringLiteral("BEREICHNAME"))
        ->setAsString(bereichName(aDaten.fieldByName(QStringLiteral("ID"))->asInteger()));
}

void TfdGewinnErmittlung::layoutAufbauen()
{
    titelErweitern(20);
    // The caption is empty because lblJahrGetText supplies the text at print time.
    beschriftung(ppbTitel, QStringLiteral("lblJahrTitel"), QString(), 0, kTitelSpalten - 2, kBreite, 10,
                 Qt::AlignHCenter)
        ->OnGetText = [this](TReportTextComponent &c, QString &t) { lblJahrGetText(c, t); };
    spalte(QStringLiteral("Bereiche"), 4, 240, Qt::AlignLeft);
    // kSpalten drives headings, rows and sums alike, so each feld in it has to be a field of both
    // datasets.
    for (const TSpalte &s : kSpalten)
        spalte(QString::fromUtf8(s.caption), s.links, kSpaltenBreite);

    // the non-taxable area I under the captions of the title band
    const double iOben = ppbTitel->height() + 4;
    // iOben is taken before the band grows, so the block starts below the headings: row at +22,
    // sums at +44, the next heading at +80, and 110 leaves room beneath it.
    ppbTitel->setHeight(iOben + 110);
    beschriftung(ppbTitel, QStringLiteral("lblNichtSteuerpflichtig"), QStringLiteral("Nicht steuerpflichtig"), 4, iOben,
                 300, 10, Qt::AlignLeft, true);
    auto *name = feld(ppbTitel, QStringLiteral("dbtIBereichName"), QStringLiteral("BEREICHNAME"), 4, iOben + 22, 240,
                      kSchrift);
    // Without this pipeline the field would read the main dataset and show a taxable area; the
    // figures and sums below need the same setting.
    name->setPipeline(&pppIBereich);
    name->setBold(true);
    for (const TSpalte &s : kSpalten) {
        feld(ppbTitel, QStringLiteral("dbtI") + QLatin1String(s.feld), QLatin1String(s.feld), s.links, iOben + 22,
             kSpaltenBreite, kSchrift, Qt::AlignRight, kBetrag)
            ->setPipeline(&pppIBereich);
        summe(ppbTitel, QStringLiteral("dbcI") + QLatin1String(s.feld), QLatin1String(s.feld), s.links, iOben + 44,
              kSpaltenBreite, kBetrag, true)
            ->setPipeline(&pppIBereich);
    }
    beschriftung(ppbTitel, QStringLiteral("lblISummen"), QStringLiteral("Summen"), 4, iOben + 44, 60, kSchrift,
                 Qt::AlignLeft, true);
    beschriftung(ppbTitel, QStringLiteral("lblISummenText"), QStringLiteral("Nicht steuerpflichtig"), 70, iOben + 44, 170,
                 kSchrift, Qt::AlignLeft, true);
    beschriftung(ppbTitel, QStringLiteral("lblSteuerpflichtig"), QStringLiteral("steuerpflichtig"), 4, iOben + 80, 300,
                 10, Qt::AlignLeft, true);

    ppbDetail->setHeight(22);
    feld(ppbDetail, QStringLiteral("dbtBereichName"), QStringLiteral("BEREICHNAME"), 4, 3, 240, kSchrift)->setBold(true);
    for (const TSpalte &s : kSpalten)
        feld(ppbDetail, QStringLiteral("dbt") + QLatin1String(s.feld), QLatin1String(s.feld), s.links, 3,
             kSpaltenBreite, kSchrift, Qt::AlignRight, kBetrag);

    TReportBand *summary = pprReport.summaryBand();
    summary->setHeight(370);
    beschriftung(summary, QStringLiteral("lblSummen"), QStringLiteral("Summen"), 4, 6, 60, kSchrift, Qt::AlignLeft, true);
    beschriftung(summary, QStringLiteral("lblSummenText"), QStringLiteral("steuerpflichtig"), 70, 6, 170, kSchrift,
                 Qt::AlignLeft, true);
    for (const TSpalte &s : kSpalten)
        summe(summary, QStringLiteral("dbcSumme") + QLatin1String(s.feld), QLatin1String(s.feld), s.links, 6,
              kSpaltenBreite, kBetrag, true);

    // the area-I result from its own pipeline, the taxable one over the rows
    ppvNichtSteuerpflichtig = variable(summary, QStringLiteral("ppvNichtSteuerpflichtig"), 520, 40);
    ppvNichtSteuerpflichtig->OnCalc = [this](TReportVariable &, QVariant &v) {
        // Assigns instead of adding: the area's row stays the same while the handler runs for each
        // detail row, so adding would turn a result of 250.00 into 750.00 after three rows.
        v = QVRFormat::roundCents(pppIBereich.value(QStringLiteral("GEWINN")).toDouble()
                                  + pppIBereich.value(QStringLiteral("VERLUST")).toDouble());
    };
    ppvSteuerPflichtig = variable(summary, QStringLiteral("ppvSteuerPflichtig"), 520, 62);
    ppvSteuerPflichtig->OnCalc = [this](TReportVariable &, QVariant &v) {
        // Accumulates over the detail rows in cents, with losses carrying a minus. Rows with a
        // profit of 500.00, a loss of -120.00 and 0 give 50000 - 12000 = 38000 cents, so 380.00.
        const qint64 c = QVRFormat::cents(v.toDouble())
                         + QVRFormat::cents(pppDaten.value(QStringLiteral("GEWINN")).toDouble())
                         + QVRFormat::cents(pppDaten.value(QStringLiteral("VERLUST")).toDouble());
        v = c / 100.0;
    };
    lblSNichtSteuerPflichtig = beschriftung(summary, QStringLiteral("lblSNichtSteuerPflichtig"), QString(), 160, 40, 356,
                                            kSchrift, Qt::AlignRight, true);
    lblSNichtSteuerPflichtig->OnGetText = [this](TReportTextComponent &, QString &t) {
        // Chosen at print time from the variable's value. As the amount prints without a sign,
        // this caption alone tells profit from loss; a result of 0 gets the second text.
        t = QVRFormat::cents(ppvNichtSteuerpflichtig->asDouble()) > 0
                ? QStringLiteral("Gewinn im nicht steuerpflichtigen Bereich:")
                : QStringLiteral("Verlust im nicht steuerpflichtigen Bereich:");
    };
    lblSSteuerpflichtig = beschriftung(summary, QStringLiteral("lblSSteuerpflichtig"), QString(), 160, 62, 356, kSchrift,
                                       Qt::AlignRight, true);
    lblSSteuerpflichtig->OnGetText = [this](TReportTextComponent &, QString &t) {
        t = QVRFormat::cents(ppvSteuerPflichtig->asDouble()) > 0 ? QStringLiteral("Gewinn im steuerpflichtigen Bereich:")
                                                                : QStringLiteral("Verlust im steuerpflichtigen Bereich:");
    };
    bestaetigung(summary, 110, QStringLiteral("des"));
}
