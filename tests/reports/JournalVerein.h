/*
 * Fills the test database in two layers on top of the base fixture: one class offers raw INSERT
 * helpers for accounts and bookings, the other calls them from its constructor, so the data is in
 * place as soon as the object exists. Tax, area split and deduction flags are passed in as
 * finished figures and written unchanged; nothing is computed or checked for consistency here.
 * Changing an amount therefore means changing its split and tax figures by hand, along with the
 * expected results that rest on them.
 */
#pragma once

// The bookings of the fixture club-year 2024 that the journals and tax lists
// print (on top of BerichtVerein's chart). Figures worked out by hand in
// JournalBerichteTest.cpp.
//
//   Beleg  Datum  Betrag  G / F   S (rate)    what it shows
//     1  01.01.   500,00  999/100   -         opening booking Kasse, first of two
//     2  01.01.   250,00  999/100   -         second opening booking Kasse
//     3  01.01. 3.000,00  999/110   -         opening booking Girokonto
//    10  15.01. 1.200,00  200/110  925 (0)    tax-free income, area I
//    11  10.02.   119,00  500/100  910 (19)   no text: prints the account's name
//    12  12.03.    53,50  500/100  911 (7)
//    13  05.04.  -238,00  600/110  930 (19)   I 50 V 10 Z 30 W 10, only V deducts
//    14  20.05.   -59,50  600/100  939 (19)   non-deductible input tax
//    15  10.06. 1.000,00  200/110  925        information booking (IS_INFO 1)
//    16  15.07.    80,00  210/100  925 (0)    IS_INFO null: an ordinary booking
//    17  20.08.  -100,00  600/110  946 (19)   reverse charge, linked to Beleg 13
//    18  25.08.   -50,00  600/110  946 (19)   reverse charge without linked booking
//    19  10.09.    23,80  600/110  930 (19)   refund of input tax
//    20  30.09.  -119,00  600/100  930 (19)   information booking (IS_INFO 1)

#include "BerichtVerein.h"

#include <QSqlError>
#include <QSqlQuery>

#include <array>

// BerichtVerein with the helpers that add accounts and bookings by hand.
class JournalBuchungen : public BerichtVerein
{
public:
    using Teile = std::array<double, 4>;

    // The row ID is derived as 100 + nummer, so account 911 gets ID 1011 and a number used twice
    // yields the same ID twice. All four area shares are stored as 0; a booking brings its own
    // split.
    void konto(int nummer, const QString &name, int gruppe)
    {
        QSqlQuery q(database());
        q.prepare(QStringLiteral("INSERT INTO KONTO (ID, NUMMER, BEZEICHNUNG, STATUS, I_ANTEIL, V_ANTEIL, Z_ANTEIL, "
                                 "W_ANTEIL, KONTO_GROUP_ID, SOLLDRUCKEN, IST_MANUELL, VEREIN_ID) "
                                 "VALUES (?, ?, ?, '', 0, 0, 0, 0, ?, 1, 0, ?)"));
        // Positional binding: this order must match the five question marks, which skip the
        // literals for STATUS, the shares, SOLLDRUCKEN and IST_MANUELL.
        for (const QVariant &w : QVariantList{100 + nummer, nummer, name, gruppe, kID})
            q.addBindValue(w);
        // EXPECT rather than ASSERT, because ASSERT returns from the function and does not compile
        // in a constructor; a failed insert is reported and the filling goes on.
        EXPECT_TRUE(q.exec()) << nummer;
    }

    // Each array is in the order I, V, Z, W, with abzug covering only I, V and Z. An empty {}
    // gives zeros. Betrag and the split amounts are gross and carry the sign of the booking,
    // negative for expenses. fBuchung takes the ID of another booking, not its Beleg number; -1
    // means no link.
    void buchung(int id, int beleg, int monat, int tag, double betrag, int g, int f, int s, double prozent,
                 double sBetrag, Teile anteile, Teile betraege, Teile steuern, std::array<int, 3> abzug,
                 const QVariant &info, const QString &text, int fBuchung = -1, double inventarBetrag = 0,
                 double bemessung = 0, double ust = 0)
    {
        QSqlQuery q(database());
        q.prepare(QStringLiteral(
            "INSERT INTO BUCHUNG (ID, BELEG_NR, DATUM, BETRAG, G_KONTO_NR, F_KONTO_NR, S_KONTO_NR, S_PROZENT, S_BETRAG, "
            "I_ANTEIL, V_ANTEIL, Z_ANTEIL, W_ANTEIL, I_BETRAG, V_BETRAG, Z_BETRAG, W_BETRAG, I_STEUER, V_STEUER, "
            "Z_STEUER, W_STEUER, IS_I_ABZUGFAEHIG, IS_V_ABZUGFAEHIG, IS_Z_ABZUGFAEHIG, BEMERKUNG, INVENTAR_ZWECK, "
            "INVENTAR_BETRAG, MIT_VST_ABZUG, FBUCHUNG_ID, INVENTAR_ID, SPENDQUITTUNG_ID, VEREIN_ID, "
            "BEMESSUNGS_GRUNDLAGE, UST_BETRAG, VST_BETRAG, IS_MANUELL, IS_INFO, UST_ID_NR, IS_PAUSCHAL) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, -1, ?, 0, ?, -1, -1, ?, "
            "?, ?, 0, 0, ?, '', 0)"));
        // The list is built strictly in column order, 31 values for 31 question marks. A new
        // column needs its place in the column list, in VALUES and here.
        QVariantList werte{id, beleg, QDate(kJahr, monat, tag), betrag, g, f, s, prozent, sBetrag};
        for (double a : anteile)
            werte << a;
        for (double b : betraege)
            werte << b;
        for (double st : steuern)
            werte << st;
        // inventarBetrag goes before fBuchung, the reverse of the parameter order, because
        // INVENTAR_BETRAG precedes FBUCHUNG_ID in the statement.
        werte << abzug[0] << abzug[1] << abzug[2] << text << inventarBetrag << fBuchung << kID << bemessung << ust << info;
        for (const QVariant &w : werte)
            q.addBindValue(w);
        EXPECT_TRUE(q.exec()) << id << " " << q.lastError().text().toStdString();
    }
};

class JournalVerein : public JournalBuchungen
{
public:
    JournalVerein()
    {
        konto(911, QStringLiteral("Umsatzsteuer 7 %"), 8);
        konto(925, QStringLiteral("steuerfreie Umsätze"), 8);
        konto(939, QStringLiteral("nicht abzugsf. Vorsteuer"), 8);
        konto(946, QStringLiteral("Bauleistungen § 13b"), 8);
        konto(999, QStringLiteral("Eröffnungsbilanz"), 1);
        // A default-constructed QVariant is bound as SQL NULL, which is how Beleg 16 gets an
        // IS_INFO that is neither 0 nor 1.
        const QVariant info1 = 1, info0 = 0, infoNull;
        // area splits of account 600 (I 50 V 10 Z 30 W 10) with their taxes at 19 %
        const Teile teile600 = {50, 10, 30, 10};
        buchung(1, 1, 1, 1, 500, 999, 100, 0, 0, 0, {}, {}, {}, {0, 0, 0}, info0, QStringLiteral("Anfangsbestand Kasse"));
        buchung(2, 2, 1, 1, 250, 999, 100, 0, 0, 0, {}, {}, {}, {0, 0, 0}, info0, QStringLiteral("Wechselgeld"));
        buchung(3, 3, 1, 1, 3000, 999, 110, 0, 0, 0, {}, {}, {}, {0, 0, 0}, info0, QStringLiteral("Anfangsbestand Giro"));
        buchung(4, 10, 1, 15, 1200, 200, 110, 925, 0, 0, {100, 0, 0, 0}, {1200, 0, 0, 0}, {}, {0, 0, 0}, info0,
                QStringLiteral("Beiträge Januar"));
        buchung(5, 11, 2, 10, 119, 500, 100, 910, 19, 19, {0, 0, 0, 100}, {0, 0, 0, 119}, {0, 0, 0, 19}, {0, 0, 0}, info0,
                QString());
        buchung(6, 12, 3, 12, 53.5, 500, 100, 911, 7, 3.5, {0, 0, 0, 100}, {0, 0, 0, 53.5}, {0, 0, 0, 3.5}, {0, 0, 0},
                info0, QStringLiteral("Kuchenverkauf"));
        buchung(7, 13, 4, 5, -238, 600, 110, 930, 19, -38, teile600, {-119, -23.8, -71.4, -23.8}, {-19, -3.8, -11.4, -3.8},
                {0, 1, 0}, info0, QStringLiteral("Papier und Toner"), -1, 19);
        // Has the same split and V flag as Beleg 13, but its tax account is 939 instead of 930, so
        // the flag alone does not tell the two apart.
        buchung(8, 14, 5, 20, -59.5, 600, 100, 939, 19, -9.5, teile600, {-29.75, -5.95, -17.85, -5.95},
                {-4.75, -0.95, -2.85, -0.95}, {0, 1, 0}, info0, QStringLiteral("Porto"));
        buchung(9, 15, 6, 10, 1000, 200, 110, 925, 0, 0, {100, 0, 0, 0}, {1000, 0, 0, 0}, {}, {0, 0, 0}, info1,
                QStringLiteral("Info-Buchung"));
        buchung(10, 16, 7, 15, 80, 210, 100, 925, 0, 0, {100, 0, 0, 0}, {80, 0, 0, 0}, {}, {0, 0, 0}, infoNull,
                QStringLiteral("Spende Sommerfest"));
        // The 7 is the ID of the booking with Beleg 13. For reverse charge the tax stays out of
        // S_BETRAG and the split; it is stored as a positive base of 100 and UST_BETRAG of 19,
        // although the booking itself is -100.
        buchung(11, 17, 8, 20, -100, 600, 110, 946, 19, 0, teile600, {-50, -10, -30, -10}, {}, {0, 1, 0}, info0,
                QStringLiteral("Bauleistung Dach"), 7, 0, 100, 19);
        // Same pattern with half the figures: base 50 at 19 % gives 9.5, and -1 leaves the link
        // empty.
        buchung(12, 18, 8, 25, -50, 600, 110, 946, 19, 0, teile600, {-25, -5, -15, -5}, {}, {0, 1, 0}, info0,
                QStringLiteral("Bauleistung Rinne"), -1, 0, 50, 9.5);
        // A refund on an expense account: amount, split and tax are all positive, so they reduce
        // the totals of the negative expense bookings when summed.
        buchung(13, 19, 9, 10, 23.8, 600, 110, 930, 19, 3.8, teile600, {11.9, 2.38, 7.14, 2.38}, {1.9, 0.38, 1.14, 0.38},
                {0, 1, 0}, info0, QStringLiteral("Gutschrift Toner"));
        buchung(14, 20, 9, 30, -119, 600, 100, 930, 19, -19, teile600, {-59.5, -11.9, -35.7, -11.9},
                {-9.5, -1.9, -5.7, -1.9}, {0, 1, 0}, info1, QStringLiteral("Info Bürobedarf"));
    }
};
