/*
 * Shows a modal list of buttons, each opening one installed PDF, with the closing button in the
 * last row. The constructor builds the rows and ties file names to clicks, dokument turns a name
 * into a full path, and FormShow adds the edition year to two captions. DoIt runs the dialog and
 * returns its result.
 */
#include "app/steuer/U_BMFInfo.h"

#include "common/QVRVariable.h"
#include "common/ui/QVRButton.h"
#include "platform/system/OpenForUser.h"

#include <QFrame>
#include <QLabel>
#include <QApplication>
#include <QGridLayout>

TfrmBMFInfo::TfrmBMFInfo(QWidget *parent)
    : TfrmCustomDialog(parent)
{
    setObjectName(QStringLiteral("frmBMFInfo"));
    FormCaption = QStringLiteral("Wichtige Info");
    lblTitel->setText(QStringLiteral("Wichtige Info"));
    lblInhalt->setText(QStringLiteral(
        "Schreiben der Finanzverwaltung, Mustervordrucke und Checklisten zum Nachlesen. Ein Klick öffnet das Dokument."));
    auto *grid = new QGridLayout;
    int n = 0;
    // Adds one button in the next grid row and stores it in the member passed by reference. With a
    // file name the click is connected here; a null QString leaves the connecting to the code
    // below.
    const auto knopf = [this, grid, &n](TQVRButton *&b, const char *name, const QString &text, const QString &datei) {
        b = new TQVRButton(panRight);
        b->setObjectName(QLatin1String(name));
        b->setCaption(text);
        b->setColorStyle(lcsAqua);
        grid->addWidget(b, n, 0);
        ++n;
        if (!datei.isNull())
            connect(b, &TQVRButton::clicked, this, [datei] { QVRSystem::openForUser(dokument(datei)); });
    };
    knopf(btnAnschreiben, "btnAnschreiben", QStringLiteral("Anschreiben "), QStringLiteral("Anschreiben.pdf"));
    // No file name is passed because the click handler further down reads the caption. Changing
    // this caption therefore also changes the file that is opened.
    knopf(btnZuordnung, "btnZuordnung", QStringLiteral("Zuordnung der Umsatzsteuer"), QString());
    knopf(btnCheckliste, "btnCheckliste", QStringLiteral("Checkliste "), QStringLiteral("Checkliste.pdf"));
    knopf(btnEuerZuordnung, "btnEuerZuordnung", QStringLiteral("Zuordnung der EÜR (Vorjahr)"), QStringLiteral("EÜR.pdf"));
    knopf(btnBMF, "btnBMF", QStringLiteral("BMF Schreiben vom 07. November 2013, mit allen Spendenquittungen"),
          QStringLiteral("BMF.pdf"));
    knopf(btnBMF2014, "btnBMF2014", QStringLiteral("Muster Vordrucke UST Voranmeldungen- mit Anhang "),
          QStringLiteral("Muster-Umsatzsteuererklaerung.pdf"));
    knopf(QVRButton1, "QVRButton1",
          QStringLiteral(" Steuerfreie Einnahmen aus ehrenamtlicher Tätigkeit BMF Schreiben vom  21.11.2014"),
          QStringLiteral("Anwendungsschreiben.pdf"));
    knopf(btnUSTMuster, "btnUSTMuster", QStringLiteral("Umsatzsteuerpauschalierung nach § 23 a UStG"),
          QStringLiteral("Umsatzsteuerpauschalierung.pdf"));
    knopf(QVRButton2, "QVRButton2", QStringLiteral("Spenden - neue Sammelbescheinigung"),
          QStringLiteral("Spenden - Sammelbescheinigung.pdf"));
    knopf(QVRButton4, "QVRButton4",
          QStringLiteral(" BMF Schreiben 2014-11-25-Steuerliche-Anerkennung-Aufwandsspende-Rueckspende"),
          QStringLiteral("BMF_2014-11-25.pdf"));
    knopf(QVRButton3, "QVRButton3", QStringLiteral("&Abbrechen"), QString());
    // The file name is the clicked button's caption.
    connect(btnZuordnung, &TQVRButton::clicked, this,
            [this] { QVRSystem::openForUser(dokument(btnZuordnung->caption() + QStringLiteral(".pdf"))); });
    // Closing this way makes exec, and with it DoIt, return 1.
    connect(QVRButton3, &TQVRButton::clicked, this, [this] { done(1); });
    panRightLayout->addLayout(grid);
    panRightLayout->addStretch(1);
    resize(900, 560);
}

QString TfrmBMFInfo::dokument(const QString &pDateiName)
{
    // No separator is put after the install path, so QVRInstallpfad has to end with one.
    // "Checkliste.pdf" becomes the install path followed by "kontenplan/Checkliste.pdf".
    return QVRInstallpfad + QStringLiteral("kontenplan/") + pDateiName;
}

int TfrmBMFInfo::DoIt()
{
    TfrmBMFInfo frm(QApplication::activeWindow());
    return frm.exec();
}

void TfrmBMFInfo::FormShow()
{
    TfrmCustomDialog::FormShow();
    // The documents are those of the program's edition, not of the club-year.
    btnCheckliste->setCaption(QStringLiteral("Checkliste ") + QString::number(QVREditionYear));
    // Only the caption carries the year. The file name was fixed when the click was connected, so
    // with 2015 the button reads "Anschreiben 2015" and still opens "Anschreiben.pdf".
    btnAnschreiben->setCaption(QStringLiteral("Anschreiben ") + QString::number(QVREditionYear));
}
