/*
 * Offers a chooser dialog whose modal result tells the caller which ELSTER window was picked. The
 * constructor gives the inherited OK button the advance VAT return and adds four further buttons
 * to the right panel. A choice ends the dialog through done() with one of the ncElster codes, and
 * DoIt passes the result of exec() on unchanged. The declaration windows themselves are not opened
 * from here.
 */
#include "app/steuer/U_Elster.h"

#include "app/SectionNavigator.h"
#include "app/steuer/U_EUERInfo.h"
#include "common/ui/QVRButton.h"

#include <QFrame>
#include <QLabel>
#include <QApplication>
#include <QVBoxLayout>

TfrmElster::TfrmElster(QWidget *parent)
    : TfrmCustomDialog(parent)
{
    setObjectName(QStringLiteral("frmElster"));
    lblTitel->setText(QStringLiteral("Elster"));
    lblInhalt->setText(QStringLiteral(
        "Mit ELSTER übermitteln Sie die Umsatzsteuervoranmeldung elektronisch an Ihr Finanzamt. Vor der ersten "
        "Übermittlung ist einmalig die Erklärung nach § 6 der Steuerdaten-Übermittlungsverordnung abzugeben. "
        "Bei Fragen wenden Sie sich bitte an Ihr Finanzamt."));
    btnOK->setCaption(QStringLiteral("USt Voranmeldung"));
    // Takes the member pointer by reference, so one helper fills four different fields. The
    // buttons stand below each other in the order of the calls, because each is appended to the
    // layout.
    const auto knopf = [this](TQVRButton *&b, const char *name, const QString &text) {
        b = new TQVRButton(panRight);
        b->setObjectName(QLatin1String(name));
        b->setCaption(text);
        b->setColorStyle(lcsAqua);
        b->setDesignedSize(QSize(330, 34));
        panRightLayout->addWidget(b);
    };
    knopf(btnEUER, "btnEUER", QStringLiteral("EÜR -  Einnahmenüberschussrechnung"));
    knopf(btnSondervorauszahlung, "btnSondervorauszahlung", QStringLiteral("Anmeldung der Sondervorauszahlung"));
    knopf(btnDauerfristverlaengerung, "btnDauerfristverlaengerung", QStringLiteral("Antrag auf Dauerfristverlängerung"));
    knopf(QVRButton1, "QVRButton1", QStringLiteral("Stammdaten"));
    panRightLayout->addStretch(1);
    connect(btnEUER, &TQVRButton::clicked, this, [this] { btnEUERClick(); });
    connect(btnSondervorauszahlung, &TQVRButton::clicked, this, [this] { done(ncElsterSondervorauszahlung); });
    connect(btnDauerfristverlaengerung, &TQVRButton::clicked, this, [this] { done(ncElsterDauerfristverlaengerung); });
    connect(QVRButton1, &TQVRButton::clicked, this, [this] { done(ncElsterStammdaten); });
    resize(600, 340);
}

int TfrmElster::DoIt()
{
    TfrmElster frm(QApplication::activeWindow());
    return frm.exec();
}

void TfrmElster::btnOKClick()
{
    // The base handler is not called, so this navigation code is what exec() returns.
    done(ncElsterUStVoranmeldung);
}

void TfrmElster::btnEUERClick()
{
    // the hint's result does not matter: 127 comes back either way
    TfrmEUERInfo::DOIT();
    done(ncElsterEUER);
}
