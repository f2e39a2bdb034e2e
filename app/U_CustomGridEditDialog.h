#pragma once

#include "app/EditProtokoll.h"
#include "app/U_CustomGridDialog.h"

class QGroupBox;
class TQVRButton;

// List dialog in which the rows of one table are edited directly: the grid
// above, the record's controls in grbInhalt below, Neu / Ändern / Speichern
// / Verwerfen. The base saves by posting cdsDaten and applying its changes.
class TfrmCustomGridEditDialog : public TfrmCustomGridDialog
{
    Q_OBJECT
public:
    explicit TfrmCustomGridEditDialog(QWidget *parent = nullptr, const QSqlDatabase &db = QSqlDatabase());

    QGroupBox *grbInhalt = nullptr;
    QVBoxLayout *grbInhaltLayout = nullptr;
    TQVRButton *btnNeu = nullptr;
    TQVRButton *btnAendern = nullptr;
    TQVRButton *btnSpeichern = nullptr;
    TQVRButton *btnVerwerfen = nullptr;
    bool fIsNeuTransaction = false;

    using TfrmBasicForm::disableEdit;
    using TfrmBasicForm::enableEdit;
    static bool requitedField(TClientDataSet *aDataSet) { return requiredFieldsFilled(aDataSet); }

    // Actions of the buttons.
    void actNeu();
    void actAendern();
    bool actSpeichern();
    bool actSeichernNeu();
    void actVerwerfen();

    void done(int result) override;

protected:
    // The editing operations, in slot order.
    virtual void enableEdit();
    virtual void disableEdit();
    virtual void verwerfen();
    virtual void erzeugen();
    virtual void aenderen();
    virtual void KetteRel() {}
    virtual bool speichern();
    virtual bool requitedField() { return true; }
    // Hooks of the protocol: after the checks, before the save (false stops
    // it); after a save that ended edit mode (by default the list is
    // reopened); a record pending although editing is off.
    virtual bool vorSpeichern(EditProtokoll::Anlass) { return true; }
    virtual void gespeichert();
    virtual bool ausstehend() const { return false; }

    EditProtokoll &protokoll() { return m_protokoll; }
    QList<EditProtokoll *> protokolle() override { return {&m_protokoll}; }

private:
    EditProtokoll m_protokoll;
};
