#include "app/U_CustomGridEditDialog.h"

#include "app/U_Grid.h"
#include "common/ui/QVRButton.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmCustomGridEditDialog::TfrmCustomGridEditDialog(QWidget *parent, const QSqlDatabase &db)
    : TfrmCustomGridDialog(parent, db)
    , m_protokoll(editing, {
          .enableEdit = [this] { enableEdit(); },
          .disableEdit = [this] { disableEdit(); },
          .verwerfen = [this] { verwerfen(); },
          .erzeugen = [this] { erzeugen(); },
          .aenderen = [this] { aenderen(); },
          .requitedField = [this] { return requitedField(); },
          .speichern = [this] { return speichern(); },
          .ketteRel = [this] { KetteRel(); },
          .vorSpeichern = [this](EditProtokoll::Anlass a) { return vorSpeichern(a); },
          .gespeichert = [this] { gespeichert(); },
          .neuLaden =
              [this] {
                  if (cdsDaten->active())
                      cdsDaten->refresh();
              },
          .ausstehend = [this] { return ausstehend(); },
          .neuerEintrag = [this] { fokusAufErsten({btnNeu, btnAendern, fraGrid->dbgDaten}); },
      })
{
    grbInhalt = new QGroupBox(panRight);
    grbInhalt->setObjectName(QStringLiteral("grbInhalt"));
    grbInhaltLayout = new QVBoxLayout(grbInhalt);
    panRightLayout->addWidget(grbInhalt);

    auto *buttons = new QHBoxLayout;
    auto makeButton = [this, buttons](const char *name, const QString &caption) {
        auto *b = new TQVRButton(panRight);
        b->setObjectName(QLatin1String(name));
        b->setCaption(caption);
        buttons->addWidget(b);
        return b;
    };
    btnNeu = makeButton("btnNeu", QStringLiteral("&Neu"));
    btnAendern = makeButton("btnAendern", QStringLiteral("&Ändern"));
    btnSpeichern = makeButton("btnSpeichern", QStringLiteral("&Speichern"));
    btnVerwerfen = makeButton("btnVerwerfen", QStringLiteral("&Verwerfen"));
    buttons->addStretch(1);
    panRightLayout->addLayout(buttons);

    connectClick(btnNeu, [this] { actNeu(); });
    connectClick(btnAendern, [this] { actAendern(); });
    connectClick(btnSpeichern, [this] { actSpeichern(); });
    connectDiscard(btnVerwerfen, [this] { actVerwerfen(); });

    btnVerwerfen->setEnabled(false);
    btnSpeichern->setEnabled(false);
    TfrmBasicForm::disableEdit(grbInhalt);
}

void TfrmCustomGridEditDialog::enableEdit()
{
    editing = true;
    btnNeu->setEnabled(false);
    btnAendern->setEnabled(false);
    btnVerwerfen->setEnabled(true);
    btnSpeichern->setEnabled(true);
    TfrmBasicForm::enableEdit(grbInhalt);
    fraGrid->grbGrid->setEnabled(false);
}

void TfrmCustomGridEditDialog::disableEdit()
{
    editing = false;
    btnNeu->setEnabled(true);
    btnAendern->setEnabled(true);
    btnVerwerfen->setEnabled(false);
    btnSpeichern->setEnabled(false);
    TfrmBasicForm::disableEdit(grbInhalt);
    fraGrid->grbGrid->setEnabled(true);
}

void TfrmCustomGridEditDialog::verwerfen()
{
    if (!cdsDaten->active())
        return;
    cdsDaten->cancel();
    cdsDaten->cancelUpdates();
}

void TfrmCustomGridEditDialog::erzeugen()
{
    cdsDaten->append();
}

void TfrmCustomGridEditDialog::aenderen()
{
    cdsDaten->edit();
}

void TfrmCustomGridEditDialog::gespeichert()
{
    // Reopen so that the grid shows the rows as stored.
    cdsDaten->disableControls();
    cdsDaten->close();
    cdsDaten->open();
    cdsDaten->enableControls();
}

bool TfrmCustomGridEditDialog::speichern()
{
    if (cdsDaten->state() == TDataSetState::Edit || cdsDaten->state() == TDataSetState::Insert)
        cdsDaten->post();
    return cdsDaten->applyUpdates(-1) == 0;
}

void TfrmCustomGridEditDialog::actNeu() { m_protokoll.neu(); }

void TfrmCustomGridEditDialog::actAendern() { m_protokoll.aendern(); }

bool TfrmCustomGridEditDialog::actSpeichern() { return m_protokoll.speichern(); }

bool TfrmCustomGridEditDialog::actSeichernNeu() { return m_protokoll.speichernNeu(); }

void TfrmCustomGridEditDialog::actVerwerfen() { m_protokoll.verwerfen(); }

void TfrmCustomGridEditDialog::done(int result)
{
    TfrmCustomGridDialog::done(result);
    if (cdsDaten->active())
        cdsDaten->close();
}
