/*
 * Checks the order in which EditProtokoll calls a window's operations, without any real window.
 * Fenster supplies the operations as callbacks that write their names to a log and answer as its
 * Zustand says. One table pairs a button and a starting state with the expected calls, the result
 * and the edit mode afterwards. Further tests cover a protocol with the optional operations left
 * out and the single question asked when several records are open at once.
 */
#include "MessageBoxAnswerer.h"

#include "app/EditProtokoll.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <optional>

namespace {

enum class Knopf { Neu, Aendern, Speichern, Verwerfen, OK, Schliessen };

// The state a window is in when its button is pressed, and how its operations answer.
struct Zustand
{
    bool editing = false;
    // The answer of requitedField; false ends the save before vorSpeichern is called.
    bool pruefungOk = true;
    // False stops the save after the check has passed but before speichern runs.
    bool vorSpeichernOk = true;
    bool speichernOk = true;
    // Takes effect only together with speichernOk, since a refused save leaves edit mode as it
    // was.
    bool speichernBeendet = false;   // the save leaves edit mode itself
    // Passed to the protocol, which then leaves out its own requitedField call because the save
    // does the checking.
    bool pruefungImSpeichern = false;
    // A record waits to be stored although editing is false; OK must then save it instead of just
    // closing.
    bool ausstehend = false;
};

// A window reduced to the calls the protocol makes.
struct Fenster
{
    explicit Fenster(const Zustand &z)
        : zustand(z), editing(z.editing)
    {
        protokoll.setPruefungImSpeichern(z.pruefungImSpeichern);
    }

    // The reason goes into the log as text, so the tables can tell which button led to a save.
    static QString anlass(EditProtokoll::Anlass a)
    {
        switch (a) {
        case EditProtokoll::Anlass::Speichern: return QStringLiteral("Speichern");
        case EditProtokoll::Anlass::SpeichernNeu: return QStringLiteral("SpeichernNeu");
        case EditProtokoll::Anlass::OK: return QStringLiteral("OK");
        }
        return {};
    }

    // The button's result where it has one (saved / may close).
    std::optional<bool> druecke(Knopf k)
    {
        switch (k) {
        // Neu has one entry point for both meanings; the protocol picks one by the current edit
        // mode. It returns nothing, so the result is an empty optional.
        case Knopf::Neu: protokoll.neuOderSpeichernNeu(); return {};
        case Knopf::Aendern: protokoll.aendern(); return {};
        case Knopf::Speichern: return protokoll.speichern();
        case Knopf::Verwerfen: protokoll.verwerfen(); return {};
        case Knopf::OK: return protokoll.ok();
        case Knopf::Schliessen: protokoll.schliessen(); return {};
        }
        return {};
    }

    Zustand zustand;
    // Must be declared before protokoll, which is initialised with it. The protocol has to see
    // later changes too: when a save sets this to false, the next step depends on it.
    bool editing;
    QStringList log;
    // The callbacks capture this, so a Fenster must stay where it was built and not be copied or
    // moved. ausstehend is the one callback that leaves no log entry, so the expected lists do not
    // show when it is asked.
    EditProtokoll protokoll{editing, {
        .enableEdit = [this] { log << "enableEdit"; editing = true; },
        .disableEdit = [this] { log << "disableEdit"; editing = false; },
        .verwerfen = [this] { log << "verwerfen"; },
        .erzeugen = [this] { log << "erzeugen"; },
        .aenderen = [this] { log << "aenderen"; },
        .requitedField = [this] { log << "requitedField"; return zustand.pruefungOk; },
        .speichern =
            [this] {
                log << "speichern";
                // Imitates a window whose save leaves edit mode by itself, without the protocol
                // calling disableEdit.
                if (zustand.speichernOk && zustand.speichernBeendet)
                    editing = false;
                return zustand.speichernOk;
            },
        .ketteRel = [this] { log << "ketteRel"; },
        .vorSpeichern =
            [this](EditProtokoll::Anlass a) {
                log << "vorSpeichern " + anlass(a);
                return zustand.vorSpeichernOk;
            },
        .gespeichert = [this] { log << "gespeichert"; },
        .neuLaden = [this] { log << "neuLaden"; },
        .ausstehend = [this] { return zustand.ausstehend; },
    }};
};

struct Fall
{
    const char *name;
    Knopf knopf;
    Zustand zustand;
    QStringList aufrufe;
    // Empty for buttons that return nothing. An empty optional is not equal to false, so "no
    // result" and "refused" cannot be confused.
    std::optional<bool> ergebnis;
    bool editingDanach;
};

const Zustand kAnzeigen{};
const Zustand kBearbeiten{.editing = true};

// Takes a copy, so a case names only what differs: bearbeiten({.speichernOk = false}) is an
// editing window in which the check passes and the save fails.
Zustand bearbeiten(Zustand z)
{
    z.editing = true;
    return z;
}

} // namespace

TEST(EditProtokoll, ButtonAndStateDecideTheCalls)
{
    // The calls of a save that succeeds, up to ketteRel. The three lists differ only in the reason
    // given to vorSpeichern; a case that fails midway spells out the shorter list that ends at the
    // refusing step.
    const QStringList speichert{"requitedField", "vorSpeichern Speichern", "speichern", "ketteRel"};
    const QStringList speichertNeu{"requitedField", "vorSpeichern SpeichernNeu", "speichern", "ketteRel"};
    const QStringList speichertOK{"requitedField", "vorSpeichern OK", "speichern", "ketteRel"};
    // Neu while editing normally goes from ketteRel straight to erzeugen, as edit mode is still
    // on. With speichernBeendet the save has switched it off, so enableEdit must come again before
    // erzeugen. Verwerfen and Schliessen both discard, but only Verwerfen reloads, since after it
    // the window stays in use.
    const Fall faelle[] = {
        {"Neu starts a record", Knopf::Neu, kAnzeigen, {"enableEdit", "erzeugen"}, {}, true},
        {"Neu while editing saves and starts the next", Knopf::Neu, kBearbeiten, speichertNeu + QStringList{"erzeugen"},
         {}, true},
        {"Neu after a save that left edit mode starts it again", Knopf::Neu,
         bearbeiten({.speichernBeendet = true}), speichertNeu + QStringList{"enableEdit", "erzeugen"}, {}, true},
        {"Neu with a failed check stays on the record", Knopf::Neu, bearbeiten({.pruefungOk = false}),
         {"requitedField"}, {}, true},
        {"Neu with a failed save starts no record", Knopf::Neu, bearbeiten({.speichernOk = false}),
         {"requitedField", "vorSpeichern SpeichernNeu", "speichern"}, {}, true},
        {"Aendern", Knopf::Aendern, kAnzeigen, {"enableEdit", "aenderen"}, {}, true},
        {"Speichern ends edit mode and locates", Knopf::Speichern, kBearbeiten,
         speichert + QStringList{"disableEdit", "gespeichert"}, true, false},
        {"Speichern with a failed check", Knopf::Speichern, bearbeiten({.pruefungOk = false}), {"requitedField"},
         false, true},
        {"Speichern stopped before the save", Knopf::Speichern, bearbeiten({.vorSpeichernOk = false}),
         {"requitedField", "vorSpeichern Speichern"}, false, true},
        {"Speichern with a failed save keeps editing", Knopf::Speichern, bearbeiten({.speichernOk = false}),
         {"requitedField", "vorSpeichern Speichern", "speichern"}, false, true},
        {"Speichern whose save checks itself", Knopf::Speichern, bearbeiten({.pruefungImSpeichern = true}),
         {"vorSpeichern Speichern", "speichern", "ketteRel", "disableEdit", "gespeichert"}, true, false},
        {"Verwerfen reloads", Knopf::Verwerfen, kBearbeiten, {"disableEdit", "verwerfen", "neuLaden"}, {}, false},
        {"OK without a record closes", Knopf::OK, kAnzeigen, {}, true, false},
        {"OK saves without locating", Knopf::OK, kBearbeiten, speichertOK + QStringList{"disableEdit"}, true, false},
        {"OK with a failed check stays open", Knopf::OK, bearbeiten({.pruefungOk = false}), {"requitedField"}, false,
         true},
        {"OK with a failed save stays open", Knopf::OK, bearbeiten({.speichernOk = false}),
         {"requitedField", "vorSpeichern OK", "speichern"}, false, true},
        {"OK stopped before the save stays open", Knopf::OK, bearbeiten({.vorSpeichernOk = false}),
         {"requitedField", "vorSpeichern OK"}, false, true},
        {"OK saves a record pending outside edit mode", Knopf::OK, {.ausstehend = true},
         speichertOK + QStringList{"disableEdit"}, true, false},
        {"Schliessen discards without reloading", Knopf::Schliessen, kBearbeiten, {"disableEdit", "verwerfen"}, {},
         false},
        {"Schliessen without a record", Knopf::Schliessen, kAnzeigen, {}, {}, false},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // A new window for each case, so neither log nor edit mode carries over from the one
        // before.
        Fenster fenster(f.zustand);
        EXPECT_EQ(fenster.druecke(f.knopf), f.ergebnis);
        EXPECT_EQ(fenster.log, f.aufrufe);
        EXPECT_EQ(fenster.editing, f.editingDanach);
    }
}

// The base forms leave the optional operations out; every button still runs.
TEST(EditProtokoll, OptionalOperationsMayBeLeftOut)
{
    bool editing = false;
    QStringList log;
    // Left out are ketteRel, vorSpeichern, gespeichert, neuLaden and ausstehend. An absent
    // vorSpeichern must count as consent, or the saves below would not run.
    EditProtokoll protokoll(editing, {
        .enableEdit = [&] { editing = true; },
        .disableEdit = [&] { editing = false; },
        .verwerfen = [&] { log << "verwerfen"; },
        .erzeugen = [&] { log << "erzeugen"; },
        .aenderen = [&] { log << "aenderen"; },
        .requitedField = [] { return true; },
        .speichern = [&] { log << "speichern"; return true; },
    });
    // The first press starts a record; the second finds editing true, so it saves and starts
    // another. That gives the first three log entries: erzeugen, speichern, erzeugen.
    protokoll.neuOderSpeichernNeu();
    protokoll.neuOderSpeichernNeu();
    EXPECT_TRUE(protokoll.speichern());
    protokoll.aendern();
    protokoll.verwerfen();
    protokoll.aendern();
    // The preceding aendern switched edit mode on again, so OK has a record to save and adds the
    // last speichern.
    EXPECT_TRUE(protokoll.ok());
    EXPECT_EQ(log, QStringList({"erzeugen", "speichern", "erzeugen", "speichern", "aenderen", "verwerfen", "aenderen",
                                "speichern"}));
    EXPECT_FALSE(editing);
}

// Leaving a window with several records open asks once: Ja saves them in
// turn and stops at the first refusal (the window stays), Nein discards
// them all, Abbrechen touches none. A record not being edited is left out.
TEST(EditProtokoll, LeavingSeveralRecordsAsksOnceForAll)
{
    const struct
    {
        const char *antwort;
        // Applies to the first window only; the second would save. Its empty list in the refused
        // case therefore shows that saving stopped before reaching it.
        bool ersterSpeichert;
        bool ergebnis;
        QStringList erster, zweiter;
    } faelle[] = {
        {"&Ja", true, true, {"requitedField", "vorSpeichern Speichern", "speichern", "ketteRel", "disableEdit", "gespeichert"},
         {"requitedField", "vorSpeichern Speichern", "speichern", "ketteRel", "disableEdit", "gespeichert"}},
        {"&Ja", false, false, {"requitedField", "vorSpeichern Speichern", "speichern"}, {}},
        {"&Nein", true, true, {"disableEdit", "verwerfen", "neuLaden"}, {"disableEdit", "verwerfen", "neuLaden"}},
        {"Abbrechen", true, false, {}, {}},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(std::string(fall.antwort) + (fall.ersterSpeichert ? "" : ", the first save refused"));
        Fenster erster(bearbeiten({.speichernOk = fall.ersterSpeichert}));
        Fenster zweiter(kBearbeiten);
        Fenster ruhend(kAnzeigen);
        // Has to be in place before verlassen, which returns only after the question has been
        // answered.
        MessageBoxAnswerer frage(QLatin1String(fall.antwort));
        // The window without a record stands between the two others, which shows that it is
        // skipped without ending the run.
        EXPECT_EQ(EditProtokoll::verlassen({&erster.protokoll, &ruhend.protokoll, &zweiter.protokoll}, true),
                  fall.ergebnis);
        // One question, although two records are open.
        EXPECT_EQ(frage.texts.size(), 1);
        EXPECT_EQ(erster.log, fall.erster);
        EXPECT_EQ(zweiter.log, fall.zweiter);
        EXPECT_TRUE(ruhend.log.isEmpty());
    }
}
