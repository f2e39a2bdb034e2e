#pragma once

#include "app/EditProtokoll.h"
#include "app/U_BasicForm.h"

#include <QHash>
#include <QSqlDatabase>

#include <functional>
#include <memory>

class QFrame;
class QStatusBar;
class QVBoxLayout;
class TClientDataSet;
class TDataSetProvider;
class TDataSource;
class TQVRButton;
class TSQLQuery;
class TfraGrid;

// Base of the section windows: full screen, a tool bar of section buttons
// that close the window with a navigation code, the record grid, the edit
// area panBottom with its buttons, and the editing protocol the subclasses
// fill in.
class TfrmCustomMainForm : public TfrmBasicForm
{
    Q_OBJECT
public:
    explicit TfrmCustomMainForm(QWidget *parent = nullptr, const QSqlDatabase &db = QSqlDatabase());
    ~TfrmCustomMainForm() override;

    // The print centre behind "Auswertungen"; the button is disabled while none is registered.
    static std::function<int()> &auswertungEntry();

    QFrame *tlbTop = nullptr;
    QFrame *panBottom = nullptr;
    QVBoxLayout *panBottomLayout = nullptr;   // subclasses add the record's controls here
    TDataSource *dscDaten = nullptr;
    TClientDataSet *cdsDaten = nullptr;
    std::unique_ptr<TDataSetProvider> dspDaten;
    QFrame *panButton = nullptr;
    TQVRButton *btnNeu = nullptr;
    TQVRButton *btnAendern = nullptr;
    TQVRButton *btnSpeichern = nullptr;
    TQVRButton *btnVerwerfen = nullptr;
    TQVRButton *btnLoeschen = nullptr;
    TQVRButton *btnOK = nullptr;
    TQVRButton *btnAbbrechen = nullptr;
    QStatusBar *stbBottom = nullptr;
    TQVRButton *btnFunction3 = nullptr;
    TQVRButton *btnBuchung = nullptr;
    TQVRButton *btnInventar = nullptr;
    TQVRButton *btnHilfe = nullptr;
    TQVRButton *btnEnden = nullptr;
    TQVRButton *btnSicherung = nullptr;
    TQVRButton *btnAbrechnung = nullptr;
    TQVRButton *btnStammdaten = nullptr;
    TQVRButton *btnAuswertung = nullptr;
    TQVRButton *btnSpend = nullptr;
    TQVRButton *btnFunction2 = nullptr;
    TQVRButton *btnFunction1 = nullptr;
    QFrame *panMittel = nullptr;
    TfraGrid *fraGrid = nullptr;
    std::unique_ptr<TSQLQuery> qryDaten;
    bool fDescending = true;
    QString fSortFieldNames = QStringLiteral("ID");
    QString &formCaption = FormCaption;

    using TfrmBasicForm::disableEdit;
    using TfrmBasicForm::enableEdit;
    static bool requitedField(TClientDataSet *aDataSet) { return requiredFieldsFilled(aDataSet); }

    // The editing protocol, in slot order.
    virtual void Aktualisieren();
    virtual void EnableEdit();
    virtual void DisableEdit();
    virtual void verwerfen() {}
    virtual void erzeugen() {}
    virtual void aenderen() {}
    virtual void loeschen() {}
    virtual void KetteRel() {}
    virtual bool speichern() { return true; }
    virtual bool requitedField() { return true; }
    // Hooks of the protocol: after the checks, before the save (false stops
    // it), and after a save that ended edit mode (focus, locate).
    virtual bool vorSpeichern(EditProtokoll::Anlass) { return true; }
    virtual void gespeichert() {}

    // Actions behind the edit buttons.
    void actNeu();
    void actAendern();
    bool actSpeichern();
    bool actSeichernNeu();
    void actVerwerfen();
    void actLoeschen();

    // Closing discards a pending record the protocol did not ask about; the
    // dataset is closed.
    void done(int result) override;
    void reject() override;

protected:
    EditProtokoll &protokoll() { return m_protokoll; }
    QList<EditProtokoll *> protokolle() override { return {&m_protokoll}; }

    // The focus where the next entry starts: after a save, a discard or a
    // delete, never left on a button that delete or the disabled Speichern
    // would hand it to.
    void fokusAufNeuenEintrag();

    virtual void btnNeuClick();
    virtual void btnLoeschenClick();
    virtual void btnOKClick();
    virtual void btnAbbrechenClick();
    virtual void fraGriddbgDatenDblClick();
    virtual void fraGriddbgDatenTitleClick(const QString &fieldName);

    // A section's own tool-bar button, placed after the ones before it, in front of the help button.
    TQVRButton *addToolButton(const char *name, const QString &caption);
    // A tool-bar function button shown with action in place of its navigation code.
    void setWerkzeugAktion(TQVRButton *button, std::function<void()> action);

    // Keeps the window at least 800 x 600 and never smaller than its contents need.
    bool event(QEvent *event) override;

private:
    EditProtokoll m_protokoll;
    QHash<TQVRButton *, std::function<void()>> m_werkzeugAktionen;

    TQVRButton *makeToolButton(const char *name, const QString &caption);
    void buildToolBar();
    void buildEditArea();
};
