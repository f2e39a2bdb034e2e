#include "app/spenden/U_SpendVerwalten.h"

#include "app/SectionNavigator.h"
#include "common/ui/QVRButton.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

TfrmSpendenVerwalten::TfrmSpendenVerwalten(QWidget *parent)
    : TfrmCustomDialog(parent)
{
    setObjectName(QStringLiteral("frmSpendenVerwalten"));
    FormID = 120;
    // The dialog buttons keep their height when the content is tall.
    for (TQVRButton *b : {btnOK, btnAbbrechen})
        b->setMinimumHeight(25);
    FormCaption = QStringLiteral("Spenden Verwalten");
    lblTitel->setText(QStringLiteral("Spenden verwalten"));
    lblInhalt->setText(QStringLiteral("Von hier aus erreichen Sie alle Funktionen rund um Spender und "
                                      "Zuwendungsbestätigungen.\r\rDie Spendenquittungen drucken Sie im Druckmenü "
                                      "unter Spenden."));
    auto knopf = [this](const char *name, const QString &caption, int code) {
        auto *b = new TQVRButton(panRight);
        b->setObjectName(QLatin1String(name));
        b->setCaption(caption);
        b->setMinimumSize(280, 36);
        panRightLayout->addWidget(b);
        connectClick(b, [this, code] { done(code); });
        return b;
    };
    btnSpnderAuswaehlen = knopf("btnSpnderAuswaehlen", QStringLiteral("Spender auswählen"), ncSpenderAuswaehlen);
    btnSpenderAnzeigen = knopf("btnSpenderAnzeigen", QStringLiteral("Alle Spender anzeigen"), ncSpenderAnzeigen);
    btnGeldSpendenAnlegen =
        knopf("btnGeldSpendenAnlegen", QStringLiteral("Geldspendenbescheinigung erstellen"), ncGeldSpendeAnlegen);
    btnSachSpendenAnlegen =
        knopf("btnSachSpendenAnlegen", QStringLiteral("Sachspendenbescheinigung erstellen"), ncSachSpendeAnlegen);
    btnSpendenAnzeigen = knopf("btnSpendenAnzeigen", QStringLiteral("Alle Spenden anzeigen"), ncSpendenAnzeigen);
    panRightLayout->addStretch(1);
    btnOK->setCaption(QStringLiteral("Spender anlegen"));
    btnAbbrechen->setCaption(QStringLiteral("&Abbrechen"));
}

void TfrmSpendenVerwalten::btnOKClick()
{
    done(ncSpenderNeu);
}

int TfrmSpendenVerwalten::DoIt()
{
    TfrmSpendenVerwalten frm(QApplication::activeWindow());
    return frm.exec();
}
