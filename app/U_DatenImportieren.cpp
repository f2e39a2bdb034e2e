#include "app/U_DatenImportieren.h"

#include "app/QVRDateiDialog.h"
#include "app/StatusLeiste.h"
#include "app/VorjahrInstallation.h"
#include "bookkeeping/FruehereInstallation.h"
#include "bookkeeping/BO_Verein.h"
#include "common/ui/QVRButton.h"
#include "common/QVRLogger.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QVBoxLayout>

#include <exception>

TfrmDatenImportieren::TfrmDatenImportieren(QWidget *parent)
    : TfrmCustomDialog(parent)
{
    setObjectName(QStringLiteral("frmDatenImportieren"));
    FormCaption = QStringLiteral("Daten importieren");
    lblTitel->setText(QStringLiteral("Daten importiern"));
    lblInhalt->setText(QStringLiteral("Wählen Sie die Jahre aus, die als eigene Vereinsjahre übernommen "
                                      "werden sollen."));
    lbxJahre = new QListWidget(panRight);
    lbxJahre->setObjectName(QStringLiteral("lbxJahre"));
    lbxJahre->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbxJahre->setVisible(false);
    panRightLayout->addWidget(lbxJahre, 1);
    btnSuchen = new TQVRButton(panRight);
    btnSuchen->setObjectName(QStringLiteral("btnSuchen"));
    btnSuchen->setCaption(QStringLiteral("&Altes Programm suchen"));
    btnSuchen->setMinimumSize(260, 36);
    btnSicherung = new TQVRButton(panRight);
    btnSicherung->setObjectName(QStringLiteral("btnSicherung"));
    btnSicherung->setCaption(QStringLiteral("Daten aus &Sicherung"));
    btnSicherung->setMinimumSize(260, 36);
    panRightLayout->addWidget(btnSuchen);
    panRightLayout->addWidget(btnSicherung);
    stbStatus = new TStatusLeiste(QStringLiteral("gagDatenimportieren"), this);
    layout()->addWidget(stbStatus);
    stbStatus->setText(QStringLiteral("QVR Dorvo auswählen"));
    btnOK->setCaption(QStringLiteral("Daten &importieren"));
    connectClick(btnSuchen, [this] { btnSuchenClick(); });
    connectClick(btnSicherung, [this] { btnSicherungClick(); });
    resize(680, 460);
}

QString TfrmDatenImportieren::jahrDatei(int jahr) const
{
    if (!QVRVerein)
        return QString();
    return FruehereInstallation::datenDatei(pfad, jahr, QVRVerein->VereinType ? QVRVerein->VereinType->ID : -1,
                                      QVRVerein->Nummer);
}

void TfrmDatenImportieren::jahreEinlesen(int vonJahr)
{
    for (int jahr = vonJahr; jahr <= QVREditionYear - 1; ++jahr) {
        const QString datei = jahrDatei(jahr);
        if (!datei.isEmpty() && QFile::exists(datei))
            lbxJahre->addItem(QString::number(jahr));
    }
}

void TfrmDatenImportieren::FormShow()
{
    TfrmCustomDialog::FormShow();
    lbxJahre->setVisible(true);
    if (!QVRVerein)
        return;
    const QString ordner = FruehereInstallation::ordner(QVRVerein->RegisterJahr - 1);
    if (!QDir(ordner).exists())
        return;
    lbxJahre->clear();
    pfad = ordner;
    jahreEinlesen(2003);
}

void TfrmDatenImportieren::btnSuchenClick()
{
    QString start;
    if (QVRVerein) {
        const QString ordner = FruehereInstallation::ordner(QVRVerein->RegisterJahr - 1);
        if (QDir(ordner).exists())
            start = ordner;
    }
    const QString gewaehlt =
        VorjahrInstallation::programmOrdnerWaehlen(this, FruehereInstallation::programmFilter(QStringLiteral("QVR Dorvo")), start);
    if (gewaehlt.isEmpty())
        return;
    lbxJahre->clear();
    pfad = gewaehlt;
    if (pfad.contains(QString::number(QVREditionYear - 1)))
        jahreEinlesen(2004);
    // a data file or another program chosen: say why the list stays empty
    if (lbxJahre->count() == 0)
        QVRUtils::ShowMessageDialog(QStringLiteral("Im Ordner \"") + QDir::cleanPath(pfad)
                                        + QStringLiteral("\" wurden keine Daten früherer Jahre des Vereins gefunden.\r"
                                                         "Bitte wählen Sie das Programm der früheren Installation aus!"),
                                    QVRUtils::mtInformation, QVRUtils::mbOK);
}

void TfrmDatenImportieren::importieren(const QString &datei)
{
    const QString fehler = VereinBO::getInstance()->importFromFile(datei, QVRUtils::GaugeProgress(stbStatus->gauge()));
    if (fehler.isEmpty()) {
        QVRUtils::ShowMessageDialog(QStringLiteral("Daten importieren wurde erfolgreich durchgeführt!"),
                                    QVRUtils::mtInformation, QVRUtils::mbOK);
        stbStatus->setText(QStringLiteral("QVR Vereins-Dorvo auswählen"));
        stbStatus->gauge()->setValue(0);
    } else {
        QVRUtils::ShowMessageDialog(fehler, QVRUtils::mtInformation, QVRUtils::mbOK);
    }
}

void TfrmDatenImportieren::btnOKClick()
{
    bool gewaehlt = false;
    for (int i = 0; i < lbxJahre->count(); ++i) {
        QListWidgetItem *eintrag = lbxJahre->item(i);
        if (!eintrag->isSelected())
            continue;
        gewaehlt = true;
        try {
            stbStatus->setText(eintrag->text() + QStringLiteral(" wird importiert..."));
            const QString datei = jahrDatei(eintrag->text().toInt());
            if (!datei.isEmpty() && QFile::exists(datei))
                importieren(datei);
        } catch (const std::exception &e) {
            TLogger::getInstance().Error(QString::fromUtf8(e.what()));
            QVRUtils::ShowMessageDialog(QStringLiteral("Beim Datenimport  ist ein Fehler aufgetreten. . \r"
                                                       "Bitte starten Sie das Programm neu und versuchen Sie es noch "
                                                       "einmal. \r\rVielen Dank!"),
                                        QVRUtils::mtInformation, QVRUtils::mbOK);
            break;
        }
    }
    if (!gewaehlt)
        QVRUtils::ShowMessageDialog(QStringLiteral("Wählen Sie bitte das Jahr aus!"), QVRUtils::mtInformation,
                                    QVRUtils::mbOK);
}

void TfrmDatenImportieren::btnSicherungClick()
{
    const QString datei = QVRDateiDialog::oeffnen(
        this, QStringLiteral("QVR Datei (*.qvr)|*.QVR|QVR Dorvo Datei 2011 (*.xqvr)|*.XQVR"));
    if (datei.isEmpty())
        return;
    stbStatus->setText(QStringLiteral(" wird importiert..."));
    importieren(datei);
}

int TfrmDatenImportieren::DoIt()
{
    TfrmDatenImportieren frm(QApplication::activeWindow());
    return frm.exec();
}
