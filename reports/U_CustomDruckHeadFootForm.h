#pragma once

#include "reports/U_CustomDruckForm.h"

class TReportLabel;
class TReportLine;
class TReportShape;
class TReportSystemVariable;
class TReportTextComponent;

// The frame of every list report: a title band on the first page (year,
// title and period, the title again in large print, a shaded box for the
// column captions), the same header on every further page, detail rows
// framed left and right, and a footer with the method line, the club's
// name, the printing time and "n von m". Two passes, so that every page
// knows the page count; the layout unit is the screen pixel.
class TfrmCustomDruckHeadFootForm : public TfrmCustomDruckForm
{
    Q_OBJECT
public:
    explicit TfrmCustomDruckHeadFootForm(QObject *aOwner = nullptr);
    TfrmCustomDruckHeadFootForm(QObject *aOwner, const QString &aTitel, const QDate &aBeginnDatum,
                                const QDate &aEndeDatum);

    // Width of the printable area in layout units.
    static constexpr double kBreite = 708;
    // Top of the column captions in the title band and in the page header.
    static constexpr double kTitelSpalten = 70;
    static constexpr double kHeaderSpalten = 24;

protected:
    // A bold column caption in the shaded boxes of the title band and of the page header.
    void spaltenKopf(const QString &aCaption, double aLinks, double aBreite, Qt::Alignment aAusrichtung = Qt::AlignLeft);

    // Runs before each detail row; subclasses colour parts of the row.
    virtual void ppbDetailBeforeGenerate() {}

    void lblTitelGetText(TReportTextComponent &, QString &aText);
    void lblHeaderTitelGetText(TReportTextComponent &, QString &aText);
    void lblJahrGetText(TReportTextComponent &, QString &aText);
    void lblDatumRaumGetText(TReportTextComponent &, QString &aText);
    void lblVereinsnameGetText(TReportTextComponent &, QString &aText);
    void psvPageGetText(TReportTextComponent &, QString &aText);

    TReportBand *ppbTitel = nullptr;
    TReportBand *ppbHeader = nullptr;
    TReportBand *ppbFooter = nullptr;
    TReportLabel *lblTitelJahr = nullptr;
    TReportLabel *lblTitelHeaderTitel = nullptr;
    TReportLabel *lblTitelDatumRaum = nullptr;
    TReportLine *lintitel = nullptr;
    TReportLabel *lblTitel = nullptr;
    TReportShape *shpTitel = nullptr;
    TReportLabel *lblJahr = nullptr;
    TReportLabel *lblHeaderTitel = nullptr;
    TReportLabel *lblDatumRaum = nullptr;
    TReportLine *linHeader = nullptr;
    TReportShape *shpHeader = nullptr;
    TReportShape *shpDetail = nullptr;
    TReportLine *linLinks = nullptr;
    TReportLine *linRechts = nullptr;
    TReportLine *linFooter = nullptr;
    TReportLabel *lblVereinsDorvo = nullptr;
    TReportLabel *lblVereinsname = nullptr;
    TReportSystemVariable *psvPage = nullptr;
    TReportSystemVariable *psvZeit = nullptr;
    TReportSystemVariable *psvPageCount = nullptr;

private:
    void layoutAufbauen();
};
