/*
 * Connects the ELSTER master data form with the editing protocol of TProtokollDialog. The
 * constructor hands over callbacks, and the protocol uses them to unlock, check, save and lock the
 * form. FormShow fills the fields from the open club-year and locks them; speichern copies them
 * back into that club-year and has panelEdit store them. fGespeichert remembers a successful save,
 * so that leaving by Abbrechen still reports it to the caller.
 */
#include "app/steuer/U_ElsterStammdaten.h"

#include "app/QVRDateiDialog.h"
#include "app/steuer/ElsterStammdatenFelder.h"
#include "common/QVRVariable.h"
#include "common/ui/PinFeld.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRUtilsUi.h"
#include "data/DTO_Verein.h"
#include "tax/QO_Elster.h"
#include "tax/ZertifikatPruefung.h"

#include <QFrame>
#include <QLabel>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>

// The callbacks capture this while the base class is being constructed, before the widgets and
// fGespeichert exist. The protocol may therefore run them only after this constructor has
// finished.
TfrmElsterStammdaten::TfrmElsterStammdaten(QWidget *parent)
    : TProtokollDialog(parent, {
          .enableEdit = [this] { bearbeiten(); },
          .disableEdit = [this] { ansichtModus(); },
          .verwerfen = [] {},   // the shown values reach the club-year only by a save
          .erzeugen = [] {},
          .aenderen = [] {},
          .requitedField = [this] { return pruefen(); },
          .speichern =
              [this] {
                  // a refused store throws; the protocol shows it
                  speichern();
                  // Reached only if speichern did not throw, so a refused store leaves the flag as
                  // it was. Once set it stays set for the life of the dialog.
                  fGespeichert = true;
                  return true;
              },
          // OK stores the shown values in view mode too
          .ausstehend = [] { return true; },
          .neuerEintrag = [this] { fokusAufErsten({btnAendern}); },
      })
{
    setObjectName(QStringLiteral("frmElsterStammdaten"));
    FormCaption = QStringLiteral("Einstellungen in Elster");
    setWindowTitle(FormCaption);
    lblTitel->setText(QStringLiteral("Elster Stammdaten"));
    lblInhalt->setText(QStringLiteral(
        "Hier stehen die Angaben, die jede Erklärung an das Finanzamt braucht: Finanzamt, Steuernummer, Absender, "
        "Berater und das Zertifikat für die authentifizierte Übertragung."));

    panelEdit = new TElsterStammdatenFelder(panRight);
    panRightLayout->addWidget(panelEdit);
    auto *zert = new QFormLayout;
    // The certificate edits are children of panelEdit. The two mode methods pass just that panel
    // to enableEdit and disableEdit and name neither of these edits themselves, so keep the parent
    // when moving them.
    EditZertifkat = new QLineEdit(panelEdit);
    EditZertifkat->setObjectName(QStringLiteral("EditZertifkat"));
    BtnZertifikat = new TQVRButton(panelEdit);
    BtnZertifikat->setObjectName(QStringLiteral("BtnZertifikat"));
    BtnZertifikat->setCaption(QStringLiteral("Zertifikat &wählen"));
    auto *zeile = new QHBoxLayout;
    zeile->addWidget(EditZertifkat, 1);
    zeile->addWidget(BtnZertifikat);
    zert->addRow(QStringLiteral("Zertifikat Pfad:"), zeile);
    EditZertifikatPin = new QLineEdit(panelEdit);
    EditZertifikatPin->setObjectName(QStringLiteral("EditZertifikatPin"));
    EditZertifikatPin->setEchoMode(QLineEdit::Password);
    zert->addRow(QStringLiteral("Zertifikat Pin:"), EditZertifikatPin);
    // The result of the cast is used without a test, so the layout of panelEdit has to be a
    // QBoxLayout; a grid or form layout there would give a null pointer.
    qobject_cast<QBoxLayout *>(panelEdit->layout())->addLayout(zert);
    panRightLayout->addStretch(1);

    btnAendern = new TQVRButton(panBottom);
    btnAendern->setObjectName(QStringLiteral("btnAendern"));
    btnAendern->setCaption(QStringLiteral("&Ändern"));
    btnSpeichern = new TQVRButton(panBottom);
    btnSpeichern->setObjectName(QStringLiteral("btnSpeichern"));
    btnSpeichern->setCaption(QStringLiteral("&Speichern"));
    auto *unten = qobject_cast<QBoxLayout *>(panBottom->layout());
    unten->insertWidget(1, btnAendern);
    unten->insertWidget(2, btnSpeichern);

    connect(panelEdit->btnSteuernummer, &TQVRButton::clicked, this, [this] { panelEdit->btnSteuernummerClick(); });
    connect(BtnZertifikat, &TQVRButton::clicked, this, [this] { BtnZertifikatClick(); });
    // Ändern and Speichern go through the protocol instead of calling bearbeiten and speichern
    // directly. A direct call to speichern would skip the check in pruefen and would not set
    // fGespeichert.
    connect(btnAendern, &TQVRButton::clicked, this, [this] { protokoll().aendern(); });
    connectClick(btnSpeichern, [this] { protokoll().speichern(); });
    resize(980, 620);
}

int TfrmElsterStammdaten::DoIt()
{
    TfrmElsterStammdaten frm(QApplication::activeWindow());
    return frm.exec();
}

// If eingabeVerlassen returns false, the dialog stays open. Otherwise the result depends on the
// whole session: Speichern followed by Abbrechen gives 1, opening and leaving without a save gives
// 2.
void TfrmElsterStammdaten::btnAbbrechenClick()
{
    // data stored by Ja to the question or by Speichern: the caller shows them as after OK
    if (eingabeVerlassen())
        done(fGespeichert ? 1 : 2);
}

void TfrmElsterStammdaten::FormShow()
{
    // The base opening would replace the caption with the club-year's: it keeps its own.
    try {
        // Only the missing library is caught, and the certificate fields below are still filled
        // then. Any other exception leaves FormShow at this point.
        panelEdit->laden();
    } catch (const EElsterBibliothekFehlt &) {
        // Without the library the dialog opens without states and offices.
    }
    if (QVRVerein) {
        EditZertifkat->setText(QVRVerein->Stammdaten->ElsterZertifikatPfad);
        EditZertifkat->setToolTip(QVRVerein->Stammdaten->ElsterZertifikatPfad);
        // The PIN passes through PinFeld in both directions: shown with zeigen here, read with
        // lesen in pruefen and speichern. Use this pair rather than the text of the edit.
        PinFeld::zeigen(EditZertifikatPin, QVRVerein->Stammdaten->ElsterZertifikatPasswort);
    }
    ansichtModus();
}

// Mirrors bearbeiten: the combo boxes and buttons are switched one by one in both methods, with
// opposite values. A control added to one of them needs its counterpart in the other.
void TfrmElsterStammdaten::ansichtModus()
{
    editing = false;
    disableEdit(panelEdit);
    btnSpeichern->setEnabled(false);
    btnAendern->setEnabled(true);
    panelEdit->cmbBundesLand->setEnabled(false);
    panelEdit->cmbFinanzamt->setEnabled(false);
    panelEdit->btnSteuernummer->setVisible(false);
    BtnZertifikat->setVisible(false);
}

void TfrmElsterStammdaten::bearbeiten()
{
    editing = true;
    enableEdit(panelEdit);
    // These four fields keep the read-only look while editing. The calls follow enableEdit, which
    // is applied to the whole panel, so that this is the last state set on them.
    QVRUtils::SetReadOnlyLook(panelEdit->editLandesNr, true);
    QVRUtils::SetReadOnlyLook(panelEdit->editFinanzamtsNr, true);
    QVRUtils::SetReadOnlyLook(panelEdit->editDatum, true);
    QVRUtils::SetReadOnlyLook(panelEdit->editZeit, true);
    btnSpeichern->setEnabled(true);
    btnAendern->setEnabled(false);
    panelEdit->cmbBundesLand->setEnabled(true);
    panelEdit->cmbFinanzamt->setEnabled(true);
    panelEdit->btnSteuernummer->setVisible(true);
    BtnZertifikat->setVisible(true);
}

void TfrmElsterStammdaten::BtnZertifikatClick()
{
    const QString datei = QVRDateiDialog::oeffnen(this, QStringLiteral("Zertifikat (*.pfx)|*.pfx"));
    // An empty name means that no file was chosen; the path already entered stays.
    if (datei.isEmpty())
        return;
    EditZertifkat->setText(datei);
    EditZertifkat->setToolTip(datei);
}

bool TfrmElsterStammdaten::pruefen()
{
    // Filled by the panel's check. It separates a form that was refused, which stops the save,
    // from one that could not be fully checked, which gets a warning and is saved.
    bool ohneBibliothek = false;
    if (!panelEdit->pruefen(&ohneBibliothek))
        return false;
    if (ohneBibliothek) {
        // Sender, adviser and tax numbers are kept even when the library is missing.
        QVRUtils::ShowMessageDialog(ElsterQO::fehltMeldung()
                                        + QStringLiteral("\r\rDie Elster Steuernummer und das Zertifikat können "
                                                         "nicht geprüft werden; die übrigen Angaben werden gespeichert."),
                                    QVRUtils::mtWarning, QVRUtils::mbOK);
        return true;
    }
    // The certificate is optional: with an empty path neither file nor PIN is checked, and saving
    // goes ahead.
    if (EditZertifkat->text().isEmpty())
        return true;
    // Checks the path and PIN now in the fields, not those stored in the club-year, so a wrong
    // entry is caught before speichern takes it over. Both error results return false; only
    // Gueltig goes on to the final return.
    switch (ZertifikatPruefung::pruefen(EditZertifkat->text(), PinFeld::lesen(EditZertifikatPin))) {
    case ZertifikatPruefung::TErgebnis::PfadFalsch:
        QVRUtils::ShowMessageDialog(
            QStringLiteral("Authentifizierungsdatei für Elster kann nicht gefunden werden.\r"
                           "Bitte suchen Sie Ihre Elster - Zertifizierungsdatei und laden Sie diese Datei in Elster "
                           "Zertifikat hoch.\r"
                           "Danach muss die Änderung unter - \"Speichern\" - gespeichert werden."),
            QVRUtils::mtError, QVRUtils::mbOK);
        return false;
    case ZertifikatPruefung::TErgebnis::PinFalsch:
        QVRUtils::ShowMessageDialog(QStringLiteral("Elster Zertifikat Pin ist nicht richtig."), QVRUtils::mtError,
                                    QVRUtils::mbOK);
        return false;
    case ZertifikatPruefung::TErgebnis::Gueltig:
        break;
    }
    return true;
}

void TfrmElsterStammdaten::speichern()
{
    panelEdit->inVerein();
    if (QVRVerein) {
        QVRVerein->Stammdaten->ElsterZertifikatPfad = EditZertifkat->text();
        QVRVerein->Stammdaten->ElsterZertifikatPasswort = PinFeld::lesen(EditZertifikatPin);
    }
    // Has to come last: the panel's values and the certificate data are put into the club-year
    // first, so that they are there when it is stored. Without an open club-year the certificate
    // data are skipped.
    panelEdit->speichern();
}
