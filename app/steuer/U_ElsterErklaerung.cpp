/*
 * Carries the shared behaviour of the small declaration windows and, at the end, the window for
 * the filing extension. Preview, test and send meet in uebermitteln, which hands the window, its
 * waiting panel and a callback to the virtual bauen over to TElsterUebermittlungsAblauf. Printing
 * and OK go through the virtual speichern instead, so a derived window supplies just these two
 * methods and the contents of its right panel.
 */
#include "app/steuer/U_ElsterErklaerung.h"

#include "app/steuer/ElsterUebermittlungsAblauf.h"
#include "app/steuer/SteuerDruck.h"
#include "app/steuer/WartenPanel.h"
#include "common/ui/QVRButton.h"
#include "tax/XDBA_Sondervorauszahlung.h"

#include <QFrame>
#include <QLabel>
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

using ElsterUebermittlung::TErklaerung;
using ElsterUebermittlung::TVorgang;

TfrmElsterErklaerung::TfrmElsterErklaerung(QWidget *parent, TErklaerung pErklaerung, const QString &pTestCaption)
    : TfrmCustomDialog(parent), fErklaerung(pErklaerung)
{
    panWarten = neuesWartenPanel(this);
    auto *unten = qobject_cast<QBoxLayout *>(panBottom->layout());
    // Position 0 of the bottom row keeps its widget; the four new buttons take positions 1 to 4 in
    // the order of the calls. The counter is captured by reference, which is sound because the
    // helper runs only inside this constructor.
    int stelle = 1;
    const auto knopf = [this, unten, &stelle](TQVRButton *&b, const char *name, const QString &text) {
        b = new TQVRButton(panBottom);
        b->setObjectName(QLatin1String(name));
        b->setCaption(text);
        b->setColorStyle(lcsAqua);
        unten->insertWidget(stelle++, b);
    };
    knopf(btnSeitenansicht, "btnSeitenansicht", QStringLiteral("&Seitenansicht"));
    knopf(BtnTest, "BtnTest", pTestCaption);
    knopf(btnSend, "btnSend", QStringLiteral("&Senden"));
    knopf(btnDrucken, "btnDrucken", QStringLiteral("&Drucken"));
    // The print request is a callable that may be empty, and the button is then disabled. This is
    // looked up once per window, so a callable set later does not enable the button of an open
    // window.
    btnDrucken->setEnabled(bool(SteuerDruck::anfragen().Formular));
    connectClick(btnSeitenansicht, [this] { uebermitteln(TVorgang::Seitenansicht); });
    connectClick(BtnTest, [this] { uebermitteln(TVorgang::Test); });
    connectClick(btnSend, [this] { uebermitteln(TVorgang::Senden); });
    connectClick(btnDrucken, [this] { btnDruckenClick(); });
}

void TfrmElsterErklaerung::uebermitteln(TVorgang pVorgang)
{
    TElsterUebermittlungsAblauf::TFenster f;
    f.fenster = this;
    f.panWarten = panWarten;
    // The virtual call is resolved when the procedure asks for the document, so it reaches the
    // derived window's builder. The callback captures this and must not be kept beyond the life of
    // the window.
    f.bauen = [this](const QString &testmerker) { return bauen(testmerker); };
    TElsterUebermittlungsAblauf::ausfuehren(fErklaerung, pVorgang, f);
}

void TfrmElsterErklaerung::btnDruckenClick()
{
    // Saving comes first, so that the file is up to date when the form request runs. It happens
    // even if no print callable is set.
    speichern();
    const bool svz = fErklaerung == TErklaerung::Sondervorauszahlung;
    const SteuerDruck::TAnfragen &a = SteuerDruck::anfragen();
    if (!a.Formular)
        return;
    // The same flag picks the number and the report type, so the two always match: 128 goes with
    // Sondervorauszahlung, 129 with Dauerfristverlaengerung. A third declaration type would fall
    // into the second pair and needs its own branch here.
    const int ergebnis =
        a.Formular(svz ? 128 : 129, svz ? TBericht::Sondervorauszahlung : TBericht::Dauerfristverlaengerung);
    // Only the result 2 leads to Freigeben, and only if that callable is set; after any other
    // result nothing more is done.
    if (ergebnis == 2 && a.Freigeben)
        a.Freigeben();
}

void TfrmElsterErklaerung::btnOKClick()
{
    // Runs before the base handler: if saving throws, the base handler is not reached and the
    // dialog is not ended as after OK.
    speichern();
    TfrmCustomDialog::btnOKClick();
}

TfrmElsterDauerfristverlaengerung::TfrmElsterDauerfristverlaengerung(QWidget *parent)
    : TfrmElsterErklaerung(parent, TErklaerung::Dauerfristverlaengerung, QStringLiteral("Senden &testen"))
{
    setObjectName(QStringLiteral("frmElsterDauerfristverlaengerung"));
    lblTitel->setText(QStringLiteral("Dauerfristverlängerung"));
    lblInhalt->setText(QStringLiteral(
        "Auf Antrag verlängert das Finanzamt die Fristen für die Umsatzsteuer-Voranmeldungen und die Vorauszahlungen "
        "um einen Monat (§ 18 Abs. 1, 2 und 2a UStG). Es lehnt den Antrag ab oder widerruft die Verlängerung, wenn "
        "der Steueranspruch gefährdet erscheint."));
    auto *panel = new QFrame(panRight);
    panel->setObjectName(QStringLiteral("panelDauerfristverlaengerung"));
    auto *l = new QVBoxLayout(panel);
    auto *kopf = new QLabel(QStringLiteral("Antrag auf Dauerfristverlängerung"), panel);
    QFont fett = kopf->font();
    fett.setBold(true);
    kopf->setFont(fett);
    l->addWidget(kopf);
    l->addWidget(umbruchLabel(QStringLiteral("(Dieser Antrag muss nicht gestellt werden, wenn eine "
                                             "Dauerfristverlängerung bereits gewährt wurde. )"),
                              panel));
    l->addWidget(umbruchLabel(QStringLiteral("Ich beantrage, die Fristen für die Abgabe der "
                                             "Umsatzsteuer-Voranmeldungen und für die Entrichtung der "
                                             "Umsatzsteuer-Voranmeldungen um einen Monat zu verlängern"),
                              panel));
    panRightLayout->addWidget(panel);
    panRightLayout->addStretch(1);
    resize(860, 360);
}

int TfrmElsterDauerfristverlaengerung::DoIt()
{
    TfrmElsterDauerfristverlaengerung frm(QApplication::activeWindow());
    return frm.exec();
}

QByteArray TfrmElsterDauerfristverlaengerung::bauen(const QString &pTestmerker)
{
    // Only OK keeps the application's file: a test or preview followed by Abbrechen writes nothing.
    return DauerfristverlaengerungXDBA::getInstance()->newDauerfristverlaengerung(pTestmerker, false);
}

void TfrmElsterDauerfristverlaengerung::speichern()
{
    // Leaves out the second argument that bauen sets to false, so the builder's default applies
    // and the file is kept. No procedure supplies a marker on this path, hence the fixed test
    // marker; the returned document is not used.
    DauerfristverlaengerungXDBA::getInstance()->newDauerfristverlaengerung(ElsterUebermittlung::kTestmerkerTest);
}
