/*
 * Lets the user enter one amount by hand for a cost centre and stores it as a booking with IS_INFO
 * set to 1. FormShow opens a dataset without rows and appends the single record that the fields
 * edit. On storing, the counter account is checked, the record is turned into a DTO and
 * insertManuellerBetrag writes it together with the cost centre number. The dataset is only an
 * input buffer and is thrown away afterwards. The new booking's ID travels through iBuchungID to
 * the caller of DoIt.
 */
#include "app/kosten/U_AbrechnungManuell.h"

#include "app/kosten/KostenDialoge.h"
#include "app/kosten/KostenListe.h"
#include "bookkeeping/BO_BetriebWirtschaft.h"
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Verein.h"
#include "bookkeeping/Vereinsjahr.h"
#include "data/Kontenrollen.h"
#include "common/ui/QVRButton.h"
#include "platform/format/QVRFormat.h"
#include "common/ui/QVRSpeedButton.h"
#include "common/QVRUtils.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DTOA_Buchung.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QFrame>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

// The hooks handed to the base class carry the editing cycle. The editing flag is switched only by
// the first two, and the typing handler and the account button read it so that they call aendern()
// only while no edit is running.
TfrmAbrechnungManuell::TfrmAbrechnungManuell(QWidget *parent)
    : TProtokollDialog(parent, {
          .enableEdit = [this] { editing = true; },
          .disableEdit = [this] { editing = false; },
          .verwerfen = [this] { verwerfen(); },
          .erzeugen = [] {},   // the one record is made as the dialog opens
          .aenderen = [] {},
          .requitedField = [this] { return gegenkontoGilt(); },
          .speichern = [this] { return speichern(); },
          // OK stores the record also before anything was typed: its check answers then
          .ausstehend = [] { return true; },
      })
{
    setObjectName(QStringLiteral("frmAbrechnungManuell"));
    FormCaption = QStringLiteral("Manuelle Eingabe");
    lblTitel->setText(QStringLiteral("Manuelle Eingabe"));
    lblInhalt->setText(QStringLiteral("Ein Betrag, der in diesem Jahr nicht gebucht wurde (zum Beispiel Waren aus dem "
                                      "Vorjahr), wird ohne steuerliche Wirkung der Kostenstelle zugeteilt."));
    // Must exist before the first call of feld below, which binds each edit to this list's data
    // source.
    lstBuchung = new TKostenListe(QStringLiteral("cdsBuchung"), this);
    auto *form = new QFormLayout;
    editKostenstelle = new QLineEdit(panRight);
    editKostenstelle->setObjectName(QStringLiteral("editKostenstelle"));
    QVRUtils::SetReadOnlyLook(editKostenstelle, true);
    form->addRow(QStringLiteral("Kostenstelle:"), editKostenstelle);
    // Takes the pointer by reference so that the member itself receives the new edit. An empty
    // title adds no form row: G_KONTO_NR uses this because its edit shares a row with the chooser
    // button and the account name.
    auto feld = [this, form](TDBEdit *&edit, const char *name, const QString &feldName, const QString &titel) {
        edit = new TDBEdit(panRight);
        edit->setObjectName(QLatin1String(name));
        edit->setDataSource(lstBuchung->dsc);
        edit->setDataField(feldName);
        if (!titel.isEmpty())
            form->addRow(titel, edit);
    };
    feld(dbeBelegNr, "dbeBelegNr", QStringLiteral("BELEG_NR"), QStringLiteral("Beleg Nr.:"));
    feld(dbeDatum, "dbeDatum", QStringLiteral("DATUM"), QStringLiteral("Datum:"));
    feld(dbeBetrag, "dbeBetrag", QStringLiteral("BETRAG"), QStringLiteral("Betrag:"));
    feld(dbeGKontoNr, "dbeGKontoNr", QStringLiteral("G_KONTO_NR"), QString());
    auto *gkonto = new QHBoxLayout;
    gkonto->addWidget(dbeGKontoNr);
    sbtGKonto = new TQVRSpeedButton(panRight);
    sbtGKonto->setObjectName(QStringLiteral("sbtGKonto"));
    sbtGKonto->setCaption(QStringLiteral("..."));
    // Without a registered account chooser the button stays disabled, and the number can still be
    // typed.
    sbtGKonto->setEnabled(bool(KostenDialoge::Kontenauswaehlen()));
    gkonto->addWidget(sbtGKonto);
    lblGKontoBez = new QLabel(panRight);
    lblGKontoBez->setObjectName(QStringLiteral("lblGKontoBez"));
    gkonto->addWidget(lblGKontoBez, 1);
    form->addRow(QStringLiteral("Gegenkonto:"), gkonto);
    feld(dbeBemerkung, "dbeBemerkung", QStringLiteral("BEMERKUNG"), QStringLiteral("Bemerkung:"));
    panRightLayout->addLayout(form);
    panRightLayout->addStretch(1);
    // Returns true even for a bad account, so the user can leave the field, which is then marked
    // red. The check that holds back storing is gegenkontoGilt.
    setExitCheck(dbeGKontoNr, [this] {
        gegenkontoVerlassen();
        return true;
    });
    connect(sbtGKonto, &TQVRSpeedButton::clicked, this, [this] {
        if (checkFocusedField())
            sbtGKontoClick();
    });
    QVRUtils::SignToFrontWhileTyping(dbeBetrag);
    // the first key typed makes the record typed work
    for (TDBEdit *e : {dbeBelegNr, dbeDatum, dbeBetrag, dbeGKontoNr, dbeBemerkung})
        connect(e, &QLineEdit::textEdited, this, [this] {
            // textEdited is emitted for typing but not for setText, so the values FormShow fills
            // in do not start an edit.
            if (!editing)
                protokoll().aendern();
        });
    // The handler is attached after opening because it needs the dataset's field object. It rounds
    // typed amounts to whole cents before they reach the record; setAsVariant with the starting
    // 0.0 needs no such conversion from text.
    lstBuchung->nachOeffnen = [this] {
        if (TField *betrag = lstBuchung->cds->findField(QStringLiteral("BETRAG")))
            betrag->OnSetText = [](TField &f, const QString &text) {
                f.setAsFloat(QVRFormat::roundCents(QVRUtils::TextToFloat(text)));
            };
    };
    // The lists take the spare height; the dialog buttons keep theirs.
    panBottom->setMinimumHeight(panBottom->sizeHint().height());
    resize(620, 360);
}

void TfrmAbrechnungManuell::FormShow()
{
    TfrmCustomDialog::FormShow();
    editKostenstelle->setText(QString::number(iKostenstelleNummer) + QLatin1Char(' ') + iKostenstelleBezeichnung);
    // No booking is meant to match ID -1: the query is there to supply the columns of BUCHUNG, and
    // the record itself comes from append().
    lstBuchung->oeffnen({QStringLiteral(" SELECT * FROM BUCHUNG "), QStringLiteral(" WHERE ID = -1 "),
                         QStringLiteral(" AND VEREIN_ID = ") + QString::number(QVRVerein->ID)});
    TClientDataSet *b = lstBuchung->cds;
    b->append();
    auto setze = [b](const char *name, const QVariant &wert) { b->fieldByName(QLatin1String(name))->setAsVariant(wert); };
    // The ID is drawn before anything is stored, so the DTO already carries it when speichern
    // passes it on.
    setze("ID", BuchungBO::getInstance()->getNextBuchungID(QVRVerein->ID));
    setze("BELEG_NR", 88);
    // today's day in the club-year, as the booking window proposes it
    b->fieldByName(QStringLiteral("DATUM"))->setAsDateTime(QVRFormat::fromQDate(Vereinsjahr::heute(QVRVerein->RegisterJahr)));
    setze("BETRAG", 0.0);
    setze("F_KONTO_NR", 88);
    // These columns get an explicit 0 instead of staying null. The findField test skips a column
    // the result does not have, whereas setze alone goes straight to fieldByName.
    for (const char *null : {"S_KONTO_NR", "S_PROZENT", "S_BETRAG", "I_ANTEIL", "V_ANTEIL", "Z_ANTEIL", "W_ANTEIL", "I_BETRAG",
                             "V_BETRAG", "Z_BETRAG", "W_BETRAG", "I_STEUER", "V_STEUER", "Z_STEUER", "W_STEUER",
                             "IS_V_ABZUGFAEHIG", "IS_Z_ABZUGFAEHIG", "INVENTAR_BETRAG", "IS_PAUSCHAL"})
        if (b->findField(QLatin1String(null)))
            setze(null, 0);
    // References to other records get -1 for none, since 0 is not used for that here.
    for (const char *keine : {"FBUCHUNG_ID", "INVENTAR_ID", "INVENTAR_ZWECK", "SPENDQUITTUNG_ID"})
        if (b->findField(QLatin1String(keine)))
            setze(keine, -1);
    setze("IS_INFO", 1);
    setze("VEREIN_ID", QVRVerein->ID);
    if (const auto stammdaten = VereinBO::getInstance()->getStammdaten(QVRVerein->ID))
        setze("UST_ID_NR", stammdaten->UStIdNr);
    const auto konto81 = BuchungBO::getInstance()->getKontoByNummer(QVRVerein->ID, 81);
    lblGKontoBez->setText(konto81 ? konto81->Bezeichnung : QString());
    dbeBetrag->setFocus();
}

// Returns an empty text for a valid account, otherwise the message to show. Empty or non-numeric
// input such as "abc" fails toInt, leaves konto null and ends in the first message, as do number 0
// and an account named "frei". The null test has to come first because the later conditions read
// konto.
QString TfrmAbrechnungManuell::gegenkontoPruefen(const QString &pNummer)
{
    bool ok = false;
    const int nummer = pNummer.trimmed().toInt(&ok);
    const auto konto = ok ? BuchungBO::getInstance()->getKontoByNummer(QVRVerein->ID, nummer) : nullptr;
    if (!konto || konto->Nummer == 0 || konto->Bezeichnung == QLatin1String("frei"))
        return QStringLiteral("Das Konto \"") + pNummer.trimmed() + QStringLiteral("\" existiert noch nicht.");
    // An existing account must also be of a permitted kind: 81 is accepted in addition to the
    // kSachkonten range, so it passes even if that range does not contain it.
    if (!(Kontenrollen::kSachkonten.enthaelt(nummer) || nummer == 81))
        return QStringLiteral("\"") + QString::number(nummer) + QStringLiteral("\" ist kein gültiges Konto.");
    return QString();
}

void TfrmAbrechnungManuell::gegenkontoVerlassen()
{
    // Pushes the typed text into the record first, because the check reads the field of the
    // dataset and would otherwise see the previous number.
    dbeGKontoNr->updateRecord();
    const QString text = lstBuchung->cds->fieldByName(QStringLiteral("G_KONTO_NR"))->asString();
    const QString fehler = gegenkontoPruefen(text);
    QVRUtils::MarkFieldRed(dbeGKontoNr, fehler);
    // On an error the label keeps the last name shown; the red mark tells the user that it no
    // longer belongs to the number.
    if (fehler.isEmpty()) {
        const auto konto = BuchungBO::getInstance()->getKontoByNummer(QVRVerein->ID, text.toInt());
        lblGKontoBez->setText(konto ? konto->Bezeichnung : QString());
    }
}

void TfrmAbrechnungManuell::sbtGKontoClick()
{
    if (!KostenDialoge::Kontenauswaehlen())
        return;
    // Serves as input and output: the chooser starts with the current number and puts the selected
    // one back. Any result other than 1 leaves the record untouched.
    int nummer = lstBuchung->cds->fieldByName(QStringLiteral("G_KONTO_NR"))->asInteger();
    if (KostenDialoge::Kontenauswaehlen()(12, nummer) != 1)
        return;
    // The edit is started before the number is written, because setting the field from code does
    // not fire the typing handler.
    if (!editing)
        protokoll().aendern();
    lstBuchung->cds->fieldByName(QStringLiteral("G_KONTO_NR"))->setAsInteger(nummer);
    gegenkontoVerlassen();
}

// Last check before storing. All five edits are flushed first, since the one that still has the
// focus may hold text the record has not received yet. On failure the user gets the message and
// the cursor is put back into the account field.
bool TfrmAbrechnungManuell::gegenkontoGilt()
{
    for (TDBEdit *e : {dbeBelegNr, dbeDatum, dbeBetrag, dbeGKontoNr, dbeBemerkung})
        e->updateRecord();
    const QString fehler = gegenkontoPruefen(lstBuchung->cds->fieldByName(QStringLiteral("G_KONTO_NR"))->asString());
    if (fehler.isEmpty())
        return true;
    QVRUtils::ShowMessageDialog(fehler, QVRUtils::mtInformation, QVRUtils::mbOK);
    QVRUtils::MarkFieldRed(dbeGKontoNr, fehler);
    dbeGKontoNr->setFocus();
    return false;
}

bool TfrmAbrechnungManuell::speichern()
{
    TClientDataSet *b = lstBuchung->cds;
    // The DTO is built while the record is still open; the steps below discard that record.
    const auto buchung = BuchungDTOA::toBuchungDTO(*b);
    BetriebWirtschaftBO::getInstance()->insertManuellerBetrag(buchung, iKostenstelleNummer);
    iBuchungID = buchung->ID;
    // Reached only if the insert did not throw. Until then fGespeichert stays unchanged and the
    // typed record remains in the dataset.
    fGespeichert = true;
    // The booking has already been written through the business object, so the pending insert is
    // dropped from the dataset rather than applied as well.
    b->cancel();
    b->cancelUpdates();
    b->close();
    return true;
}

void TfrmAbrechnungManuell::verwerfen()
{
    TClientDataSet *b = lstBuchung->cds;
    // After a successful speichern the dataset is already closed, so discarding then has nothing
    // to do.
    if (!b->active())
        return;
    b->cancel();
    b->close();
}

void TfrmAbrechnungManuell::btnAbbrechenClick()
{
    // Leaving the input can be refused, in which case the dialog stays as it is.
    if (!eingabeVerlassen())
        return;
    // Ja to the question stored the amount: the caller assigns it as after OK
    abbrechenSchliessen(fGespeichert, [this] { verwerfen(); });
}

// Runs the dialog modally and returns its result. The number and name must be set before exec()
// because FormShow reads them. pBuchungID is written only for result 1; otherwise the caller's
// value is kept.
int TfrmAbrechnungManuell::DoIt(int pKostenstelleNummer, const QString &pKostenstelleBezeichnung, int &pBuchungID)
{
    TfrmAbrechnungManuell frm(QApplication::activeWindow());
    frm.iKostenstelleNummer = pKostenstelleNummer;
    frm.iKostenstelleBezeichnung = pKostenstelleBezeichnung;
    const int ergebnis = frm.exec();
    if (ergebnis == 1)
        pBuchungID = frm.iBuchungID;
    return ergebnis;
}
