#include "app/U_Suchen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

TfrmSuchen::TfrmSuchen(QWidget *parent)
    : TfrmCustomDialog(parent)
{
    FormCaption = QStringLiteral("Suchen");
    setWindowTitle(QStringLiteral("Suchen"));
    grbSuchen = new QGroupBox(QStringLiteral("Suchen nach"), panRight);
    grbSuchen->setObjectName(QStringLiteral("grbSuchen"));
    auto *grid = new QGridLayout(grbSuchen);
    rbtKontoNr = new QRadioButton(QStringLiteral("Konto Nr."), grbSuchen);
    rbtKontoNr->setObjectName(QStringLiteral("rbtKontoNr"));
    rbtKontoNr->setChecked(true);
    editKontoNr = new QLineEdit(grbSuchen);
    editKontoNr->setObjectName(QStringLiteral("editKontoNr"));
    rbtKontoBez = new QRadioButton(QStringLiteral("Konto Bezeichnung"), grbSuchen);
    rbtKontoBez->setObjectName(QStringLiteral("rbtKontoBez"));
    editKontoBez = new QLineEdit(grbSuchen);
    editKontoBez->setObjectName(QStringLiteral("editKontoBez"));
    grid->addWidget(rbtKontoNr, 0, 0);
    grid->addWidget(editKontoNr, 0, 1);
    grid->addWidget(rbtKontoBez, 1, 0);
    grid->addWidget(editKontoBez, 1, 1);
    panRightLayout->addWidget(grbSuchen);
    panRightLayout->addStretch(1);
}

void TfrmSuchen::FormShow()
{
    TfrmCustomDialog::FormShow();
    lblTitel->setText(fUeberschrift + QStringLiteral(" suchen"));
}

void TfrmSuchen::btnOKClick()
{
    fNachKontoNr = rbtKontoNr->isChecked();
    fNachKontoBez = rbtKontoBez->isChecked();
    bool ok = false;
    fKontoNr = editKontoNr->text().trimmed().toInt(&ok);
    if (!ok)
        fKontoNr = 0;
    fKontoBez = editKontoBez->text().trimmed();
    done(1);
}

int TfrmSuchen::DoIt(const QString &aUeberschrift, bool &aNachKontoNr, bool &aNachKontoBez, int &aKontoNr,
                     QString &aKontobez)
{
    TfrmSuchen form;
    form.fUeberschrift = aUeberschrift;
    const int result = form.exec();
    aNachKontoNr = form.fNachKontoNr;
    aNachKontoBez = form.fNachKontoBez;
    aKontoNr = form.fKontoNr;
    aKontobez = form.fKontoBez;
    return result;
}
