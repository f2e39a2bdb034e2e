#include "app/U_DatenUebernehmen.h"

#include "app/QVRDateiDialog.h"
#include "app/VorjahrInstallation.h"
#include "bookkeeping/FruehereInstallation.h"
#include "bookkeeping/BO_Verein.h"
#include "bookkeeping/VereinUebernahme.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TfrmDatenUebernehmen::TfrmDatenUebernehmen(QWidget *parent)
    : TfrmCustomDialog(parent)
{
    setObjectName(QStringLiteral("frmDatenUebernehmen"));
    FormCaption = QStringLiteral("Datenübernahme");
    lblTitel->setText(QStringLiteral("Datenübernahme"));
    lblInhalt->setText(QStringLiteral("Übernehmen Sie die Salden, die Inventarliste und die Konten des "
                                      "Vorjahres in das aktuelle Jahr."));
    btnVereinsDorvo = new TQVRButton(panRight);
    btnVereinsDorvo->setObjectName(QStringLiteral("btnVereinsDorvo"));
    btnVereinsDorvo->setCaption(QStringLiteral("Daten aus &Vereins-Dorvo Vorjahr"));
    btnVereinsDorvo->setMinimumSize(320, 40);
    btnKontoPlan = new TQVRButton(panRight);
    btnKontoPlan->setObjectName(QStringLiteral("btnKontoPlan"));
    btnKontoPlan->setCaption(QStringLiteral("Eigenem Kontenplan aus &Vereins-Dorvo Vorjahr"));
    btnKontoPlan->setMinimumSize(320, 40);
    panRightLayout->addWidget(btnVereinsDorvo);
    panRightLayout->addWidget(btnKontoPlan);
    panRightLayout->addStretch(1);
    gagDatenUebernehmen = new QProgressBar(this);
    gagDatenUebernehmen->setObjectName(QStringLiteral("gagDatenUebernehmen"));
    gagDatenUebernehmen->setRange(0, 100);
    gagDatenUebernehmen->setValue(0);
    layout()->addWidget(gagDatenUebernehmen);
    btnOK->setCaption(QStringLiteral("Daten aus &Sicherung"));
    connectClick(btnVereinsDorvo, [this] { btnVereinsDorvoClick(); });
    connectClick(btnKontoPlan, [this] { btnKontoPlanClick(); });
    resize(680, 340);
}

bool TfrmDatenUebernehmen::ueberschreibenBestaetigt()
{
    return QVRUtils::ShowMessageDialog(QStringLiteral("Wollen Sie die bisher gebuchten Daten wirklich überschreiben?\r\r"
                                                      "Achtung: Die bisher gebuchten Daten gehen für immer verloren!"),
                                       QVRUtils::mtConfirmation, QVRUtils::mbYesNo)
           == QVRUtils::mrYes;
}

void TfrmDatenUebernehmen::btnOKClick()
{
    if (!QVRVerein)
        return;
    const QString datei = QVRDateiDialog::oeffnen(this, QStringLiteral("QVR Datei (*.xqvr)|*.XQVR"));
    if (datei.isEmpty() || !ueberschreibenBestaetigt())
        return;
    VereinBO *bo = VereinBO::getInstance();
    const int id = QVRVerein->ID;
    const QString fehler = bo->uebernameFromFile(id, datei, QVRUtils::GaugeProgress(gagDatenUebernehmen));
    if (fehler.isEmpty()) {
        QVRUtils::ShowMessageDialog(VereinUebernahme::hinweisText(), QVRUtils::mtInformation, QVRUtils::mbOK);
        QVRVerein = bo->getVerein(id);
        QVRUtils::ShowMessageDialog(QStringLiteral("Daten zurückspeichern wurde erfolgreich durchgeführt!"),
                                    QVRUtils::mtInformation, QVRUtils::mbOK);
    } else {
        QVRUtils::ShowMessageDialog(fehler, QVRUtils::mtError, QVRUtils::mbOK);
    }
    gagDatenUebernehmen->setValue(0);
}

QString TfrmDatenUebernehmen::vorjahrDateiSuchen()
{
    const int vorjahr = QVRVerein->RegisterJahr - 1;
    const int typeID = QVRVerein->VereinType ? QVRVerein->VereinType->ID : -1;
    const QString typName = QVRVerein->VereinType ? QVRVerein->VereinType->Bezeichnung : QString();
    QString ordner = FruehereInstallation::ordner(vorjahr);
    for (;;) {
        const QString datei = FruehereInstallation::datenDatei(ordner, vorjahr, typeID, QVRVerein->Nummer);
        if (!datei.isEmpty() && QFile::exists(datei))
            return datei;
        QVRUtils::ShowMessageDialog(QStringLiteral("Für den ") + typName + QStringLiteral(" \"") + QVRVerein->Name
                                        + QStringLiteral("\" wurden keine Daten aus dem Jahr ")
                                        + QString::number(vorjahr) + QStringLiteral(" gefunden.\r\r"
                                                                                    "Bitte wählen Sie den richtigen Programmpfad aus!"),
                                    QVRUtils::mtInformation, QVRUtils::mbOK);
        ordner = VorjahrInstallation::programmOrdnerWaehlen(this, FruehereInstallation::programmFilter(QStringLiteral("QVR Vereins-Dorvo")));
        if (ordner.isEmpty())
            return QString();
    }
}

void TfrmDatenUebernehmen::vorjahrUebernehmen(const std::function<QString(int, const QString &)> &uebernahme)
{
    if (!QVRVerein)
        return;
    const QString datei = vorjahrDateiSuchen();
    if (datei.isEmpty() || !ueberschreibenBestaetigt())
        return;
    const int id = QVRVerein->ID;
    const QString fehler = uebernahme(id, datei);
    if (fehler.isEmpty()) {
        QVRVerein = VereinBO::getInstance()->getVerein(id);
        QVRUtils::ShowMessageDialog(QStringLiteral("Datenübernahme wurde erfolgreich durchgeführt"),
                                    QVRUtils::mtInformation, QVRUtils::mbOK);
        gagDatenUebernehmen->setValue(0);
    } else {
        QVRUtils::ShowMessageDialog(fehler, QVRUtils::mtError, QVRUtils::mbOK);
    }
}

void TfrmDatenUebernehmen::btnVereinsDorvoClick()
{
    vorjahrUebernehmen([this](int id, const QString &datei) {
        const QString fehler =
            VereinBO::getInstance()->uebernameFromFile(id, datei, QVRUtils::GaugeProgress(gagDatenUebernehmen));
        if (fehler.isEmpty())
            QVRUtils::ShowMessageDialog(VereinUebernahme::hinweisText(), QVRUtils::mtInformation, QVRUtils::mbOK);
        return fehler;
    });
}

void TfrmDatenUebernehmen::btnKontoPlanClick()
{
    vorjahrUebernehmen([this](int id, const QString &datei) {
        return VereinBO::getInstance()->uebernameKontenFromFile(id, datei, QVRUtils::GaugeProgress(gagDatenUebernehmen));
    });
}

int TfrmDatenUebernehmen::DoIt()
{
    TfrmDatenUebernehmen frm(QApplication::activeWindow());
    return frm.exec();
}
