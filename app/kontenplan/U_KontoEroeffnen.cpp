/*
 * Enters the balance of a financial account at the start of the year as a booking against the
 * opening account. FormShow loads the existing opening booking or prepares a new one,
 * betragAusText turns the typed text into an amount, and speichern stores the booking and clears
 * the account's status together. Since ausstehend reports true at all times, OK stores even an
 * untouched balance. fGespeichert lets the cancel path report a balance that was stored on the way
 * out.
 */
#include "app/kontenplan/U_KontoEroeffnen.h"

#include "bookkeeping/BO_Buchung.h"
#include "app/U_CustomGridDialog.h"
#include "data/Kontenrollen.h"
#include "bookkeeping/Vereinsjahr.h"
#include "platform/format/QVRFormat.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DTOA_Buchung.h"
#include "data/DTO_Konto.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>

namespace {
int vereinID() { return QVRVerein ? QVRVerein->ID : -1; }
constexpr int kEroeffnungsKonto = Kontenrollen::kEroeffnung;
} // namespace

TfrmKontoEroeffnen::TfrmKontoEroeffnen(QWidget *parent)
    : TProtokollDialog(parent, {
          .enableEdit = [this] { editing = true; },
          .disableEdit = [this] { editing = false; },
          .verwerfen = [this] { verwerfen(); },
          .erzeugen = [] {},   // the one opening booking is made as the dialog opens
          .aenderen = [] {},
          .requitedField = [this] { return editSaldo->updateRecord(); },
          .speichern = [this] { return speichern(); },
          // OK stores the balance also before anything was typed: the account opens with it
          .ausstehend = [] { return true; },
      })
{
    setObjectName(QStringLiteral("frmKontoEroeffnen"));
    FormCaption = QStringLiteral("Eröffnungssaldo");
    lblTitel->setText(QStringLiteral("Eröffnungssaldo"));
    lblInhalt->setText(QStringLiteral("Tragen Sie hier den Saldo des Finanzkontos zum Jahresbeginn ein.\n\n"
                                      "Ein positiver Saldo wird ohne Vorzeichen, ein negativer Saldo mit "
                                      "Minuszeichen eingetragen."));

    qryDaten = std::make_unique<TSQLQuery>(TfrmCustomGridDialog::mainConnection());
    dspDaten = std::make_unique<TDataSetProvider>(qryDaten.get());
    cdsDaten = new TClientDataSet(this);
    cdsDaten->setObjectName(QStringLiteral("cdsDaten"));
    cdsDaten->setProvider(dspDaten.get());
    dscDaten = new TDataSource(cdsDaten, this);
    // Typing does not switch the dataset into editing; FormShow does that by calling append or
    // edit.
    dscDaten->setAutoEdit(false);

    auto *box = new QGroupBox(QStringLiteral("Eröffnungssaldo"), panRight);
    auto *form = new QFormLayout(box);
    editSaldo = new TDBEdit(box);
    editSaldo->setObjectName(QStringLiteral("editSaldo"));
    editSaldo->setDataSource(dscDaten);
    editSaldo->setDataField(QStringLiteral("BETRAG"));
    editDatum = new TDBEdit(box);
    editDatum->setObjectName(QStringLiteral("editDatum"));
    editDatum->setDataSource(dscDaten);
    editDatum->setDataField(QStringLiteral("DATUM"));
    // Locks the whole group and then frees the balance alone, with the normal background colour.
    // The date stays fixed at what the booking holds.
    TfrmBasicForm::disableEdit(box);
    editSaldo->setReadOnly(false);
    QPalette pal = editSaldo->palette();
    pal.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
    editSaldo->setPalette(pal);
    lblFinanzkonto = new QLabel(box);
    lblFinanzkonto->setObjectName(QStringLiteral("lblFinanzkonto"));
    form->addRow(QStringLiteral("Finanzkonto"), lblFinanzkonto);
    form->addRow(QStringLiteral("Saldo"), editSaldo);
    form->addRow(QStringLiteral("Datum"), editDatum);
    panRightLayout->addWidget(box);
    panRightLayout->addStretch(1);

    // 12,50- is typed as -12,50; the first key typed makes the balance typed work.
    connect(editSaldo, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!editing)
            protokoll().aendern();
        const QString t = text.trimmed();
        // setText does not emit textEdited, so moving the sign does not call this handler again.
        if (t.endsWith(QLatin1Char('-')) || t.endsWith(QLatin1Char('+')))
            editSaldo->setText(QVRUtils::SignToFront(t));
    });
    resize(520, 300);
}

// The data source refers to the dataset and goes first. Both are deleted here because child
// objects are otherwise destroyed only in the QObject base, when the provider and query held by
// smart pointers are already gone.
TfrmKontoEroeffnen::~TfrmKontoEroeffnen()
{
    delete dscDaten;
    delete cdsDaten;
}

// The account is looked up before the window is shown, as the later steps need it. An unknown
// number gives 2, and the caller in the chart treats anything but 1 as not opened.
int TfrmKontoEroeffnen::DoIt(int aFKontoNr)
{
    TfrmKontoEroeffnen frm(QApplication::activeWindow());
    frm.iFKonto = BuchungBO::getInstance()->getKontoByNummer(vereinID(), aFKontoNr);
    if (!frm.iFKonto) {
        QVRUtils::ShowMessageDialog(QStringLiteral("Das Finanzkonto ") + QString::number(aFKontoNr)
                                        + QStringLiteral(" existiert nicht!"),
                                    QVRUtils::mtInformation, QVRUtils::mbOK);
        return 2;
    }
    return frm.exec();
}

// Accepts a sign at either end and grouped thousands: "1.234,50-" becomes "-1.234,50", then
// "-1234,50", and gives -1234.5. Empty text counts as a valid 0. Unreadable text also returns 0,
// so aOk is needed to tell the two apart.
double TfrmKontoEroeffnen::betragAusText(const QString &aText, bool *aOk)
{
    QString t = QVRUtils::SignToFront(aText.trimmed());
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    // Thousands separators only where they group three digits before the comma.
    static const QRegularExpression gruppiert(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})+(,\\d*)?$"));
    // Points are removed only on a match: "1.234" becomes 1234, while "1.5" goes to strToFloat as
    // it stands.
    if (gruppiert.match(t).hasMatch())
        t.remove(QLatin1Char('.'));
    bool ok = false;
    const double wert = t.isEmpty() ? (ok = true, 0.0) : QVRFormat::strToFloat(t, &ok);
    if (aOk)
        *aOk = ok;
    return ok ? QVRFormat::roundCents(wert) : 0.0;
}

// The opening booking is found by its account pair, the financial account on one side and the
// opening account on the other.
void TfrmKontoEroeffnen::FormShow()
{
    TfrmCustomDialog::FormShow();
    const int konto = iFKonto ? iFKonto->Nummer : -1;
    lblFinanzkonto->setText(iFKonto ? QString::number(konto) + QStringLiteral(" - ") + iFKonto->Bezeichnung : QString());
    qryDaten->sql().clear();
    qryDaten->add(QStringLiteral(" SELECT * FROM BUCHUNG "));
    qryDaten->add(QStringLiteral(" WHERE VEREIN_ID = ") + QString::number(vereinID()));
    qryDaten->add(QStringLiteral(" AND F_KONTO_NR = ") + QString::number(konto));
    qryDaten->add(QStringLiteral(" AND G_KONTO_NR = ") + QString::number(kEroeffnungsKonto));
    qryDaten->add(QStringLiteral(" ORDER BY ID "));
    cdsDaten->open();
    cdsDaten->fieldByName(QStringLiteral("ID"))->setInKey(true);
    cdsDaten->fieldByName(QStringLiteral("VEREIN_ID"))->setInKey(true);
    TField *betrag = cdsDaten->fieldByName(QStringLiteral("BETRAG"));
    betrag->setDisplayFormat(QStringLiteral("###,##0.00"));
    betrag->setEditFormat(QStringLiteral("###,##0.00"));
    // Typed text goes through betragAusText, so a trailing sign works on this path too. Unreadable
    // text throws before the field is assigned, leaving the earlier amount in place.
    betrag->OnSetText = [](TField &f, const QString &text) {
        bool ok = false;
        const double wert = betragAusText(text, &ok);
        if (!ok)
            throw EDatabaseError(QLatin1Char('\'') + text + QStringLiteral("' ist kein gültiger Betrag."));
        f.setAsFloat(wert);
    };
    cdsDaten->fieldByName(QStringLiteral("DATUM"))->setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    // Ordered by ID, so with several such bookings the one with the lowest ID is edited.
    cdsDaten->first();
    // An existing opening booking is changed with its stored balance shown.
    if (cdsDaten->isEmpty())
        eroeffnungsbuchungAnlegen();
    else
        cdsDaten->edit();
    editSaldo->setFocus(Qt::OtherFocusReason);
    editSaldo->selectAll();
}

// Prepares the booking in the dataset only; nothing is stored until speichern. Needs iFKonto,
// which DoIt guarantees by not showing the window without it.
void TfrmKontoEroeffnen::eroeffnungsbuchungAnlegen()
{
    cdsDaten->append();
    // Has to run before the assignments below, which replace some of these zeros with real numbers
    // or -1.
    for (TField *f : cdsDaten->fields()) {
        if (f->fieldKind() == TFieldKind::Data && f->isNumeric())
            f->setAsInteger(0);
    }
    const auto setze = [this](const char *feld, const QVariant &wert) {
        cdsDaten->fieldByName(QLatin1String(feld))->setAsVariant(wert);
    };
    setze("ID", BuchungBO::getInstance()->getNextBuchungID(vereinID()));
    setze("BELEG_NR", 1);
    const int jahr = Vereinsjahr::registerJahr();
    // The opening always falls on the first day of the register year, for instance 01.01.2024 for
    // 2024.
    cdsDaten->fieldByName(QStringLiteral("DATUM"))->setAsString(QStringLiteral("01.01.") + QString::number(jahr));
    setze("G_KONTO_NR", kEroeffnungsKonto);
    setze("F_KONTO_NR", iFKonto->Nummer);
    setze("BEMERKUNG", QStringLiteral("Konto Eröffnung"));
    for (const char *feld : {"FBUCHUNG_ID", "INVENTAR_ID", "INVENTAR_ZWECK", "SPENDQUITTUNG_ID"})
        setze(feld, -1);
    setze("UST_ID_NR", QString());
    setze("VEREIN_ID", vereinID());
}

bool TfrmKontoEroeffnen::speichern()
{
    if (!cdsDaten->active() || !iFKonto)
        return false;
    // The state and the booking are both read before the cancel at the end, which would lose them.
    const bool neu = cdsDaten->state() == TDataSetState::Insert;
    const std::shared_ptr<BuchungDTO> buchung = BuchungDTOA::toBuchungDTO(*cdsDaten);
    BuchungBO *bo = BuchungBO::getInstance();
    // a refused store throws; the protocol shows it and the dialog keeps the balance
    BaseBO::inTransaktion([&] {
        if (neu)
            bo->insertBuchung(buchung);
        else
            bo->updateBuchung(buchung);
        // An empty status marks the account as opened, and the chart then stops offering this
        // dialog for it. It is written in the same transaction as the booking, so neither is
        // stored without the other.
        iFKonto->Status = QString();
        bo->updateKonto(iFKonto);
    });
    // Reached only when the transaction did not throw. The flag stays set for the life of the
    // window and decides the result in btnAbbrechenClick.
    fGespeichert = true;
    cdsDaten->cancel();
    cdsDaten->cancelUpdates();
    return true;
}

void TfrmKontoEroeffnen::verwerfen()
{
    if (!cdsDaten->active())
        return;
    cdsDaten->cancel();
    cdsDaten->cancelUpdates();
}

void TfrmKontoEroeffnen::btnAbbrechenClick()
{
    // While the field being left holds input it cannot accept, the window stays open.
    if (!eingabeVerlassen())
        return;
    // Ja to the question stored the balance: the caller takes the account as opened, as after OK
    abbrechenSchliessen(fGespeichert, [this] { verwerfen(); });
}
