/*
 * Shows the entry panel for the special prepayment and keeps it in step with the builder
 * SondervorauszahlungXDBA. User input goes to the builder at once through the signal connections,
 * and FormShow loads the builder before aktualisieren copies its values into the widgets. bauen
 * and speichern therefore read no widget; they call the same builder method with a different flag.
 * The buttons that trigger them come from TfrmElsterErklaerung.
 */
#include "app/steuer/U_ElsterSondervorauszahlung.h"

#include "common/QVRVariable.h"
#include "common/ui/QVREdit.h"
#include "app/steuer/WartenPanel.h"
#include "data/DTO_Verein.h"
#include "tax/XDBA_Sondervorauszahlung.h"

#include <QFrame>
#include <QLabel>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

TfrmElsterSondervorauszahlung::TfrmElsterSondervorauszahlung(QWidget *parent)
    : TfrmElsterErklaerung(parent, ElsterUebermittlung::TErklaerung::Sondervorauszahlung,
                           QStringLiteral("Send &testen"))
{
    setObjectName(QStringLiteral("frmElsterSondervorauszahlung"));
    lblTitel->setText(QStringLiteral("Sondervorauszahlung"));
    lblInhalt->setText(QStringLiteral(
        "Monatszahlern wird die Dauerfristverlängerung nur unter der Auflage gewährt, dass sie für jedes "
        "Kalenderjahr eine Sondervorauszahlung leisten. Sie beträgt ein Elftel der Vorauszahlungen des "
        "vorangegangenen Kalenderjahres."));
    // The year of the open club-year decides the labels; without one the edition year is used.
    // With 2024 the first amount is labelled for 2023, the year before, and the second for 2024.
    const int jahr = QVRVerein ? QVRVerein->RegisterJahr : QVREditionYear;
    panelSondervorauszahlung = new QFrame(panRight);
    panelSondervorauszahlung->setObjectName(QStringLiteral("panelSondervorauszahlung"));
    auto *g = new QGridLayout(panelSondervorauszahlung);
    auto *kopf = new QLabel(panelSondervorauszahlung);
    QFont fett = kopf->font();
    fett.setBold(true);
    kopf->setFont(fett);
    kopf->setWordWrap(true);
    kopf->setText(QStringLiteral("Berechnung und Anmeldung der Sondervorauszahlung für das Kalenderjahr %1 "
                                 "von Unternehmern, die ihre Voranmeldungen monatlich abzugeben haben")
                      .arg(jahr));
    kopf->setMinimumWidth(560);
    // The height of a wrapped label depends on its width. Reserving the height for the minimum
    // width of 560 keeps the bold heading from being cut off. Font and text must be set before
    // this, because heightForWidth measures the current ones.
    kopf->setMinimumHeight(kopf->heightForWidth(560));
    g->addWidget(kopf, 0, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("II."), panelSondervorauszahlung), 1, 0);
    chkKZ10 = new QCheckBox(QStringLiteral("Berichtigte Anmeldung"), panelSondervorauszahlung);
    chkKZ10->setObjectName(QStringLiteral("chkKZ10"));
    g->addWidget(new QLabel(QStringLiteral("10"), panelSondervorauszahlung), 1, 1);
    g->addWidget(chkKZ10, 1, 2, 1, 2);
    // The label spans columns 0 to 2 and the edit sits in column 3, so the amounts of all rows
    // line up. The caller chooses the row, which must not collide with the check box rows 1, 4 and
    // 5.
    const auto betrag = [this, g](TQVREdit *&e, const char *name, const QString &text, int zeile) {
        g->addWidget(umbruchLabel(text, panelSondervorauszahlung, 380), zeile, 0, 1, 3);
        e = new TQVREdit(panelSondervorauszahlung);
        e->setObjectName(QLatin1String(name));
        e->setDec(2);
        g->addWidget(e, zeile, 3);
    };
    betrag(EditKZX, "EditKZX",
           QStringLiteral("1. Summe der verbleibenden Umsatzsteuer-Vorauszahlungen zuzüglich der angerechneten "
                          "Sondervorauszahlung für das Kalenderjahr %1")
               .arg(jahr - 1),
           2);
    // The label describes one eleventh, for example 1,000.00 from a sum of 11,000.00. This window
    // does not work it out: the edit shows what the builder returns or what the user types.
    betrag(EditKZ38, "EditKZ38",
           QStringLiteral("2. Davon 1/11 = Sondervorauszahlung %1 (Kz 38)").arg(jahr), 3);
    chkKZ29 = new QCheckBox(QStringLiteral("Verrechnung des Erstattungsbetrages erwünscht /\n"
                                           "Erstattungsbetrag ist abgetreten"),
                            panelSondervorauszahlung);
    chkKZ29->setObjectName(QStringLiteral("chkKZ29"));
    g->addWidget(new QLabel(QStringLiteral("29"), panelSondervorauszahlung), 4, 1);
    g->addWidget(chkKZ29, 4, 2, 1, 2);
    chkKZ26 = new QCheckBox(QStringLiteral("Die Einzugsermächtigung wird ausnahmsweise für die\n"
                                           "Sondervorauszahlung dieses Jahres widerrufen"),
                            panelSondervorauszahlung);
    chkKZ26->setObjectName(QStringLiteral("chkKZ26"));
    g->addWidget(new QLabel(QStringLiteral("26"), panelSondervorauszahlung), 5, 1);
    g->addWidget(chkKZ26, 5, 2, 1, 2);
    g->setColumnStretch(2, 1);
    g->setColumnMinimumWidth(3, 140);
    panRightLayout->addWidget(panelSondervorauszahlung);
    panRightLayout->addStretch(1);

    SondervorauszahlungXDBA *svz = SondervorauszahlungXDBA::getInstance();
    // textChanged also fires when the program changes the text, so filling the edits in
    // aktualisieren runs these setters as well.
    connect(EditKZX, &QLineEdit::textChanged, this, [this, svz] { svz->setKZX(EditKZX->value()); });
    connect(EditKZ38, &QLineEdit::textChanged, this, [this, svz] { svz->setKZ38(EditKZ38->value()); });
    // clicked fires only for a user action, unlike toggled. The setChecked calls in aktualisieren
    // therefore do not write back into the builder.
    connect(chkKZ10, &QCheckBox::clicked, this, [svz](bool an) { svz->setKZ10(an ? 1 : 0); });
    connect(chkKZ26, &QCheckBox::clicked, this, [svz](bool an) { svz->setKZ26(an ? 1 : 0); });
    connect(chkKZ29, &QCheckBox::clicked, this, [svz](bool an) { svz->setKZ29(an ? 1 : 0); });
    resize(900, 460);
}

int TfrmElsterSondervorauszahlung::DoIt()
{
    TfrmElsterSondervorauszahlung frm(QApplication::activeWindow());
    return frm.exec();
}

void TfrmElsterSondervorauszahlung::FormShow()
{
    TfrmElsterErklaerung::FormShow();
    // Must come before aktualisieren, which reads nothing but the builder's getters; in the other
    // order the widgets would show the values from before the load.
    SondervorauszahlungXDBA::getInstance()->load();
    aktualisieren();
}

void TfrmElsterSondervorauszahlung::aktualisieren()
{
    const SondervorauszahlungXDBA *svz = SondervorauszahlungXDBA::getInstance();
    // Both amounts are read before the first edit is set. Setting EditKZX can run setKZX through
    // textChanged, and a later read of the second amount would pick up whatever that call changed
    // in the builder.
    const double x = svz->getKZX();
    const double k38 = svz->getKZ38();
    EditKZX->setValue(x);
    EditKZ38->setValue(k38);
    // The builder keeps the boxes as numbers. Only exactly 1 ticks a box, which matches the 1 and
    // 0 written by the click handlers.
    chkKZ10->setChecked(svz->getKZ10() == 1);
    chkKZ29->setChecked(svz->getKZ29() == 1);
    chkKZ26->setChecked(svz->getKZ26() == 1);
}

// The input is already in the builder when this runs, since the connections pass on every edit and
// click, so nothing has to be collected from the widgets.
QByteArray TfrmElsterSondervorauszahlung::bauen(const QString &pTestmerker)
{
    // Only the ELSTER document: the values file is written by OK and Drucken
    // alone, so Abbrechen after a test or preview leaves it as it was.
    return SondervorauszahlungXDBA::getInstance()->newSondervorauszahlung(pTestmerker, true);
}

void TfrmElsterSondervorauszahlung::speichern()
{
    // The flag false selects the values file, where bauen passes true for the document. The return
    // value is not needed here.
    SondervorauszahlungXDBA::getInstance()->newSondervorauszahlung(ElsterUebermittlung::kTestmerkerTest, false);
}
