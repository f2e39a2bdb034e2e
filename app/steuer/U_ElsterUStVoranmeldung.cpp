/*
 * Lets the user choose the month or quarter of an advance VAT return and test, preview, send or
 * print it. The chosen period, its dates and the correction mark are kept in members; the widgets
 * write to them, and building and printing read only them. The period has to be set before the
 * window is shown, because FormShow derives the radio buttons and the list from it. Submission
 * runs in TElsterUebermittlungsAblauf, which gets the window's part as callbacks.
 */
#include "app/steuer/U_ElsterUStVoranmeldung.h"

#include "app/steuer/ElsterStammdatenFelder.h"
#include "app/steuer/ElsterUebermittlungsAblauf.h"
#include "app/steuer/SteuerDruck.h"
#include "app/steuer/WartenPanel.h"
#include "common/QVRVariable.h"
#include "common/ui/QVRButton.h"
#include "data/DTO_Verein.h"
#include "tax/QO_Elster.h"
#include "tax/UStVAZeitraum.h"
#include "tax/XDBA_USTVoranmeldung.h"

#include <QFrame>
#include <QLabel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>

using ElsterUebermittlung::TErklaerung;
using ElsterUebermittlung::TVorgang;

TfrmElsterUStVoranmeldung::TfrmElsterUStVoranmeldung(QWidget *parent)
    : TfrmCustomDialog(parent)
{
    setObjectName(QStringLiteral("frmElsterUStVoranmeldung"));
    FormCaption = QStringLiteral("Einstellungen in Elster");
    setWindowTitle(FormCaption);
    lblTitel->setText(QStringLiteral("Umsatzsteuervoranmeldung"));
    lblInhalt->setText(QStringLiteral(
        "Die Umsatzsteuervoranmeldung kann elektronisch an das Finanzamt übermittelt werden. Vorher ist einmalig die "
        "Erklärung nach § 6 der Steuerdaten-Übermittlungsverordnung abzugeben. Das Formular kann weiterhin auf "
        "Papier gedruckt werden."));

    auto *zeitraum = new QGroupBox(QStringLiteral("Zeitraum"), panRight);
    zeitraum->setObjectName(QStringLiteral("grpZeitraum"));
    auto *z = new QHBoxLayout(zeitraum);
    rbtMonatlich = new QRadioButton(QStringLiteral("monatlich"), zeitraum);
    rbtMonatlich->setObjectName(QStringLiteral("rbtMonatlich"));
    rbtMonatlich->setChecked(true);
    rbtQuatal = new QRadioButton(QStringLiteral("vierteljährlich"), zeitraum);
    rbtQuatal->setObjectName(QStringLiteral("rbtQuatal"));
    listZeit = new QComboBox(zeitraum);
    listZeit->setObjectName(QStringLiteral("listZeit"));
    listZeit->setMinimumWidth(150);
    chkBerichtigt = new QCheckBox(QStringLiteral("berichtigte Anmeldung"), zeitraum);
    chkBerichtigt->setObjectName(QStringLiteral("chkBerichtigt"));
    z->addWidget(rbtMonatlich);
    z->addWidget(rbtQuatal);
    z->addWidget(listZeit);
    z->addWidget(chkBerichtigt);
    z->addStretch(1);
    panRightLayout->addWidget(zeitraum);
    panelStammdaten = new TElsterStammdatenFelder(panRight);
    panRightLayout->addWidget(panelStammdaten);
    panRightLayout->addStretch(1);
    panWarten = neuesWartenPanel(this);

    auto *unten = qobject_cast<QBoxLayout *>(panBottom->layout());
    int stelle = 1;
    const auto knopf = [this, unten, &stelle](TQVRButton *&b, const char *name, const QString &text) {
        b = new TQVRButton(panBottom);
        b->setObjectName(QLatin1String(name));
        b->setCaption(text);
        b->setColorStyle(lcsAqua);
        unten->insertWidget(stelle++, b);
    };
    knopf(btnTest, "btnTest", QStringLiteral("&Test"));
    knopf(btnSeitenansicht, "btnSeitenansicht", QStringLiteral("S&eitenansicht"));
    knopf(btnSenden, "btnSenden", QStringLiteral("Sen&den"));
    knopf(btnDrucken, "btnDrucken", QStringLiteral("&Drucken"));
    btnDrucken->setEnabled(bool(SteuerDruck::anfragen().UStVoranmeldung));

    // clicked fires only for the user. With toggled, the setChecked calls in FormShow would run
    // these handlers and reset the preset period to the first month or quarter.
    connect(rbtMonatlich, &QRadioButton::clicked, this, [this] { rbtMonatlichClick(); });
    connect(rbtQuatal, &QRadioButton::clicked, this, [this] { rbtQuatalClick(); });
    // This signal also fires when the program changes the list, which is why zeitListe and
    // FormShow block it while they work.
    connect(listZeit, &QComboBox::currentIndexChanged, this, [this] { listZeitChange(); });
    connect(chkBerichtigt, &QCheckBox::toggled, this, [this](bool an) { fBerichtigt = an; });
    connect(panelStammdaten->btnSteuernummer, &TQVRButton::clicked, this,
            [this] { panelStammdaten->btnSteuernummerClick(); });
    connectClick(btnTest, [this] { uebermitteln(static_cast<int>(TVorgang::Test)); });
    connectClick(btnSeitenansicht, [this] { uebermitteln(static_cast<int>(TVorgang::Seitenansicht)); });
    connectClick(btnSenden, [this] { uebermitteln(static_cast<int>(TVorgang::Senden)); });
    connectClick(btnDrucken, [this] { btnDruckenClick(); });
    resize(1000, 660);
}

int TfrmElsterUStVoranmeldung::DoIt()
{
    TfrmElsterUStVoranmeldung frm(QApplication::activeWindow());
    // Presets January: type 1 with period 1. FormShow needs valid members to select an entry.
    frm.setZeitraum(1, 1);
    return frm.exec();
}

// The type is 1 for months and 2 for quarters, and the period counts from 1, so (2, 3) is the
// third quarter. The year comes from the open club-year, or from the edition year if there is
// none. The dates are replaced only if tage accepts the combination.
void TfrmElsterUStVoranmeldung::setZeitraum(int pZeitArt, int pZeit)
{
    ZeitArt = pZeitArt;
    Zeit = pZeit;
    QDate beginn;
    QDate ende;
    if (UStVAZeitraum::tage(ZeitArt, Zeit, QVRVerein ? QVRVerein->RegisterJahr : QVREditionYear, beginn, ende)) {
        BeginnDatum = QVRFormat::fromQDate(beginn);
        EndeDatum = QVRFormat::fromQDate(ende);
    }
}

void TfrmElsterUStVoranmeldung::FormShow()
{
    // The base opening would replace the caption with the club-year's: it keeps its own.
    stammdatenLaden();
    {
        // The member is the source here; the blocker keeps toggled from writing the same value
        // back.
        const QSignalBlocker b(chkBerichtigt);
        chkBerichtigt->setChecked(fBerichtigt);
    }
    // For any other type the radio buttons stay as they are, which is monthly after construction.
    if (ZeitArt == 2)
        rbtQuatal->setChecked(true);
    else if (ZeitArt == 1)
        rbtMonatlich->setChecked(true);
    // Needs the radio buttons in their final state, because they decide between months and
    // quarters. It leaves the first entry selected, so the real selection has to follow.
    zeitListe();
    const QSignalBlocker b(listZeit);
    // The period counts from 1 and the index from 0: quarter 3 selects index 2. A period beyond
    // the list, such as 7 with four quarters, gives -1 and so no selection.
    listZeit->setCurrentIndex(Zeit - 1 < listZeit->count() ? Zeit - 1 : -1);
}

void TfrmElsterUStVoranmeldung::stammdatenLaden()
{
    try {
        panelStammdaten->laden();
    } catch (const EElsterBibliothekFehlt &) {
        // Without the library the window opens without states and offices.
    }
}

void TfrmElsterUStVoranmeldung::zeitListe()
{
    // Filling an empty combo box selects its first entry and would signal a change. During
    // FormShow, listZeitChange would then overwrite the preset period with 1 before it is
    // selected.
    const QSignalBlocker b(listZeit);
    listZeit->clear();
    if (rbtMonatlich->isChecked())
        listZeit->addItems({"01 Januar", "02 Februar", "03 März", "04 April", "05 Mai", "06 Juni", "07 Juli",
                            "08 August", "09 September", "10 Oktober", "11 November", "12 Dezember"});
    else
        listZeit->addItems({"1. Quartal", "2. Quartal", "3. Quartal", "4. Quartal"});
    listZeit->setVisible(true);
    listZeit->setCurrentIndex(0);
}

void TfrmElsterUStVoranmeldung::rbtMonatlichClick()
{
    zeitListe();
    // The refilled list stands on its first entry, but its signal was blocked, so the members have
    // to be set to the first month by hand. The same holds for the first quarter in
    // rbtQuatalClick.
    setZeitraum(1, 1);
}

void TfrmElsterUStVoranmeldung::rbtQuatalClick()
{
    zeitListe();
    setZeitraum(2, 1);
}

void TfrmElsterUStVoranmeldung::listZeitChange()
{
    // Index -1 means no selection and leaves the period unchanged. Otherwise index 6 in the
    // monthly list becomes period 7, July.
    if (listZeit->currentIndex() >= 0)
        setZeitraum(rbtQuatal->isChecked() ? 2 : 1, listZeit->currentIndex() + 1);
}

void TfrmElsterUStVoranmeldung::uebermitteln(int pVorgang)
{
    TElsterUebermittlungsAblauf::TFenster f;
    f.fenster = this;
    f.panWarten = panWarten;
    // Stores the master data only after the panel's check has accepted them; false tells the
    // procedure that the input was refused.
    f.eingabe = [this] {
        if (!panelStammdaten->pruefen())
            return false;
        panelStammdaten->speichern();
        return true;
    };
    // Reads the panel's fields again once the procedure reports stored master data, so the window
    // does not go on showing older values.
    f.stammdatenGespeichert = [this] { stammdatenLaden(); };
    f.bauen = [this](const QString &testmerker) {
        // The members are read when the procedure calls this, not when the callback is created,
        // because only this is captured.
        return USTVoranmeldungXDBA::newUStVoranmeldung(ZeitArt, Zeit, fBerichtigt, BeginnDatum, EndeDatum, testmerker);
    };
    // The int must be the value of a TVorgang; the three button handlers in the constructor cast
    // it that way.
    TElsterUebermittlungsAblauf::ausfuehren(TErklaerung::UStVoranmeldung, static_cast<TVorgang>(pVorgang), f);
}

void TfrmElsterUStVoranmeldung::btnDruckenClick()
{
    // Stored before the print request, and also when no print callable is set.
    panelStammdaten->speichern();
    if (const auto &drucken = SteuerDruck::anfragen().UStVoranmeldung)
        drucken(126, ZeitArt, Zeit, fBerichtigt);
}

void TfrmElsterUStVoranmeldung::btnOKClick()
{
    // If storing throws, the base handler is not reached, so the window is not ended as after OK.
    panelStammdaten->speichern();
    TfrmCustomDialog::btnOKClick();
}
