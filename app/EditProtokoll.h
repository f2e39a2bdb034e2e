#pragma once

#include <QList>
#include <QString>

#include <functional>

// The order in which the edit buttons of a window run its editing
// operations, the same for the grid edit dialogs, the section windows and
// the dialogs with an edit mode of their own. The window hands in its
// operations; the protocol decides when each runs, judging by the window's
// editing flag.
//
// A check or a store refuses in one of two ways: it returns false after its
// own message, or it throws. The protocol shows a thrown error's text in the
// program's error box and counts it as a refusal. Either way speichern,
// speichernNeu, ok and verlassen return false and the window stays in edit
// mode with the record as entered.
class EditProtokoll
{
public:
    // The button a save runs for.
    enum class Anlass { Speichern, SpeichernNeu, OK };

    struct Operationen
    {
        std::function<void()> enableEdit;
        std::function<void()> disableEdit;
        std::function<void()> verwerfen;
        std::function<void()> erzeugen;
        std::function<void()> aenderen;
        std::function<bool()> requitedField;
        std::function<bool()> speichern;
        // Follow-up work after a successful save (optional).
        std::function<void()> ketteRel{};
        // After the checks, just before the save: e.g. the focus onto the
        // button, or what OK works out from the record; false stops the
        // save (optional).
        std::function<bool(Anlass)> vorSpeichern{};
        // After a save that ended edit mode while the window stays open:
        // focus and locate the stored record, or reload the list (optional).
        std::function<void()> gespeichert{};
        // After discarding: the data shown again as stored (optional).
        std::function<void()> neuLaden{};
        // A record waits to be saved although the editing flag is off; OK
        // saves it then too (optional).
        std::function<bool()> ausstehend{};
        // After a save that ended edit mode and after discarding: the focus
        // where the next entry starts, never left on a delete button that
        // the disabled Speichern or Verwerfen would hand it to (optional).
        std::function<void()> neuerEintrag{};
        // The save runs the field checks itself; requitedField is not
        // called before it.
        bool pruefungImSpeichern = false;
    };

    EditProtokoll(const bool &pEditing, Operationen pOperationen);

    void setPruefungImSpeichern(bool pImSpeichern) { m_op.pruefungImSpeichern = pImSpeichern; }
    // The question before typed work is left (Ja saves, Nein discards).
    void setUngespeichertFrage(const QString &pFrage) { m_frage = pFrage; }

    bool bearbeitet() const { return m_editing; }

    void neu();           // start a new record
    void aendern();       // start changing the current record
    bool speichern();     // true when saved; edit mode ends
    bool speichernNeu();  // true when saved; edit mode goes on with a new record
    void verwerfen();     // discard and leave edit mode

    // The new-record button: while editing it saves and starts the next record.
    void neuOderSpeichernNeu();
    // True when the window may close with OK: nothing pending, or saved.
    // A failed save keeps the window open with the record as entered.
    bool ok();
    // The window closes: a pending record is discarded without reloading.
    void schliessen();
    // Escape, the close box or Abbrechen: while editing, the question whether
    // to save the typed work, Ja / Nein / Abbrechen. True when the window may
    // close: nothing was edited, the record was saved (Ja) or discarded
    // (Nein); false on Abbrechen or a refused save, and on Ja when
    // pSpeicherbar is false (a field refused its value).
    bool verlassen(bool pSpeicherbar = true);
    // The same for several records of one window, asked once with the first
    // one's question: Ja saves each in turn and stops at the first refusal,
    // Nein discards them all.
    static bool verlassen(const QList<EditProtokoll *> &pOffen, bool pSpeicherbar);

private:
    bool gepruefterSpeichern(Anlass pAnlass);

    const bool &m_editing;
    Operationen m_op;
    QString m_frage;
};
