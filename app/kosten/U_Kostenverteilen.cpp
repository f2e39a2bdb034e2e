/*
 * Changes how the costs of an account are split in percent over the four areas and stores the new
 * split for the account and the chosen bookings. The upper grid holds the accounts, the lower one
 * the bookings of the current account, which are reloaded whenever the account changes outside
 * editing. The editing protocol drives the work through the callbacks given in the constructor:
 * bearbeiten opens the fields, anzeigen locks them, speichern checks and stores, verwerfen
 * cancels. Typed shares go into the account dataset first, and the checks read them from there.
 * fBearbeiten is the shared state that keeps the bookings still while a split is being changed.
 */
#include "app/kosten/U_Kostenverteilen.h"

#include "app/U_Grid.h"
#include "app/kosten/KostenListe.h"
#include "data/Kontenrollen.h"
#include "bookkeeping/Kostenverteilung.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRKnopfZeile.h"
#include "platform/format/QVRFormat.h"
#include "common/ui/QVRSpeedButton.h"
#include "common/QVRUtils.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DTOA_Konto.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// The order I, V, Z, W is the area index used throughout: dbeAnteil, sbtPlus, the captions and
// anteil all rely on it, so a change here must be made in each of them.
const char *const kFelder[4] = {"I_ANTEIL", "V_ANTEIL", "Z_ANTEIL", "W_ANTEIL"};
// Used twice: as the text on the red fields while typing and as the start of the message when
// storing is refused.
const QString kKeine100 = QStringLiteral("Die prozentuale Verteilung in die Bereiche I-V-Z-W ergibt keine 100 Prozent!");
} // namespace

// The callbacks capture this before the widgets exist, so none of them may run until the
// constructor has finished. No required fields are named, as the checks on the shares are made in
// speichern itself.
TfrmKostenverteilen::TfrmKostenverteilen(QWidget *parent)
    : TProtokollDialog(parent, {
          .enableEdit = [this] { bearbeiten(); },
          .disableEdit = [this] { anzeigen(); },
          .verwerfen = [this] { verwerfen(); },
          .erzeugen = [] {},   // no new accounts here
          .aenderen =
              [this] {
                  cdsDaten->edit();
                  dbeAnteil[0]->setFocus();
              },
          .requitedField = {},
          .speichern = [this] { return speichern(); },
          .neuerEintrag = [this] { fokusAufErsten({btnAendern}); },
          .pruefungImSpeichern = true,
      })
{
    setObjectName(QStringLiteral("frmKostenverteilen"));
    FormCaption = QStringLiteral("Kostenverteilung ändern");
    lblTitel->setText(QStringLiteral("Kostenverteilung in die vier Vereinsbereiche ändern"));
    lblInhalt->setText(QStringLiteral("Eine Zeile ändern: Buchung anklicken.\rMehrere Zeile ändern: Buchungen mit "
                                      "gedrückter Strg-Taste anklicken.\rAchtung: die gewählten Buchungen werden mit der "
                                      "neuen Verteilung gespeichert."));
    fraGrid->btnSuchen->hide();
    fraGrid->dbgDaten->setColumns({{QStringLiteral("NUMMER"), QStringLiteral("Konto Nr."), 70},
                                   {QStringLiteral("BEZEICHNUNG"), QStringLiteral("Bezeichnung"), 200},
                                   {QStringLiteral("I_ANTEIL"), QStringLiteral("Ideller B."), 80},
                                   {QStringLiteral("V_ANTEIL"), QStringLiteral("Vermög B."), 80},
                                   {QStringLiteral("Z_ANTEIL"), QStringLiteral("Zweck B."), 80},
                                   {QStringLiteral("W_ANTEIL"), QStringLiteral("Wirtschftl. B."), 80}});
    // keeps all columns in view: the dialog grows to them
    fraGrid->dbgDaten->setShowAllColumns(true);

    grbVerteilung = new QGroupBox(QStringLiteral("Neue Verteilungsprozente  hier eingeben"), panRight);
    grbVerteilung->setObjectName(QStringLiteral("grbVerteilung"));
    auto *raster = new QGridLayout(grbVerteilung);
    dbeNummer = new TDBEdit(grbVerteilung);
    dbeNummer->setObjectName(QStringLiteral("dbeNummer"));
    dbeNummer->setDataSource(dscDaten);
    dbeNummer->setDataField(QStringLiteral("NUMMER"));
    dbeNummer->setFixedWidth(60);
    dbtBezeichnung = new TDBText(grbVerteilung);
    dbtBezeichnung->setObjectName(QStringLiteral("dbtBezeichnung"));
    dbtBezeichnung->setDataSource(dscDaten);
    dbtBezeichnung->setDataField(QStringLiteral("BEZEICHNUNG"));
    raster->addWidget(dbeNummer, 1, 0);
    raster->addWidget(dbtBezeichnung, 1, 1);
    const QString titel[4] = {QStringLiteral("Ideller B."), QStringLiteral("Vermög B."), QStringLiteral("Zweck B."),
                              QStringLiteral("Wirtschftl. B.")};
    // Columns 0 and 1 hold the number and the name, so area i takes columns 2 + 2i and 3 + 2i: the
    // first area 2 and 3, the last 8 and 9.
    for (int i = 0; i < 4; ++i) {
        raster->addWidget(new QLabel(titel[i], grbVerteilung), 0, 2 + 2 * i);
        dbeAnteil[size_t(i)] = new TDBEdit(grbVerteilung);
        dbeAnteil[size_t(i)]->setObjectName(QStringLiteral("dbe") + QLatin1String(kFelder[i]));
        dbeAnteil[size_t(i)]->setDataSource(dscDaten);
        dbeAnteil[size_t(i)]->setDataField(QLatin1String(kFelder[i]));
        raster->addWidget(dbeAnteil[size_t(i)], 1, 2 + 2 * i);
        sbtPlus[size_t(i)] = new TQVRSpeedButton(grbVerteilung);
        sbtPlus[size_t(i)]->setObjectName(QStringLiteral("sbtPlus") + QString::number(i));
        sbtPlus[size_t(i)]->setCaption(QStringLiteral("+"));
        sbtPlus[size_t(i)]->hide();
        raster->addWidget(sbtPlus[size_t(i)], 1, 3 + 2 * i);
        connect(sbtPlus[size_t(i)], &TQVRSpeedButton::clicked, this, [this, i] { plusClick(i); });
        // The order matters: updateRecord brings the typed text into the dataset, restAnzeigen
        // reads it there and resets the marks of all four fields, and anteilPruefen may then mark
        // this one again. The check lets the focus go even with a wrong value, because a split is
        // often incomplete until the last field; speichern has the final say.
        setExitCheck(dbeAnteil[size_t(i)], [this, i] {
            dbeAnteil[size_t(i)]->updateRecord();
            restAnzeigen();
            anteilPruefen(i);
            return true;
        });
    }
    panRightLayout->addWidget(grbVerteilung);

    TQVRKnopfZeile knoepfe(panRight, panRightLayout);
    btnAendern = knoepfe.add("btnAendern", QStringLiteral("&Ändern"));
    btnSpeichern = knoepfe.add("btnSpeichern", QStringLiteral("&Speichern"));
    btnVerwerfen = knoepfe.add("btnVerwerfen", QStringLiteral("&Verwerfen"));
    connectClick(btnAendern, [this] {
        if (cdsDaten->active() && !cdsDaten->isEmpty())
            protokoll().aendern();
    });
    connectClick(btnSpeichern, [this] { protokoll().speichern(); });
    connectClick(btnVerwerfen, [this] { protokoll().verwerfen(); });

    auto *grbBuchung = new QGroupBox(QStringLiteral("Betroffene Buchungen"), panRight);
    grbBuchung->setObjectName(QStringLiteral("grbBuchung"));
    auto *buchung = new QHBoxLayout(grbBuchung);
    lstBuchung = new TKostenListe(QStringLiteral("cdsBuchung"), this);
    dbgBuchung = new TDBGrid(grbBuchung);
    dbgBuchung->setObjectName(QStringLiteral("dbgBuchung"));
    dbgBuchung->setDataSource(lstBuchung->dsc);
    // The rows selected here are the bookings that speichern gives the new split.
    dbgBuchung->setMultiSelect(true);
    dbgBuchung->setColumns({{QStringLiteral("BELEG_NR"), QStringLiteral("Beleg Nr."), 70},
                            {QStringLiteral("DATUM"), QStringLiteral("Datum"), 80},
                            {QStringLiteral("BETRAG"), QStringLiteral("Betrag"), 90},
                            {QStringLiteral("G_KONTO_NR"), QStringLiteral("Gegenkonto"), 80},
                            {QStringLiteral("F_KONTO_NR"), QStringLiteral("Finanzkonto"), 80},
                            {QStringLiteral("I_ANTEIL"), QStringLiteral("Ideller B. "), 80},
                            {QStringLiteral("V_ANTEIL"), QStringLiteral("Vermög B."), 80},
                            {QStringLiteral("Z_ANTEIL"), QStringLiteral("Zweck B."), 80},
                            {QStringLiteral("W_ANTEIL"), QStringLiteral("Wirtschaftl. B."), 80},
                            {QStringLiteral("BEMERKUNG"), QStringLiteral("Bemerkung"), 200}});
    // more columns than a window is wide: the list scrolls sideways
    dbgBuchung->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    buchung->addWidget(dbgBuchung, 1);
    auto *pfeile = new QVBoxLayout;
    sbtBuchungUp = new TQVRSpeedButton(grbBuchung);
    sbtBuchungUp->setObjectName(QStringLiteral("sbtBuchungUp"));
    sbtBuchungUp->setCaption(QStringLiteral("▲"));
    sbtBuchungDown = new TQVRSpeedButton(grbBuchung);
    sbtBuchungDown->setObjectName(QStringLiteral("sbtBuchungDown"));
    sbtBuchungDown->setCaption(QStringLiteral("▼"));
    pfeile->addWidget(sbtBuchungUp);
    pfeile->addWidget(sbtBuchungDown);
    pfeile->addStretch(1);
    buchung->addLayout(pfeile);
    panRightLayout->addWidget(grbBuchung, 1);
    connect(sbtBuchungUp, &TQVRSpeedButton::clicked, this, [this] {
        if (!lstBuchung->leer())
            lstBuchung->cds->prior();
    });
    connect(sbtBuchungDown, &TQVRSpeedButton::clicked, this, [this] {
        if (!lstBuchung->leer())
            lstBuchung->cds->next();
    });
    // While a split is being changed the booking list must not be reloaded, since speichern takes
    // the selection from it.
    connect(cdsDaten, &TClientDataSet::scrolled, this, [this] {
        if (!fBearbeiten)
            buchungenLaden();
    });
    cdsDaten->AfterOpen = [](TClientDataSet &ds) {
        for (const char *feld : kFelder)
            if (TField *f = ds.findField(QLatin1String(feld)))
                f->setDisplayFormat(QString::fromLatin1(KostenFormate::betrag));
    };
    // The lists take the spare height; the dialog buttons keep theirs.
    panBottom->setMinimumHeight(panBottom->sizeHint().height());
    resize(1000, 700);
}

// The accounts must be open before lesen, because anzeigen enables the change button only when
// there are rows.
void TfrmKostenverteilen::FormShow()
{
    TfrmCustomGridDialog::FormShow();
    kontenLaden();
    lesen();
}

void TfrmKostenverteilen::kontenLaden()
{
    cdsDaten->close();
    // The brackets around the OR are needed: AND binds tighter, so without them the accounts of
    // the first condition would come from every club and include the unused ones named 'frei'.
    // Accounts with a null name are left out as well, because the comparison is then not true.
    qryDaten->setSQL(QStringList{QStringLiteral(" SELECT * FROM KONTO "), QStringLiteral(" WHERE( %1 ").arg(Kontenrollen::sqlIn(Kontenrollen::kMischkosten)),
                                 QStringLiteral(" OR (NUMMER = %1)) ").arg(Kontenrollen::kInvestition),
                                 QStringLiteral(" AND BEZEICHNUNG <> 'frei' "),
                                 QStringLiteral(" AND VEREIN_ID = ") + QString::number(QVRVerein->ID),
                                 QStringLiteral(" ORDER BY NUMMER ")});
    cdsDaten->open();
    buchungenLaden();
}

// Fills the lower grid for the current account. An information booking is left out if its
// FBUCHUNG_ID points to another booking: with ID 50, the value 40 drops it, while -1 or 50 keeps
// it.
void TfrmKostenverteilen::buchungenLaden()
{
    if (!cdsDaten->active() || cdsDaten->isEmpty()) {
        // Without an account the list is closed, so no bookings of an earlier one stay visible or
        // selectable.
        lstBuchung->cds->close();
        return;
    }
    // Generated tax bookings keep their own split: they are not offered.
    lstBuchung->oeffnen({QStringLiteral(" SELECT * FROM BUCHUNG "),
                         QStringLiteral(" WHERE G_KONTO_NR = ") + cdsDaten->fieldByName(QStringLiteral("NUMMER"))->asString(),
                         QStringLiteral(" AND VEREIN_ID = ") + QString::number(QVRVerein->ID),
                         QStringLiteral(" AND NOT (COALESCE(IS_INFO, 0) = 1 AND FBUCHUNG_ID <> -1 AND FBUCHUNG_ID <> ID) ")});
}

void TfrmKostenverteilen::lesen()
{
    fBearbeiten = false;
    anzeigen();
}

// Puts the dialog into its reading state. It does not touch fBearbeiten, so the callers' side has
// to clear that: lesen, speichern and verwerfen each do.
void TfrmKostenverteilen::anzeigen()
{
    editing = false;
    for (int i = 0; i < 4; ++i) {
        QVRUtils::SetReadOnlyLook(dbeAnteil[size_t(i)], true);
        // An empty text takes the red mark away.
        QVRUtils::MarkFieldRed(dbeAnteil[size_t(i)], QString());
        sbtPlus[size_t(i)]->hide();
    }
    // bearbeiten does not unlock this field: the number identifies the account and is not part of
    // the split.
    QVRUtils::SetReadOnlyLook(dbeNummer, true);
    btnAendern->setEnabled(cdsDaten->active() && !cdsDaten->isEmpty());
    btnSpeichern->setEnabled(false);
    btnVerwerfen->setEnabled(false);
    fraGrid->setEnabled(true);
}

void TfrmKostenverteilen::bearbeiten()
{
    fBearbeiten = true;
    editing = true;
    for (TDBEdit *e : dbeAnteil)
        QVRUtils::SetReadOnlyLook(e, false);
    btnAendern->setEnabled(false);
    btnSpeichern->setEnabled(true);
    btnVerwerfen->setEnabled(true);
    // Locks the account list so that the row being edited stays the current one. The booking grid
    // stays usable, so bookings can still be selected during the change.
    fraGrid->setEnabled(false);
}

// Reads the dataset, not the edit field. Text just typed counts only after updateRecord.
double TfrmKostenverteilen::anteil(int pBereich) const
{
    return cdsDaten->fieldByName(QLatin1String(kFelder[pBereich]))->asFloat();
}

void TfrmKostenverteilen::restAnzeigen()
{
    // What is missing to 100: shares of 40, 30, 20 and 0 leave 10 and show "+", while 50, 40, 20
    // and 0 give -10 and show "-".
    fDef = 100 - anteil(0) - anteil(1) - anteil(2) - anteil(3);
    // Compared in hundredths of a percent, so tiny floating-point remainders do not count as a
    // missing share.
    const bool voll = QVRFormat::cents(fDef) == 0;
    for (int i = 0; i < 4; ++i) {
        sbtPlus[size_t(i)]->setVisible(!voll);
        sbtPlus[size_t(i)]->setCaption(fDef < 0 ? QStringLiteral("-") : QStringLiteral("+"));
        QVRUtils::MarkFieldRed(dbeAnteil[size_t(i)], voll ? QString() : kKeine100);
    }
}

void TfrmKostenverteilen::anteilPruefen(int pBereich)
{
    const double wert = anteil(pBereich);
    // Covers what the sum cannot show: 120, -20, 0 and 0 add up to 100, so restAnzeigen clears all
    // marks. It must run after restAnzeigen, or its mark would be overwritten.
    if (QVRFormat::cents(wert) < 0 || QVRFormat::cents(wert) > 10000)
        QVRUtils::MarkFieldRed(dbeAnteil[size_t(pBereich)],
                               QStringLiteral("Die prozentuale Verteilung in die Bereiche I-V-Z-W muss zwischen 0 und 100 liegen!"));
}

void TfrmKostenverteilen::plusClick(int pBereich)
{
    if (!fBearbeiten)
        return;
    // Text still waiting in a field has to reach the dataset first, or the remainder would be
    // worked out from old shares.
    for (TDBEdit *e : dbeAnteil)
        e->updateRecord();
    restAnzeigen();
    TField *f = cdsDaten->fieldByName(QLatin1String(kFelder[pBereich]));
    // Puts the whole remainder into this area. With 40, 30, 20 and 0, a click on the last gives 10
    // and the buttons vanish. With 50, 40, 20 and 0 the same click gives -10: the sum is right,
    // but the check below marks the field. Rounding keeps floating-point leftovers out of the
    // stored share.
    f->setAsFloat(QVRFormat::roundCents(f->asFloat() + fDef));
    restAnzeigen();
    anteilPruefen(pBereich);
}

bool TfrmKostenverteilen::speichern()
{
    // With no change under way there is nothing to store, which counts as success.
    if (!fBearbeiten)
        return true;
    for (TDBEdit *e : dbeAnteil)
        e->updateRecord();
    // Added up as whole hundredths, so the test for 100 percent is exact: 33.33, 33.33, 33.34 and
    // 0 give 3333 + 3333 + 3334 = 10000. No upper limit per area is needed, because with no
    // negative share and this sum none can exceed 100.
    qint64 summe = 0;
    for (int i = 0; i < 4; ++i) {
        if (QVRFormat::cents(anteil(i)) < 0) {
            QVRUtils::ShowMessageDialog(QStringLiteral(" Die prozentuale Verteilung in die Bereiche I-V-Z-W darf nicht kleiner als 0! "
                                                       "\rBitte berichtigen Sie die Verteilungsprozente!"),
                                        QVRUtils::mtInformation, QVRUtils::mbOK);
            return false;
        }
        summe += QVRFormat::cents(anteil(i));
    }
    if (summe != 10000) {
        QVRUtils::ShowMessageDialog(kKeine100 + QStringLiteral("\rBitte berichtigen Sie die Verteilungsprozente!"),
                                    QVRUtils::mtInformation, QVRUtils::mbOK);
        return false;
    }
    // The chosen bookings, or the current one when none is chosen.
    QList<int> ids;
    // An account without bookings leaves the list of IDs empty; the split of the account itself is
    // still passed on.
    if (!lstBuchung->leer()) {
        TClientDataSet *b = lstBuchung->cds;
        const QList<TBookmark> gewaehlt = dbgBuchung->selectedBookmarks();
        if (gewaehlt.isEmpty()) {
            ids << b->fieldByName(QStringLiteral("ID"))->asInteger();
        } else {
            // Reading the IDs moves the cursor from one selected row to the next, so the old
            // position is kept and restored afterwards.
            const TBookmark vorher = b->bookmark();
            for (TBookmark m : gewaehlt) {
                b->gotoBookmark(m);
                ids << b->fieldByName(QStringLiteral("ID"))->asInteger();
            }
            b->gotoBookmark(vorher);
        }
    }
    // Must come before the cancel below, because the new shares exist only in the dataset's
    // pending edit until then.
    const auto konto = KontoDTOA::toKontoDTO(*cdsDaten);
    Kostenverteilung::speichern(konto, ids);
    const int nummer = konto->Nummer;
    // Kostenverteilung does the storing, so the dataset drops its own edit and the accounts are
    // read again from the database.
    cdsDaten->cancel();
    // Cleared before the reload on purpose: kontenLaden loads the bookings of the first account,
    // and the locate that follows must be able to trigger a reload for the account just changed.
    fBearbeiten = false;
    kontenLaden();
    cdsDaten->locate(QStringLiteral("NUMMER"), QVariant(nummer));
    return true;
}

void TfrmKostenverteilen::verwerfen()
{
    // still marked as changing: the cancel reloads no bookings
    if (cdsDaten->active())
        cdsDaten->cancel();
    // From here on, moving to another account loads its bookings again.
    fBearbeiten = false;
}

// Hands back only the result of the dialog. Storing is done by speichern while the dialog is open,
// so there is no value to pass to the caller.
int TfrmKostenverteilen::DoIt()
{
    TfrmKostenverteilen frm(QApplication::activeWindow());
    return frm.exec();
}
