/*
 * Drives real windows over a temporary database with mouse clicks and key presses, and checks the
 * calls made, the state of the controls and the rows stored. A click reaches the window's
 * overridden operations, which change the client dataset; applyUpdates then carries the change to
 * the table that names reads. The section window also logs these operations, and its tests clear
 * the log between clicks to see the calls of one button. A test puts its message box answerer in
 * place before the click that brings up the message.
 */
#include "ShellTestSupport.h"
#include "TempDatabase.h"

#include "app/SectionNavigator.h"
#include "app/U_CustomGridEditDialog.h"
#include "app/U_CustomMainForm.h"
#include "app/U_Grid.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include <QGroupBox>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Reads the table itself and not the window's dataset, so a row that is merely typed in or posted
// does not show up here. The order by ID makes the list comparable.
QStringList names(const QSqlDatabase &db)
{
    QStringList result;
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT NAME FROM MITGLIED ORDER BY ID"));
    while (q.next())
        result << q.value(0).toString();
    return result;
}

// Leaves exactly one row, Anna with ID 1. The IDs the windows give to new rows start above it.
void createTable(TempDatabase &db)
{
    db.exec(QStringLiteral("CREATE TABLE MITGLIED (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40))"));
    db.exec(QStringLiteral("INSERT INTO MITGLIED (ID, NAME) VALUES (1, 'Anna')"));
}

// A small section window over MITGLIED that records the protocol's calls.
class TfrmMitglied : public TfrmCustomMainForm
{
public:
    QStringList log;
    TDBEdit *editName = nullptr;
    // The next free ID after Anna's 1. It goes up with each new record, also when that record is
    // discarded later.
    int nextId = 2;

    explicit TfrmMitglied(const QSqlDatabase &db)
        : TfrmCustomMainForm(nullptr, db)
    {
        FormCaption = QStringLiteral("Mitglieder");
        editName = new TDBEdit(panBottom);
        editName->setObjectName(QStringLiteral("editName"));
        editName->setDataSource(dscDaten);
        editName->setDataField(QStringLiteral("NAME"));
        panBottomLayout->addWidget(editName);
        qryDaten->setSQL(QStringLiteral("SELECT ID, NAME FROM MITGLIED ORDER BY ID"));
        // The dataset must be open before its fields can be looked up and marked below.
        cdsDaten->open();
        cdsDaten->fieldByName(QStringLiteral("ID"))->setInKey(true);
        // Makes an empty NAME fail in requitedField, which the test of the empty field relies on.
        cdsDaten->fieldByName(QStringLiteral("NAME"))->setRequired(true);
        // Starts the window with read-only controls. This is the base class function for a panel,
        // not the overridden DisableEdit, so the log is still empty when a test begins.
        TfrmBasicForm::disableEdit(panBottom);
    }

    // The name is logged before the base class runs, so the log shows the order in which the
    // operations were entered.
    void EnableEdit() override { log << "EnableEdit"; TfrmCustomMainForm::EnableEdit(); }
    void DisableEdit() override { log << "DisableEdit"; TfrmCustomMainForm::DisableEdit(); }
    // Two steps are needed: cancel gives up the record being edited, and cancelUpdates drops
    // changes that were posted but not yet applied, such as a row left over from a refused save.
    void verwerfen() override
    {
        log << "verwerfen";
        cdsDaten->cancel();
        cdsDaten->cancelUpdates();
    }
    void erzeugen() override
    {
        log << "erzeugen";
        cdsDaten->append();
        // The key is not entered by the user, so it has to be set here before the row can be
        // stored.
        cdsDaten->fieldByName(QStringLiteral("ID"))->setAsInteger(nextId++);
    }
    void aenderen() override { log << "aenderen"; cdsDaten->edit(); }
    void loeschen() override
    {
        log << "loeschen";
        cdsDaten->deleteRecord();
        // deleteRecord changes only the client dataset; the row leaves the table with this call.
        cdsDaten->applyUpdates(0);
    }
    void KetteRel() override { log << "KetteRel"; }
    bool speichern() override
    {
        log << "speichern";
        cdsDaten->post();
        // applyUpdates returns the number of errors, and 0 as its argument tolerates none. A row
        // the database refuses therefore makes speichern return false, which keeps the window in
        // edit mode.
        return cdsDaten->applyUpdates(0) == 0;
    }
    bool requitedField() override
    {
        log << "requitedField";
        // The base class overload with a dataset checks the fields marked as required and shows
        // the message for an empty one.
        return TfrmCustomMainForm::requitedField(cdsDaten);
    }

protected:
    // Deletes at once, without a question, so the delete test needs no answerer.
    void btnLoeschenClick() override { loeschen(); }
};

// The assertion ends only this helper: for a disabled button no click is sent, the failure is
// recorded and the calling test goes on.
void click(TQVRButton *button)
{
    ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

TEST(EditingProtocol, NewThenSaveWritesRowAndReturnsToBrowse)
{
    TempDatabase db;
    createTable(db);
    TfrmMitglied form(db.database());
    showActive(form);

    click(form.btnNeu);
    EXPECT_EQ(form.log, QStringList({"EnableEdit", "erzeugen"}));
    EXPECT_TRUE(form.editing);
    // The same button now saves and starts the next record. In Qt button texts && shows a single
    // ampersand, while &N marks the shortcut letter.
    EXPECT_EQ(form.btnNeu->caption(), QStringLiteral("Speichern && &Neu"));
    EXPECT_FALSE(form.tlbTop->isEnabled());
    EXPECT_FALSE(form.btnAendern->isEnabled());
    EXPECT_FALSE(form.btnLoeschen->isEnabled());
    EXPECT_FALSE(form.editName->isReadOnly());

    form.editName->setFocus();
    QTest::keyClicks(form.editName, QStringLiteral("Bernd"));
    // Drops the calls made by Neu, so the next comparison holds only those of the save.
    form.log.clear();
    click(form.btnSpeichern);
    EXPECT_EQ(form.log, QStringList({"requitedField", "speichern", "KetteRel", "DisableEdit"}));
    EXPECT_EQ(names(db.database()), QStringList({"Anna", "Bernd"}));
    EXPECT_FALSE(form.editing);
    EXPECT_EQ(form.btnNeu->caption(), QStringLiteral("&Neu"));
    EXPECT_TRUE(form.tlbTop->isEnabled());
    EXPECT_FALSE(form.btnSpeichern->isEnabled());
    EXPECT_TRUE(form.editName->isReadOnly());
}

TEST(EditingProtocol, SaveAndNewKeepsEditingWithAFreshRecord)
{
    TempDatabase db;
    createTable(db);
    TfrmMitglied form(db.database());
    showActive(form);
    click(form.btnNeu);
    form.editName->setFocus();
    QTest::keyClicks(form.editName, QStringLiteral("Clara"));
    form.log.clear();
    // The second press on this button finds the window editing, so it means save and new.
    click(form.btnNeu);
    // No DisableEdit here, unlike after Speichern: edit mode stays on from one record to the next.
    EXPECT_EQ(form.log, QStringList({"requitedField", "speichern", "KetteRel", "erzeugen"}));
    EXPECT_TRUE(form.editing);
    EXPECT_EQ(names(db.database()), QStringList({"Anna", "Clara"}));
    // Clara is stored already, so the Insert state belongs to the fresh record appended by
    // erzeugen.
    EXPECT_EQ(form.cdsDaten->state(), TDataSetState::Insert);
}

TEST(EditingProtocol, ChangeThenDiscardLeavesDatabaseAndRowUnchanged)
{
    TempDatabase db;
    createTable(db);
    TfrmMitglied form(db.database());
    showActive(form);
    click(form.btnAendern);
    EXPECT_EQ(form.log, QStringList({"EnableEdit", "aenderen"}));
    form.editName->setFocus();
    // Selecting the text makes the typing replace Anna instead of adding to it.
    form.editName->selectAll();
    QTest::keyClicks(form.editName, QStringLiteral("Änne"));
    form.log.clear();
    click(form.btnVerwerfen);
    EXPECT_EQ(form.log, QStringList({"DisableEdit", "verwerfen"}));
    EXPECT_EQ(names(db.database()), QStringList({"Anna"}));
    // The table was never touched; this line and the next show that the dataset and the control
    // went back to the old value as well.
    EXPECT_EQ(form.cdsDaten->fieldByName(QStringLiteral("NAME"))->asString(), QStringLiteral("Anna"));
    EXPECT_EQ(form.editName->text(), QStringLiteral("Anna"));
}

TEST(EditingProtocol, DeleteGoesThroughTheSectionsOwnHandler)
{
    TempDatabase db;
    createTable(db);
    TfrmMitglied form(db.database());
    showActive(form);
    click(form.btnLoeschen);
    EXPECT_EQ(form.log, QStringList({"loeschen"}));
    EXPECT_TRUE(names(db.database()).isEmpty());
}

TEST(EditingProtocol, EmptyRequiredFieldShowsMessageAndStaysEditing)
{
    TempDatabase db;
    createTable(db);
    TfrmMitglied form(db.database());
    showActive(form);
    click(form.btnNeu);
    MessageBoxAnswerer answer(QStringLiteral("OK"));
    // Nothing was typed, so NAME is still empty and the check refuses before speichern can run.
    click(form.btnSpeichern);
    EXPECT_EQ(answer.texts, QStringList({QStringLiteral("Feld NAME darf nicht leer sein ")}));
    EXPECT_TRUE(form.editing);
    EXPECT_EQ(names(db.database()), QStringList({"Anna"}));

    // OK while editing saves as well, and does not close on the same error.
    click(form.btnOK);
    EXPECT_TRUE(form.isVisible());
    // The answerer has now seen the same check fail twice, once for Speichern and once for OK.
    EXPECT_EQ(answer.texts.size(), 2);
}

// The close box while editing asks; Nein discards the record and closes.
TEST(EditingProtocol, ClosingWhileEditingAsksAndNeinDiscardsTheRecord)
{
    TempDatabase db;
    createTable(db);
    TfrmMitglied form(db.database());
    showActive(form);
    click(form.btnNeu);
    form.editName->setFocus();
    QTest::keyClicks(form.editName, QStringLiteral("Dora"));
    form.log.clear();
    MessageBoxAnswerer nein(QStringLiteral("&Nein"));
    form.close();   // the close box
    EXPECT_EQ(nein.texts.size(), 1);
    // The same result as the list dialog's Abbrechen gives; OK gives 1.
    EXPECT_EQ(form.result(), 2);
    // Only the first two calls are compared, which leaves open what closing the window calls
    // afterwards.
    EXPECT_EQ(form.log.mid(0, 2), QStringList({"DisableEdit", "verwerfen"}));
    EXPECT_FALSE(form.cdsDaten->active());
    EXPECT_EQ(names(db.database()), QStringList({"Anna"}));
}

TEST(EditingProtocol, ToolBarButtonsCloseWithNavigationCodes)
{
    TempDatabase db;
    createTable(db);
    TfrmMitglied form(db.database());
    const std::pair<TQVRButton *, int> cases[] = {
        {form.btnBuchung, ncBuchung}, {form.btnAbrechnung, ncAbrechnung}, {form.btnInventar, ncInventar},
        {form.btnSpend, ncSpende}, {form.btnStammdaten, ncStammdaten}, {form.btnEnden, ncHauptmenue}};
    for (const auto &[button, code] : cases) {
        // The click in the previous round closed the window, so it is shown again for each button.
        showActive(form);
        click(button);
        EXPECT_EQ(form.result(), code) << button->objectName().toStdString();
        EXPECT_FALSE(form.isVisible());
    }
}

// "Auswertungen" opens the print centre once it is registered; the section window stays.
TEST(EditingProtocol, ReportsButtonOpensThePrintCentreAndTheWindowStays)
{
    TempDatabase db;
    createTable(db);
    // The entry is static and shared by all section windows. It is emptied first so that the test
    // does not depend on what ran before.
    TfrmCustomMainForm::auswertungEntry() = {};
    {
        TfrmMitglied ohne(db.database());
        EXPECT_FALSE(ohne.btnAuswertung->isEnabled());
    }
    int geoeffnet = 0;
    // Set before the window is built: the one above had its button disabled without ever being
    // shown.
    TfrmCustomMainForm::auswertungEntry() = [&] { return ++geoeffnet; };
    TfrmMitglied form(db.database());
    showActive(form);
    ASSERT_TRUE(form.btnAuswertung->isEnabled());
    click(form.btnAuswertung);
    EXPECT_EQ(geoeffnet, 1);
    EXPECT_TRUE(form.isVisible());
    // The stored function refers to the local counter, so it must not stay registered after this
    // test ends.
    TfrmCustomMainForm::auswertungEntry() = {};
}

TEST(EditingProtocol, PushButtonsOfASectionWindowHaveTheAquaFace)
{
    TempDatabase db;
    createTable(db);
    TfrmMitglied form(db.database());
    showActive(form);
    for (TQVRButton *b : {form.btnNeu, form.btnSpeichern, form.btnLoeschen, form.btnEnden}) {
        EXPECT_EQ(b->color(), QColor(148, 206, 236)) << b->objectName().toStdString();
        EXPECT_EQ(b->buttonStyle(), bsModern) << b->objectName().toStdString();
    }
}

TEST(EditingProtocol, SectionWindowKeepsMinimumSize)
{
    TempDatabase db;
    createTable(db);
    TfrmMitglied form(db.database());
    showActive(form);
    form.resize(400, 300);
    EXPECT_GE(form.width(), 800);
    EXPECT_GE(form.height(), 600);
}

namespace {

// The list dialog counterpart to the section window. It keeps no log; its tests look at the
// controls, the dataset and the table.
class TfrmMitgliedListe : public TfrmCustomGridEditDialog
{
public:
    TDBEdit *editName = nullptr;

    explicit TfrmMitgliedListe(const QSqlDatabase &db)
        : TfrmCustomGridEditDialog(nullptr, db)
    {
        editName = new TDBEdit(grbInhalt);
        editName->setDataSource(dscDaten);
        editName->setDataField(QStringLiteral("NAME"));
        grbInhaltLayout->addWidget(editName);
        qryDaten->setSQL(QStringLiteral("SELECT ID, NAME FROM MITGLIED ORDER BY ID"));
        // Marking the key in AfterOpen repeats it on every opening, which matters because this
        // dialog reads its rows anew after a save.
        cdsDaten->AfterOpen = [](TClientDataSet &ds) { ds.fieldByName(QStringLiteral("ID"))->setInKey(true); };
        cdsDaten->open();
    }

protected:
    void erzeugen() override
    {
        TfrmCustomGridEditDialog::erzeugen();
        // A fixed ID, so only one new row can be in the table at a time; the tests delete ID 5
        // again before they add another. The base class call comes first because the value needs a
        // new record to go into.
        cdsDaten->fieldByName(QStringLiteral("ID"))->setAsInteger(5);
    }
};

} // namespace

TEST(GridEditDialog, SaveStoresAndReloadsNewThenCancelDiscards)
{
    TempDatabase db;
    createTable(db);
    {
        TfrmMitgliedListe dlg(db.database());
        showActive(dlg);
        click(dlg.btnNeu);
        EXPECT_FALSE(dlg.fraGrid->grbGrid->isEnabled());
        EXPECT_FALSE(dlg.editName->isReadOnly());
        dlg.editName->setFocus();
        QTest::keyClicks(dlg.editName, QStringLiteral("Emil"));
        click(dlg.btnSpeichern);
        EXPECT_EQ(names(db.database()), QStringList({"Anna", "Emil"}));
        EXPECT_FALSE(dlg.editing);
        EXPECT_TRUE(dlg.fraGrid->grbGrid->isEnabled());
        EXPECT_TRUE(dlg.btnNeu->isEnabled());
        EXPECT_FALSE(dlg.btnSpeichern->isEnabled());
        EXPECT_EQ(dlg.cdsDaten->recordCount(), 2);
        // No change is left waiting in the dataset after the save.
        EXPECT_EQ(dlg.cdsDaten->changeCount(), 0) << "reloaded from the database";
        EXPECT_EQ(dlg.fraGrid->dbgDaten->model()->rowCount(), 2);
    }
    // Brings the table back to Anna alone, as the blocks below expect.
    db.exec(QStringLiteral("DELETE FROM MITGLIED WHERE ID = 5"));
    {
        TfrmMitgliedListe dlg(db.database());
        showActive(dlg);
        click(dlg.btnNeu);
        dlg.editName->setFocus();
        QTest::keyClicks(dlg.editName, QStringLiteral("Fritz"));
        MessageBoxAnswerer nein(QStringLiteral("&Nein"));
        click(dlg.btnAbbrechen);
        EXPECT_EQ(nein.texts.size(), 1);
        EXPECT_EQ(dlg.result(), 2);
        EXPECT_EQ(names(db.database()), QStringList({"Anna"}));
    }
    {
        TfrmMitgliedListe dlg(db.database());
        showActive(dlg);
        // Without a record being edited OK just closes the dialog and writes nothing.
        click(dlg.btnOK);
        EXPECT_EQ(dlg.result(), 1);
        EXPECT_EQ(names(db.database()), QStringList({"Anna"}));
    }
}

namespace {

class TfrmKontoListe : public TfrmCustomGridDialog
{
public:
    // The condition goes between FROM and ORDER BY as it stands, so it must bring its own WHERE;
    // left empty, it lists all rows.
    explicit TfrmKontoListe(const QSqlDatabase &db, const QString &where = QString())
        : TfrmCustomGridDialog(nullptr, db)
    {
        qryDaten->setSQL(QStringLiteral("SELECT ID, NUMMER FROM KONTO ") + where + QStringLiteral(" ORDER BY NUMMER"));
        cdsDaten->open();
    }
};

int currentNummer(TfrmKontoListe &dlg)
{
    return dlg.cdsDaten->fieldByName(QStringLiteral("NUMMER"))->asInteger();
}

} // namespace

TEST(GridDialog, DigitKeysSortingAndDoubleClick)
{
    TempDatabase db;
    db.exec(QStringLiteral("CREATE TABLE KONTO (ID INTEGER NOT NULL, NUMMER INTEGER)"));
    // The hundreds 1, 2 and 6 are present, 9 is missing, and 1010 is the one number above 999.
    const int rows[][2] = {{1, 110}, {2, 120}, {3, 210}, {4, 250}, {5, 610}, {6, 1010}};
    for (const auto &r : rows)
        db.exec(QStringLiteral("INSERT INTO KONTO (ID, NUMMER) VALUES (%1, %2)").arg(r[0]).arg(r[1]));

    TfrmKontoListe dlg(db.database());
    showActive(dlg);
    TDBGrid *grid = dlg.fraGrid->dbgDaten;
    EXPECT_TRUE(grid->hasFocus());

    // The rounds build on each other. Key 2 goes to 210, the first of the 200s; 9 finds nothing
    // and leaves 210 current; 6 and the asterisk go on to 610 and 1010. Key 1 then has to move
    // back up to 110, so the search is not limited to the rows below the current one.
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        int expected;
    } keys[] = {
        {Qt::Key_2, Qt::NoModifier, 210},
        {Qt::Key_9, Qt::NoModifier, 210},        // no 900s: stays
        {Qt::Key_6, Qt::KeypadModifier, 610},
        {Qt::Key_Asterisk, Qt::KeypadModifier, 1010},
        {Qt::Key_1, Qt::NoModifier, 110},
    };
    for (const auto &k : keys) {
        QTest::keyClick(grid, Qt::Key(k.key), k.mods);
        EXPECT_EQ(currentNummer(dlg), k.expected) << k.key;
    }

    // The query delivers the rows in ascending order, which is why the first click turns the order
    // round.
    emit grid->titleClick(QStringLiteral("NUMMER"));
    // Moves to the top row, so that the number read next shows the sort order and not the row
    // selected earlier.
    dlg.cdsDaten->first();
    EXPECT_EQ(currentNummer(dlg), 1010) << "first click sorts descending";
    emit grid->titleClick(QStringLiteral("NUMMER"));
    dlg.cdsDaten->first();
    EXPECT_EQ(currentNummer(dlg), 110) << "second click ascending";

    emit grid->rowDoubleClicked();
    EXPECT_EQ(dlg.result(), 1);

    // No number is above 5000, so this list has no row that a double click could choose.
    TfrmKontoListe empty(db.database(), QStringLiteral("WHERE NUMMER > 5000"));
    showActive(empty);
    emit empty.fraGrid->dbgDaten->rowDoubleClicked();
    EXPECT_TRUE(empty.isVisible()) << "an empty list does not close";
}

// OK while editing saves first, in a list dialog as in a section window: a
// row the database refuses keeps the window open with the row pending, and
// once it can be stored OK writes it and closes.
TEST(EditingProtocol, OkWhileEditingClosesOnlyOnceTheRowIsStored)
{
    TempDatabase db;
    createTable(db);
    TfrmMitglied form(db.database());
    TfrmMitgliedListe liste(db.database());
    struct Fall
    {
        const char *name;
        // Both windows are reached through their common base for showing, edit mode and result;
        // the buttons and the edit field are passed separately.
        TfrmBasicForm *fenster;
        TQVRButton *btnNeu;
        TQVRButton *btnOK;
        TDBEdit *editName;
        // 2 comes from nextId of the section window, 5 is the fixed ID of the list dialog.
        int id;   // the ID the window gives a new row
    };
    const Fall faelle[] = {{"Abschnittsfenster", &form, form.btnNeu, form.btnOK, form.editName, 2},
                           {"Listendialog", &liste, liste.btnNeu, liste.btnOK, liste.editName, 5}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        showActive(*f.fenster);
        click(f.btnNeu);
        f.editName->setFocus();
        QTest::keyClicks(f.editName, QStringLiteral("Gustav"));
        // Takes the ID of the pending row. With ID as primary key, storing Gustav must now fail
        // although the required field is filled.
        db.exec(QStringLiteral("INSERT INTO MITGLIED (ID, NAME) VALUES (%1, 'belegt')").arg(f.id));

        click(f.btnOK);
        EXPECT_TRUE(f.fenster->isVisible());
        EXPECT_TRUE(f.fenster->editing);

        // With the ID free again, the same pending row can be stored by the second OK; nothing is
        // typed again.
        db.exec(QStringLiteral("DELETE FROM MITGLIED WHERE ID = %1").arg(f.id));
        click(f.btnOK);
        EXPECT_FALSE(f.fenster->isVisible());
        EXPECT_EQ(f.fenster->result(), 1);
        EXPECT_FALSE(f.fenster->editing);
        EXPECT_EQ(names(db.database()), QStringList({"Anna", "Gustav"}));
        // Removes Gustav so that the next window also starts from Anna alone.
        db.exec(QStringLiteral("DELETE FROM MITGLIED WHERE ID = %1").arg(f.id));
    }
    // Only the section window keeps a log. Its last four entries come from the second OK; KetteRel
    // and DisableEdit follow only a save that succeeded.
    EXPECT_EQ(form.log.mid(form.log.size() - 4),
              QStringList({"requitedField", "speichern", "KetteRel", "DisableEdit"}));
}
