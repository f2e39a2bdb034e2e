/*
 * Prints the asset accounts of a club under a heading for each asset group, with rate, years and
 * kind of depreciation. The constructor sets up the whole layout and the handler that builds the
 * statement; Init opens the data and sets the period to the year's limits.
 */
#include "reports/UD_InventarKontenplan.h"

TfdInventarkontenplan::TfdInventarkontenplan(QObject *aOwner, const QString &aTitel, bool aEigenerKontenplan)
    : TfrmCustomDruckHeadFootForm(aOwner), fEigenerKontenplan(aEigenerKontenplan)
{
    FTitel = aTitel;
    cdsDaten.BeforeOpen = [this](TClientDataSet &) { cdsDatenBeforeOpen(); };

    spaltenKopf(QStringLiteral("Inventar Nr."), 4, 76, Qt::AlignRight);
    spaltenKopf(QStringLiteral("Bezeichnung"), 96, 300);
    spaltenKopf(QStringLiteral("AfA. in %"), 400, 70, Qt::AlignRight);
    spaltenKopf(QStringLiteral("Jahre"), 480, 50, Qt::AlignRight);
    spaltenKopf(QStringLiteral("Abschreibungsart"), 550, 150);
    feld(ppbDetail, QStringLiteral("dbtNummer"), QStringLiteral("NUMMER"), 4, 1, 76, 9, Qt::AlignRight);
    feld(ppbDetail, QStringLiteral("dbtBezeichnung"), QStringLiteral("BEZEICHNUNG"), 96, 1, 300, 9);
    feld(ppbDetail, QStringLiteral("dbtAfa"), QStringLiteral("AFA"), 400, 1, 70, 9, Qt::AlignRight,
         QStringLiteral("#,##0.00"));
    feld(ppbDetail, QStringLiteral("dbtJahre"), QStringLiteral("JAHRE"), 480, 1, 50, 9, Qt::AlignRight);
    // ABSCHREIBUNG_ART_BEZEICHNUNG: the text of the depreciation kind ART
    feld(ppbDetail, QStringLiteral("dbtAbschreibungArtBezeichnung"), QStringLiteral("ART"), 550, 1, 150, 9)->OnGetText =
        [](TReportTextComponent &, QString &aText) { aText = abschreibungArtBezeichnung(aText.toInt()); };
    ppbDetail->setHeight(16);

    TReportGroup *gruppe = pprReport.addGroup(QStringLiteral("INVENTAR_GROUP_ID"));
    TReportBand *kopf = gruppe->header();
    kopf->setHeight(22);
    feld(kopf, QStringLiteral("dbtInventarGroupID"), QStringLiteral("INVENTAR_GROUP_ID"), 4, 4, 76, 10, Qt::AlignRight)
        ->setBold(true);
    feld(kopf, QStringLiteral("dbtInventarGroupBezeichnung"), QStringLiteral("INVENTAR_GROUP_BEZEICHNUNG"), 96, 4, 440,
         10)
        ->setBold(true);
    // The group ends without a line of its own, as the list has no sums.
    gruppe->footer()->setHeight(0);
}

// The ART column passes its text through toInt, which gives 0 for an empty text, so an account
// without a kind prints a blank.
QString TfdInventarkontenplan::abschreibungArtBezeichnung(int aArt)
{
    switch (aArt) {
    case 1: return QStringLiteral("linear");
    case 2: return QStringLiteral("degressiv");
    case 3: return QStringLiteral("manuell");
    default: return QString();
    }
}

// The period is set after the data has been opened, which works because the statement does not use
// the dates.
void TfdInventarkontenplan::Init()
{
    TfrmCustomDruckHeadFootForm::Init();
    datenNeuOeffnen();
    FBeginnDatum = jahresBeginn();
    FEndeDatum = jahresEnde();
}

void TfdInventarkontenplan::cdsDatenBeforeOpen()
{
    qryDaten.sql().clear();
    qryDaten.add(QStringLiteral(" SELECT IK.*, IG.BEZEICHNUNG AS INVENTAR_GROUP_BEZEICHNUNG "));
    qryDaten.add(QStringLiteral(" FROM INVENTAR_KONTO IK, INVENTAR_GROUP IG "));
    qryDaten.add(QStringLiteral(" WHERE IK.INVENTAR_GROUP_ID = IG.ID "));
    // In SQL a comparison with NULL is not true, so accounts without a name are left out as well
    // as those named "frei".
    qryDaten.add(QStringLiteral(" AND IK.BEZEICHNUNG <> 'frei' "));
    qryDaten.add(QStringLiteral(" AND IK.VEREIN_ID = ") + QString::number(vereinID()));
    // The flag is read at each opening; a change to it shows only after the data has been opened
    // again.
    if (fEigenerKontenplan)
        qryDaten.add(QStringLiteral(" AND IK.SOLLDRUCKEN = 1"));
    qryDaten.add(QStringLiteral(" ORDER BY IK.INVENTAR_GROUP_ID, IK.NUMMER "));
}
