/*
 * Prints one thank-you letter per donor, with a line for each receipt and a total. The constructor
 * fixes the donor filter, hooks the SQL builder to the opening of the dataset and builds the
 * layout once; Init then reopens the data, so the filter has to be in place before it. Fixed texts
 * are set while building, whereas donor name, year, club and place are filled in by the
 * BeforeGenerate handlers of the group header and footer.
 */
#include "reports/UD_Sammelspendenbescheinigung.h"

#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"

namespace {
constexpr double kSchrift = 10;
const QString kBetrag = QStringLiteral("#,##0.00");
} // namespace

TfdSammelspendenbescheinigung::TfdSammelspendenbescheinigung(QObject *aOwner, const QStringList *pSpenderList)
    : TfrmCustomDruckForm(aOwner)
{
    // A null pointer leaves iSpenderList without a value, which means no filter. An empty list is
    // something else: it is kept as a filter and matches no donor.
    if (pSpenderList)
        iSpenderList = *pSpenderList;
    pprReport.setUnits(TReportUnits::ScreenPixels);
    cdsDaten.BeforeOpen = [this](TClientDataSet &) { cdsDatenBeforeOpen(); };
    layoutAufbauen();
}

void TfdSammelspendenbescheinigung::Init()
{
    TfrmCustomDruckForm::Init();
    datenNeuOeffnen();
}

// Parses each entry to an int and writes the number out anew, so no text of the caller gets into
// the SQL. Entries that are empty, not numeric or too large for an int are dropped: " 7", "x" and
// "012" give "7,12". Duplicates stay, which IN tolerates.
QString TfdSammelspendenbescheinigung::idListe(const QStringList &aListe)
{
    QStringList ids;
    for (const QString &t : aListe) {
        bool ok = false;
        const int id = t.trimmed().toInt(&ok);
        if (ok)
            ids << QString::number(id);
    }
    return ids.join(QLatin1Char(','));
}

void TfdSammelspendenbescheinigung::cdsDatenBeforeOpen()
{
    const QString id = QString::number(vereinID());
    qryDaten.sql().clear();
    qryDaten.add(QStringLiteral(" SELECT S.ID, S.NAME_VORSATZ, S.NAME, S.VORNAME, SQ.DATUM, SQ.BETRAG, B.BELEG_NR "));
    qryDaten.add(QStringLiteral(" FROM SPENDER S "));
    // The club condition on SQ belongs to the join: in WHERE it would drop donors without a
    // receipt. Here such a donor keeps one row with null receipt fields.
    qryDaten.add(QStringLiteral(" LEFT JOIN SPEND_QUITTUNG SQ ON SQ.SPENDER_ID = S.ID AND SQ.VEREIN_ID = ") + id);
    qryDaten.add(QStringLiteral(" LEFT JOIN BUCHUNG B ON SQ.BUCHUNG_ID = B.ID AND B.VEREIN_ID = ") + id);
    qryDaten.add(QStringLiteral(" WHERE S.VEREIN_ID = ") + id);
    if (iSpenderList) {
        // only whole numbers reach the statement; a list without any prints no letter
        const QString ids = idListe(*iSpenderList);
        // IN () without a value is not valid SQL, hence the condition that is never true.
        qryDaten.add(ids.isEmpty() ? QStringLiteral(" AND 1 = 0 ") : QStringLiteral(" AND S.ID IN (") + ids + QStringLiteral(") "));
    }
    qryDaten.add(QStringLiteral(" ORDER BY S.NAME, S.VORNAME, B.BELEG_NR, B.DATUM "));
}

void TfdSammelspendenbescheinigung::layoutAufbauen()
{
    // A change of the donor ID ends the group, which brings a new page and, through setResetGroup
    // below, a new total.
    TReportGroup *gruppe = pprReport.addGroup(QStringLiteral("ID"));
    gruppe->setNewPage(true);
    TReportBand *kopf = gruppe->header();
    kopf->setHeight(250);
    EditSpender = beschriftung(kopf, QStringLiteral("EditSpender"), QString(), 40, 120, 600, kSchrift);
    beschriftung(kopf, QStringLiteral("lblDank"), QStringLiteral("für Ihre Spenden im abgelaufenen Kalenderjahr bedanken wir uns."),
                 40, 150, 660, kSchrift);
    beschriftung(kopf, QStringLiteral("lblUnterstuetzt"),
                 QStringLiteral("Sie haben unseren gemeinnützigen Bereich mit folgenden Spenden unterstützt."), 40, 170, 660,
                 kSchrift);
    beschriftung(kopf, QStringLiteral("lblIhreSpenden"), QStringLiteral("Ihre Spenden im Kalenderjahr"), 40, 210, 200,
                 kSchrift, Qt::AlignLeft, true);
    EditJahr = beschriftung(kopf, QStringLiteral("EditJahr"), QString(), 244, 210, 80, kSchrift, Qt::AlignLeft, true);
    // The donor is known only while printing, so the name is read from the current row of pppDaten
    // here and not when the layout is built.
    kopf->BeforeGenerate = [this](TReportBand &) {
        EditSpender->setCaption(pppDaten.value(QStringLiteral("NAME_VORSATZ")).toString() + QLatin1Char(' ')
                                + pppDaten.value(QStringLiteral("VORNAME")).toString() + QLatin1Char(' ')
                                + pppDaten.value(QStringLiteral("NAME")).toString() + QStringLiteral(", "));
        EditJahr->setCaption(QString::number(registerJahr()));
    };

    ppbDetail->setHeight(20);
    beschriftung(ppbDetail, QStringLiteral("lblBeleg"), QStringLiteral("Beleg"), 40, 2, 50, kSchrift);
    feld(ppbDetail, QStringLiteral("dbtBelegNr"), QStringLiteral("BELEG_NR"), 90, 2, 60, kSchrift, Qt::AlignRight);
    beschriftung(ppbDetail, QStringLiteral("lblStrich"), QStringLiteral("/"), 156, 2, 10, kSchrift);
    feld(ppbDetail, QStringLiteral("dbtDatum"), QStringLiteral("DATUM"), 170, 2, 100, kSchrift, Qt::AlignLeft,
         QStringLiteral("dd.mm.yyyy"));
    feld(ppbDetail, QStringLiteral("dbtBetrag"), QStringLiteral("BETRAG"), 300, 2, 120, kSchrift, Qt::AlignRight, kBetrag);
    beschriftung(ppbDetail, QStringLiteral("lblEuro"), QStringLiteral("€"), 426, 2, 20, kSchrift);

    TReportBand *fuss = gruppe->footer();
    fuss->setHeight(300);
    auto *linie = fuss->add<TReportLine>(QStringLiteral("linSumme"));
    linie->setGeometry(300, 2, 120, 2);
    beschriftung(fuss, QStringLiteral("lblGesamtspende"), QStringLiteral("Gesamtspende"), 40, 8, 200, kSchrift,
                 Qt::AlignLeft, true);
    // Same left edge and width as dbtBetrag, so the total stands under the amounts. Receipts of 10
    // and 25.50 give 35.50.
    auto *summe = fuss->add<TReportDBCalc>(QStringLiteral("dbcGesamtspende"));
    summe->setDataField(QStringLiteral("BETRAG"));
    summe->setResetGroup(gruppe);
    summe->setDisplayFormat(kBetrag);
    summe->setGeometry(300, 8, 120, 20);
    summe->setFontSize(kSchrift);
    summe->setBold(true);
    summe->setAlignment(Qt::AlignRight | Qt::AlignTop);
    beschriftung(fuss, QStringLiteral("lblGesamtEuro"), QStringLiteral("€"), 426, 8, 20, kSchrift, Qt::AlignLeft, true);
    beschriftung(fuss, QStringLiteral("lblDanke"), QStringLiteral("Wir danken Ihnen für Ihre Unterstützung."), 40, 60, 600,
                 kSchrift);
    EditVerein = beschriftung(fuss, QStringLiteral("EditVerein"), QString(), 40, 100, 660, kSchrift);
    EditOrt = beschriftung(fuss, QStringLiteral("EditOrt"), QString(), 40, 130, 400, kSchrift);
    auto *unterschrift = fuss->add<TReportLine>(QStringLiteral("linUnterschrift"));
    unterschrift->setGeometry(420, 200, 280, 2);
    beschriftung(fuss, QStringLiteral("lblUnterschrift"), QStringLiteral("Unterschrift"), 420, 206, 280, kSchrift,
                 Qt::AlignHCenter);
    fuss->BeforeGenerate = [this](TReportBand &) {
        // Each link of these chains may be null and is tested before use; a missing one leaves its
        // part of the caption empty.
        const QString typ = QVRVerein && QVRVerein->VereinType ? QVRVerein->VereinType->Bezeichnung : QString();
        EditVerein->setCaption(typ + QLatin1Char(' ') + (QVRVerein ? QVRVerein->Name : QString()));
        const QString ort = QVRVerein && QVRVerein->Vorsetzende && QVRVerein->Vorsetzende->Adresse
                                ? QVRVerein->Vorsetzende->Adresse->ORT
                                : QString();
        // fHeute is read at print time, so a date set after construction still counts. QDate needs
        // MM for the month, unlike the lower-case mm in the display format of dbtDatum.
        EditOrt->setCaption(ort + QStringLiteral(", ") + fHeute.toString(QStringLiteral("dd.MM.yyyy")));
    };
}
