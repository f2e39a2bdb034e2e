#include "app/spenden/U_SpenderSuchen.h"

#include "bookkeeping/BO_Spend.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"

#include "common/ui/QVRButton.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmSpenderSuchen::TfrmSpenderSuchen(QWidget *parent)
    : TfrmCustomDialog(parent)
{
    setObjectName(QStringLiteral("frmSpenderSuchen"));
    FormCaption = QStringLiteral("Spender Suchen");
    // The dialog buttons keep their height when the content is tall.
    for (TQVRButton *b : {btnOK, btnAbbrechen})
        b->setMinimumHeight(25);
    lblTitel->setText(QStringLiteral("Spender suchen"));
    lblInhalt->setText(QStringLiteral("Suchen Sie einen Spender nach Name und Vorname oder nach seiner laufenden "
                                      "Nummer."));
    auto *gruppe = new QGroupBox(QStringLiteral("Suchen nach"), panRight);
    auto *form = new QFormLayout(gruppe);
    rbName = new QRadioButton(QStringLiteral("Spender Name und Vorname"), gruppe);
    rbName->setObjectName(QStringLiteral("rbName"));
    rbName->setChecked(true);
    editName = new QLineEdit(gruppe);
    editName->setObjectName(QStringLiteral("editName"));
    editName->setMaxLength(50);
    editVorname = new QLineEdit(gruppe);
    editVorname->setObjectName(QStringLiteral("editVorname"));
    editVorname->setMaxLength(50);
    rbNummer = new QRadioButton(QStringLiteral("Spend Lfd. Nr."), gruppe);
    rbNummer->setObjectName(QStringLiteral("rbNummer"));
    editNummer = new QLineEdit(gruppe);
    editNummer->setObjectName(QStringLiteral("editNummer"));
    editNummer->setValidator(new QIntValidator(0, 999999999, editNummer));
    form->addRow(rbName);
    form->addRow(QStringLiteral("Name"), editName);
    form->addRow(QStringLiteral("Vorname"), editVorname);
    form->addRow(rbNummer);
    form->addRow(QStringLiteral("Nummer"), editNummer);
    panRightLayout->addWidget(gruppe);
    panRightLayout->addStretch(1);
}

int TfrmSpenderSuchen::DoIt(int &pSpenderId)
{
    TfrmSpenderSuchen frm(QApplication::activeWindow());
    const int ergebnis = frm.exec();
    pSpenderId = frm.iSpenderId;
    return ergebnis;
}

void TfrmSpenderSuchen::btnOKClick()
{
    SpendBO *bo = SpendBO::getInstance();
    const int verein = QVRVerein ? QVRVerein->ID : -1;
    bool zahl = false;
    const int nummer = editNummer->text().trimmed().toInt(&zahl);
    if (rbNummer->isChecked())
        iSpenderId = zahl ? bo->sucheSpender(verein, nummer) : -1;
    else
        iSpenderId = bo->sucheSpender(verein, editName->text(), editVorname->text());
    done(1);
}
