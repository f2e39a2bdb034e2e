/*
 * Lists number and title of a club's cost centres: the constructor lays out two columns, Init sets
 * title and query.
 */
#include "reports/UD_Kostenstelle.h"

TfdKostenstelle::TfdKostenstelle(QObject *aOwner, const QString &aTitel, const QDate &aBeginnDatum,
                                 const QDate &aEndeDatum)
    : TfrmCustomDruckHeadFootForm(aOwner, aTitel, aBeginnDatum, aEndeDatum)
{
    spaltenKopf(QStringLiteral("Konto Nr."), 4, 60, Qt::AlignRight);
    spaltenKopf(QStringLiteral("Bezeichnung"), 84, 400);
    feld(ppbDetail, QStringLiteral("dbtNummer"), QStringLiteral("NUMMER"), 4, 1, 60, 9, Qt::AlignRight);
    feld(ppbDetail, QStringLiteral("dbtBezeichnung"), QStringLiteral("BEZEICHNUNG"), 84, 1, 400, 9);
    ppbDetail->setHeight(16);
}

void TfdKostenstelle::Init()
{
    TfrmCustomDruckHeadFootForm::Init();
    // Replaces the title given to the constructor.
    FTitel = QStringLiteral("Kostenstellenplan");
    // Closed before the SQL changes, so the next opening runs the new query; this method does not
    // reopen it.
    cdsDaten.close();
    qryDaten.sql().clear();
    qryDaten.add(QStringLiteral(" SELECT * FROM KOSTENSTELLE "));
    qryDaten.add(QStringLiteral(" WHERE VEREIN_ID = ") + QString::number(vereinID()));
    qryDaten.add(QStringLiteral(" ORDER BY NUMMER "));
}
