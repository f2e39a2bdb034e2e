#include "app/U_Datenzuruecksichern.h"

#include "app/QVRDateiDialog.h"
#include "bookkeeping/BO_Verein.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TfrmDatenzuruecksichern::TfrmDatenzuruecksichern(QWidget *parent)
    : TfrmCustomDialog(parent)
{
    setObjectName(QStringLiteral("frmDatenzuruecksichern"));
    FormCaption = QStringLiteral("Daten zurückspeichern");
    lblTitel->setText(QStringLiteral("Daten-zurückspeichern"));
    lblInhalt->setText(QStringLiteral("Die Daten des aktuellen Jahres werden durch die Daten der "
                                      "gewählten Sicherungsdatei ersetzt."));
    auto *hinweis = new QLabel(QStringLiteral("Wählen Sie die Sicherungsdatei des aktuellen Jahres aus."), panRight);
    hinweis->setWordWrap(true);
    panRightLayout->addWidget(hinweis);
    panRightLayout->addStretch(1);
    gagZuruecksichern = new QProgressBar(this);
    gagZuruecksichern->setObjectName(QStringLiteral("gagZuruecksichern"));
    gagZuruecksichern->setRange(0, 100);
    gagZuruecksichern->setValue(0);
    layout()->addWidget(gagZuruecksichern);
    btnOK->setCaption(QStringLiteral("Aktuelles Jahr &zurückspeichern"));
    resize(640, 320);
}

void TfrmDatenzuruecksichern::btnOKClick()
{
    if (!QVRVerein)
        return;
    // A backup is known by its content: one saved under another name is offered too.
    const QString datei = QVRDateiDialog::oeffnen(
        this, QStringLiteral("QVR Dorvo Datei 2011 (*.xqvr)|*.XQVR|QVR Datei (*.qvr)|*.QVR|Alle Dateien (*)|*"));
    if (datei.isEmpty())
        return;
    // replacing the year's data is asked first, naming both sides
    const QString stand = QFileInfo(datei).lastModified().toString(QStringLiteral("dd.MM.yyyy 'um' hh:mm 'Uhr'"));
    if (QVRUtils::ShowMessageDialog(QStringLiteral("Die Daten des Vereinsjahres ") + QString::number(QVRVerein->RegisterJahr)
                                        + QStringLiteral(" \"") + QVRVerein->Name
                                        + QStringLiteral("\" werden durch die Sicherungsdatei vom ") + stand
                                        + QStringLiteral(" ersetzt.\r\rWollen Sie die Daten zurückspeichern?"),
                                    QVRUtils::mtConfirmation, QVRUtils::mbYesNo)
        != QVRUtils::mrYes)
        return;
    fileName = datei;
    VereinBO *bo = VereinBO::getInstance();
    const int id = QVRVerein->ID;
    const QString fehler = bo->loadFromFile(id, fileName, QVRUtils::GaugeProgress(gagZuruecksichern));
    if (fehler.isEmpty()) {
        QVRVerein = bo->getVerein(id);
        QVRUtils::ShowMessageDialog(QStringLiteral("Daten zurückspeichern wurde erfolgreich durchgeführt!"),
                                    QVRUtils::mtInformation, QVRUtils::mbOK);
    } else {
        QVRUtils::ShowMessageDialog(fehler, QVRUtils::mtInformation, QVRUtils::mbOK);
    }
    gagZuruecksichern->setValue(0);
}

int TfrmDatenzuruecksichern::DoIt()
{
    TfrmDatenzuruecksichern frm(QApplication::activeWindow());
    return frm.exec();
}
