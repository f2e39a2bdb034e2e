#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>

class EditProtokoll;
class QKeyEvent;
class TClientDataSet;
class TFensterRueckkehr;
class TQVRButton;
class TLogger;

// Key options of TfrmBasicForm.
enum TMoveOption { moEnter = 1, moUpDn = 2 };

// Base of every window: light sky blue colour, the caption with the current
// club-year, Enter moving the focus to the next control (never firing the
// default button), read-only switching of edit controls, German display
// formats of the dataset fields the form owns, and field checks that run
// when a field is left, also before a button acts on the record.
class TfrmBasicForm : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmBasicForm(QWidget *parent = nullptr);
    ~TfrmBasicForm() override;

    // Edit controls below aControl writable / read-only (recursive).
    static void enableEdit(QWidget *aControl);
    static void disableEdit(QWidget *aControl);

    // --- field checks ---------------------------------------------------------
    // check runs when field loses the focus; false means the value is refused.
    void setExitCheck(QWidget *field, std::function<bool()> check);
    // Makes the focused control give up its value (data-aware controls write
    // it, its exit check runs) before a button acts; false when a check
    // refused the value (the focus stays on the field).
    bool checkFocusedField();
    // Connects a button: the field check first, then action. An error the
    // action raises is shown in the program's error box.
    void connectClick(TQVRButton *button, std::function<void()> action);
    // A button that throws the pending entry away (Verwerfen): it runs no
    // field check, and a data-aware edit left for it writes nothing, so a
    // bad entry never stands in its way.
    void connectDiscard(TQVRButton *button, std::function<void()> action);

    // Raises "Feld <name> darf nicht leer sein " for the first required
    // field of aDataSet whose text is empty; otherwise true.
    static bool requiredFieldsFilled(TClientDataSet *aDataSet);

    // Shrinks the window, with its frame, to a free area of that size (a
    // screen's without its panels) where it is larger, never below its
    // minimum size: the designed size stays where it fits. Before it is
    // shown, so that it is placed with the size it shows.
    void aufFlaecheBegrenzen(const QSize &pFrei);

    // The focus onto the first of the buttons that is shown and enabled.
    static void fokusAufErsten(std::initializer_list<QWidget *> pKnoepfe);

    bool FActive = true;          // key handling on
    int FOptions = moEnter;       // TMoveOption flags
    bool FEditNoBeep = true;
    bool FLastWasEdit = false;
    TLogger *LOGGER = nullptr;
    int kommvon = 0;              // navigation code of the window the user came from
    int FormID = 0;
    bool editing = false;
    int iState = 1;               // 1 browse, 2 changing, 3 new row
    QString FormCaption;

protected:
    // Runs when the form is shown the first time: caption and field formats.
    virtual void FormShow();
    // The subclass's own key handling, after the form's; true consumes the key.
    virtual bool FormKeyDown(QKeyEvent *event);
    // The editing protocols of the records the window edits, if it has any.
    // While one of them edits, Escape (before any field or button sees the
    // key), the close box and Abbrechen ask before the typed work goes.
    virtual QList<EditProtokoll *> protokolle() { return {}; }
    // Before the window closes without OK: the question whether to save what
    // is being edited (Ja), discard it (Nein) or stay (Abbrechen), asked
    // once for every record open. True when the window may close; without
    // typed work at once.
    bool eingabeVerlassen();

    void showEvent(QShowEvent *event) override;
    // Keeps the window inside the screen's free area when it opens and when
    // it grows; the window that opened it is on top again when it closes.
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Takes the layout changes still posted, so the window opens at its size.
    void layoutAbschliessen();
    bool handleKey(QWidget *focused, QKeyEvent *event);
    bool eingabeOffen();
    bool runExitCheck(QWidget *field);

    QHash<QWidget *, std::function<bool()>> m_exitChecks;
    QPointer<QWidget> m_refusedField;
    std::unique_ptr<TFensterRueckkehr> m_rueckkehr;
    bool m_shown = false;
};
