#pragma once

#include <functional>

// The order in which the edit buttons of a window run its editing
// operations, the same for the grid edit dialogs and the section windows.
// The window hands in its operations; the protocol decides when each runs,
// judging by the window's editing flag.
class EditProtokoll
{
public:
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
        std::function<void()> ketteRel;
        // After a save that ended edit mode, e.g. reloading the list (optional).
        std::function<void()> gespeichert;
        // After discarding: the data shown again as stored (optional).
        std::function<void()> neuLaden;
    };

    EditProtokoll(const bool &pEditing, Operationen pOperationen);

    void neu();           // start a new record
    void aendern();       // start changing the current record
    bool speichern();     // true when saved; edit mode ends
    bool speichernNeu();  // true when saved; edit mode goes on with a new record
    void verwerfen();     // discard and leave edit mode

    // The new-record button: while editing it saves and starts the next record.
    void neuOderSpeichernNeu();
    // True when the window may close with OK: not editing, or saved.
    bool ok();
    // Before closing with Abbrechen: a pending record is discarded.
    void abbrechen();
    // The window closes: a pending record is discarded without reloading.
    void schliessen();

private:
    bool gepruefterSpeichern();

    const bool &m_editing;
    Operationen m_op;
};
