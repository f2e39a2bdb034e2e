/*
 * Prints the donors of one club with address, contact data and a two-line entry per donation
 * receipt. The constructor ties the query, the calculated fields and the layout together;
 * FormCreate() then opens the data, which writes the SQL in the before-open handler and fills the
 * joined texts row by row. The bands print from those fields, grouped by donor. Two static helpers
 * hold the text rules, so that a missing part shortens a text instead of leaving stray blanks or
 * dashes.
 */
#include "reports/UD_Spenderliste.h"

#include "common/BetragInWorten.h"
#include "platform/dataset/Field.h"

namespace {
constexpr double kSchrift = 8;
constexpr double kZeile = 16;
} // namespace

TfdSpendenliste::TfdSpendenliste(QObject *aOwner, const QString &aTitel, const QDate &aBeginnDatum,
                                 const QDate &aEndeDatum)
    : TfrmCustomDruckHeadFootForm(aOwner, aTitel, aBeginnDatum, aEndeDatum)
{
    // The handlers and calculated fields have to be in place before the first open in
    // FormCreate(): the SQL is written in BeforeOpen, and the layout refers to the calculated
    // fields by name.
    cdsDaten.BeforeOpen = [this](TClientDataSet &) { cdsDatenBeforeOpen(); };
    for (const char *f : {"SPENDER_NAME", "ANSCHRIFT", "TELEFON", "FAX"})
        cdsDaten.addCalcField(QLatin1String(f), TFieldType::String, 200);
    cdsDaten.addCalcField(QStringLiteral("ARTBEZEICHNUNG"), TFieldType::String, 50);
    cdsDaten.OnCalcFields = [this](TClientDataSet &) { cdsDatenCalcFields(); };
    layoutAufbauen();
}

void TfdSpendenliste::FormCreate()
{
    datenNeuOeffnen();
    TfrmCustomDruckHeadFootForm::FormCreate();
}

QString TfdSpendenliste::artBezeichnung(const QVariant &aSpendArt)
{
    // Null is a normal case here: the query uses a left join for the receipts, so a donor without
    // one arrives with a null SPEND_ART and prints no kind.
    if (aSpendArt.isNull() || !aSpendArt.isValid())
        return QString();
    switch (aSpendArt.toInt()) {
    case 1: return QStringLiteral("Geldzuwendung");
    case 2: return QStringLiteral("Sachzuwendung");
    default: return QString();
    }
}

QString TfdSpendenliste::verbinden(const QStringList &aTeile, const QString &aTrenner)
{
    // Parts are trimmed for the test and for the result, so a part made of blanks counts as empty.
    // {"Ringweg", " 5 ", ""} joined by a blank gives "Ringweg 5"; if all parts are empty, the
    // result is empty and has no separator.
    QStringList da;
    for (const QString &t : aTeile)
        if (!t.trimmed().isEmpty())
            da << t.trimmed();
    return da.join(aTrenner);
}

void TfdSpendenliste::cdsDatenBeforeOpen()
{
    const QString id = QString::number(vereinID());
    // The handler runs at each open and add() appends, so without the clear a second open would
    // send the statement twice.
    qryDaten.sql().clear();
    // only what the list prints; the joined texts are made per row, so that a
    // missing part leaves the others
    qryDaten.add(QStringLiteral(" SELECT S.ID AS ID_1, S.NAME, S.VORNAME, "));
    qryDaten.add(QStringLiteral(" A.STRASSE, A.HAUSENUMMER, A.HAUSENUMMER_ZUSATZ, A.PLZ, A.ORT, A.EMAIL, "));
    qryDaten.add(QStringLiteral(" A.TELEFON_VORWAHL, A.TELEFON_NUMMER, A.FAX_VORWAHL, A.FAX_NUMMER, "));
    qryDaten.add(QStringLiteral(" SQ.SPEND_ART, SQ.DATUM, SQ.BETRAG, SQ.BUCHSTABEN, SQ.BEMERKUNG, SQ.SACHBEZEICHNUNG, "));
    qryDaten.add(QStringLiteral(" B.BELEG_NR "));
    qryDaten.add(QStringLiteral(" FROM SPENDER S "));
    // The inner join drops a donor whose address is not found in the same club.
    qryDaten.add(QStringLiteral(" JOIN ADRESSE A ON S.ADRESSE_ID = A.ID AND A.VEREIN_ID = ") + id);
    // The left join keeps donors without a receipt; they come as one row with null in the SQ and B
    // columns. The club condition has to stay in the ON part, since in WHERE it would remove those
    // rows.
    qryDaten.add(QStringLiteral(" LEFT JOIN SPEND_QUITTUNG SQ ON SQ.SPENDER_ID = S.ID AND SQ.VEREIN_ID = ") + id);
    qryDaten.add(QStringLiteral(" LEFT JOIN BUCHUNG B ON SQ.BUCHUNG_ID = B.ID AND B.VEREIN_ID = ") + id);
    qryDaten.add(QStringLiteral(" WHERE S.VEREIN_ID = ") + id);
    qryDaten.add(QStringLiteral(" ORDER BY S.NAME, S.VORNAME, B.BELEG_NR, B.DATUM "));
}

void TfdSpendenliste::cdsDatenCalcFields()
{
    const auto s = [this](const char *f) { return cdsDaten.fieldByName(QLatin1String(f))->asString(); };
    const auto setzen = [this](const char *f, const QString &v) { cdsDaten.fieldByName(QLatin1String(f))->setAsString(v); };
    const QString blank = QStringLiteral(" ");
    const QString strich = QStringLiteral("-");
    setzen("SPENDER_NAME", verbinden({s("VORNAME"), s("NAME")}, blank));
    setzen("ANSCHRIFT", verbinden({s("STRASSE"), s("HAUSENUMMER"), s("HAUSENUMMER_ZUSATZ")}, blank));
    // With the dash as separator, 0999 and 12345 become "0999-12345"; without an area code the
    // number stands alone, with no leading dash.
    setzen("TELEFON", verbinden({s("TELEFON_VORWAHL"), s("TELEFON_NUMMER")}, strich));
    setzen("FAX", verbinden({s("FAX_VORWAHL"), s("FAX_NUMMER")}, strich));
    setzen("ARTBEZEICHNUNG", artBezeichnung(cdsDaten.fieldByName(QStringLiteral("SPEND_ART"))->asVariant()));
}

void TfdSpendenliste::layoutAufbauen()
{
    // a second caption line; in the title band the year on a line of its own
    // between the title and the shaded box of the captions
    constexpr double kJahrZeile = 20;
    // The additions build on the heights the base class has set, so this method must run once per
    // object. A second run would add another 36 to the title band and 16 to the header.
    ppbTitel->setHeight(ppbTitel->height() + 16 + kJahrZeile);
    shpTitel->setTop(shpTitel->top() + kJahrZeile);
    shpTitel->setHeight(36);
    ppbHeader->setHeight(ppbHeader->height() + 16);
    shpHeader->setHeight(36);
    beschriftung(ppbTitel, QStringLiteral("lblTitelJahr2"), QString(), 0, lblTitel->top() + 2 * lblTitel->font().pointSizeF(),
                 200, 10, Qt::AlignLeft, true)
        ->OnGetText = [this](TReportTextComponent &c, QString &t) { lblJahrGetText(c, t); };
    const struct
    {
        const char *caption;
        double links;
        int zeile;
        bool rechts;
    } spalten[] = {{"Beleg Nr.", 4, 0, false},   {"Datum", 90, 0, false},      {"Bemerkung", 200, 0, false},
                   {"Art", 4, 1, false},         {"Bezeichnung", 200, 1, false}, {"Betrag", 400, 1, true},
                   {"in Buchstaben", 500, 1, false}};
    for (TReportBand *band : {ppbTitel, ppbHeader})
        for (const auto &s : spalten) {
            // In the title band the captions move down by kJahrZeile together with the shaded box.
            // The second line lies 16 below the first, in the header band thus at kHeaderSpalten +
            // 17.
            const double oben = (band == ppbTitel ? kTitelSpalten + kJahrZeile : kHeaderSpalten) + 1 + s.zeile * 16;
            // Left position and line both go into the name, because two captions start at 4 and
            // two at 200: "lbl1Spalte4_0" and "lbl1Spalte4_1" stay distinct. The leading 1 or 2
            // tells the title band from the header band.
            beschriftung(band,
                         QStringLiteral("lbl%1Spalte%2_%3").arg(band == ppbTitel ? 1 : 2).arg(int(s.links)).arg(s.zeile),
                         QString::fromUtf8(s.caption), s.links, oben, s.rechts ? 90 : 190, 9,
                         s.rechts ? Qt::AlignRight : Qt::AlignLeft, true);
        }

    TReportGroup *gruppe = pprReport.addGroup(QStringLiteral("ID_1"));
    gruppe->setKeepTogether(true);
    TReportBand *kopf = gruppe->header();
    kopf->setHeight(58);
    feld(kopf, QStringLiteral("dbtSpenderName"), QStringLiteral("SPENDER_NAME"), 4, 4, 400, 9)->setBold(true);
    feld(kopf, QStringLiteral("dbtAnschrift"), QStringLiteral("ANSCHRIFT"), 4, 20, 300, kSchrift);
    beschriftung(kopf, QStringLiteral("lblTelefon"), QStringLiteral("Tel. Nr."), 320, 20, 50, kSchrift);
    feld(kopf, QStringLiteral("dbtTelefon"), QStringLiteral("TELEFON"), 372, 20, 140, kSchrift);
    beschriftung(kopf, QStringLiteral("lblFax"), QStringLiteral("Fax"), 520, 20, 30, kSchrift);
    feld(kopf, QStringLiteral("dbtFax"), QStringLiteral("FAX"), 552, 20, 150, kSchrift);
    feld(kopf, QStringLiteral("dbtPlz"), QStringLiteral("PLZ"), 4, 36, 60, kSchrift);
    feld(kopf, QStringLiteral("dbtOrt"), QStringLiteral("ORT"), 66, 36, 240, kSchrift);
    beschriftung(kopf, QStringLiteral("lblEmail"), QStringLiteral("E-Mail"), 320, 36, 50, kSchrift);
    feld(kopf, QStringLiteral("dbtEmail"), QStringLiteral("EMAIL"), 372, 36, 330, kSchrift);
    gruppe->footer()->setHeight(6);

    // first line: voucher, date and the purpose; second line: kind, the
    // description of an in-kind donation, amount and amount in words
    ppbDetail->setHeight(2 * kZeile + 4);
    feld(ppbDetail, QStringLiteral("dbtBelegNr"), QStringLiteral("BELEG_NR"), 4, 2, 80, kSchrift);
    feld(ppbDetail, QStringLiteral("dbtDatum"), QStringLiteral("DATUM"), 90, 2, 100, kSchrift, Qt::AlignLeft,
         QStringLiteral("dd.mm.yyyy"));
    feld(ppbDetail, QStringLiteral("dbtBemerkung"), QStringLiteral("BEMERKUNG"), 200, 2, 504, kSchrift);
    feld(ppbDetail, QStringLiteral("dbtArt"), QStringLiteral("ARTBEZEICHNUNG"), 4, 2 + kZeile, 190, kSchrift);
    TReportDBText *sache =
        feld(ppbDetail, QStringLiteral("dbtSachbezeichnung"), QStringLiteral("SACHBEZEICHNUNG"), 200, 2 + kZeile, 196, kSchrift);
    feld(ppbDetail, QStringLiteral("dbtBetrag"), QStringLiteral("BETRAG"), 400, 2 + kZeile, 90, kSchrift, Qt::AlignRight,
         QStringLiteral("#,##0.00"));
    // the words the receipt printed: the stored ones, or its amount written out
    TReportDBText *worte =
        feld(ppbDetail, QStringLiteral("dbtBuchstaben"), QStringLiteral("BUCHSTABEN"), 500, 2 + kZeile, 204, kSchrift);
    worte->OnGetText = [this](TReportTextComponent &, QString &t) {
        const QVariant betrag = pppDaten.value(QStringLiteral("BETRAG"));
        if (!betrag.isNull())
            t = BetragInWorten::aufQuittung(t, betrag.toDouble());
    };
    // Both texts can be longer than their column, so they wrap and may grow downwards.
    for (TReportDBText *f : {sache, worte}) {
        f->setWordWrap(true);
        f->setStretch(true);
    }
}
