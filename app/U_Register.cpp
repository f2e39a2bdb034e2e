#include "app/U_Register.h"

#include "app/VorjahrInstallation.h"
#include "bookkeeping/FruehereInstallation.h"
#include "bookkeeping/BO_Verein.h"
#include "bookkeeping/VereinUebernahme.h"
#include "common/ui/QVRButton.h"
#include "common/QVRLogger.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DTO_Verein.h"
#include "tax/ElsterZeichen.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

#include <limits>

namespace {
bool nurZiffern(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool istVorlageID(qint64 id)
{
    return id % 1000000 == 156789;
}
} // namespace

TfrmRegister::TfrmRegister(QWidget *parent)
    : TfrmCustomDialog(parent)
{
    setObjectName(QStringLiteral("frmRegister"));
    FormCaption = QStringLiteral("Neuer Verein");
    lblTitel->setText(QStringLiteral("Willkommen im Buchhaltungsprogramm \nVereins-Dorvo\n"
                                     "dem Buchhaltungsprogramm für Vereine."));
    lblInhalt->setText(QStringLiteral("Im oberen Eingabefeld muss das Kalenderjahr angezeigt bzw. ausgewählt "
                                      "werden, für das Sie Ihre Buchhaltung erstellen wollen."));
    auto *form = new QFormLayout;
    textJahr = new QLineEdit(panRight);
    textJahr->setObjectName(QStringLiteral("textJahr"));
    textJahr->setReadOnly(true);
    lucVereinstype = new QComboBox(panRight);
    lucVereinstype->setObjectName(QStringLiteral("lucVereinstype"));
    dbeVereinsname = new QLineEdit(panRight);
    dbeVereinsname->setObjectName(QStringLiteral("dbeVereinsname"));
    dbeVereinsname->setMaxLength(100);
    auto *nummer = new QHBoxLayout;
    auto teil = [this, nummer](const char *name, int breite) {
        auto *e = new QLineEdit(panRight);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(10);
        e->setFixedWidth(breite);
        nummer->addWidget(e);
        return e;
    };
    editNummer1 = teil("editNummer1", 50);
    nummer->addWidget(new QLabel(QStringLiteral("-"), panRight));
    editNummer2 = teil("editNummer2", 80);
    nummer->addWidget(new QLabel(QStringLiteral("-"), panRight));
    editNummer3 = teil("editNummer3", 50);
    nummer->addStretch(1);
    form->addRow(QStringLiteral("Kalenderjahr"), textJahr);
    form->addRow(QStringLiteral("Vereinsart"), lucVereinstype);
    form->addRow(QStringLiteral("Vereinsname"), dbeVereinsname);
    form->addRow(QStringLiteral("Vereinsnummer"), nummer);
    panRightLayout->addLayout(form);
    panRightLayout->addStretch(1);
    resize(640, 340);
}

void TfrmRegister::FormShow()
{
    TfrmCustomDialog::FormShow();
    textJahr->setText(QString::number(QVREditionYear));
    lucVereinstype->clear();
    if (DBXDAOFacotry) {
        QSqlQuery q(DBXDAOFacotry->sccAktDorvo);
        if (q.exec(QStringLiteral("SELECT ID, BEZEICHNUNG FROM VEREIN_TYPE ORDER BY ID"))) {
            while (q.next())
                lucVereinstype->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
        }
    }
    dbeVereinsname->setFocus(Qt::OtherFocusReason);
}

qint64 TfrmRegister::vereinID(int registerJahr, int vereinTypeID, const QString &teil2, const QString &teil3)
{
    if (vereinTypeID < 0 || !nurZiffern(teil2) || !nurZiffern(teil3))
        return -1;
    const QString text = QString::number(registerJahr % 100) + QString::number(vereinTypeID) + teil2 + teil3;
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    if (!ok || id > std::numeric_limits<qint32>::max())
        return -1;
    return id;
}

int TfrmRegister::freieVereinID(int wunschID)
{
    VereinBO *bo = VereinBO::getInstance();
    int id = wunschID;
    while (id <= 0 || istVorlageID(id) || bo->getVerein(id))
        id = bo->getID();
    return id;
}

bool TfrmRegister::eingabenPruefen(int &id, QString &nummer)
{
    auto meldung = [](const QString &text) {
        QVRUtils::ShowMessageDialog(text, QVRUtils::mtInformation, QVRUtils::mbOK);
        return false;
    };
    if (lucVereinstype->currentIndex() < 0)
        return meldung(QStringLiteral("Wählen Sie bitte die Vereinsart aus!"));
    if (dbeVereinsname->text().trimmed().isEmpty())
        return meldung(QStringLiteral("Geben Sie bitte den Vereinsnamen ein!"));
    // The name goes into every declaration sent to the tax office.
    if (const QString fehler = ElsterZeichen::zeichenFehler(QStringLiteral("Vereinsname"), dbeVereinsname->text());
        !fehler.isEmpty()) {
        QVRUtils::ShowMessageDialog(fehler, QVRUtils::mtError, QVRUtils::mbOK);
        dbeVereinsname->setFocus();
        return false;
    }
    nummer = editNummer1->text() + QLatin1Char('-') + editNummer2->text() + QLatin1Char('-') + editNummer3->text();
    QString fehler;
    if (!VereinBO::isValidVereinNummer(nummer, &fehler))
        return meldung(fehler.isEmpty() ? QStringLiteral("Die Vereinsnummer ist nicht zulässig!") : fehler);
    const qint64 wunsch = vereinID(QVREditionYear, lucVereinstype->currentData().toInt(), editNummer2->text(),
                                   editNummer3->text());
    if (wunsch < 0)
        return meldung(QStringLiteral("Der zweite und der dritte Teil der Vereinsnummer dürfen nur aus Ziffern "
                                      "bestehen und zusammen höchstens 7 Stellen haben!"));
    id = int(wunsch);
    return true;
}

void TfrmRegister::btnOKClick()
{
    TLogger &log = TLogger::getInstance();
    log.Info(QStringLiteral("Begin procedure TfrmRegister.btnOKClick(Sender: TObject); --->"));
    int id = -1;
    QString nummer;
    if (!eingabenPruefen(id, nummer))
        return;
    const int typeID = lucVereinstype->currentData().toInt();
    VereinBO *bo = VereinBO::getInstance();
    if (bo->getVerein(nummer, typeID, QVREditionYear)) {
        QVRUtils::ShowMessageDialog(QStringLiteral("Dieser Verein existiert bereits!"), QVRUtils::mtInformation,
                                    QVRUtils::mbOK);
        return;
    }
    // Numbers such as 1-23-45 and 1-234-5 form the same ID: the second gets a fresh one.
    id = freieVereinID(id);

    auto verein = std::make_shared<VereinDTO>();
    verein->ID = id;
    verein->Name = dbeVereinsname->text().trimmed();
    verein->Nummer = nummer;
    verein->RegisterJahr = QVREditionYear;
    verein->Importiert = 0;
    verein->VereinType = std::make_shared<VereinTypeDTO>(typeID, lucVereinstype->currentText());
    bo->insertVerein(verein);
    iVereinID = id;
    iVerein = bo->getVerein(id);

    if (QVRUtils::ShowMessageDialog(QStringLiteral("Wollen Sie die Saldenstände der Finanzkonten und die Inventarliste \r"
                                                   "aus dem alten Programm übernehmen?"),
                                    QVRUtils::mtConfirmation, QVRUtils::mbYesNo)
        == QVRUtils::mrYes)
        vorjahrUebernehmen();
    log.Info(QStringLiteral("End procedure TfrmRegister.btnOKClick(Sender: TObject); <---"));
    done(1);
}

void TfrmRegister::vorjahrUebernehmen()
{
    if (!iVerein)
        return;
    const int vorjahr = iVerein->RegisterJahr - 1;
    QString ordner = FruehereInstallation::ordner(QVREditionYear - 1);
    QString datei;
    for (;;) {
        datei = FruehereInstallation::datenDatei(ordner, vorjahr, iVerein->VereinType->ID, iVerein->Nummer);
        if (!datei.isEmpty() && QFile::exists(datei))
            break;
        QVRUtils::ShowMessageDialog(QStringLiteral("Für den Verein \"") + iVerein->Name
                                        + QStringLiteral("\" wurden keine Daten aus dem Jahr ") + QString::number(vorjahr)
                                        + QStringLiteral(" gefunden.\r\rBitte wählen Sie den richtigen Programmpfad aus\r"
                                                         "oder übernehmen Sie die Daten unter Daten verwalten."),
                                    QVRUtils::mtInformation, QVRUtils::mbOK);
        ordner = VorjahrInstallation::programmOrdnerWaehlen(this, FruehereInstallation::programmFilter(QStringLiteral("QVR Vereins-Dorvo")));
        if (ordner.isEmpty())
            return;
    }
    VereinBO *bo = VereinBO::getInstance();
    QVRVerein = bo->getVerein(iVereinID);
    const QString fehler = bo->uebernameFromFile(iVereinID, datei);
    if (fehler.isEmpty())
        QVRUtils::ShowMessageDialog(VereinUebernahme::hinweisText(), QVRUtils::mtInformation, QVRUtils::mbOK);
    iVerein = bo->getVerein(iVereinID);
    if (fehler.isEmpty())
        QVRUtils::ShowMessageDialog(QStringLiteral("Datenübernahme wird erfolgreich durchgeführt"),
                                    QVRUtils::mtInformation, QVRUtils::mbOK);
    else
        QVRUtils::ShowMessageDialog(fehler, QVRUtils::mtError, QVRUtils::mbOK);
}

void TfrmRegister::btnAbbrechenClick()
{
    iVerein.reset();
    done(2);
}

int TfrmRegister::DoIt(int &pVereinID)
{
    TfrmRegister frm(QApplication::activeWindow());
    const int ergebnis = frm.exec();
    if (ergebnis == 1)
        pVereinID = frm.iVereinID;
    return ergebnis;
}
