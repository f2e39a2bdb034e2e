#include "app/spenden/U_Spender.h"

#include "app/spenden/U_SpenderSuchen.h"
#include "app/U_Grid.h"
#include "bookkeeping/BO_Spend.h"
#include "bookkeeping/BO_Verein.h"
#include "common/ui/QVRButton.h"
#include "common/QVRUtils.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DTOA_Adresse.h"
#include "data/DTOA_Spender.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {
int vereinID() { return QVRVerein ? QVRVerein->ID : -1; }
} // namespace

TfrmSpender::TfrmSpender(QWidget *parent)
    : TfrmCustomGridEditDialog(parent)
{
    setObjectName(QStringLiteral("frmSpender"));
    FormID = 17;
    // The dialog buttons keep their height when the content is tall.
    for (TQVRButton *b : {btnOK, btnAbbrechen})
        b->setMinimumHeight(25);
    FormCaption = QStringLiteral("Spender verwalten");
    lblTitel->setText(QStringLiteral("Spender verwalten"));
    lblInhalt->setText(QStringLiteral("Legen Sie die Spender mit ihrer Anschrift an. Name, PLZ und Hausnummer "
                                      "müssen angegeben werden."));
    const int verein = vereinID();
    cdsDaten->BeforeOpen = [this, verein](TClientDataSet &) {
        qryDaten->setSQL(QStringList{QStringLiteral(" SELECT * FROM SPENDER S, ADRESSE A "),
                                     QStringLiteral(" WHERE S.ADRESSE_ID = A.ID "),
                                     QStringLiteral(" AND S.VEREIN_ID = ") + QString::number(verein),
                                     QStringLiteral(" AND A.VEREIN_ID = S.VEREIN_ID "),
                                     QStringLiteral(" ORDER BY NAME, VORNAME ")});
    };
    fraGrid->dbgDaten->setColumns({{QStringLiteral("NAME_VORSATZ"), QStringLiteral("Titel")},
                                   {QStringLiteral("NAME"), QStringLiteral("Name")},
                                   {QStringLiteral("VORNAME"), QStringLiteral("Vorname")},
                                   {QStringLiteral("STRASSE"), QStringLiteral("Strasse")},
                                   {QStringLiteral("HAUSENUMMER"), QStringLiteral("Hausnr.")},
                                   {QStringLiteral("PLZ"), QStringLiteral("PLZ")},
                                   {QStringLiteral("ORT"), QStringLiteral("Ort")},
                                   {QStringLiteral("TELEFON_VORWAHL"), QStringLiteral("Tel.")},
                                   {QStringLiteral("TELEFON_NUMMER"), QStringLiteral("Nr.")}});
    // more columns than a window is wide: the list scrolls sideways
    fraGrid->dbgDaten->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    grbInhalt->setTitle(QStringLiteral("Spender"));
    auto *g = new QGridLayout;
    grbInhaltLayout->addLayout(g);
    // Two fields a row keep the editor low enough for small screens.
    auto feld = [this, g](const QString &titel, const char *name, const char *spalte, int laenge, int zeile,
                          int spalteImRaster) {
        auto *e = new TDBEdit(grbInhalt);
        e->setObjectName(QLatin1String(name));
        e->setDataSource(dscDaten);
        e->setDataField(QLatin1String(spalte));
        e->setMaxLength(laenge);
        if (!titel.isEmpty())
            g->addWidget(new QLabel(titel, grbInhalt), zeile, spalteImRaster - 1);
        g->addWidget(e, zeile, spalteImRaster);
        return e;
    };
    editTitel = feld(QStringLiteral("Titel"), "editTitel", "NAME_VORSATZ", 20, 0, 1);
    editName = feld(QStringLiteral("Name"), "editName", "NAME", 50, 1, 1);
    editVorname = feld(QStringLiteral("Vorname"), "editVorname", "VORNAME", 50, 1, 3);
    editStrasse = feld(QStringLiteral("Strasse"), "editStrasse", "STRASSE", 50, 2, 1);
    editHausnummer = feld(QStringLiteral("Hausnummer"), "editHausnummer", "HAUSENUMMER", 15, 2, 3);
    editHausnummerZusatz = feld(QString(), "editHausnummerZusatz", "HAUSENUMMER_ZUSATZ", 15, 2, 4);
    editPLZ = feld(QStringLiteral("PLZ"), "editPLZ", "PLZ", 10, 3, 1);
    editOrt = feld(QStringLiteral("Ort"), "editOrt", "ORT", 100, 3, 3);
    editTelefonVorwahl = feld(QStringLiteral("Telefon"), "editTelefonVorwahl", "TELEFON_VORWAHL", 25, 4, 1);
    editTelefonNummer = feld(QString(), "editTelefonNummer", "TELEFON_NUMMER", 25, 4, 2);
    editFaxVorwahl = feld(QStringLiteral("Fax"), "editFaxVorwahl", "FAX_VORWAHL", 25, 4, 4);
    editFaxNummer = feld(QString(), "editFaxNummer", "FAX_NUMMER", 25, 4, 5);
    editMobileVorwahl = feld(QStringLiteral("Mobil"), "editMobileVorwahl", "MOBILE_VORWAHL", 25, 5, 1);
    editMobileNummer = feld(QString(), "editMobileNummer", "MOBILE_NUMMER", 25, 5, 2);
    editEmail = feld(QStringLiteral("E-Mail"), "editEmail", "EMAIL", 100, 5, 4);
    editHomepage = feld(QStringLiteral("Homepage"), "editHomepage", "HOMEPAGE", 100, 6, 1);

    btnLoeschen = new TQVRButton(panRight);
    btnLoeschen->setObjectName(QStringLiteral("btnLoeschen"));
    btnLoeschen->setCaption(QStringLiteral("&Löschen"));
    grbInhaltLayout->addWidget(btnLoeschen, 0, Qt::AlignRight);
    connectClick(btnLoeschen, [this] { btnLoeschenClick(); });
    TfrmBasicForm::disableEdit(grbInhalt);
}

int TfrmSpender::DoIt(int &pSpenderID, int pState)
{
    TfrmSpender frm(QApplication::activeWindow());
    frm.iSpenderId = pSpenderID;
    frm.iFormState = pState;
    const int ergebnis = frm.exec();
    pSpenderID = frm.iSpenderId;
    return ergebnis;
}

void TfrmSpender::oeffnen()
{
    cdsDaten->disableControls();
    cdsDaten->close();
    cdsDaten->open();
    cdsDaten->last();
    cdsDaten->enableControls();
}

void TfrmSpender::FormShow()
{
    TfrmCustomGridEditDialog::FormShow();
    disableEdit();
    oeffnen();
    cdsDaten->locate(QStringLiteral("ID"), iSpenderId);
    btnLoeschen->setEnabled(!cdsDaten->isEmpty());
    if (iFormState == 1 && !cdsDaten->isEmpty())
        actAendern();
    else if (iFormState == 2)
        actNeu();
}

void TfrmSpender::erzeugen()
{
    TfrmCustomGridEditDialog::erzeugen();
    SpendBO *bo = SpendBO::getInstance();
    const int id = bo->getNextSpenderID(vereinID());
    cdsDaten->fieldByName(QStringLiteral("ID"))->setAsInteger(id);
    cdsDaten->fieldByName(QStringLiteral("NUMMER"))
        ->setAsInteger(SpendBO::getSpenderNummer(QVRVerein ? QVRVerein->RegisterJahr : 0, id));
    const int adresse = VereinBO::getInstance()->getAdresseID();
    cdsDaten->fieldByName(QStringLiteral("ID_1"))->setAsInteger(adresse);
    cdsDaten->fieldByName(QStringLiteral("ADRESSE_ID"))->setAsInteger(adresse);
    cdsDaten->fieldByName(QStringLiteral("VEREIN_ID"))->setAsInteger(vereinID());
    editName->setFocus();
}

bool TfrmSpender::requitedField()
{
    const std::pair<const char *, std::pair<TDBEdit *, const char *>> pflicht[] = {
        {"NAME", {editName, "Bitte tragen Sie den Name ein!"}},
        {"PLZ", {editPLZ, "Bitte tragen Sie den PLZ ein!"}},
        {"HAUSENUMMER", {editHausnummer, "Bitte tragen Sie den Hausnummer ein!"}},
    };
    for (const auto &[spalte, p] : pflicht) {
        if (cdsDaten->fieldByName(QLatin1String(spalte))->asString().trimmed().isEmpty()) {
            QVRUtils::ShowMessageDialog(QString::fromUtf8(p.second), QVRUtils::mtError, QVRUtils::mbOK);
            p.first->setFocus();
            return false;
        }
    }
    return true;
}

bool TfrmSpender::speichern()
{
    if (cdsDaten->state() != TDataSetState::Edit && cdsDaten->state() != TDataSetState::Insert)
        return true;
    const bool neu = cdsDaten->state() == TDataSetState::Insert;
    iSpender = SpenderDTOA::toSpenderDTO(*cdsDaten);
    auto adresse = AdresseDTOA::toAdresseDTO(*cdsDaten);
    adresse->ID = cdsDaten->fieldByName(QStringLiteral("ID_1"))->asInteger();
    const int verein = vereinID();
    SpendBO *spenden = SpendBO::getInstance();
    VereinBO *vereine = VereinBO::getInstance();
    // Donor and address are written together.
    BaseBO::inTransaktion([&] {
        if (neu) {
            spenden->insertSpender(iSpender);
            vereine->insertAdresse(verein, adresse);
        } else {
            spenden->updateSpender(iSpender);
            vereine->updateAdresse(verein, adresse);
        }
    });
    cdsDaten->cancel();
    cdsDaten->cancelUpdates();
    disableEdit();
    oeffnen();
    cdsDaten->locate(QStringLiteral("ID"), iSpender->ID);
    btnLoeschen->setEnabled(!cdsDaten->isEmpty());
    return true;
}

void TfrmSpender::btnOKClick()
{
    // a save that fails keeps the window open with the donor as entered
    if (!protokoll().ok())
        return;
    iSpenderId = cdsDaten->isEmpty() ? -1 : cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger();
    done(1);
}

void TfrmSpender::btnAbbrechenClick()
{
    iSpenderId = -1;
    TfrmCustomGridEditDialog::btnAbbrechenClick();
}

void TfrmSpender::fraGridbtnSuchenClick()
{
    int id = -1;
    if (TfrmSpenderSuchen::DoIt(id) == 1)
        cdsDaten->locate(QStringLiteral("ID"), id);
}

void TfrmSpender::btnLoeschenClick()
{
    if (editing || cdsDaten->isEmpty())
        return;
    const int verein = vereinID();
    const int id = cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger();
    if (SpendBO::getInstance()->getSpendQuittungListe(verein, id).count() != 0) {
        QVRUtils::ShowMessageDialog(QStringLiteral("Die Spendquittung von diesem Spender ist nicht leer!\rBitte zuerst "
                                                   "die Spendquittungen löschen!"),
                                    QVRUtils::mtInformation, QVRUtils::mbOK);
        return;
    }
    if (!QVRUtils::AskDelete(QStringLiteral("Wollen Sie den gewählten Spender löschen ?")))
        return;
    const int adresse = cdsDaten->fieldByName(QStringLiteral("ID_1"))->asInteger();
    BaseBO::inTransaktion([&] {
        VereinBO::getInstance()->deleteAdresse(verein, adresse);
        SpendBO::getInstance()->deleteSpender(verein, id);
    });
    oeffnen();
    btnLoeschen->setEnabled(!cdsDaten->isEmpty());
}
