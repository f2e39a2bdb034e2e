/*
 * Gives the tests of the account dialogs a fresh database with one club and helpers to type into
 * fields and store accounts. SetUp builds the environment over the database, creates the club and
 * empties its chart; only then can konto add accounts, since it draws its IDs from the business
 * object. The current club is a global that TearDown clears again.
 */
#pragma once

#include "ProgrammUmgebung.h"
#include "SchemaDatabase.h"
#include "VereinAnlegen.h"
#include "../ShellTestSupport.h"

#include "app/U_BasicForm.h"
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Verein.h"
#include "common/QVRVariable.h"
#include "data/DTO_Konto.h"
#include "data/DTO_Verein.h"
#include "data/DTO_VereinType.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// Replaces the text of an edit as the user types it, then lets the form
// take the value (the edit's exit check runs).
inline void eingeben(TfrmBasicForm *form, QLineEdit *edit, const QString &text)
{
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    // The loop below sends nothing for an empty text, so the selected content has to be deleted by
    // a key of its own.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar ch : text) {
        // The character travels as the text of the event with key code 0, so umlauts, commas and
        // signs arrive without a matching key on the keyboard.
        QKeyEvent taste(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &taste);
    }
    form->checkFocusedField();
}

// Rounds to whole cents, so sums compare exactly: 1234.56 gives 123456 and -500.0 gives -50000.
inline long long cent(double betrag) { return std::llround(betrag * 100.0); }

// The business objects over a fresh database with the club-year 2015 of
// kVerein as the current one.
class KontenTest : public ::testing::Test
{
protected:
    static constexpr int kVerein = 151345678;

    void SetUp() override
    {
        umgebung = std::make_unique<TProgrammUmgebung>(db.database());
        QVRVerein = vereinAnlegen(kVerein, 2015, QStringLiteral("Musikverein Nord"));
        // Each test builds the chart it needs.
        BuchungBO::getInstance()->deleteKonto(kVerein);
    }

    void TearDown() override
    {
        // The club is released before the environment it was created in.
        QVRVerein.reset();
        umgebung.reset();
    }

    static std::shared_ptr<KontoDTO> konto(int nummer, const QString &titel, const QString &status = QString(),
                                           int ust = 0, int vst = 0)
    {
        BuchungBO *bo = BuchungBO::getInstance();
        auto k = std::make_shared<KontoDTO>();
        k->ID = bo->getNextKontoID(kVerein);
        k->Nummer = nummer;
        k->Bezeichnung = titel;
        k->Status = status;
        k->USTKonto = ust;
        k->VSTKonto = vst;
        // The group follows from the number alone, so a test cannot store an account in a group
        // that does not fit its number.
        k->KontoGroup = std::make_shared<KontoGroupDTO>(BuchungBO::getKontoGroupID(nummer), QString());
        k->SollDrucken = 1;
        k->VereinID = kVerein;
        bo->insertKonto(k);
        return k;
    }

    static void buchen(int fKonto, int gKonto, double betrag)
    {
        BuchungBO *bo = BuchungBO::getInstance();
        auto b = std::make_shared<BuchungDTO>();
        b->ID = bo->getNextBuchungID(kVerein);
        b->Datum = QVRFormat::fromQDate(QDate(2015, 3, 1));
        b->Betrag = betrag;
        b->FKontoNr = fKonto;
        b->GKontoNr = gKonto;
        b->FBuchungID = -1;
        b->InventarID = -1;
        b->InventarZweck = -1;
        b->SpendenQuittungID = -1;
        b->VereinID = kVerein;
        bo->insertBuchung(b);
    }

    // Declared before the environment, so it is destroyed after it.
    SchemaDatabase db;
    std::unique_ptr<TProgrammUmgebung> umgebung;
};
