#include "app/U_HauptDialog.h"

#include "common/QVRLogger.h"
#include "common/QVRUtils.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DTO_Verein.h"
#include "data/DorvoIni.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

TfrmHauptDialog::TfrmHauptDialog(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmHauptDialog"));
    FormCreate();
}

TfrmHauptDialog::~TfrmHauptDialog()
{
    FormDestroy();
}

void TfrmHauptDialog::FormCreate()
{
    TLogger::getInstance().Info(QStringLiteral("create haupt dialog..."));

    TDBXDAOFacotry *factory = TDBXDAOFacotry::createInstance();
    fStartErfolgreich = factory->DataModuleCreate();
    if (!fStartErfolgreich)
        return;

    FormCaption = QStringLiteral("Hauptmenue");

    auto *center = new QWidget(this);
    auto *layout = new QVBoxLayout(center);
    lblVereinsdorvo = new QLabel(center);
    lblVereinsdorvo->setObjectName(QStringLiteral("lblVereinsdorvo"));
    lblVereinsdorvo->setAlignment(Qt::AlignCenter);
    lblVerein = new QLabel(center);
    lblVerein->setObjectName(QStringLiteral("lblVerein"));
    lblVerein->setAlignment(Qt::AlignCenter);
    btnBeenden = new QPushButton(QStringLiteral("Be&enden"), center);
    btnBeenden->setObjectName(QStringLiteral("btnBeenden"));
    connect(btnBeenden, &QPushButton::clicked, this, &TfrmHauptDialog::btnBeendenClick);
    layout->addStretch();
    layout->addWidget(lblVereinsdorvo);
    layout->addWidget(lblVerein);
    layout->addWidget(btnBeenden, 0, Qt::AlignCenter);
    layout->addStretch();
    setCentralWidget(center);
    stbHauptmenue = new QStatusBar(this);
    stbHauptmenue->setObjectName(QStringLiteral("stbHauptmenue"));
    setStatusBar(stbHauptmenue);

    QVRNeueVersion = false;
    aktualisieren();
    QVRProgrammPfad = QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

void TfrmHauptDialog::aktualisieren()
{
    const QString jahr = QString::number(QVREditionYear);
    if (QVRVerein) {
        setWindowTitle(QStringLiteral("QVR Vereins-Dorvo ") + QString::number(QVRVerein->RegisterJahr)
                       + QStringLiteral(" - ") + QVRVerein->Name + QStringLiteral(" - ")
                       + FormCaption);
        lblVerein->setText(QString::number(QVRVerein->RegisterJahr) + QStringLiteral(" | ")
                           + QVRVerein->Name);
    } else {
        setWindowTitle(QStringLiteral("QVR Vereins-Dorvo ") + jahr + QStringLiteral(" - ")
                       + FormCaption);
        lblVerein->clear();
    }
    lblVereinsdorvo->setText(QStringLiteral("Vereins - Dorvo ") + jahr);
    stbHauptmenue->showMessage(QStringLiteral("QVR Dorvo auswählen"));
}

void TfrmHauptDialog::AppMessage()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (!isVisible())
        show();
    raise();
    activateWindow();
}

void TfrmHauptDialog::btnBeendenClick()
{
    close();
}

void TfrmHauptDialog::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

bool TfrmHauptDialog::FormCloseQuery()
{
    const int antwort = QVRUtils::ShowMessageDialog(
        QStringLiteral("Das Programm wird beendet!\r\rWollen Sie eine Datensicherung erstellen?"),
        QVRUtils::mtConfirmation, QVRUtils::mbYesNoCancel);
    if (antwort != QVRUtils::mrYes && antwort != QVRUtils::mrNo)
        return false;
    if (stbHauptmenue) {
        stbHauptmenue->showMessage(QStringLiteral("Das QVR Vereins-Dorvo wird geschloß..."));
        stbHauptmenue->repaint();
    }
    return true;
}

void TfrmHauptDialog::FormDestroy()
{
    // The factory goes first, closing the connection, as at the end of the program.
    TDBXDAOFacotry::freeInstance();

    TLogger &log = TLogger::getInstance();
    QString fehler;
    if (!DorvoIni::schreibenZumSchliessen(&fehler)) {
        log.Error(fehler);
        QVRUtils::ShowMessageDialog(QStringLiteral("Die Einstellungen konnten nicht gespeichert werden:\r")
                                        + fehler,
                                    QVRUtils::mtError, QVRUtils::mbOK);
    }
    DorvoIni::vergissStart();

    log.Info(QStringLiteral("****************************************************"));
    log.Info(QStringLiteral("************>>QVR Dorvo wurd geschlossen<<**********"));
    log.Info(QStringLiteral("****************************************************"));
    log.Info(QString());
    TLogger::shutdown();
}
