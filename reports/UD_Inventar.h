#pragma once

#include "reports/AbschreibungsAnteile.h"
#include "reports/U_CustomDruckHeadFootForm.h"

class TReportDBCalc;
class TReportRegion;
class TReportVariable;

// The tax asset list: per asset group the assets with their book values,
// additions, disposals and depreciation, group and grand totals, and the
// split of depreciation and disposals over the four areas.
class TfdInventar : public TfrmCustomDruckHeadFootForm, public TAbschreibungsAnteile
{
    Q_OBJECT
public:
    TfdInventar(QObject *aOwner, const QString &aTitel, const QDate &aBeginnDatum, const QDate &aEndeDatum);

    // "lin", "deg <AFA> %", "man" for the kinds 1 to 3; otherwise aBisher.
    static QString abschreibungArtText(int aArt, double aAfa, const QString &aBisher);

protected:
    void ppbDetailBeforeGenerate() override;

private:
    void cdsDatenBeforeOpen();
    void layoutAufbauen();
    void verteilen();

    TReportRegion *regBetraege = nullptr;
    TReportDBCalc *dbcAbschreibung = nullptr;
    TReportDBCalc *dbcAbgang = nullptr;
    TReportDBCalc *dbcSonder = nullptr;
    QString fAfaArt;
};
