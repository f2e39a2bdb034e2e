#pragma once

// The fixture club-year of BerichtVerein with the bookings of a year, one
// asset, settlements, plans, donors and receipts, for the year-end,
// settlement and donation reports. Every figure below is worked out by hand.
//
//   further accounts: 260 Zinserträge (V), 280 Sportkurse (Z), 990 Investitionen (7), 999 Eröffnungssaldo
//   bookings of 2024 (voucher, date, financial/counter account, amount, area amounts I V Z W, area taxes):
//     -   01.01. 100/999   +500,00  opening Kasse
//     -   01.01. 110/999 +1.000,00  opening Girokonto, twice with the same amount
//     1   15.02. 110/200 +1.200,00  I 1.200
//     2   10.03. 100/210   +300,00  I 300
//     3   20.04. 110/260    +50,00  V 50
//     4   05.05. 100/280   +400,00  Z 400
//     5   01.06. 100/500   +595,00  W 595
//     6   15.07. 110/600   -200,00  I -100, V -20, Z -60, W -20
//     7   01.08. 110/990 -1.190,00  I -595 (tax -95, deductible), W -595 (tax -95)
//     8   01.09. 100/200 +1.000,00  information booking: never counted
//     9   10.10. 100/500   -150,00  W -150
//     10  20.11. 100/280   -100,00  Z -100
//   asset: start 5.000,00, depreciation 1.000,04, end 3.999,96; shares (50/10/30/10 %):
//     I 500,02, V 100,00, Z 300,01 + the remaining cent = 300,02, W 100,00
//
//   year-end statement (income, expenses, depreciation, result):
//     I  1.500,00  -195,00 (600: -100, 990 deductible tax -95)  500,02   +804,98
//     V     50,00   -20,00                                     100,00    -70,00
//     Z    400,00  -160,00                                     300,02    -60,02
//     W    595,00  -265,00 (600 -20, 500 -150, 990 tax -95)    100,00   +230,00
//     sum 2.545,00 -640,00 1.000,04; gain 1.034,98, loss -130,02, total +904,96
//   result determination: area I without the input tax: -100,00, result +899,98;
//     taxable V + Z + W: 1.045,00, 445,00, 500,02, gain 230,00, loss 130,02, result 99,98
//   statement of assets: 100 Kasse 500,00 -> 1.545,00 (+1.045,00),
//     110 Girokonto 2.000,00 (both opening bookings) -> 1.860,00 (-140,00);
//     accounts 2.500,00 -> 3.405,00 (+905,00), assets 5.000,00 -> 3.999,96 (-1.000,04),
//     total 7.500,00 -> 7.404,96 (-95,04)

#include "BerichtVerein.h"

#include <QSqlQuery>

class AbschlussVerein : public BerichtVerein
{
public:
    AbschlussVerein()
    {
        for (const char *tabelle : {"BUCHUNG", "INVENTAR", "ABRECHNUNG", "PLANUNG", "SPEND_QUITTUNG", "SPENDER"})
            db.exec(QStringLiteral("DELETE FROM %1 WHERE VEREIN_ID = %2").arg(QLatin1String(tabelle)).arg(kID));
        konten();
        buchungen();
        anlage();
    }

    // Runs a statement with bound values; false when it fails.
    bool sql(const QString &text, const QVariantList &werte = {})
    {
        QSqlQuery q(db.database());
        if (!q.prepare(text))
            return false;
        for (const QVariant &w : werte)
            q.addBindValue(w);
        return q.exec();
    }

    static QVariant tag(int m, int t) { return QDate(kJahr, m, t); }

    struct TBuchung
    {
        int id;
        QVariant beleg;
        QVariant datum;
        int fKonto;
        int gKonto;
        double betrag;
        double i, v, z, w;
        double iSteuer = 0, wSteuer = 0;
        int info = 0;
        QString text = {};
    };

    void buchung(const TBuchung &b)
    {
        EXPECT_TRUE(sql(QStringLiteral(
                            "INSERT INTO BUCHUNG (ID, BELEG_NR, DATUM, BETRAG, G_KONTO_NR, F_KONTO_NR, S_KONTO_NR, "
                            "I_ANTEIL, V_ANTEIL, Z_ANTEIL, W_ANTEIL, I_BETRAG, V_BETRAG, Z_BETRAG, W_BETRAG, I_STEUER, "
                            "V_STEUER, Z_STEUER, W_STEUER, IS_I_ABZUGFAEHIG, IS_V_ABZUGFAEHIG, IS_Z_ABZUGFAEHIG, IS_INFO, "
                            "BEMERKUNG, FBUCHUNG_ID, INVENTAR_ID, SPENDQUITTUNG_ID, VEREIN_ID) VALUES (?, ?, ?, ?, ?, ?, "
                            "?, 0, 0, 0, 0, ?, ?, ?, ?, ?, 0, 0, ?, ?, 0, 0, ?, ?, 0, 0, 0, ?)"),
                        {b.id, b.beleg, b.datum, b.betrag, b.gKonto, b.fKonto, b.iSteuer || b.wSteuer ? 930 : 0, b.i,
                         b.v, b.z, b.w, b.iSteuer, b.wSteuer, b.iSteuer ? 1 : 0, b.info, b.text, kID}))
            << b.id;
    }

private:
    void konten()
    {
        const QString text = QStringLiteral("INSERT INTO KONTO (ID, NUMMER, BEZEICHNUNG, STATUS, KONTO_GROUP_ID, "
                                            "SOLLDRUCKEN, IST_MANUELL, VEREIN_ID) VALUES (?, ?, ?, '', ?, 1, 0, ?)");
        EXPECT_TRUE(sql(text, {11, 260, QStringLiteral("Zinserträge"), 3, kID}));
        EXPECT_TRUE(sql(text, {12, 280, QStringLiteral("Sportkurse"), 4, kID}));
        EXPECT_TRUE(sql(text, {13, 990, QStringLiteral("Investitionen"), 7, kID}));
        EXPECT_TRUE(sql(text, {14, 999, QStringLiteral("Eröffnungssaldo"), 10, kID}));
    }

    void buchungen()
    {
        const QVariant ohne;
        const TBuchung alle[] = {
            {101, ohne, tag(1, 1), 100, 999, 500, 0, 0, 0, 0},
            {102, ohne, tag(1, 1), 110, 999, 1000, 0, 0, 0, 0},
            {103, ohne, tag(1, 1), 110, 999, 1000, 0, 0, 0, 0},
            {1, 1, tag(2, 15), 110, 200, 1200, 1200, 0, 0, 0, 0, 0, 0, QStringLiteral("Beiträge")},
            {2, 2, tag(3, 10), 100, 210, 300, 300, 0, 0, 0, 0, 0, 0, QStringLiteral("Spende Beispiel")},
            {3, 3, tag(4, 20), 110, 260, 50, 0, 50, 0, 0},
            {4, 4, tag(5, 5), 100, 280, 400, 0, 0, 400, 0, 0, 0, 0, QStringLiteral("Kursgebühren")},
            {5, 5, tag(6, 1), 100, 500, 595, 0, 0, 0, 595},
            {6, 6, tag(7, 15), 110, 600, -200, -100, -20, -60, -20, 0, 0, 0, QStringLiteral("Papier")},
            {7, 7, tag(8, 1), 110, 990, -1190, -595, 0, 0, -595, -95, -95},
            {8, 8, tag(9, 1), 100, 200, 1000, 1000, 0, 0, 0, 0, 0, 1},
            {9, 9, tag(10, 10), 100, 500, -150, 0, 0, 0, -150},
            {10, 10, tag(11, 20), 100, 280, -100, 0, 0, -100, 0, 0, 0, 0, QStringLiteral("Trainer")},
        };
        for (const TBuchung &b : alle)
            buchung(b);
    }

    void anlage()
    {
        EXPECT_TRUE(sql(QStringLiteral("INSERT INTO INVENTAR (ID, NUMMER, TEIL_NR, BESCHREIBUNG, AFA, JAHRE, A_BETRAG, "
                                       "B_BETRAG, E_BETRAG, ABSCHREIBUNG, ABSCHREIBUNG_ART, INVENTAR_GROUP_ID, VEREIN_ID) "
                                       "VALUES (1, 220, 1, 'Beamer', 20, 5, 5000, 5000, 3999.96, 1000.04, 1, 7, ?)"),
                        {kID}));
    }
};
