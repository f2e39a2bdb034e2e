/*
 * Builds the page frame that list reports share and fills its texts while the report is printing.
 * The base constructor has to run first, because the layout uses the detail band it fetched; a
 * subclass then finds all bands ready and adds its columns to them. Title, period, year and club
 * name come from handlers that read the form's state when a page is made, so a title changed after
 * construction still reaches the paper. Before each detail row the subclass may set a colour, and
 * that decides whether the row's background box is drawn.
 */
#include "reports/U_CustomDruckHeadFootForm.h"

#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "platform/report/ReportText.h"

namespace {
const QColor kSchattiert(0xE8, 0xE8, 0xE8);

// Places a text component of type T in a band. Its box is twice as high as the font size, so size
// 12 gets 24 units, and the text sits at the top of it.
template <class T>
T *text(TReportBand *aBand, const char *aName, double aLinks, double aOben, double aBreite, double aSchrift,
        Qt::Alignment aAusrichtung = Qt::AlignLeft)
{
    auto *t = aBand->add<T>(QLatin1String(aName));
    t->setGeometry(aLinks, aOben, aBreite, aSchrift * 2);
    t->setFontSize(aSchrift);
    t->setAlignment(aAusrichtung | Qt::AlignTop);
    return t;
}

TReportLabel *label(TReportBand *aBand, const char *aName, double aLinks, double aOben, double aBreite,
                    double aSchrift, Qt::Alignment aAusrichtung = Qt::AlignLeft)
{
    return text<TReportLabel>(aBand, aName, aLinks, aOben, aBreite, aSchrift, aAusrichtung);
}

// The page header's title in its designed size, or a little smaller where
// that is wider than its box (it would be cut off at both ends).
constexpr double kHeaderTitelSchrift = 10;
constexpr double kKleinsteSchrift = 7;

// Measured once for a title and box, then set on every page.
class TTitelEinpassung
{
public:
    // Sets the font size at which aTitel fits the label. The search runs only when title, width or
    // designed font differ from the last call; otherwise the remembered size is set again.
    void einpassen(TReportLabel &aLabel, const QString &aTitel, TReportUnits aUnits)
    {
        const double breite = ReportUnits::toMM(aLabel.width(), aUnits);
        // Back to the designed size before the font is read: the label still carries the shrunken
        // size of the page before, and comparing that with FFont would start a new search on every
        // page.
        aLabel.setFontSize(kHeaderTitelSchrift);
        const QFont font = aLabel.font();
        if (aTitel != FTitel || breite != FBreite || font != FFont) {
            FSchrift = kHeaderTitelSchrift;
            // Goes down from 10 in steps of 0.1 and measures after each step. A title that needs
            // 9.7 takes three steps; one that is still too wide at about 7 stays there and is cut
            // off.
            while (FSchrift > kKleinsteSchrift && ReportText::textWidthMM(aLabel.font(), aTitel) > breite) {
                FSchrift -= 0.1;
                aLabel.setFontSize(FSchrift);
            }
            FTitel = aTitel;
            FBreite = breite;
            FFont = font;
        }
        aLabel.setFontSize(FSchrift);
    }

private:
    QString FTitel;
    // No real width is negative, so the first call always measures, even for an empty title.
    double FBreite = -1;
    QFont FFont;                // at the designed size
    double FSchrift = kHeaderTitelSchrift;
};

TReportLine *doppelLinie(TReportBand *aBand, const char *aName, double aOben)
{
    auto *l = aBand->add<TReportLine>(QLatin1String(aName));
    l->setGeometry(0, aOben, TfrmCustomDruckHeadFootForm::kBreite, 4);
    l->setStyle(TLineStyle::Double);
    return l;
}

TReportShape *schattiert(TReportBand *aBand, const char *aName, double aOben)
{
    auto *s = aBand->add<TReportShape>(QLatin1String(aName));
    s->setGeometry(0, aOben, TfrmCustomDruckHeadFootForm::kBreite, 20);
    s->setBrushColor(kSchattiert);
    s->setPenWidth(0.5);
    return s;
}
} // namespace

TfrmCustomDruckHeadFootForm::TfrmCustomDruckHeadFootForm(QObject *aOwner) : TfrmCustomDruckForm(aOwner)
{
    layoutAufbauen();
}

TfrmCustomDruckHeadFootForm::TfrmCustomDruckHeadFootForm(QObject *aOwner, const QString &aTitel,
                                                         const QDate &aBeginnDatum, const QDate &aEndeDatum)
    : TfrmCustomDruckForm(aOwner, aTitel, aBeginnDatum, aEndeDatum)
{
    layoutAufbauen();
}

void TfrmCustomDruckHeadFootForm::layoutAufbauen()
{
    // The first pass finds the number of pages, which psvPageGetText prints on each page in the
    // second.
    pprReport.setTwoPass(true);
    pprReport.setUnits(TReportUnits::ScreenPixels);
    // A reference, so the margins set below go straight into the report's own page setup.
    TReportPageSetup &seite = pprReport.pageSetup();
    seite.marginLeft = 14.552;
    seite.marginRight = 7.938;
    seite.marginTop = 6.35;
    seite.marginBottom = 6.35;
    using namespace std::placeholders;

    ppbTitel = pprReport.titleBand();
    // 92 units in all: the shaded box starts at 68 and is 20 high, which leaves 4 units below it
    // before the first row.
    ppbTitel->setHeight(kTitelSpalten + 22);
    lblTitelJahr = label(ppbTitel, "lblTitelJahr", 0, 0, 200, 9);
    lblTitelJahr->OnGetText = std::bind(&TfrmCustomDruckHeadFootForm::lblJahrGetText, this, _1, _2);
    lblTitelHeaderTitel = label(ppbTitel, "lblTitelHeaderTitel", 0, 16, 460, 9);
    lblTitelHeaderTitel->OnGetText = std::bind(&TfrmCustomDruckHeadFootForm::lblHeaderTitelGetText, this, _1, _2);
    lblTitelDatumRaum = label(ppbTitel, "lblTitelDatumRaum", kBreite - 240, 0, 240, 9, Qt::AlignRight);
    lblTitelDatumRaum->OnGetText = std::bind(&TfrmCustomDruckHeadFootForm::lblDatumRaumGetText, this, _1, _2);
    lintitel = doppelLinie(ppbTitel, "lintitel", 34);
    lblTitel = label(ppbTitel, "lblTitel", 0, 42, kBreite, 12, Qt::AlignHCenter);
    lblTitel->setBold(true);
    lblTitel->OnGetText = std::bind(&TfrmCustomDruckHeadFootForm::lblTitelGetText, this, _1, _2);
    shpTitel = schattiert(ppbTitel, "shpTitel", kTitelSpalten - 2);

    ppbHeader = pprReport.headerBand();
    ppbHeader->setPrintOnFirstPage(false);
    // The same sums as in the title band: 46 units, with the box from 22 to 42.
    ppbHeader->setHeight(kHeaderSpalten + 22);
    lblJahr = label(ppbHeader, "lblJahr", 0, 0, 180, 10);
    lblJahr->OnGetText = std::bind(&TfrmCustomDruckHeadFootForm::lblJahrGetText, this, _1, _2);
    // centred on the page and wide enough for the longest journal titles
    lblHeaderTitel = label(ppbHeader, "lblHeaderTitel", 120, 0, kBreite - 240, kHeaderTitelSchrift, Qt::AlignHCenter);
    lblHeaderTitel->OnGetText = std::bind(&TfrmCustomDruckHeadFootForm::lblHeaderTitelGetText, this, _1, _2);
    // The label runs from 120 to 588 of 708 units, so it is centred. The lambda owns the fitting
    // state and is mutable because each call may update it; that is how the size found on one page
    // is still known on the next.
    lblHeaderTitel->OnPrint = [this, einpassung = TTitelEinpassung()](TReportComponent &aLabel) mutable {
        einpassung.einpassen(static_cast<TReportLabel &>(aLabel), FTitel, pprReport.units());
    };
    lblDatumRaum = label(ppbHeader, "lblDatumRaum", kBreite - 240, 0, 240, 10, Qt::AlignRight);
    lblDatumRaum->OnGetText = std::bind(&TfrmCustomDruckHeadFootForm::lblDatumRaumGetText, this, _1, _2);
    linHeader = doppelLinie(ppbHeader, "linHeader", 17);
    shpHeader = schattiert(ppbHeader, "shpHeader", kHeaderSpalten - 2);

    ppbDetail->setHeight(18);
    shpDetail = ppbDetail->add<TReportShape>(QStringLiteral("shpDetail"));
    shpDetail->setPenWidth(0);
    // Box and side lines follow the band's size, so the frame stays closed when a subclass makes
    // the rows higher.
    shpDetail->setParentWidth(true);
    shpDetail->setParentHeight(true);
    linLinks = ppbDetail->add<TReportLine>(QStringLiteral("linLinks"));
    linLinks->setGeometry(0, 0, 1, 18);
    linLinks->setPosition(TLinePosition::Left);
    linLinks->setParentHeight(true);
    linRechts = ppbDetail->add<TReportLine>(QStringLiteral("linRechts"));
    linRechts->setGeometry(kBreite - 1, 0, 1, 18);
    linRechts->setPosition(TLinePosition::Right);
    linRechts->setParentHeight(true);
    ppbDetail->BeforeGenerate = [this](TReportBand &) {
        // The hook comes first, since the line after it judges the colour that the subclass has
        // just set. The call is virtual and happens only while printing, so it reaches the
        // subclass although the lambda is made in the base constructor.
        ppbDetailBeforeGenerate();
        // without a colour the row's box draws nothing: leave it out of the page
        shpDetail->setVisible(shpDetail->brushColor().isValid());
    };

    ppbFooter = pprReport.footerBand();
    ppbFooter->setHeight(40);
    linFooter = doppelLinie(ppbFooter, "linFooter", 0);
    lblVereinsDorvo = label(ppbFooter, "lblVereinsDorvo", 0, 8, 460, 9);
    lblVereinsDorvo->setCaption(QStringLiteral("Vereins-Dorvo  /  Gewinnermittlung nach § 4 Abs. 3 EStG"));
    lblVereinsname = label(ppbFooter, "lblVereinsname", 0, 22, 460, 9);
    lblVereinsname->OnGetText = std::bind(&TfrmCustomDruckHeadFootForm::lblVereinsnameGetText, this, _1, _2);
    psvPageCount = text<TReportSystemVariable>(ppbFooter, "psvPageCount", kBreite - 60, 22, 60, 9);
    psvPageCount->setKind(TSystemVariableKind::PageCount);
    // Never printed itself: it only holds the page count, whose text psvPageGetText reads.
    psvPageCount->setVisible(false);
    psvPage = text<TReportSystemVariable>(ppbFooter, "psvPage", kBreite - 200, 8, 200, 9, Qt::AlignRight);
    psvPage->setKind(TSystemVariableKind::PageNo);
    psvPage->OnGetText = std::bind(&TfrmCustomDruckHeadFootForm::psvPageGetText, this, _1, _2);
    psvZeit = text<TReportSystemVariable>(ppbFooter, "psvZeit", kBreite - 200, 22, 200, 9, Qt::AlignRight);
    psvZeit->setKind(TSystemVariableKind::DateTime);
}

// Adds the caption twice, once for the first page and once for the further ones. The names are
// made from the whole-number part of aLinks: 120.5 gives lblTitelSpalte120 and lblSpalte120. Two
// captions must therefore not start within the same unit, or they would share a name.
void TfrmCustomDruckHeadFootForm::spaltenKopf(const QString &aCaption, double aLinks, double aBreite,
                                              Qt::Alignment aAusrichtung)
{
    for (TReportBand *band : {ppbTitel, ppbHeader}) {
        const bool titel = band == ppbTitel;
        auto *l = band->add<TReportLabel>((titel ? QStringLiteral("lblTitelSpalte%1") : QStringLiteral("lblSpalte%1"))
                                              .arg(int(aLinks)));
        l->setCaption(aCaption);
        // The top is 71 in the title band and 25 in the page header, 3 units below the upper edge
        // of the shaded box in both.
        l->setGeometry(aLinks, (titel ? kTitelSpalten : kHeaderSpalten) + 1, aBreite, 16);
        l->setFontSize(titel ? 9 : 10);
        l->setBold(true);
        l->setAlignment(aAusrichtung | Qt::AlignTop);
    }
}

void TfrmCustomDruckHeadFootForm::lblTitelGetText(TReportTextComponent &, QString &aText) { aText = FTitel; }

void TfrmCustomDruckHeadFootForm::lblHeaderTitelGetText(TReportTextComponent &, QString &aText) { aText = FTitel; }

void TfrmCustomDruckHeadFootForm::lblJahrGetText(TReportTextComponent &, QString &aText)
{
    aText = QStringLiteral("Kalenderjahr ") + QString::number(registerJahr());
}

void TfrmCustomDruckHeadFootForm::lblDatumRaumGetText(TReportTextComponent &, QString &aText)
{
    aText = zeitraumText(FBeginnDatum, FEndeDatum);
}

void TfrmCustomDruckHeadFootForm::lblVereinsnameGetText(TReportTextComponent &, QString &aText)
{
    // Without a current club the line stays empty.
    aText = QVRVerein ? QVRVerein->Name : QString();
}

void TfrmCustomDruckHeadFootForm::psvPageGetText(TReportTextComponent &, QString &aText)
{
    // aText arrives holding the page number and is added to, not replaced: "2" becomes "2 von 5".
    aText += QStringLiteral(" von ") + psvPageCount->text();
}
