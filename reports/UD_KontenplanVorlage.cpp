#include "reports/UD_KontenplanVorlage.h"

#include <QSqlQuery>

namespace {
// Layout in millimetres on A4 portrait with the default margins.
constexpr double kBreite = 197.0;
constexpr double kZeile = 5.0;

QString vereinTypName(const QSqlDatabase &db, int id)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT BEZEICHNUNG FROM VEREIN_TYPE WHERE ID = ?"));
    q.addBindValue(id);
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}
} // namespace

TfdKontenplanVorlage::TfdKontenplanVorlage(const QSqlDatabase &aDb, TArt aArt, int aVereinTypeID, const QString &aTitel)
    : fArt(aArt), fVereinTypeID(aVereinTypeID), qryDaten(aDb), dspDaten(&qryDaten), dscDaten(&cdsDaten),
      pppDaten(&dscDaten, QStringLiteral("pppDaten"))
{
    cdsDaten.setProvider(&dspDaten);
    pprReport.setPipeline(&pppDaten);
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
    titel->setHeight(22);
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
    auto *seiten = fuss->add<TReportSystemVariable>(QStringLiteral("psvSeiten"));
    seiten->setKind(TSystemVariableKind::PageCount);
    seiten->setVisible(false);
    seite->OnGetText = [seiten](TReportTextComponent &, QString &t) {
        t = QStringLiteral("Seite ") + t + QStringLiteral(" von ") + seiten->text();
    };
}

TReportLabel *TfdKontenplanVorlage::ueberschrift(TReportBand *aBand, const QString &aText, double aLinks, double aBreite)
{
    auto *l = aBand->add<TReportLabel>(QStringLiteral("lblKopf%1").arg(int(aLinks)));
    l->setCaption(aText);
    l->setGeometry(aLinks, 1, aBreite, kZeile);
    l->setBold(true);
    return l;
}

TReportDBText *TfdKontenplanVorlage::spalte(TReportBand *aBand, const char *aName, const char *aFeld, double aLinks,
                                            double aBreite)
{
    auto *t = aBand->add<TReportDBText>(QLatin1String(aName));
    t->setDataField(QLatin1String(aFeld));
    t->setGeometry(aLinks, 0.5, aBreite, kZeile);
    return t;
}

void TfdKontenplanVorlage::kontenAufbauen()
{
    cdsDaten.BeforeOpen = [this](TClientDataSet &) {
        qryDaten.sql().clear();
        qryDaten.add(QStringLiteral(" SELECT P.NUMMER, P.BEZEICHNUNG, P.UST_KONTO_NR, P.VST_KONTO_NR, "));
        qryDaten.add(QStringLiteral(" G.BEZEICHNUNG AS GRUPPE FROM KONTO_PLAN P "));
        qryDaten.add(QStringLiteral(" LEFT JOIN KONTO_GROUP G ON G.ID = P.KONTO_GROUP_ID "));
        qryDaten.add(QStringLiteral(" WHERE P.BEZEICHNUNG <> 'frei' AND P.NUMMER > 99 "));
        qryDaten.add(QStringLiteral(" AND P.VEREIN_TYPE_ID = ") + QString::number(fVereinTypeID));
        qryDaten.add(QStringLiteral(" ORDER BY P.NUMMER "));
    };
    TReportBand *kopf = pprReport.headerBand();
    kopf->setHeight(kZeile + 2);
    ueberschrift(kopf, QStringLiteral("Konto Nr."), 0, 20);
    ueberschrift(kopf, QStringLiteral("Bezeichnung"), 22, 85);
    ueberschrift(kopf, QStringLiteral("Kontentype"), 109, 50);
    ueberschrift(kopf, QStringLiteral("USt Konto"), 161, 17);
    ueberschrift(kopf, QStringLiteral("VSt Konto"), 180, 17);

    TReportBand *zeile = pprReport.detailBand();
    zeile->setHeight(kZeile + 1);
    spalte(zeile, "dbtNummer", "NUMMER", 0, 20);
    spalte(zeile, "dbtBezeichnung", "BEZEICHNUNG", 22, 85);
    spalte(zeile, "dbtGruppe", "GRUPPE", 109, 50);
    // 0 and -1 mean no tax account.
    const auto steuerkonto = [](TReportTextComponent &, QString &t) {
        if (t.toInt() <= 0)
            t.clear();
    };
    spalte(zeile, "dbtUStKonto", "UST_KONTO_NR", 161, 17)->OnGetText = steuerkonto;
    spalte(zeile, "dbtVStKonto", "VST_KONTO_NR", 180, 17)->OnGetText = steuerkonto;
}

void TfdKontenplanVorlage::inventarAufbauen()
{
    cdsDaten.BeforeOpen = [this](TClientDataSet &) {
        qryDaten.sql().clear();
        qryDaten.add(QStringLiteral(" SELECT P.INVENTAR_NR, P.BEZEICHNUNG, P.AFA, P.JAHRE, P.ART, "));
        qryDaten.add(QStringLiteral(" G.BEZEICHNUNG AS GRUPPE FROM INVENTAR_KONTO_PLAN P "));
        qryDaten.add(QStringLiteral(" LEFT JOIN INVENTAR_GROUP G ON G.ID = P.INVENTAR_GROUP_ID "));
        qryDaten.add(QStringLiteral(" WHERE P.VEREIN_TYPE_ID = ") + QString::number(fVereinTypeID));
        qryDaten.add(QStringLiteral(" ORDER BY P.INVENTAR_NR "));
    };
    TReportBand *kopf = pprReport.headerBand();
    kopf->setHeight(kZeile + 2);
    ueberschrift(kopf, QStringLiteral("Inventar Nr."), 0, 22);
    ueberschrift(kopf, QStringLiteral("Bezeichnung"), 24, 80);
    ueberschrift(kopf, QStringLiteral("Gruppe"), 106, 45);
    ueberschrift(kopf, QStringLiteral("Afa %"), 153, 14)->setAlignment(Qt::AlignRight | Qt::AlignTop);
    ueberschrift(kopf, QStringLiteral("Jahre"), 169, 10)->setAlignment(Qt::AlignRight | Qt::AlignTop);
    ueberschrift(kopf, QStringLiteral("Art"), 182, 15);

    TReportBand *zeile = pprReport.detailBand();
    zeile->setHeight(kZeile + 1);
    spalte(zeile, "dbtNummer", "INVENTAR_NR", 0, 22);
    spalte(zeile, "dbtBezeichnung", "BEZEICHNUNG", 24, 80);
    spalte(zeile, "dbtGruppe", "GRUPPE", 106, 45);
    auto *afa = spalte(zeile, "dbtAfa", "AFA", 153, 14);
    afa->setDisplayFormat(QStringLiteral("###,##0.00"));
    afa->setAlignment(Qt::AlignRight | Qt::AlignTop);
    spalte(zeile, "dbtJahre", "JAHRE", 169, 10)->setAlignment(Qt::AlignRight | Qt::AlignTop);
    spalte(zeile, "dbtArt", "ART", 182, 15)->OnGetText = [](TReportTextComponent &, QString &t) {
        switch (t.toInt()) {
        case 1: t = QStringLiteral("linear"); break;
        case 2: t = QStringLiteral("degressiv"); break;
        case 3: t = QStringLiteral("manuell"); break;
        default: t.clear(); break;
        }
    };
}

bool TfdKontenplanVorlage::exportPdf(const QString &aDatei, QString &aFehler)
{
    const bool ok = pprReport.exportPdf(aDatei);
    if (!ok)
        aFehler = pprReport.errorString();
    return ok;
}
