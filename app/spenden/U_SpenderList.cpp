#include "app/spenden/U_SpenderList.h"

#include "app/SectionNavigator.h"
#include "app/spenden/U_Spender.h"
#include "app/spenden/U_SpenderSuchen.h"
#include "app/U_Grid.h"
#include "common/ui/QVRButton.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSet>

#include <algorithm>

TfrmSpenderListe::TfrmSpenderListe(QWidget *parent)
    : TfrmCustomGridDialog(parent)
{
    setObjectName(QStringLiteral("frmSpenderListe"));
    FormCaption = QStringLiteral("Namenliste aller Spender");
    // The dialog buttons keep their height when the content is tall.
    for (TQVRButton *b : {btnOK, btnAbbrechen})
        b->setMinimumHeight(25);
    lblTitel->setText(QStringLiteral("Spender auswählen"));
    lblInhalt->setText(QStringLiteral("Wählen Sie den Spender aus und bestätigen Sie mit OK."));
    const int verein = QVRVerein ? QVRVerein->ID : -1;
    cdsDaten->BeforeOpen = [this, verein](TClientDataSet &) {
        qryDaten->setSQL(QStringList{QStringLiteral(" SELECT * FROM SPENDER S, ADRESSE A "),
                                     QStringLiteral(" WHERE S.ADRESSE_ID = A.ID AND S.VEREIN_ID = A.VEREIN_ID "),
                                     QStringLiteral(" AND S.VEREIN_ID = ") + QString::number(verein),
                                     QStringLiteral(" ORDER BY NAME, VORNAME ")});
    };
    fraGrid->dbgDaten->setColumns({{QStringLiteral("NAME"), QStringLiteral("Name")},
                                   {QStringLiteral("VORNAME"), QStringLiteral("Vorname")},
                                   {QStringLiteral("STRASSE"), QStringLiteral("Strasse")},
                                   {QStringLiteral("HAUSENUMMER"), QStringLiteral("Hausnummer")},
                                   {QStringLiteral("PLZ"), QStringLiteral("PLZ")},
                                   {QStringLiteral("ORT"), QStringLiteral("Ort")}});
    // more columns than a window is wide: the list scrolls sideways
    fraGrid->dbgDaten->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnSpender = new TQVRButton(panBottom);
    btnSpender->setObjectName(QStringLiteral("btnSpender"));
    btnSpender->setCaption(QStringLiteral("&Spender"));
    btnSpender->setColorStyle(lcsAqua);
    auto *unten = qobject_cast<QHBoxLayout *>(panBottom->layout());
    unten->insertWidget(unten->indexOf(btnOK), btnSpender);
    connectClick(btnSpender, [this] { btnSpenderClick(); });
}

int TfrmSpenderListe::DoIt(int &aSpenderId)
{
    TfrmSpenderListe frm(QApplication::activeWindow());
    frm.iSpenderId = aSpenderId;
    const int ergebnis = frm.exec();
    aSpenderId = frm.iSpenderId;
    return ergebnis;
}

void TfrmSpenderListe::FormShow()
{
    TfrmCustomGridDialog::FormShow();
    cdsDaten->open();
    if (iSpenderId >= 0)
        cdsDaten->locate(QStringLiteral("ID"), iSpenderId);
    btnOK->setEnabled(!cdsDaten->isEmpty());
}

void TfrmSpenderListe::btnOKClick()
{
    if (cdsDaten->isEmpty())
        return;
    iSpenderId = cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger();
    done(ncSpende);
}

void TfrmSpenderListe::fraGriddbgDatenDblClick()
{
    btnOKClick();
}

void TfrmSpenderListe::btnAbbrechenClick()
{
    iSpenderId = -1;
    done(2);
}

void TfrmSpenderListe::fraGridbtnSuchenClick()
{
    int id = -1;
    if (TfrmSpenderSuchen::DoIt(id) == 1)
        cdsDaten->locate(QStringLiteral("ID"), id);
}

void TfrmSpenderListe::btnSpenderClick()
{
    const auto idFeld = [this] { return cdsDaten->fieldByName(QStringLiteral("ID")); };
    const int vorher = cdsDaten->isEmpty() ? -1 : idFeld()->asInteger();
    QSet<int> bekannt;
    for (cdsDaten->first(); !cdsDaten->eof(); cdsDaten->next())
        bekannt.insert(idFeld()->asInteger());
    int id = vorher;
    const int ergebnis = TfrmSpender::DoIt(id, 0);
    cdsDaten->close();
    cdsDaten->open();
    // The list stays on a donor: the one the editor hands back, else the
    // last one created there (donor IDs rise), else the one chosen before
    // it opened.
    int neu = -1;
    for (cdsDaten->first(); !cdsDaten->eof(); cdsDaten->next())
        if (!bekannt.contains(idFeld()->asInteger()))
            neu = std::max(neu, idFeld()->asInteger());
    iSpenderId = ergebnis == 1 && id >= 0 ? id : neu >= 0 ? neu : vorher;
    if (iSpenderId < 0 || !cdsDaten->locate(QStringLiteral("ID"), iSpenderId))
        cdsDaten->first();
    btnOK->setEnabled(!cdsDaten->isEmpty());
}
