/*
 * Prints budget plans sorted by cost centre and year, with a total of income, of expenses and
 * their result for each year. The constructor hooks cdsDatenBeforeOpen to the dataset and builds
 * the layout; Init then sets the title and opens the data, and only then is the statement put
 * together from the cost centre and the year list. PLAN_BETRAG is one signed amount: the callbacks
 * set up in layoutAufbauen read it from pppDaten for the current row and decide by its sign which
 * column and which totals it belongs to.
 */
#include "reports/UD_Haushaltplanung.h"

#include "platform/format/QVRFormat.h"
#include "reports/KostenstelleTitel.h"

namespace {
const QString kSaldo = QStringLiteral("+#,##0.00;-#,##0.00");
constexpr double kSchrift = 8;
constexpr double kEinnahmeLinks = 480;
constexpr double kAusgabeLinks = 600;
constexpr double kBreiteBetrag = 104;
} // namespace

TfdHaushaltplanung::TfdHaushaltplanung(QObject *aOwner, int pKostenstelleNummer, std::unique_ptr<QStringList> pJahrList)
    : TfrmCustomDruckHeadFootForm(aOwner), fBKontoNr(pKostenstelleNummer), iJahrList(std::move(pJahrList))
{
    FBeginnDatum = jahresBeginn();
    FEndeDatum = jahresEnde();
    cdsDaten.BeforeOpen = [this](TClientDataSet &) { cdsDatenBeforeOpen(); };
    layoutAufbauen();
}

// A cost centre number of 0 sets the title but opens no data here; -1 stands for all cost centres
// and does open it.
void TfdHaushaltplanung::Init()
{
    TfrmCustomDruckHeadFootForm::Init();
    FTitel = KostenstelleTitel::titel(fBKontoNr, QStringLiteral("Haushaltsplan Abrechnung Kostenstelle "),
                                      QStringLiteral("Haushaltsplan - Abrechnung alle Kostenstellen "));
    if (fBKontoNr != 0)
        datenNeuOeffnen();
}

// Entries are trimmed, parsed and written anew as numbers, so their own text does not get into the
// result: " 2023 ", "abc" and "2025" give 2023,2025. Duplicates stay in, which makes no difference
// to an IN list. The result can be empty, and the caller has to handle that, as "IN ()" is not
// valid SQL.
QString TfdHaushaltplanung::jahrListe(const QStringList &aListe)
{
    QStringList jahre;
    for (const QString &t : aListe) {
        bool ok = false;
        const int jahr = t.trimmed().toInt(&ok);
        if (ok)
            jahre << QString::number(jahr);
    }
    return jahre.join(QLatin1Char(','));
}

void TfdHaushaltplanung::cdsDatenBeforeOpen()
{
    const QString id = QString::number(vereinID());
    qryDaten.sql().clear();
    qryDaten.add(QStringLiteral(" SELECT P.ID, P.JAHR, P.KONTO_NUMMER, P.KOSTENSTELLE_NUMMER, P.PLAN_BETRAG, P.BEMERKUNG, "));
    qryDaten.add(QStringLiteral(" K.BEZEICHNUNG AS KOSTENSTELLE_BEZEICHNUNG, GK.BEZEICHNUNG AS KONTO_BEZEICHNUNG "));
    qryDaten.add(QStringLiteral(" FROM PLANUNG P "));
    // Cost centres and accounts are joined by number, so the club has to be part of both joins;
    // otherwise the same number in another club would bring in a second row for a plan. These are
    // inner joins: a plan whose cost centre or account has no entry for the club is left out.
    qryDaten.add(QStringLiteral(" JOIN KOSTENSTELLE K ON K.NUMMER=P.KOSTENSTELLE_NUMMER AND K.VEREIN_ID = ") + id);
    qryDaten.add(QStringLiteral(" JOIN KONTO GK ON GK.NUMMER = P.KONTO_NUMMER AND GK.VEREIN_ID = ") + id);
    qryDaten.add(QStringLiteral(" WHERE P.VEREIN_ID = ") + id);
    // With -1 both filters are skipped, so a year list passed along with it has no effect. For a
    // single cost centre a missing or empty list means all its years.
    if (fBKontoNr != -1) {
        qryDaten.add(QStringLiteral(" AND P.KOSTENSTELLE_NUMMER = ") + QString::number(fBKontoNr));
        if (iJahrList && !iJahrList->isEmpty()) {
            // only whole years reach the statement; a list without any prints no plan
            const QString jahre = jahrListe(*iJahrList);
            qryDaten.add(jahre.isEmpty() ? QStringLiteral(" AND 1 = 0 ")
                                         : QStringLiteral(" AND P.JAHR IN ") + QStringLiteral("(") + jahre
                                               + QStringLiteral(")"));
        }
    }
    // The order follows the report groups, cost centre outside and year inside; with another order
    // the rows of one year could be torn apart and its totals split.
    qryDaten.add(QStringLiteral(" ORDER BY P.KOSTENSTELLE_NUMMER, P.JAHR, P.KONTO_NUMMER "));
}

void TfdHaushaltplanung::layoutAufbauen()
{
    spaltenKopf(QStringLiteral("Konto"), 4, 40);
    spaltenKopf(QStringLiteral("Buchungstext"), 50, 200);
    spaltenKopf(QStringLiteral("Bemerkung"), 256, 220);
    spaltenKopf(QStringLiteral("Einnahmen"), kEinnahmeLinks, kBreiteBetrag, Qt::AlignRight);
    spaltenKopf(QStringLiteral("Ausgaben"), kAusgabeLinks, kBreiteBetrag, Qt::AlignRight);
    // The extra height takes a second caption line that spans both amount columns: 600 + 104 - 480
    // = 224 wide.
    ppbHeader->setHeight(ppbHeader->height() + 14);
    beschriftung(ppbHeader, QStringLiteral("lblGeplant"), QStringLiteral("Im nächsten Jahr geplant"), kEinnahmeLinks,
                 kHeaderSpalten + 22, kAusgabeLinks + kBreiteBetrag - kEinnahmeLinks, kSchrift, Qt::AlignHCenter, true);

    // A page per cost centre and year: the year group breaks the page, and
    // its header carries the cost centre's line on the cost centre's first page.
    TReportGroup *kst = pprReport.addGroup(QStringLiteral("KOSTENSTELLE_NUMMER"));
    kst->header()->setHeight(0);
    // The outer header has no height and serves to raise the flag. The year header that follows
    // shows the two bold fields and lowers the flag, so a cost centre with plans for 2023 and 2025
    // has them on the 2023 page only.
    kst->header()->BeforeGenerate = [this](TReportBand &) { fNeueKostenstelle = true; };
    kst->footer()->setHeight(0);

    TReportGroup *jahr = pprReport.addGroup(QStringLiteral("JAHR"));
    jahr->setNewPage(true);
    TReportBand *kopf = jahr->header();
    kopf->setHeight(44);
    auto *kstNummer = feld(kopf, QStringLiteral("dbtKostenstelle"), QStringLiteral("KOSTENSTELLE_NUMMER"), 4, 4, 30, 9,
                           Qt::AlignLeft, QStringLiteral("00"));
    kstNummer->setBold(true);
    auto *kstName =
        feld(kopf, QStringLiteral("dbtKostenstelleName"), QStringLiteral("KOSTENSTELLE_BEZEICHNUNG"), 40, 4, 400, 9);
    kstName->setBold(true);
    kopf->BeforeGenerate = [this, kstNummer, kstName](TReportBand &) {
        kstNummer->setVisible(fNeueKostenstelle);
        kstName->setVisible(fNeueKostenstelle);
        fNeueKostenstelle = false;
    };
    feld(kopf, QStringLiteral("dbtJahrKst"), QStringLiteral("KOSTENSTELLE_NUMMER"), 4, 24, 30, kSchrift, Qt::AlignLeft,
         QStringLiteral("00"))
        ->setBold(true);
    feld(kopf, QStringLiteral("dbtJahrKstName"), QStringLiteral("KOSTENSTELLE_BEZEICHNUNG"), 40, 24, 300, kSchrift)
        ->setBold(true);
    beschriftung(kopf, QStringLiteral("lblHaushaltplanung"), QStringLiteral("Haushaltplanung des Jahr "), 350, 24, 150,
                 kSchrift, Qt::AlignLeft, true);
    feld(kopf, QStringLiteral("dbtJahr"), QStringLiteral("JAHR"), 500, 24, 60, kSchrift)->setBold(true);

    ppbDetail->setHeight(16);
    feld(ppbDetail, QStringLiteral("dbtKonto"), QStringLiteral("KONTO_NUMMER"), 4, 1, 40, kSchrift);
    feld(ppbDetail, QStringLiteral("dbtKontoName"), QStringLiteral("KONTO_BEZEICHNUNG"), 50, 1, 200, kSchrift);
    feld(ppbDetail, QStringLiteral("dbtBemerkung"), QStringLiteral("BEMERKUNG"), 256, 1, 220, kSchrift);
    // Each plan is placed in both columns and the text that does not apply is cleared: 500 stays
    // under income, -200 under expenses, and 0 shows in neither.
    const auto plan = [this](const QString &aName, double aLinks, const QString &aFormat, bool aEinnahme) {
        feld(ppbDetail, aName, QStringLiteral("PLAN_BETRAG"), aLinks, 1, kBreiteBetrag, kSchrift, Qt::AlignRight, aFormat)
            ->OnGetText = [this, aEinnahme](TReportTextComponent &, QString &t) {
            const qint64 c = QVRFormat::cents(pppDaten.value(QStringLiteral("PLAN_BETRAG")).toDouble());
            if (aEinnahme ? c <= 0 : c >= 0)
                t.clear();
        };
    };
    plan(QStringLiteral("dbtEinnahme"), kEinnahmeLinks, QStringLiteral("#,0.00;#,0.00"), true);
    plan(QStringLiteral("dbtAusgabe"), kAusgabeLinks, QStringLiteral("#,##0.00;#,##0.00"), false);

    TReportBand *fuss = jahr->footer();
    fuss->setHeight(42);
    beschriftung(fuss, QStringLiteral("lblSummen"), QStringLiteral("Summen"), 4, 4, 50, kSchrift, Qt::AlignLeft, true);
    feld(fuss, QStringLiteral("dbtSummeKst"), QStringLiteral("KOSTENSTELLE_NUMMER"), 56, 4, 24, kSchrift)->setBold(true);
    feld(fuss, QStringLiteral("dbtSummeKstName"), QStringLiteral("KOSTENSTELLE_BEZEICHNUNG"), 82, 4, 240, kSchrift)
        ->setBold(true);
    beschriftung(fuss, QStringLiteral("lblInDemJahr"), QStringLiteral("in dem Jahr "), 326, 4, 70, kSchrift, Qt::AlignLeft,
                 true);
    feld(fuss, QStringLiteral("dbtSummeJahr"), QStringLiteral("JAHR"), 396, 4, 50, kSchrift)->setBold(true);
    // aVorzeichen selects what a total takes in: 1 the positive plans, -1 the negative ones, 0 all
    // of them. Plans of 500, -200 and 50.25 give 550.25, -200 and a result of 350.25. The running
    // value is turned back into whole cents before an addition, so no binary fractions build up,
    // and it starts again with each year group.
    const auto summe = [this, fuss, jahr](const QString &aName, double aLinks, double aOben, int aVorzeichen) {
        auto *v = fuss->add<TReportVariable>(aName);
        v->setDataType(TReportDataType::Double);
        v->setDisplayFormat(kSaldo);
        v->setCalcOn(TVariableCalcOn::Row);
        v->setResetOn(TVariableResetOn::Group, jahr);
        v->setGeometry(aLinks, aOben, kBreiteBetrag, 16);
        v->setFontSize(kSchrift);
        v->setBold(true);
        v->setAlignment(Qt::AlignRight | Qt::AlignTop);
        v->OnCalc = [this, aVorzeichen](TReportVariable &, QVariant &w) {
            const qint64 c = QVRFormat::cents(pppDaten.value(QStringLiteral("PLAN_BETRAG")).toDouble());
            if (aVorzeichen == 0 || (aVorzeichen > 0 && c > 0) || (aVorzeichen < 0 && c < 0))
                w = (QVRFormat::cents(w.toDouble()) + c) / 100.0;
        };
        return v;
    };
    varEinnahme = summe(QStringLiteral("varEinnahme"), kEinnahmeLinks, 4, 1);
    varAusgabe = summe(QStringLiteral("varAusgabe"), kAusgabeLinks, 4, -1);
    beschriftung(fuss, QStringLiteral("lblGewinnVerlust"), QStringLiteral("Gewinn / Verlust"), 360, 22, 116, kSchrift,
                 Qt::AlignRight, true);
    varErgebnis = summe(QStringLiteral("varErgebnis"), kEinnahmeLinks, 22, 0);
}
