#include "app/U_DatenExportieren.h"

#include "app/QVRDateiDialog.h"
#include "bookkeeping/BO_Verein.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QVBoxLayout>

TfrmDatenExportieren::TfrmDatenExportieren(QWidget *parent)
    : TfrmCustomDialog(parent)
{
    setObjectName(QStringLiteral("frmDatenExportieren"));
    FormCaption = QStringLiteral("Daten exportieren");
    lblTitel->setText(QStringLiteral("Daten Exporieren"));
    lblInhalt->setText(QStringLiteral(
        "Vereine müssen dem Finanzamt für eine Außenprüfung ihre Buchhaltungsdaten als Datei "
        "überlassen (§ 147 Abs. 6 AO). Die CSV-Datei erfüllt diese Anforderung."));
    auto *hinweis = new QLabel(QStringLiteral("Die Buchungen des aktuellen Jahres werden als CSV-Datei gespeichert."),
                               panRight);
    hinweis->setWordWrap(true);
    panRightLayout->addWidget(hinweis);
    panRightLayout->addStretch(1);
    btnOK->setCaption(QStringLiteral("&Exportieren als Steuerprüfung CSV Datei"));
    resize(680, 300);
}

void TfrmDatenExportieren::btnOKClick()
{
    if (!QVRVerein)
        return;
    const QString filter = QStringLiteral("CSV Datei (*.csv)|*.CSV");
    const QString datei = QVRDateiDialog::speichern(this, filter, QString(), QStringLiteral(".csv"),
                                                    QVRDateiDialog::letzterOrdner(filter, QDir::homePath()));
    if (datei.isEmpty())
        return;
    if (QFile::exists(datei)
        && QVRUtils::ShowMessageDialog(QStringLiteral("Die CSV-Datei existiert bereits!\r"
                                                      "Wollen Sie diese CSV-Datei überschreiben?"),
                                       QVRUtils::mtWarning, QVRUtils::mbYesNo)
               != QVRUtils::mrYes)
        return;
    const QString fehler = VereinBO::getInstance()->exportToFile(QVRVerein->ID, datei);
    if (!fehler.isEmpty()) {
        // A failed export is reported, never shown as a success.
        QVRUtils::ShowMessageDialog(fehler, QVRUtils::mtError, QVRUtils::mbOK);
        return;
    }
    QVRUtils::ShowMessageDialog(QStringLiteral("Datensichern wird erfolgreich durchgeführt"),
                                QVRUtils::mtConfirmation, QVRUtils::mbOK);
}

int TfrmDatenExportieren::DoIt()
{
    TfrmDatenExportieren frm(QApplication::activeWindow());
    return frm.exec();
}
