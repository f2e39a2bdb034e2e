/*
 * Prints four account groups, each with booked and allocated income and expenses, a sum per group
 * and a sum over them all. The query supplies ids and titles; cdsDatenCalcFields asks BuchungBO
 * for the amounts of each row over the report's date range. The layout's variables read these
 * fields through the pipeline row by row, once for the group's own sum and once as a running total
 * for the summary. Expense texts pass through ohneVorzeichen, so they print without their sign.
 */
#include "reports/UD_Kostenzusammenstellung.h"

#include "bookkeeping/BO_Buchung.h"
#include "data/Kontenrollen.h"
#include "platform/dataset/Field.h"
#include "platform/format/QVRFormat.h"

namespace {
const QString kBetrag = QStringLiteral("#,##0.00");
constexpr double kSchrift = 9;
constexpr double kEinnahmeLinks = 440;
constexpr double kAusgabeLinks = 570;
constexpr double kBetragBreite = 120;

void ohneVorzeichenText(TReportTextComponent &, QString &t)
{
    t = TfdKostenzusammenstellung::ohneVorzeichen(t);
}
} // namespace

TfdKostenzusammenstellung::TfdKostenzusammenstellung(QObject *aOwner, const QString &aTitel,
                                                     const QDate &aBeginnDatum, const QDate &aEndeDatum)
    : TfrmCustomDruckHeadFootForm(aOwner, aTitel, aBeginnDatum, aEndeDatum)
{
    cdsDaten.BeforeOpen = [this](TClientDataSet &) {
        qryDaten.sql().clear();
        qryDaten.add(QStringLiteral(" SELECT ID, BEZEICHNUNG FROM KONTO_GROUP "));
        qryDaten.add(QStringLiteral(" WHERE ID IN (2,3,4,5) "));
        qryDaten.add(QStringLiteral(" ORDER BY ID "));
    };
    cdsDaten.addCalcField(QStringLiteral("KONTOBEREICH"), TFieldType::String, 15);
    for (const char *f : {"EINNAHME", "AUSGABE", "ZUTEILENEINNAHME", "ZUTEILENAUSGABE"})
        cdsDaten.addCalcField(QLatin1String(f), TFieldType::Float);
    cdsDaten.OnCalcFields = [this](TClientDataSet &) { cdsDatenCalcFields(); };
    layoutAufbauen();
}

// The group id becomes an index by taking off 2, so ids 2 to 5 reach entries 0 to 3 of kBereiche.
// Other ids give empty text instead of reading outside the array.
QString TfdKostenzusammenstellung::kontoBereich(int aBereich)
{
    if (aBereich < 2 || aBereich > 5)
        return QString();
    const Kontenrollen::TKonten &k = Kontenrollen::kBereiche[size_t(aBereich - 2)];
    return QStringLiteral("%1 bis %2").arg(k.von).arg(k.bis);
}

// Works on formatted text and cuts the first character without looking at it, so a non-zero amount
// must arrive with its sign: "-1.234,50" becomes "1.234,50". Empty text counts as zero.
QString TfdKostenzusammenstellung::ohneVorzeichen(const QString &aText)
{
    if (aText.isEmpty())
        return QStringLiteral("0,00");
    // Zero carries no sign; cutting it would leave ",00".
    if (aText == QLatin1String("0,00"))
        return aText;
    return aText.mid(1);
}

void TfdKostenzusammenstellung::cdsDatenCalcFields()
{
    const int g = cdsDaten.fieldByName(QStringLiteral("ID"))->asInteger();
    BuchungBO *bo = BuchungBO::getInstance();
    const int id = vereinID();
    const auto beginn = QVRFormat::fromQDate(FBeginnDatum);
    const auto ende = QVRFormat::fromQDate(FEndeDatum);
    cdsDaten.fieldByName(QStringLiteral("KONTOBEREICH"))->setAsString(kontoBereich(g));
    cdsDaten.fieldByName(QStringLiteral("EINNAHME"))->setAsFloat(bo->BereichKontoEinnahme(id, g, beginn, ende, -1));
    cdsDaten.fieldByName(QStringLiteral("AUSGABE"))->setAsFloat(bo->BereichKontoAusgabe(id, g, beginn, ende, -1));
    cdsDaten.fieldByName(QStringLiteral("ZUTEILENEINNAHME"))
        ->setAsFloat(bo->BereichZuteilenEinnahme(id, g, beginn, ende, -1));
    // The share of kInvestition is taken out of the total and its input-tax figure put in its
    // place. With results of -1000, -300 and -48 this gives -1000 + 300 - 48 = -748.
    const double zuteilen = bo->BereichZuteilenAusgabe(id, g, beginn, ende, -1)
                            - bo->BereichZuteilenAusgabe(id, g, beginn, ende, Kontenrollen::kInvestition)
                            + bo->BereichZuteilenAbzugfaehigVorsteuer(id, g, beginn, ende, Kontenrollen::kInvestition);
    // Adding doubles can leave a fraction of a cent; rounding gives the field a whole-cent value
    // again.
    cdsDaten.fieldByName(QStringLiteral("ZUTEILENAUSGABE"))->setAsFloat(QVRFormat::roundCents(zuteilen));
}

void TfdKostenzusammenstellung::layoutAufbauen()
{
    // Opens a gap of 20 for the second title line. What sits below it in this band has to move by
    // the same amount, as shpTitel does here and the column captions do further down.
    ppbTitel->setHeight(ppbTitel->height() + 20);
    shpTitel->setTop(shpTitel->top() + 20);
    // The caption stays empty because the callback supplies the text on printing, with the year
    // registerJahr returns then.
    beschriftung(ppbTitel, QStringLiteral("lblNebenTitel"), QString(), 0, kTitelSpalten - 2, kBreite, 10,
                 Qt::AlignHCenter, true)
        ->OnGetText = [](TReportTextComponent &, QString &t) {
        t = QStringLiteral(" -  Kalenderjahr ") + QString::number(registerJahr()) + QStringLiteral("  -");
    };
    for (TReportBand *band : {ppbTitel, ppbHeader}) {
        const double oben = (band == ppbTitel ? kTitelSpalten + 20 : kHeaderSpalten) + 1;
        const struct
        {
            const char *caption;
            double links;
            Qt::Alignment ausrichtung;
        } spalten[] = {{"Umsätze", 4, Qt::AlignLeft},
                       {"Einnahmen", kEinnahmeLinks, Qt::AlignRight},
                       {"Ausgaben", kAusgabeLinks, Qt::AlignRight}};
        // Band number and left edge form the name, so it differs between bands and columns:
        // lblSpalte1440 and lblSpalte2440.
        for (const auto &s : spalten)
            beschriftung(band, QStringLiteral("lblSpalte%1%2").arg(band == ppbTitel ? 1 : 2).arg(int(s.links)),
                         QString::fromUtf8(s.caption), s.links, oben, s.links < 10 ? 300 : kBetragBreite, 9,
                         s.ausrichtung, true);
    }

    ppbDetail->setHeight(92);
    feld(ppbDetail, QStringLiteral("dbtBezeichnung"), QStringLiteral("BEZEICHNUNG"), 4, 4, 400, 10)->setBold(true);
    beschriftung(ppbDetail, QStringLiteral("lblGebucht"), QStringLiteral("Gebucht auf den  Konten "), 20, 26, 160,
                 kSchrift);
    feld(ppbDetail, QStringLiteral("dbtKontobereich"), QStringLiteral("KONTOBEREICH"), 184, 26, 120, kSchrift);
    const auto betrag = [this](const QString &aFeld, double aLinks, double aOben, bool aAusgabe) {
        auto *t = feld(ppbDetail, QStringLiteral("dbt") + aFeld, aFeld, aLinks, aOben, kBetragBreite, kSchrift,
                       Qt::AlignRight, kBetrag);
        // An empty amount prints as 0,00 on both paths. The lambda captures nothing, which lets it
        // share the conditional with a plain function as a function pointer.
        t->OnGetText = aAusgabe ? ohneVorzeichenText : [](TReportTextComponent &, QString &s) {
            if (s.isEmpty())
                s = QStringLiteral("0,00");
        };
    };
    betrag(QStringLiteral("EINNAHME"), kEinnahmeLinks, 26, false);
    betrag(QStringLiteral("AUSGABE"), kAusgabeLinks, 26, true);
    beschriftung(ppbDetail, QStringLiteral("lblZugeteilt"), QStringLiteral("Zugeteilte Beträge der Konten"), 20, 46, 180,
                 kSchrift);
    beschriftung(ppbDetail, QStringLiteral("lblAb600"), QStringLiteral("ab 600"), 204, 46, 100, kSchrift);
    betrag(QStringLiteral("ZUTEILENEINNAHME"), kEinnahmeLinks, 46, false);
    betrag(QStringLiteral("ZUTEILENAUSGABE"), kAusgabeLinks, 46, true);
    beschriftung(ppbDetail, QStringLiteral("lblSummeBereich"), QStringLiteral("Summe"), 20, 68, 50, kSchrift,
                 Qt::AlignLeft, true);
    feld(ppbDetail, QStringLiteral("dbtSummeBezeichnung"), QStringLiteral("BEZEICHNUNG"), 74, 68, 360, kSchrift)
        ->setBold(true);

    const auto variable = [this](TReportBand *aBand, const QString &aName, double aLinks, double aOben,
                                 const QStringList &aFelder, bool aSummieren, bool aAusgabe) {
        auto *v = aBand->add<TReportVariable>(aName);
        v->setDataType(TReportDataType::Double);
        v->setDisplayFormat(kBetrag);
        v->setCalcOn(TVariableCalcOn::Row);
        v->setGeometry(aLinks, aOben, kBetragBreite, 18);
        v->setFontSize(kSchrift);
        v->setBold(true);
        v->setAlignment(Qt::AlignRight | Qt::AlignTop);
        v->OnCalc = [this, aFelder, aSummieren](TReportVariable &, QVariant &w) {
            // With aSummieren the variable goes on from its previous value, otherwise it starts at
            // 0 for each row. Rows of 150.15 and 20.00 give 170.15 in the summary but 20.00 in the
            // second group's line. Counting in whole cents keeps rounding errors from building up.
            qint64 c = aSummieren ? QVRFormat::cents(w.toDouble()) : 0;
            for (const QString &f : aFelder)
                c += QVRFormat::cents(pppDaten.value(f).toDouble());
            w = c / 100.0;
        };
        if (aAusgabe)
            v->OnGetText = ohneVorzeichenText;
        return v;
    };
    const QStringList einnahmen{QStringLiteral("EINNAHME"), QStringLiteral("ZUTEILENEINNAHME")};
    const QStringList ausgaben{QStringLiteral("AUSGABE"), QStringLiteral("ZUTEILENAUSGABE")};
    ppvEinnahme = variable(ppbDetail, QStringLiteral("ppvEinnahme"), kEinnahmeLinks, 68, einnahmen, false, false);
    ppvAusgabe = variable(ppbDetail, QStringLiteral("ppvAusgabe"), kAusgabeLinks, 68, ausgaben, false, true);

    TReportBand *summary = pprReport.summaryBand();
    summary->setHeight(30);
    beschriftung(summary, QStringLiteral("lblSumme"), QStringLiteral("Summe"), 4, 6, 100, 10, Qt::AlignLeft, true);
    // These sit in the summary band yet are calculated per row like the two above, which is how
    // the total builds up before the band prints.
    ppvSummaryEinnahme =
        variable(summary, QStringLiteral("ppvSummaryEinnahme"), kEinnahmeLinks, 6, einnahmen, true, false);
    ppvSummaryAusgabe = variable(summary, QStringLiteral("ppvSummaryAusgabe"), kAusgabeLinks, 6, ausgaben, true, true);
}
