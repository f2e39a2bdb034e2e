/*
 * Offers three buttons for the charts and reports the one clicked. A click stores the plan number
 * and closes the window with 1, and DoIt copies the number out after exec.
 */
#include "app/kontenplan/U_Kontenverwalten.h"

#include "common/ui/QVRButton.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

TfrmKontenverwalten::TfrmKontenverwalten(QWidget *parent)
    : TfrmCustomDialog(parent)
{
    setObjectName(QStringLiteral("frmKontenverwalten"));
    FormCaption = QStringLiteral("Kontenpläne verwalten");
    lblTitel->setText(QStringLiteral("Kontenpläne verwalten"));
    lblInhalt->setText(QStringLiteral("Wählen sie hier bitte den gewünschten Bereich aus"));

    // The plan number is captured by value, because the click comes long after this helper has
    // returned.
    const auto knopf = [this](const char *name, const QString &caption, int plan) {
        auto *b = new TQVRButton(panRight);
        b->setObjectName(QLatin1String(name));
        b->setCaption(caption);
        b->setMinimumHeight(40);
        panRightLayout->addWidget(b);
        connectClick(b, [this, plan] { waehlen(plan); });
        return b;
    };
    btnKontenplan = knopf("btnKontenplan", QStringLiteral("&Kontenplan"), kKontenplan);
    btnInventarkontenplan = knopf("btnInventarkontenplan", QStringLiteral("&Inventarkontenplan"), kInventarkontenplan);
    btnKostenstellenplan = knopf("btnKostenstellenplan", QStringLiteral("Kosten&stellenplan"), kKostenstellenplan);
    panRightLayout->addStretch(1);
    // The three charts are the choices; Abbrechen leaves with 2.
    btnOK->hide();
    btnAbbrechen->setCaption(QStringLiteral("&Abbrechen"));
    resize(480, 300);
}

int TfrmKontenverwalten::DoIt(int &aPlanNr)
{
    TfrmKontenverwalten frm(QApplication::activeWindow());
    const int ergebnis = frm.exec();
    // Copied for a cancelled window too, where it is still 0, so callers should look at the result
    // first.
    aPlanNr = frm.fPlanNr;
    return ergebnis;
}

void TfrmKontenverwalten::waehlen(int aPlanNr)
{
    // Set before done, so the choice is in place when exec returns.
    fPlanNr = aPlanNr;
    done(1);
}
