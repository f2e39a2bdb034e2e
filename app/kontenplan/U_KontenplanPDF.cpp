/*
 * Shows one button per chart document and opens its PDF for the user. A click passes the document
 * name to dokumentErstellen, which returns an existing file or exports one from the templates. The
 * name is the thread through all of it: button caption, file name and choice of template kind.
 */
#include "app/kontenplan/U_KontenplanPDF.h"

#include "app/U_CustomGridDialog.h"
#include "common/QVRLogger.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "data/DTO_VereinType.h"
#include "reports/UD_KontenplanVorlage.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRUtilsUi.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>

TfrmKontenplanPDF::TfrmKontenplanPDF(QWidget *parent)
    : TfrmCustomDialog(parent)
{
    setObjectName(QStringLiteral("frmKontenplanPDF"));
    FormCaption = QStringLiteral("Inhaltsverzeichnis Kontenpläne Jahr ") + QString::number(QVREditionYear);
    lblTitel->setText(QStringLiteral("Kontenpläne"));
    lblInhalt->setText(QStringLiteral("Klicken Sie auf einen Kontenplan oder Inventarkontenplan, um ihn anzuzeigen."));

    auto *raster = new QGridLayout;
    const QStringList &namen = dokumente();
    for (int i = 0; i < namen.size(); ++i) {
        auto *b = new TQVRButton(panRight);
        b->setObjectName(QStringLiteral("btnDokument%1").arg(i + 1));
        b->setCaption(namen[i]);
        // Two buttons per row: index 0 and 1 fill row 0, index 3 lands in row 1, column 1. With
        // charts and inventories alternating in the list, each pair shares a row.
        raster->addWidget(b, i / 2, i % 2);
        const QString name = namen[i];
        connectClick(b, [this, name] { dokumentClick(name); });
        btnDokumente << b;
    }
    panRightLayout->addLayout(raster);
    panRightLayout->addStretch(1);
    // One button closes the window, with 1.
    btnOK->hide();
    btnAbbrechen->setCaption(QStringLiteral("&Abbrechen"));
    resize(760, 560);
}

int TfrmKontenplanPDF::DoIt()
{
    TfrmKontenplanPDF frm(QApplication::activeWindow());
    return frm.exec();
}

// Built once and handed out by reference. Changing a name also changes the file looked for, and
// the prefix "Inventar" decides which template is used.
const QStringList &TfrmKontenplanPDF::dokumente()
{
    static const QStringList namen = {
        QStringLiteral("Kontenplan Musikvereine"),
        QStringLiteral("Inventar Musikvereine"),
        QStringLiteral("Kontenplan Sportvereine"),
        QStringLiteral("Inventar Sportvereine"),
        QStringLiteral("Kontenplan Obst- und Gartenbauvereine"),
        QStringLiteral("Inventar Obst- und Gartenbauvereine"),
        QStringLiteral("Kontenplan Handel- und Gewerbevereine"),
        QStringLiteral("Inventar Handels- und Gewerbevereine"),
        QStringLiteral("Kontenplan Gesangvereine"),
        QStringLiteral("Inventar Gesangvereine"),
        QStringLiteral("Kontenplan Narrenzünfte"),
        QStringLiteral("Inventar Narrenzünfte"),
        QStringLiteral("Kontenplan Krankenpflegevereine"),
        QStringLiteral("Inventar Krankenpflegevereine"),
        QStringLiteral("Kontenplan kulturelle Vereine"),
        QStringLiteral("Inventar kulturelle Vereine"),
        QStringLiteral("Kontenplan Kreis- Landesverbände"),
        QStringLiteral("Inventar Kreis- Landesverbände"),
    };
    return namen;
}

// The parts are joined without a separator, so QVRInstallpfad has to end with one.
QString TfrmKontenplanPDF::datei(const QString &aDokument)
{
    return QVRInstallpfad + QStringLiteral("kontenplan/") + aDokument + QStringLiteral(".pdf");
}

// Tries the program folder, then an export into it, then the temporary folder. When both exports
// fail the error is logged and the program folder's path is returned, so the caller gets a path
// but no promise that the file exists.
QString TfrmKontenplanPDF::dokumentErstellen(const QString &aDokument)
{
    const QString ziel = datei(aDokument);
    if (QFileInfo::exists(ziel))
        return ziel;
    // A document the installation does not bring is made from the templates
    // that new club-years of the current kind receive.
    const auto art = aDokument.startsWith(QStringLiteral("Inventar")) ? TfdKontenplanVorlage::TArt::Inventar
                                                                      : TfdKontenplanVorlage::TArt::Konten;
    // Without a club, or with a club that has no kind, kind 1 is used.
    const int vereinType = QVRVerein && QVRVerein->VereinType ? QVRVerein->VereinType->ID : 1;
    TfdKontenplanVorlage vorlage(TfrmCustomGridDialog::mainConnection(), art, vereinType, aDokument);
    QString fehler;
    // The export is tried only if the folder exists or could be created.
    if (QDir().mkpath(QFileInfo(ziel).path()) && vorlage.exportPdf(ziel, fehler))
        return ziel;
    // A program folder without write access: the user's own temporary folder.
    const QString ersatz = QDir(QDir::tempPath()).filePath(aDokument + QStringLiteral(".pdf"));
    // The check at the top looks in the program folder alone, so a document that ends up here is
    // exported again at every click.
    if (vorlage.exportPdf(ersatz, fehler))
        return ersatz;
    TLogger::getInstance().Error(QStringLiteral("Kontenplan ") + aDokument + QStringLiteral(": ") + fehler);
    return ziel;
}

void TfrmKontenplanPDF::dokumentClick(const QString &aDokument)
{
    QVRUtils::OpenForUser(dokumentErstellen(aDokument));
}
