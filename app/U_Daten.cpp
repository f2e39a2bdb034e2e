#include "app/U_Daten.h"

#include "app/SectionNavigator.h"
#include "common/ui/QVRButton.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

TfrmDaten::TfrmDaten(QWidget *parent)
    : TfrmCustomDialog(parent)
{
    setObjectName(QStringLiteral("frmDaten"));
    FormCaption = QStringLiteral("Daten verwalten");
    lblTitel->setText(QStringLiteral("Daten sichern und zurückspeichern"));
    lblInhalt->setText(QStringLiteral(
        "Daten sichern\rSichern Sie die Daten eines Vereinsjahres regelmäßig in eine Datei.\r\r"
        "Daten zurückspeichern\rEine Sicherungsdatei ersetzt die Daten des aktuellen Jahres."));

    auto knopf = [this](const char *name, const QString &caption, int ergebnis) {
        auto *b = new TQVRButton(panRight);
        b->setObjectName(QString::fromLatin1(name));
        b->setCaption(caption);
        b->setMinimumSize(260, 40);
        panRightLayout->addWidget(b);
        connectClick(b, [this, ergebnis] { done(ergebnis); });
        return b;
    };
    btnSichern = knopf("btnSichern", QStringLiteral("Daten &sichern"), ncDatenSichern);
    btnZuruecksichern = knopf("btnZuruecksichern", QStringLiteral("Daten &zurücksichern"), ncDatenZuruecksichern);
    btnUebernehmen = knopf("btnUebernehmen", QStringLiteral("Daten &übernehmen"), ncDatenUebernehmen);
    btnExport = knopf("btnExport", QStringLiteral("Daten &exportieren"), ncDatenExportieren);
    panRightLayout->addStretch(1);
    btnOK->setCaption(QStringLiteral("Daten &importieren"));
}

void TfrmDaten::btnOKClick()
{
    done(ncDatenImportieren);
}

int TfrmDaten::DoIt()
{
    TfrmDaten frm(QApplication::activeWindow());
    return frm.exec();
}
