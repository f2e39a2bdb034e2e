#include "app/U_Info.h"

#include "common/ui/QVRButton.h"
#include "common/QVRVariable.h"
#include "data/DorvoIni.h"
#include "platform/system/FileVersion.h"

#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QVBoxLayout>

TfrmInfo::TfrmInfo(bool pIsNeu, QWidget *parent)
    : TfrmCustomDialog(parent), fIsNeu(pIsNeu)
{
    setObjectName(QStringLiteral("frmInfo"));
    FormCaption = QStringLiteral("Version");
    lblTitel->setText(QStringLiteral("Vereins - Dorvo ") + QString::number(QVREditionYear));
    lblInhalt->setText(QStringLiteral("Gewinnermittlung nach § 4 Abs. 3 EStG"));
    lblKalenderjahr = new QLabel(kalenderjahrText(), panRight);
    lblKalenderjahr->setObjectName(QStringLiteral("lblKalenderjahr"));
    lblAktuell = new QLabel(QStringLiteral("Der installierte Vereins-Dorvo ist aktuell!"), panRight);
    lblAktuell->setObjectName(QStringLiteral("lblAktuell"));
    lblNeu = new QLabel(QStringLiteral("Für Ihren Vereins - Dorvo liegt eine neue Version vor!\n"
                                       "Wollen Sie die neue Version jetzt installieren?"),
                        panRight);
    lblNeu->setObjectName(QStringLiteral("lblNeu"));
    auto *kontakt = new QLabel(kontaktText(), panRight);
    kontakt->setObjectName(QStringLiteral("lblKontakt"));
    panRightLayout->addWidget(lblKalenderjahr);
    panRightLayout->addWidget(lblAktuell);
    panRightLayout->addWidget(lblNeu);
    panRightLayout->addWidget(kontakt);
    panRightLayout->addStretch(1);
    lblNeu->setVisible(fIsNeu);
    btnAbbrechen->setVisible(fIsNeu);
    lblAktuell->setVisible(!fIsNeu);
    resize(560, 300);
}

QString TfrmInfo::kalenderjahrText()
{
    return QStringLiteral("Kalenderjahr ") + QString::number(QVREditionYear) + QStringLiteral(" (")
           + QVRSystem::programFileVersion() + QLatin1Char(')');
}

QString TfrmInfo::kontaktText()
{
    QSettings ini(DorvoIni::dateiName(QVRInstallpfad), QSettings::IniFormat);
    QStringList zeilen;
    const QList<QPair<QString, QString>> felder = {{QStringLiteral("Telefon"), QStringLiteral("Telefon: ")},
                                                   {QStringLiteral("Fax"), QStringLiteral("Fax: ")},
                                                   {QStringLiteral("Web"), QStringLiteral("Internet: ")},
                                                   {QStringLiteral("EMail"), QStringLiteral("E-Mail: ")}};
    for (const auto &feld : felder) {
        const QString wert = ini.value(QStringLiteral("Kontakt/") + feld.first).toString().trimmed();
        if (!wert.isEmpty())
            zeilen << feld.second + wert;
    }
    return zeilen.join(QLatin1Char('\n'));
}

int TfrmInfo::DoIt(bool pIsNeu)
{
    TfrmInfo frm(pIsNeu, QApplication::activeWindow());
    return frm.exec();
}
