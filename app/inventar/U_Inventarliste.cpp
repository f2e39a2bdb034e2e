#include "app/inventar/U_Inventarliste.h"

#include "app/U_Grid.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRSpeedButton.h"

#include <QFrame>
#include "common/QVRUtils.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>

TfrmInventarliste::TfrmInventarliste(QWidget *parent)
    : TfrmCustomGridDialog(parent)
{
    setObjectName(QStringLiteral("frmInventarliste"));
    FormCaption = QStringLiteral("Inventarliste");
    // The dialog buttons keep their height when the content is tall.
    for (TQVRButton *b : {btnOK, btnAbbrechen})
        b->setMinimumHeight(25);
    lblTitel->setText(QStringLiteral("Buchungen im Inventar"));
    lblInhalt->setText(QStringLiteral(
        "Eine Buchung auf das Investitionskonto verändert das Inventar.\r\r"
        "Neues Inventar anlegen: die Buchung ist die Anschaffung eines neuen Wirtschaftsguts.\r\r"
        "Bestehendes Inventar verwalten: die Buchung ist ein Zugang zu dem ausgewählten Wirtschaftsgut.\r\r"
        "Sonderabgang und Verkauf: die Buchung ist ein Erlös aus dem ausgewählten Wirtschaftsgut.\r\r"
        "Grundlage der Abschreibung ist der Anschaffungswert ohne die abzugsfähige Vorsteuer."));
    fraGrid->btnSuchen->hide();

    const int verein = QVRVerein ? QVRVerein->ID : -1;
    cdsDaten->BeforeOpen = [this, verein](TClientDataSet &) {
        qryDaten->setSQL(QStringList{
            QStringLiteral(" SELECT I.*, IK.BEZEICHNUNG "), QStringLiteral(" FROM INVENTAR I, INVENTAR_KONTO IK "),
            QStringLiteral(" WHERE I.NUMMER = IK.NUMMER "), QStringLiteral(" AND I.VEREIN_ID = IK.VEREIN_ID "),
            QStringLiteral(" AND I.VEREIN_ID = ") + QString::number(verein), QStringLiteral(" ORDER BY I.NUMMER ")});
    };
    cdsDaten->addField(QStringLiteral("ID"), TFieldType::Integer);
    cdsDaten->addField(QStringLiteral("NUMMER"), TFieldType::Integer);
    cdsDaten->addField(QStringLiteral("TEIL_NR"), TFieldType::Integer);
    cdsDaten->addField(QStringLiteral("BEZEICHNUNG"), TFieldType::String, 50);
    cdsDaten->addField(QStringLiteral("BESCHREIBUNG"), TFieldType::String, 50);
    cdsDaten->addField(QStringLiteral("A_BETRAG"), TFieldType::BCD, 2)->setDisplayFormat(QStringLiteral("###,##0.00"));
    cdsDaten->addField(QStringLiteral("A_DATUM"), TFieldType::Date)->setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    cdsDaten->addField(QStringLiteral("VERKAUFT"), TFieldType::Integer);
    cdsDaten->addCalcField(QStringLiteral("IS_VERKAUFT"), TFieldType::String, 4);
    cdsDaten->OnCalcFields = [](TClientDataSet &ds) {
        ds.fieldByName(QStringLiteral("IS_VERKAUFT"))
            ->setAsString(ds.fieldByName(QStringLiteral("VERKAUFT"))->asInteger() == 1 ? QStringLiteral("Ja")
                                                                                       : QStringLiteral("Nein"));
    };
    fraGrid->dbgDaten->setColumns({{QStringLiteral("NUMMER"), QStringLiteral("Inventar Nr. ")},
                                   {QStringLiteral("TEIL_NR"), QStringLiteral("Teil Nr.")},
                                   {QStringLiteral("BEZEICHNUNG"), QStringLiteral("Bezeichnung")},
                                   {QStringLiteral("BESCHREIBUNG"), QStringLiteral("Beschreibung")},
                                   {QStringLiteral("A_BETRAG"), QStringLiteral("Anschaffungsbetrag")},
                                   {QStringLiteral("A_DATUM"), QStringLiteral("Datum")},
                                   {QStringLiteral("IS_VERKAUFT"), QStringLiteral("Verkauft?")}});
    // more columns than a window is wide: the list scrolls sideways
    fraGrid->dbgDaten->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    btnOK->setCaption(QStringLiteral("&Neues Inventar anlegen"));
    auto *unten = qobject_cast<QHBoxLayout *>(panBottom->layout());
    auto knopf = [this, unten](const char *name, const QString &caption) {
        auto *b = new TQVRButton(panBottom);
        b->setObjectName(QLatin1String(name));
        b->setCaption(caption);
        b->setColorStyle(lcsAqua);
        unten->insertWidget(unten->indexOf(btnAbbrechen), b);
        return b;
    };
    btnBestehend = knopf("btnBestehend", QStringLiteral("&Bestehendes Inventar verwalten"));
    btnSonderabgang = knopf("btnSonderabgang", QStringLiteral("Inventar &Sonderabgang"));
    btnVerkaufen = knopf("btnVerkaufen", QStringLiteral("Inventar &verkaufen"));
    for (TQVRButton *b : {btnOK, btnBestehend, btnSonderabgang, btnVerkaufen})
        b->setDesignedSize(QSize(190, 23));
    connectClick(btnBestehend, [this] { bestehendClick(); });
    connectClick(btnSonderabgang, [this] { abgangClick(3); });
    connectClick(btnVerkaufen, [this] { abgangClick(4); });
}

int TfrmInventarliste::DoIt(int &pInventarID, int &pInventarGang, double &pInventarBetrag)
{
    TfrmInventarliste frm(QApplication::activeWindow());
    frm.iBuchBetrag = pInventarBetrag;
    const int ergebnis = frm.exec();
    pInventarID = frm.iInventarID;
    pInventarBetrag = frm.iBuchBetrag;
    pInventarGang = frm.iInventarGang;
    return ergebnis;
}

void TfrmInventarliste::FormShow()
{
    TfrmCustomGridDialog::FormShow();
    if (cdsDaten->active())
        cdsDaten->refresh();
    else
        cdsDaten->open();
    const bool vorhanden = !cdsDaten->isEmpty();
    for (TQVRButton *b : {btnBestehend, btnSonderabgang, btnVerkaufen})
        b->setEnabled(vorhanden);
    cdsDaten->last();

    // Money leaving the club is a purchase; money coming in are proceeds.
    const bool kauf = iBuchBetrag <= 0;
    btnOK->setVisible(kauf);
    btnBestehend->setVisible(kauf);
    btnSonderabgang->setVisible(!kauf);
    btnVerkaufen->setVisible(!kauf);
    if (kauf) {
        btnOK->setFocus();
    } else if (vorhanden) {
        btnSonderabgang->setFocus();
    } else {
        QVRUtils::ShowMessageDialog(
            QStringLiteral("In der Inventarliste steht noch kein Inventar, das verkauft werden kann!\rBitte klicken "
                           "Sie auf abbrechen, um zur laufenden Buchhaltung zurück zu kehren!"),
            QVRUtils::mtWarning, QVRUtils::mbOK);
    }
}

void TfrmInventarliste::btnOKClick()
{
    iInventarID = -1;
    iInventarGang = 1;
    done(1);
}

void TfrmInventarliste::fraGriddbgDatenDblClick()
{
    btnOKClick();
}

bool TfrmInventarliste::verkauftBestaetigt()
{
    if (cdsDaten->fieldByName(QStringLiteral("VERKAUFT"))->asInteger() != 1)
        return true;
    return QVRUtils::ShowMessageDialog(QStringLiteral("Achtung!\r\rDas ausgewählte Inventar ist schon verkauft!\rWollen "
                                                      "Sie dieses Inventar weiter bearbeiten?"),
                                       QVRUtils::mtConfirmation, QVRUtils::mbYesNo)
           == QVRUtils::mrYes;
}

void TfrmInventarliste::bestehendClick()
{
    if (cdsDaten->isEmpty() || !verkauftBestaetigt())
        return;
    iInventarID = cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger();
    iInventarGang = 2;
    done(1);
}

void TfrmInventarliste::abgangClick(int pGang)
{
    if (cdsDaten->isEmpty() || !verkauftBestaetigt())
        return;
    if (cdsDaten->fieldByName(QStringLiteral("NUMMER"))->asInteger() >= 5000) {
        QVRUtils::ShowMessageDialog(
            QStringLiteral("Zur Info:\r\rBeim Verkauf von geringwertigen Wirtschaftsgütern darf kein Abgang gebucht\r"
                           "werden.\rBitte buchen Sie diesen Umsatz auf das Sachkonto \"881 AO Ertrag\" und teilen\r"
                           "Sie den Umsatz den Bereichen I - V - Z - W entsprechend zu."),
            QVRUtils::mtWarning, QVRUtils::mbOK);
        return;
    }
    iInventarID = cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger();
    iInventarGang = pGang;
    done(1);
}
