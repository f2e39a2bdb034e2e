/*
 * Offers the bookings whose amount can still be given to a cost centre and hands back the ID of
 * the one picked. The constructor sets up the columns, the info box and the display formats;
 * FormShow then builds the query for the current club and opens it. The grid and the info box
 * share one data source, so the box follows the selected row. OK and the double click both go
 * through btnOKClick, which stores the ID before it closes with 1, the only result on which DoIt
 * passes the ID on.
 */
#include "app/kosten/U_Buchungliste.h"

#include "app/U_Grid.h"
#include "app/kosten/KostenListe.h"
#include "app/kosten/KostenSql.h"
#include "data/Kontenrollen.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRSpeedButton.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QFrame>
#include <QFormLayout>
#include <QGroupBox>

TfrmBuchungliste::TfrmBuchungliste(QWidget *parent)
    : TfrmCustomGridDialog(parent)
{
    setObjectName(QStringLiteral("frmBuchungliste"));
    FormCaption = QStringLiteral("Liste der noch nicht zugeteilen Buchungen");
    lblTitel->setText(QStringLiteral("Buchung auswählen"));
    lblInhalt->setText(QStringLiteral("Wählen Sie die Buchung aus, deren Betrag der Kostenstelle zugeteilt werden soll."));
    fraGrid->btnSuchen->hide();
    fraGrid->dbgDaten->setColumns({{QStringLiteral("BELEG_NR"), QStringLiteral("Beleg Nr."), 70},
                                   {QStringLiteral("DATUM"), QStringLiteral("Datum"), 80},
                                   {QStringLiteral("BETRAG"), QStringLiteral("Betrag"), 90},
                                   {QStringLiteral("G_KONTO_NR"), QStringLiteral("G. Konto Nr."), 80},
                                   {QStringLiteral("GKONTOBEZ"), QStringLiteral("Bezeichnung"), 160},
                                   {QStringLiteral("F_KONTO_NR"), QStringLiteral("F. KontoNr."), 80},
                                   {QStringLiteral("FKONTOBEZ"), QStringLiteral("Bezeichnung"), 140},
                                   {QStringLiteral("BEMERKUNG"), QStringLiteral("Bemerkung"), 180}});
    // more columns than a dialog is wide: the list scrolls sideways
    fraGrid->dbgDaten->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grbBuchungInfo = new QGroupBox(QStringLiteral("Buchung Info:"), panRight);
    grbBuchungInfo->setObjectName(QStringLiteral("grbBuchungInfo"));
    auto *info = new QFormLayout(grbBuchungInfo);
    // Each pair is a caption and a field of the query in FormShow. GETEILTANTEIL is no table
    // column but the alias given there, so both places must use the same name.
    for (const auto &[titel, feld] : {std::pair{"Beleg Nr.:", "BELEG_NR"}, std::pair{"Betrag:", "BETRAG"},
                                      std::pair{"Bemerkung:", "BEMERKUNG"},
                                      std::pair{"Zugeteilte Prozent %:", "GETEILTANTEIL"}}) {
        auto *t = new TDBText(grbBuchungInfo);
        t->setObjectName(QStringLiteral("dbt") + QLatin1String(feld));
        t->setDataSource(dscDaten);
        t->setDataField(QLatin1String(feld));
        info->addRow(QString::fromUtf8(titel), t);
    }
    panRightLayout->addWidget(grbBuchungInfo);
    // Formats belong to the fields of the opened dataset, so they are set after each open. The
    // handler has to be in place before FormShow opens the list. Going by data type, it also
    // covers numeric columns added to the query later.
    cdsDaten->AfterOpen = [this](TClientDataSet &) {
        for (TField *f : cdsDaten->fields()) {
            if (f->dataType() == TFieldType::Date || f->dataType() == TFieldType::DateTime)
                f->setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
            else if (f->dataType() == TFieldType::Float || f->dataType() == TFieldType::BCD)
                f->setDisplayFormat(QString::fromLatin1(KostenFormate::betrag));
        }
    };
    // The lists take the spare height; the dialog buttons keep theirs.
    panBottom->setMinimumHeight(panBottom->sizeHint().height());
    resize(900, 560);
}

void TfrmBuchungliste::FormShow()
{
    TfrmCustomGridDialog::FormShow();
    const QString id = QString::number(QVRVerein->ID);
    cdsDaten->close();
    // The left join keeps bookings that have no share yet; the club condition on A stands in the
    // ON part, because in the WHERE it would drop exactly those. The grouping folds the shares
    // together, so a booking split over three cost centres is one row, not three. The condition on
    // the assigned share therefore comes after the GROUP BY. A new plain column in the SELECT must
    // be added to the GROUP BY too. Account names are joined by number and club.
    qryDaten->setSQL(QStringList{
        QStringLiteral(" SELECT B.ID,B.BELEG_NR,B.DATUM,B.BETRAG,B.F_KONTO_NR,B.G_KONTO_NR, "),
        QStringLiteral(" B.BEMERKUNG, K1.BEZEICHNUNG AS GKONTOBEZ, K2.BEZEICHNUNG AS FKONTOBEZ, ")
            + KostenSql::zugeteiltAnteil(QStringLiteral("GETEILTANTEIL")),
        QStringLiteral(" FROM BUCHUNG B LEFT JOIN ABRECHNUNG A ON B.ID = A.BUCHUNG_ID AND A.VEREIN_ID = ") + id,
        QStringLiteral(" LEFT JOIN KONTO K1 ON B.G_KONTO_NR = K1.NUMMER AND K1.VEREIN_ID = ") + id,
        QStringLiteral(" LEFT JOIN KONTO K2 ON B.F_KONTO_NR = K2.NUMMER AND K2.VEREIN_ID = ") + id,
        QStringLiteral(" WHERE ") + Kontenrollen::sqlIn(Kontenrollen::kSachkonten, QStringLiteral("G_KONTO_NR")),
        QStringLiteral(" AND B.VEREIN_ID = ") + id, KostenSql::zuteilbar(),
        QStringLiteral(" GROUP BY B.ID,B.BELEG_NR,B.DATUM,B.BETRAG,B.F_KONTO_NR,B.G_KONTO_NR, "),
        QStringLiteral(" B.BEMERKUNG, K1.BEZEICHNUNG, K2.BEZEICHNUNG "), KostenSql::nichtZugeteilt(),
        QStringLiteral(" ORDER BY BELEG_NR,DATUM,G_KONTO_NR ")});
    cdsDaten->open();
    // With nothing left to assign, the dialog can only be cancelled.
    btnOK->setEnabled(!cdsDaten->isEmpty());
}

void TfrmBuchungliste::btnOKClick()
{
    // The double click calls this directly, whatever the state of the OK button, so an empty list
    // is stopped here as well.
    if (!cdsDaten->active() || cdsDaten->isEmpty())
        return;
    iBuchungID = cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger();
    done(1);
}

int TfrmBuchungliste::DoIt(int &pBuchungID)
{
    TfrmBuchungliste frm(QApplication::activeWindow());
    const int ergebnis = frm.exec();
    // On any other result the caller's variable keeps its value.
    if (ergebnis == 1)
        pBuchungID = frm.iBuchungID;
    return ergebnis;
}
