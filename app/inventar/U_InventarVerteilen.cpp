#include "app/inventar/U_InventarVerteilen.h"

#include "app/U_CustomGridDialog.h"
#include "bookkeeping/AfaVerteilung.h"
#include "bookkeeping/BO_Inventar.h"
#include "bookkeeping/BO_Verein.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRKnopfZeile.h"
#include "common/ui/QVREdit.h"
#include "common/QVRUtils.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DTOA_Stammdaten.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const char *const kProzentFelder[4] = {"I_PROZENT", "V_PROZENT", "Z_PROZENT", "W_PROZENT"};


} // namespace

TfrmInventarverteilen::TfrmInventarverteilen(QWidget *parent)
    : TProtokollDialog(parent, {
          .enableEdit = [this] { bearbeiten(); },
          .disableEdit = [this] { bearbeitenEnde(); },
          .verwerfen =
              [this] {
                  cdsStammdaten->cancel();
                  cdsStammdaten->cancelUpdates();
              },
          .erzeugen = [] {},   // the master data has one row
          .aenderen =
              [this] {
                  if (!cdsStammdaten->isEmpty())
                      cdsStammdaten->edit();
                  editProzent[0]->setFocus();
              },
          .requitedField = [this] { return pruefen(); },
          .speichern = [this] { return sichern(); },
          .neuerEintrag = [this] { fokusAufErsten({btnAendern}); },
      })
{
    setObjectName(QStringLiteral("frmInventarverteilen"));
    FormCaption = QStringLiteral("Verteilung der Abschreibung");
    // The dialog buttons keep their height when the content is tall.
    for (TQVRButton *b : {btnOK, btnAbbrechen})
        b->setMinimumHeight(25);
    lblTitel->setText(QStringLiteral("Verteilung der Abschreibungsbeträge und der Veräußerungsgewinne und -verluste"));
    lblInhalt->setText(QStringLiteral(
        "Die Abschreibung des Jahres, die Buchwerte der Abgänge und die Sonderabschreibungen werden hier in "
        "Prozent auf die vier Bereiche des Vereins verteilt.\r\rDie Verteilung muss 100 Prozent ergeben; sie wird "
        "in den Stammdaten gespeichert und im Jahresabschluss verwendet."));

    qryStammdaten = std::make_unique<TSQLQuery>(TfrmCustomGridDialog::mainConnection());
    dspStammdaten = std::make_unique<TDataSetProvider>(qryStammdaten.get());
    cdsStammdaten = new TClientDataSet(this);
    cdsStammdaten->setObjectName(QStringLiteral("cdsStammdaten"));
    cdsStammdaten->setProvider(dspStammdaten.get());
    const int verein = QVRVerein ? QVRVerein->ID : -1;
    cdsStammdaten->BeforeOpen = [this, verein](TClientDataSet &) {
        qryStammdaten->setSQL(QStringList{QStringLiteral(" SELECT * FROM STAMMDATEN "),
                                          QStringLiteral(" WHERE VEREIN_ID = ") + QString::number(verein)});
    };

    auto *gruppe = new QGroupBox(QStringLiteral("Verteilung der Abschreibung"), panRight);
    gruppe->setObjectName(QStringLiteral("grbVerteilung"));
    panRightLayout->addWidget(gruppe);
    auto *g = new QGridLayout(gruppe);
    g->addWidget(new QLabel(QStringLiteral("Prozent %"), gruppe), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Betrag"), gruppe), 0, 3);
    auto edit = [gruppe](const QString &name) {
        auto *e = new TQVREdit(gruppe);
        e->setObjectName(name);
        e->setDec(2);
        return e;
    };
    const char *const titel[4] = {"Ideeller Vereinsbereich", "Vermögensverwaltung", "Zweckbetriebsbereich",
                                  "Wirtschaftl. Geschäftsbetrieb"};
    const char *const kurz[4] = {"I", "V", "Z", "W"};
    for (int i = 0; i < 4; ++i) {
        g->addWidget(new QLabel(QString::fromUtf8(titel[i]), gruppe), i + 1, 0);
        editProzent[i] = edit(QStringLiteral("edit%1Prozent").arg(QLatin1String(kurz[i])));
        editBetrag[i] = edit(QStringLiteral("edit%1Betrag").arg(QLatin1String(kurz[i])));
        sbtBereich[i] = new TQVRButton(gruppe);
        sbtBereich[i]->setObjectName(QStringLiteral("sbt%1Bereich").arg(QLatin1String(kurz[i])));
        sbtBereich[i]->setCaption(QStringLiteral("+"));
        sbtBereich[i]->setFixedSize(22, 21);
        sbtBereich[i]->hide();
        g->addWidget(editProzent[i], i + 1, 1);
        g->addWidget(sbtBereich[i], i + 1, 2);
        g->addWidget(editBetrag[i], i + 1, 3);
        setExitCheck(editProzent[i], [this, i] {
            if (editing)
                prozentVerlassen(i);
            return true;
        });
        setExitCheck(editBetrag[i], [this, i] {
            if (editing)
                betragVerlassen(i);
            return true;
        });
        connectClick(sbtBereich[i], [this, i] { bereichKlick(i); });
    }
    editSPozent = edit(QStringLiteral("editSPozent"));
    editSBetrag = edit(QStringLiteral("editSBetrag"));
    editDPozent = edit(QStringLiteral("editDPozent"));
    editDBetrag = edit(QStringLiteral("editDBetrag"));
    g->addWidget(new QLabel(QStringLiteral("Wert insgesamt:"), gruppe), 5, 0);
    g->addWidget(editSPozent, 5, 1);
    g->addWidget(editSBetrag, 5, 3);
    g->addWidget(new QLabel(QStringLiteral("Differenz:"), gruppe), 6, 0);
    g->addWidget(editDPozent, 6, 1);
    g->addWidget(editDBetrag, 6, 3);
    for (TQVREdit *e : {editSPozent, editSBetrag, editDPozent, editDBetrag})
        QVRUtils::SetReadOnlyLook(e, true);

    TQVRKnopfZeile knoepfe(panRight, panRightLayout);
    btnAendern = knoepfe.add("btnAendern", QStringLiteral("&Ändern"));
    btnSpeichern = knoepfe.add("btnSpeichern", QStringLiteral("&Speichern"));
    panRightLayout->addStretch(1);
    connectClick(btnAendern, [this] { protokoll().aendern(); });
    connectClick(btnSpeichern, [this] { protokoll().speichern(); });
}

TfrmInventarverteilen::~TfrmInventarverteilen()
{
    delete cdsStammdaten;
}

int TfrmInventarverteilen::DoIt()
{
    TfrmInventarverteilen frm(QApplication::activeWindow());
    return frm.exec();
}

void TfrmInventarverteilen::FormShow()
{
    TfrmCustomDialog::FormShow();
    iAbschreibung = InventarBO::getInstance()->getJahresabschluss(QVRVerein ? QVRVerein->ID : -1);
    if (cdsStammdaten->active())
        cdsStammdaten->refresh();
    else
        cdsStammdaten->open();
    for (int i = 0; i < 4; ++i)
        editProzent[i]->setValue(cdsStammdaten->isEmpty()
                                     ? 0.0
                                     : cdsStammdaten->fieldByName(QLatin1String(kProzentFelder[i]))->asFloat());
    berechnen();
    bearbeitenEnde();
}

double TfrmInventarverteilen::prozentSumme() const
{
    double summe = 0;
    for (TQVREdit *e : editProzent)
        summe += e->value();
    return QVRFormat::roundCents(summe);
}

bool TfrmInventarverteilen::berechnen()
{
    std::array<double, 4> p{};
    for (int i = 0; i < 4; ++i)
        p[i] = editProzent[i]->value();
    const TAfaVerteilung v = TAfaVerteilung::berechnen(iAbschreibung, p);
    for (int i = 0; i < 4; ++i)
        editBetrag[i]->setValue(QVRFormat::euros(v.anteil[i]));
    const double summe = prozentSumme();
    editSPozent->setValue(100);
    editSBetrag->setValue(iAbschreibung);
    editDPozent->setValue(100 - summe);
    editDBetrag->setValue(QVRFormat::euros(v.differenz()));
    for (TQVRButton *b : sbtBereich) {
        b->setVisible(!v.vollstaendig);
        b->setCaption(QVRFormat::cents(summe) > 10000 ? QStringLiteral("-") : QStringLiteral("+"));
    }
    return v.vollstaendig;
}

void TfrmInventarverteilen::prozentVerlassen(int pBereich)
{
    const double p = editProzent[pBereich]->value();
    QVRUtils::MarkFieldRed(editProzent[pBereich], p < 0 || p > 100
                                                      ? QStringLiteral("Der I-V-Z-W Anteil muss zwischen 0 und 100 liegen!")
                                                      : QString());
    if (berechnen())
        QVRUtils::MarkFieldRed(editDPozent, QString());
    else
        QVRUtils::MarkFieldRed(editDPozent,
                               QStringLiteral("Die prozentuale Verteilung in die Bereiche I-V-Z-W ergibt keine 100 Prozent!"));
    QVRUtils::SetReadOnlyLook(editDPozent, true);
}

void TfrmInventarverteilen::betragVerlassen(int pBereich)
{
    // Without a year total there is nothing to take a share of: the percentage stays.
    if (QVRFormat::cents(iAbschreibung) != 0)
        editProzent[pBereich]->setValue(editBetrag[pBereich]->value() * 100 / iAbschreibung);
    prozentVerlassen(pBereich);
}

void TfrmInventarverteilen::bereichKlick(int pBereich)
{
    editProzent[pBereich]->setValue(editProzent[pBereich]->value() + editDPozent->value());
    prozentVerlassen(pBereich);
}

void TfrmInventarverteilen::bearbeiten()
{
    editing = true;
    for (int i = 0; i < 4; ++i) {
        QVRUtils::SetReadOnlyLook(editProzent[i], false);
        QVRUtils::SetReadOnlyLook(editBetrag[i], false);
    }
    btnAendern->setEnabled(false);
    btnSpeichern->setEnabled(true);
}

void TfrmInventarverteilen::bearbeitenEnde()
{
    editing = false;
    for (int i = 0; i < 4; ++i) {
        QVRUtils::SetReadOnlyLook(editProzent[i], true);
        QVRUtils::SetReadOnlyLook(editBetrag[i], true);
        sbtBereich[i]->hide();
    }
    btnAendern->setEnabled(true);
    btnSpeichern->setEnabled(false);
}

bool TfrmInventarverteilen::pruefen()
{
    for (TQVREdit *e : editProzent) {
        if (e->value() < 0 || e->value() > 100) {
            QVRUtils::ShowMessageDialog(QStringLiteral("Die prozentuale Verteilung in die Bereiche I-V-Z-W liegt nicht "
                                                       "zwischen 0 und 100!\rBitte berichtigen Sie die Verteilungsprozente!"),
                                        QVRUtils::mtInformation, QVRUtils::mbOK);
            return false;
        }
    }
    if (QVRFormat::cents(editDPozent->value()) != 0) {
        QVRUtils::ShowMessageDialog(QStringLiteral("Die prozentuale Verteilung in die Bereiche I-V-Z-W ergibt keine 100 "
                                                   "Prozent!\rBitte berichtigen Sie die Verteilungsprozente!"),
                                    QVRUtils::mtInformation, QVRUtils::mbOK);
        return false;
    }
    return true;
}

bool TfrmInventarverteilen::sichern()
{
    if (!QVRVerein || cdsStammdaten->isEmpty())
        return true;
    if (cdsStammdaten->state() != TDataSetState::Edit)
        cdsStammdaten->edit();
    for (int i = 0; i < 4; ++i)
        cdsStammdaten->fieldByName(QLatin1String(kProzentFelder[i]))->setAsFloat(editProzent[i]->value());
    const auto dto = StammdatenDTOA::toStammdatenDTO(*cdsStammdaten);
    const int verein = QVRVerein->ID;
    VereinBO::getInstance()->updateStammdaten(verein, dto);
    cdsStammdaten->cancel();
    cdsStammdaten->cancelUpdates();
    cdsStammdaten->refresh();
    // The rest of the program sees the new percentages.
    QVRVerein = VereinBO::getInstance()->getVerein(verein);
    return true;
}
