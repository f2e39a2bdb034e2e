/*
 * Lays out the title page of the annual statement in one tall detail band, from frame and logo
 * down to the signature line. The constructor sets up the query on STAMMDATEN and builds the page;
 * the variable texts start empty and get their content through OnGetText when the page prints.
 * They draw on two sources: the global QVRVerein for club, chairman and tax office, and the
 * STAMMDATEN row for the tax number and the creation data.
 */
#include "reports/UD_Titel.h"

#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/Field.h"
#include "platform/report/ReportText.h"

namespace {
constexpr double kBreite = 745;   // printable width in pixels with the default margins
const Qt::Alignment kMitte = Qt::AlignHCenter;

// Club and chairman can each be absent, and the result is then null. The pointer is borrowed from
// QVRVerein, so it is fetched anew for each use and not kept.
VorsitzendeDTO *vorsitzende() { return QVRVerein && QVRVerein->Vorsetzende ? QVRVerein->Vorsetzende.get() : nullptr; }

AdresseDTO *adresse()
{
    VorsitzendeDTO *v = vorsitzende();
    return v && v->Adresse ? v->Adresse.get() : nullptr;
}
} // namespace

TfdTitel::TfdTitel(QObject *aOwner, const QString &aTitel, const QDate &aBeginnDatum, const QDate &aEndeDatum)
    : TfrmCustomDruckForm(aOwner, aTitel, aBeginnDatum, aEndeDatum)
{
    pprReport.setUnits(TReportUnits::ScreenPixels);
    cdsDaten.BeforeOpen = [this](TClientDataSet &) {
        qryDaten.sql().clear();
        qryDaten.add(QStringLiteral(" SELECT * FROM STAMMDATEN "));
        qryDaten.add(QStringLiteral(" WHERE VEREIN_ID = ") + QString::number(vereinID()));
    };
    layoutAufbauen();
}

void TfdTitel::layoutAufbauen()
{
    // The geometry counts in screen pixels at 96 per inch: 250 / 25.4 * 96 gives 945.
    ppbDetail->setHeight(945);   // 250 mm
    auto *rahmen = ppbDetail->add<TReportShape>(QStringLiteral("shpRahmen"));
    rahmen->setGeometry(0, 0, kBreite, 940);

    imgLogo = ppbDetail->add<TReportImage>(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(12, 12, 110, 87);   // 29 x 23 mm
    imgLogo->setStretch(true);

    beschriftung(ppbDetail, QStringLiteral("lblGewinnermittlung"), QStringLiteral("Gewinnermittlung nach § 4 Abs. 3 EStG"),
                 0, 150, kBreite, 18, kMitte, true);
    beschriftung(ppbDetail, QStringLiteral("lblZeitraum"), QString(), 0, 205, kBreite, 12, kMitte, true)->OnGetText =
        [this](TReportTextComponent &, QString &aText) { aText = zeitraumText(FBeginnDatum, FEndeDatum); };
    beschriftung(ppbDetail, QStringLiteral("lblVereinsname"), QString(), 0, 245, kBreite, 12, kMitte, true)->OnGetText =
        [](TReportTextComponent &, QString &aText) { aText = QVRVerein ? QVRVerein->Name : QString(); };

    // Each entry runs at print time and tests for null itself, so an absent chairman or address
    // gives an empty line while the lines below keep their place.
    const std::function<QString()> vorsitz[] = {
        [] { return vorsitzende() ? vorsitzende()->NameVorsatz : QString(); },
        [] { return vorsitzende() ? vorsitzende()->Vorname + QLatin1Char(' ') + vorsitzende()->Name : QString(); },
        [] {
            // The suffix follows the number without a blank: 12 and a print as "12a".
            return adresse() ? adresse()->STRASSE + QLatin1Char(' ') + adresse()->HAUSENUMMER + adresse()->HAUSENUMMER_ZUSATZ
                             : QString();
        },
        [] { return adresse() ? adresse()->PLZ + QLatin1Char(' ') + adresse()->ORT : QString(); },
    };
    // The lines start at 310, 334, 358 and 382. Each function is copied into its handler, because
    // the local array is gone by the time the page prints.
    for (int i = 0; i < 4; ++i)
        beschriftung(ppbDetail, QStringLiteral("lblVorsitzende%1").arg(i + 1), QString(), 0, 310 + i * 24, kBreite, 12,
                     kMitte)
            ->OnGetText = [text = vorsitz[i]](TReportTextComponent &, QString &aText) { aText = text(); };

    const struct
    {
        const char *caption;
        std::function<void(TReportTextComponent &, QString &)> wert;
    } zeilen[] = {
        {"Finanzamt:",
         [](TReportTextComponent &, QString &t) {
             t = QVRVerein && QVRVerein->Finanzamt ? QVRVerein->Finanzamt->Bezeichnung : QString();
         }},
        {"Steuernummer:",
         [this](TReportTextComponent &, QString &t) { t = pppDaten.value(QStringLiteral("STEUERNUMMER")).toString(); }},
        {"Vereinsnummer:", [](TReportTextComponent &, QString &t) { t = QVRVerein ? QVRVerein->Nummer : QString(); }},
    };
    for (int i = 0; i < 3; ++i) {
        const double oben = 450 + i * 28;
        // The captions end right-aligned at 60 + 300 = 360 and the values start at 372, which
        // leaves a gap of 12 between them.
        beschriftung(ppbDetail, QStringLiteral("lblCaption%1").arg(i + 1), QString::fromUtf8(zeilen[i].caption), 60, oben,
                     300, 12, Qt::AlignRight);
        beschriftung(ppbDetail, QStringLiteral("lblWert%1").arg(i + 1), QString(), 372, oben, 360, 12)->OnGetText =
            zeilen[i].wert;
    }

    beschriftung(ppbDetail, QStringLiteral("lblErstellt"),
                 QStringLiteral("Die vorliegende Gewinnermittlung nach § 4 Abs. 3 EStG wurde erstellt"), 0, 620, kBreite, 10,
                 kMitte);
    beschriftung(ppbDetail, QStringLiteral("lblErstelltAm"), QString(), 0, 644, kBreite, 10, kMitte)->OnGetText =
        [this](TReportTextComponent &, QString &aText) {
            // the engine's date display: an empty or zero date prints nothing
            const TField *f = pppDaten.field(QStringLiteral("ERSTELLT_AM"));
            // "am" and "von" print even if date or name is missing. The pointer is tested because
            // formatField() takes a reference and needs an existing field.
            aText = QStringLiteral("am ") + (f ? ReportText::formatField(*f, QStringLiteral("dd.mm.yyyy")) : QString())
                    + QStringLiteral(" von ") + pppDaten.value(QStringLiteral("ERSTELLT_VOM")).toString();
        };

    auto *linie = ppbDetail->add<TReportLine>(QStringLiteral("linUnterschrift"));
    linie->setGeometry(420, 820, 280, 2);
    beschriftung(ppbDetail, QStringLiteral("lblUnterschrift"), QStringLiteral("Unterschrift"), 420, 826, 280, 10, kMitte);
}

void TfdTitel::FormCreate()
{
    TfrmCustomDruckForm::FormCreate();
    // The image object exists since the constructor built the layout; the logo is put into it
    // after the base class has done its own creation step.
    logoLaden(imgLogo);
}
