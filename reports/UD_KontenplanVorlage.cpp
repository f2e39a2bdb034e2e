/*
 * Builds a printable list from the template tables for one club type, either of accounts or of
 * asset accounts, and writes it as PDF. The constructor links query, provider, data set and
 * pipeline to the report, lays out the frame shared by both variants and then calls the builder
 * for the chosen one. That builder hooks BeforeOpen, which writes the SQL on opening, and places
 * captions with ueberschrift and data columns with spalte.
 */
#include "reports/UD_KontenplanVorlage.h"

#include "common/QVRLogger.h"
#include "data/Kontenrollen.h"

#include <QSqlQuery>

namespace {
// Layout in millimetres on A4 portrait with the default margins.
constexpr double kBreite = 197.0;
constexpr double kZeile = 5.0;
// the columns in 9 pt hold the templates' names and groups without cutting them off
constexpr double kSchrift = 9;
constexpr double kTitelHoehe = 22;   // title, subtitle and line; the captions follow

// Gives an empty string both when the query fails and when the id is unknown; the subtitle then
// drops its bracketed part.
QString vereinTypName(const QSqlDatabase &db, int id)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT BEZEICHNUNG FROM VEREIN_TYPE WHERE ID = ?"));
    q.addBindValue(id);
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}
} // namespace

// The members are built in the order of their declaration in the class, not of this list: qryDaten
// exists before dspDaten points to it, and cdsDaten before dscDaten does. They are destroyed in
// reverse, the report first. Moving a declaration changes both.
TfdKontenplanVorlage::TfdKontenplanVorlage(const QSqlDatabase &aDb, TArt aArt, int aVereinTypeID, const QString &aTitel)
    : fArt(aArt), fVereinTypeID(aVereinTypeID), qryDaten(aDb), dspDaten(&qryDaten), dscDaten(&cdsDaten),
      pppDaten(&dscDaten, QStringLiteral("pppDaten"))
{
    cdsDaten.setProvider(&dspDaten);
    pprReport.setPipeline(&pppDaten);
    // The total in "Seite 1 von 3" is known once all pages are laid out, which takes a first pass.
    pprReport.setTwoPass(true);
    pprReport.setPdfTitle(aTitel);
    const QString art = vereinTypName(aDb, aVereinTypeID);
    const QString untertitel = (aArt == TArt::Konten ? QStringLiteral("Kontenplan") : QStringLiteral("Inventarkontenplan"))
                               + QStringLiteral(", den neue Vereinsjahre erhalten")
                               + (art.isEmpty() ? QString() : QStringLiteral(" (") + art + QStringLiteral(")"));
    rahmenAufbauen(aTitel, untertitel);
    if (aArt == TArt::Konten)
        kontenAufbauen();
    else
        inventarAufbauen();
}

void TfdKontenplanVorlage::rahmenAufbauen(const QString &aTitel, const QString &aUntertitel)
{
    TReportBand *titel = pprReport.titleBand();
    // 22 for title, subtitle and line, 5 for the captions that ueberschrift puts at 22, and 2 to
    // spare: 29 mm.
    titel->setHeight(kTitelHoehe + kZeile + 2);
    auto *lblTitel = titel->add<TReportLabel>(QStringLiteral("lblTitel"));
    lblTitel->setCaption(aTitel);
    lblTitel->setGeometry(0, 2, kBreite, 8);
    lblTitel->setFontSize(14);
    lblTitel->setBold(true);
    auto *lblUntertitel = titel->add<TReportLabel>(QStringLiteral("lblUntertitel"));
    lblUntertitel->setCaption(aUntertitel);
    lblUntertitel->setGeometry(0, 11, kBreite, 6);
    auto *linie = titel->add<TReportLine>(QStringLiteral("linTitel"));
    linie->setGeometry(0, 19, kBreite, 1);

    TReportBand *fuss = pprReport.footerBand();
    fuss->setHeight(10);
    auto *seite = fuss->add<TReportSystemVariable>(QStringLiteral("psvSeite"));
    seite->setKind(TSystemVariableKind::PageNo);
    seite->setGeometry(kBreite - 60, 3, 60, 5);
    seite->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Hidden, so it prints nothing itself; the callback of seite reads its text as the page total.
    auto *seiten = fuss->add<TReportSystemVariable>(QStringLiteral("psvSeiten"));
    seiten->setKind(TSystemVariableKind::PageCount);
    seiten->setVisible(false);
    seite->OnGetText = [seiten](TReportTextComponent &, QString &t) {
        t = QStringLiteral("Seite ") + t + QStringLiteral(" von ") + seiten->text();
    };
}

void TfdKontenplanVorlage::ueberschrift(TReportBand *aBand, const QString &aText, double aLinks, double aBreite,
                                       Qt::Alignment aAusrichtung)
{
    // on page 1 under the title, on the further pages in the page header
    for (TReportBand *band : {pprReport.titleBand(), aBand}) {
        const bool titel = band == pprReport.titleBand();
        // The name is made from the left edge cut to whole millimetres, so the columns of one
        // report must start at different ones: 158 gives lblTitelKopf158 and lblKopf158.
        auto *l = band->add<TReportLabel>((titel ? QStringLiteral("lblTitelKopf%1") : QStringLiteral("lblKopf%1"))
                                              .arg(int(aLinks)));
        l->setCaption(aText);
        l->setGeometry(aLinks, titel ? kTitelHoehe : 1, aBreite, kZeile);
        l->setFontSize(kSchrift);
        l->setBold(true);
        l->setAlignment(aAusrichtung);
    }
    // Keeps page 1 from showing the captions twice.
    aBand->setPrintOnFirstPage(false);
}

// Hands back the component so the caller can add a format, alignment or text callback. Left edge
// and width must repeat those of the matching ueberschrift call, or data and caption drift apart.
TReportDBText *TfdKontenplanVorlage::spalte(TReportBand *aBand, const char *aName, const char *aFeld, double aLinks,
                                            double aBreite)
{
    auto *t = aBand->add<TReportDBText>(QLatin1String(aName));
    t->setDataField(QLatin1String(aFeld));
    t->setGeometry(aLinks, 0.5, aBreite, kZeile);
    t->setFontSize(kSchrift);
    return t;
}

void TfdKontenplanVorlage::kontenAufbauen()
{
    cdsDaten.BeforeOpen = [this](TClientDataSet &) {
        qryDaten.sql().clear();
        qryDaten.add(QStringLiteral(" SELECT P.NUMMER, P.BEZEICHNUNG, P.UST_KONTO_NR, P.VST_KONTO_NR, "));
        qryDaten.add(QStringLiteral(" G.BEZEICHNUNG AS GRUPPE FROM KONTO_PLAN P "));
        // LEFT JOIN keeps a template whose group is missing; its GRUPPE is then null.
        qryDaten.add(QStringLiteral(" LEFT JOIN KONTO_GROUP G ON G.ID = P.KONTO_GROUP_ID "));
        // In SQL a comparison with null is not true, so rows without a title drop out along with
        // those named 'frei'.
        qryDaten.add(QStringLiteral(" WHERE P.BEZEICHNUNG <> 'frei' AND ") + Kontenrollen::sqlFinanzkonto(QStringLiteral("P.NUMMER")) + QLatin1Char(' '));
        qryDaten.add(QStringLiteral(" AND P.VEREIN_TYPE_ID = ") + QString::number(fVereinTypeID));
        qryDaten.add(QStringLiteral(" ORDER BY P.NUMMER "));
    };
    TReportBand *kopf = pprReport.headerBand();
    kopf->setHeight(kZeile + 2);
    ueberschrift(kopf, QStringLiteral("Konto Nr."), 0, 16);
    ueberschrift(kopf, QStringLiteral("Bezeichnung"), 18, 78);
    ueberschrift(kopf, QStringLiteral("Kontentype"), 98, 63);
    ueberschrift(kopf, QStringLiteral("USt Konto"), 163, 16);
    ueberschrift(kopf, QStringLiteral("VSt Konto"), 181, 16);

    TReportBand *zeile = pprReport.detailBand();
    zeile->setHeight(kZeile + 1);
    spalte(zeile, "dbtNummer", "NUMMER", 0, 16);
    spalte(zeile, "dbtBezeichnung", "BEZEICHNUNG", 18, 78);
    spalte(zeile, "dbtGruppe", "GRUPPE", 98, 63);
    // 0 and -1 mean no tax account.
    const auto steuerkonto = [](TReportTextComponent &, QString &t) {
        // toInt yields 0 for empty or non-numeric text, so that is cleared as well.
        if (t.toInt() <= 0)
            t.clear();
    };
    spalte(zeile, "dbtUStKonto", "UST_KONTO_NR", 163, 16)->OnGetText = steuerkonto;
    spalte(zeile, "dbtVStKonto", "VST_KONTO_NR", 181, 16)->OnGetText = steuerkonto;
}

void TfdKontenplanVorlage::inventarAufbauen()
{
    cdsDaten.BeforeOpen = [this](TClientDataSet &) {
        qryDaten.sql().clear();
        qryDaten.add(QStringLiteral(" SELECT P.INVENTAR_NR, P.BEZEICHNUNG, P.AFA, P.JAHRE, P.ART, "));
        qryDaten.add(QStringLiteral(" G.BEZEICHNUNG AS GRUPPE FROM INVENTAR_KONTO_PLAN P "));
        qryDaten.add(QStringLiteral(" LEFT JOIN INVENTAR_GROUP G ON G.ID = P.INVENTAR_GROUP_ID "));
        // Unlike the accounts query, this one filters by club type alone, so entries titled 'frei'
        // are listed too.
        qryDaten.add(QStringLiteral(" WHERE P.VEREIN_TYPE_ID = ") + QString::number(fVereinTypeID));
        qryDaten.add(QStringLiteral(" ORDER BY P.INVENTAR_NR "));
    };
    TReportBand *kopf = pprReport.headerBand();
    kopf->setHeight(kZeile + 2);
    ueberschrift(kopf, QStringLiteral("Inventar Nr."), 0, 20);
    ueberschrift(kopf, QStringLiteral("Bezeichnung"), 22, 62);
    ueberschrift(kopf, QStringLiteral("Gruppe"), 86, 72);
    ueberschrift(kopf, QStringLiteral("Afa %"), 158, 12, Qt::AlignRight | Qt::AlignTop);
    ueberschrift(kopf, QStringLiteral("Jahre"), 171, 10, Qt::AlignRight | Qt::AlignTop);
    ueberschrift(kopf, QStringLiteral("Art"), 183, 14);

    TReportBand *zeile = pprReport.detailBand();
    zeile->setHeight(kZeile + 1);
    spalte(zeile, "dbtNummer", "INVENTAR_NR", 0, 20);
    spalte(zeile, "dbtBezeichnung", "BEZEICHNUNG", 22, 62);
    spalte(zeile, "dbtGruppe", "GRUPPE", 86, 72);
    auto *afa = spalte(zeile, "dbtAfa", "AFA", 158, 12);
    afa->setDisplayFormat(QStringLiteral("###,##0.00"));
    afa->setAlignment(Qt::AlignRight | Qt::AlignTop);
    spalte(zeile, "dbtJahre", "JAHRE", 171, 10)->setAlignment(Qt::AlignRight | Qt::AlignTop);
    spalte(zeile, "dbtArt", "ART", 183, 14)->OnGetText = [](TReportTextComponent &, QString &t) {
        // ART is a number that arrives here as text: "2" becomes "degressiv". Empty text converts
        // to 0 and, like an unknown number, prints nothing.
        switch (t.toInt()) {
        case 1: t = QStringLiteral("linear"); break;
        case 2: t = QStringLiteral("degressiv"); break;
        case 3: t = QStringLiteral("manuell"); break;
        default: t.clear(); break;
        }
    };
}

// Notes are logged whether or not the export succeeds. aFehler is written on failure alone and
// otherwise keeps its old content, so callers must go by the return value.
bool TfdKontenplanVorlage::exportPdf(const QString &aDatei, QString &aFehler)
{
    const bool ok = pprReport.exportPdf(aDatei);
    for (const QString &hinweis : pprReport.pdfNotes())
        TLogger::getInstance().Info(hinweis);
    if (!ok)
        aFehler = pprReport.errorString();
    return ok;
}
