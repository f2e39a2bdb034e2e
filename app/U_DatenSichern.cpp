#include "app/U_DatenSichern.h"

#include "app/QVRDateiDialog.h"
#include "app/StatusLeiste.h"
#include "app/VereinJahrListe.h"
#include "bookkeeping/BO_Verein.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "platform/system/Uhr.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString kBereit = QStringLiteral("QVR Vereins-Dorvo auswählen.");
}

TfrmDatenSichern::TfrmDatenSichern(QWidget *parent)
    : TfrmCustomDialog(parent)
{
    setObjectName(QStringLiteral("frmDatenSichern"));
    FormCaption = QStringLiteral("Daten sichern");
    lblTitel->setText(QStringLiteral("Daten sichern"));
    lblInhalt->setText(QStringLiteral("Wählen Sie das Jahr aus, das gesichert werden soll, und wählen Sie "
                                      "danach den Namen der Sicherungsdatei."));
    dbgJahr = new TDBGrid(panRight);
    dbgJahr->setObjectName(QStringLiteral("dbgJahr"));
    panRightLayout->addWidget(dbgJahr, 1);
    liste = new TVereinJahrListe(dbgJahr, QStringLiteral("Jahr"), QString(), this);
    stbStatus = new TStatusLeiste(QStringLiteral("gagDatensicherung"), this);
    layout()->addWidget(stbStatus);
    stbStatus->setText(kBereit);
    btnOK->setCaption(QStringLiteral("Ausgewähltes Jahr &sichern"));
    resize(760, 460);
}

QString TfrmDatenSichern::dateiVorschlag(const QString &name, int jahr, const QDateTime &zeit)
{
    QString sauber = name;
    for (QChar &c : sauber) {
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    return sauber + QLatin1Char('_') + QString::number(jahr) + QStringLiteral("_sicherung_")
           + zeit.toString(QStringLiteral("dd.MM.yyyy_hh_mm")) + QStringLiteral(".xqvr");
}

void TfrmDatenSichern::FormShow()
{
    TfrmCustomDialog::FormShow();
    liste->oeffnen();
    if (QVRVerein)
        liste->positionieren(QVRVerein->ID);
}

void TfrmDatenSichern::btnOKClick()
{
    const int id = liste->ausgewaehlteID();
    if (id < 0)
        return;
    const QString vorschlag = dateiVorschlag(liste->ausgewaehlt(QStringLiteral("NAME")),
                                             liste->ausgewaehlt(QStringLiteral("REGISTER_JAHR")).toInt(),
                                             Uhr::jetzt());
    const QString datei = QVRDateiDialog::speichern(this, QStringLiteral("QVR Dorvo 2011 Datei (*.xqvr)|*.XQVR"),
                                                    vorschlag, QStringLiteral(".xqvr"));
    if (datei.isEmpty())
        return;
    if (QFile::exists(datei)
        && QVRUtils::ShowMessageDialog(QStringLiteral("Die Sicherungsdatei existiert bereits!\r"
                                                      "Wollen Sie diese Sicherungsdatei überschreiben?"),
                                       QVRUtils::mtWarning, QVRUtils::mbYesNo)
               != QVRUtils::mrYes)
        return;
    stbStatus->setText(QStringLiteral("Vereinsdaten wird gesichert..."));
    const QString fehler = VereinBO::getInstance()->savetoFile(id, datei, QVRUtils::GaugeProgress(stbStatus->gauge()));
    if (!fehler.isEmpty()) {
        // A failed write is reported, never shown as a success.
        stbStatus->setText(kBereit);
        QVRUtils::ShowMessageDialog(fehler, QVRUtils::mtError, QVRUtils::mbOK);
        return;
    }
    stbStatus->setText(QStringLiteral("Vereinsdaten wird erfolgreich gesichert."));
    QVRUtils::ShowMessageDialog(QStringLiteral("Datensichern wird erfolgreich durchgeführt"),
                                QVRUtils::mtConfirmation, QVRUtils::mbOK);
    stbStatus->setText(kBereit);
}

int TfrmDatenSichern::DoIt()
{
    TfrmDatenSichern frm(QApplication::activeWindow());
    return frm.exec();
}
