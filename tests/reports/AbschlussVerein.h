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
//     I 500,02 + the remaining cent (the largest share) = 500,03, V 100,00, Z 300,01, W 100,00
//
//   year-end statement (income, expenses, depreciation, result):
//     I  1.500,00  -195,00 (600: -100, 990 deductible tax -95)  500,03   +804,97
//     V     50,00   -20,00                                     100,00    -70,00
//     Z    400,00  -160,00                                     300,01    -60,01
//     W    595,00  -265,00 (600 -20, 500 -150, 990 tax -95)    100,00   +230,00
//     sum 2.545,00 -640,00 1.000,04; gain 1.034,97, loss -130,01, total +904,96
//   result determination: area I without the input tax: -100,00, result +899,97;
//     taxable V + Z + W: 1.045,00, 445,00, 500,01, gain 230,00, loss 130,01, result 99,99
//   statement of assets: 100 Kasse 500,00 -> 1.545,00 (+1.045,00),
//     110 Girokonto 2.000,00 (both opening bookings) -> 1.860,00 (-140,00);
//     accounts 2.500,00 -> 3.405,00 (+905,00), assets 5.000,00 -> 3.999,96 (-1.000,04),
//     total 7.500,00 -> 7.404,96 (-95,04)
//
//   donors: 1 Frau Anna Beispiel, Lindenweg 3 b, 12345 Musterstadt, Tel. 0301-123456, Fax 0301-654321;
//     2 Bernd Ohnefurcht (no prefix), Gartenstraße 12 (no suffix), 54321 Neustadt, telephone without
//     area code, no fax; 3 Carla Zuletzt without receipts
//   receipts: 1 money 300,00 of donor 1 on 10.03. (voucher 2): waiver "Ja", exemption notice, membership
//     sentence; 2 in kind 150,00 of donor 2 on 01.06. (no words stored), private assets and documents,
//     separate notice; 3 money 50,00 of donor 1 on 24.12. (voucher 5); 4 money 25,50 of donor 1 on
//     05.05. (voucher 4): donor 1 gave 375,50 in all
//
//   cost centre 7 Kasse Fest besides 10 and 20; settlements (cost centre, voucher, counter account, amount):
//     07: 5 (500) +50,00, 9 (500) -50,00: surplus 0
//     10: 4 (280) +400,00 "Kursgebühren Jugend", 10 (280) -100,00 without remark (the booking's "Trainer"):
//         income 400,00, expenses -100,00, surplus 300,00
//     20: 2 (210) +300,00, 6 (600) -30,00, 9 (500) 0,00: income 300,00, expenses -30,00, surplus 270,00
//   plans: 2024 10/280 +500, 10/500 +200, 20/600 -50, 20/260 0; 2025 10/280 +600; 2023 20/210 +250
//   comparison 2024: 07 500 0 (no plan); 10 280 300/500/-200, 500 -/200/-200; 20 260 -/0/0, 600 -30/-50/+20,
//     210 300/-/+300, 500 0/-/0: sums 07 0/0/0, 10 +300/+700/-400, 20 +270/-50/+320
//   rows of another club-year (999) with the same numbers never count

#include "BerichtVerein.h"

#include <QSqlQuery>

class AbschlussVerein : public BerichtVerein
{
public:
    AbschlussVerein()
    {
        for (const char *tabelle : {"BUCHUNG", "INVENTAR", "ABRECHNUNG", "PLANUNG", "SPEND_QUITTUNG", "SPENDER"})
            db.exec(QStringLiteral("DELETE FROM %1 WHERE VEREIN_ID IN (%2, 999)").arg(QLatin1String(tabelle)).arg(kID));
        konten();
        buchungen();
        anlage();
        spenden();
        kosten();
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

    void spenden()
    {
        db.exec(QStringLiteral("DELETE FROM ADRESSE WHERE ID IN (901, 902, 903) AND VEREIN_ID = %1").arg(kID));
        const QString adresse = QStringLiteral("INSERT INTO ADRESSE (ID, STRASSE, HAUSENUMMER, HAUSENUMMER_ZUSATZ, PLZ, "
                                               "ORT, TELEFON_VORWAHL, TELEFON_NUMMER, FAX_VORWAHL, FAX_NUMMER, EMAIL, "
                                               "VEREIN_ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        const QVariant null;
        EXPECT_TRUE(sql(adresse, {901, "Lindenweg", "3", "b", "12345", "Musterstadt", "0301", "123456", "0301", "654321",
                                  "anna@example.org", kID}));
        EXPECT_TRUE(sql(adresse, {902, QStringLiteral("Gartenstraße"), "12", null, "54321", "Neustadt", null, "98765",
                                  null, null, null, kID}));
        EXPECT_TRUE(sql(adresse, {903, "Am Ende", "1", null, "12345", "Musterstadt", null, null, null, null, null, kID}));
        const QString spender = QStringLiteral("INSERT INTO SPENDER (ID, NAME_VORSATZ, VORNAME, NAME, ADRESSE_ID, "
                                               "VEREIN_ID) VALUES (?, ?, ?, ?, ?, ?)");
        EXPECT_TRUE(sql(spender, {1, "Frau", "Anna", "Beispiel", 901, kID}));
        EXPECT_TRUE(sql(spender, {2, null, "Bernd", "Ohnefurcht", 902, kID}));
        EXPECT_TRUE(sql(spender, {3, null, "Carla", "Zuletzt", 903, kID}));
        const QString quittung = QStringLiteral(
            "INSERT INTO SPEND_QUITTUNG (ID, SPEND_ART, DATUM, BETRAG, BUCHSTABEN, VEREIN_NAME, VORSITZENDE, "
            "STEUERNUMMER, FINANZAMT, FREISTELLUNG_ERSTELLT_AM, FREISTELLUNG_GUELTIGT_FOR, FOERDERUNG1, FOERDERUNG2, "
            "FOERDERUNG3, ENTNAHME1, ENTNAHME2, ENTNAHME3, ENTNAHME4, ERSTATTUNG, SACHBEZEICHNUNG, BEMERKUNG, "
            "BUCHUNG_ID, SPENDER_ID, VEREIN_ID) VALUES (?, ?, ?, ?, ?, 'Turnverein Musterstadt e. V.', "
            "' Dr. Max Mustermann ', '12/345/67890', 'Finanzamt Musterstadt', ?, '2019 bis 2021', ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?)");
        EXPECT_TRUE(sql(quittung, {1, 1, tag(3, 10), 300, "dreihundert Euro", QDate(2023, 1, 15), 1, 0, 1, 0, 0, 0, 0,
                                   0, null, QStringLiteral("Förderung des Sports"), 2, 1, kID}));
        EXPECT_TRUE(sql(quittung, {2, 2, tag(6, 1), 150, "", QDate(2023, 1, 15), 0, 1, 0, 0, 1, 0, 1, null,
                                   "Tischtennisplatte, 2 Jahre alt", "Jugendarbeit", 0, 2, kID}));
        EXPECT_TRUE(sql(quittung, {3, 1, tag(12, 24), 50, QStringLiteral("fünfzig Euro"), QDate(2023, 1, 15), 1, 0, 1,
                                   0, 0, 0, 0, 1, null, QStringLiteral("Förderung des Sports"), 5, 1, kID}));
        EXPECT_TRUE(sql(quittung, {4, 1, tag(5, 5), 25.5, QStringLiteral("fünfundzwanzig Euro und fünfzig Cent"),
                                   QDate(2023, 1, 15), 1, 0, 1, 0, 0, 0, 0, 0, null,
                                   QStringLiteral("Förderung des Sports"), 4, 1, kID}));
    }

    void kosten()
    {
        EXPECT_TRUE(sql(QStringLiteral("INSERT INTO KOSTENSTELLE (ID, NUMMER, BEZEICHNUNG, VEREIN_ID) VALUES (3, 7, "
                                       "'Kasse Fest', ?)"),
                        {kID}));
        const QString abrechnung = QStringLiteral("INSERT INTO ABRECHNUNG (ID, NUMMER, KOSTENSTELLE_NUMMER, BETRAG, "
                                                  "BEMERKUNG, BUCHUNG_ID, VEREIN_ID) VALUES (?, ?, ?, ?, ?, ?, ?)");
        const QVariant null;
        const QVariantList zeilen[] = {
            {1, 1, 10, 400, QStringLiteral("Kursgebühren Jugend"), 4, kID},
            {2, 2, 10, -100, null, 10, kID},
            {3, 3, 20, -30, QStringLiteral("Anteil Büro"), 6, kID},
            {4, 4, 20, 300, QStringLiteral("Spende Senioren"), 2, kID},
            {5, 5, 20, 0, QStringLiteral("ohne Betrag"), 9, kID},
            {6, 6, 7, 50, QStringLiteral("Fest Einnahme"), 5, kID},
            {7, 7, 7, -50, QStringLiteral("Fest Ausgabe"), 9, kID},
            {8, 8, 10, 999, QStringLiteral("fremd"), 4, 999},
        };
        for (const QVariantList &z : zeilen)
            EXPECT_TRUE(sql(abrechnung, z)) << z.value(0).toInt();
        const QString planung = QStringLiteral("INSERT INTO PLANUNG (ID, JAHR, KONTO_NUMMER, KOSTENSTELLE_NUMMER, "
                                               "PLAN_BETRAG, BEMERKUNG, VEREIN_ID) VALUES (?, ?, ?, ?, ?, ?, ?)");
        const QVariantList plaene[] = {
            {1, 2024, 280, 10, 500, QStringLiteral("Kurse"), kID},
            {2, 2024, 600, 20, -50, QStringLiteral("Büro"), kID},
            {3, 2024, 500, 10, 200, QStringLiteral("Kiosk"), kID},
            {4, 2025, 280, 10, 600, QStringLiteral("Kurse 2025"), kID},
            {5, 2023, 210, 20, 250, QStringLiteral("Spenden 2023"), kID},
            {6, 2024, 260, 20, 0, QStringLiteral("nichts"), kID},
            {7, 2024, 280, 10, 9999, QStringLiteral("fremd"), 999},
        };
        for (const QVariantList &p : plaene)
            EXPECT_TRUE(sql(planung, p)) << p.value(0).toInt();
    }

    void anlage()
    {
        EXPECT_TRUE(sql(QStringLiteral("INSERT INTO INVENTAR (ID, NUMMER, TEIL_NR, BESCHREIBUNG, AFA, JAHRE, A_BETRAG, "
                                       "B_BETRAG, E_BETRAG, ABSCHREIBUNG, ABSCHREIBUNG_ART, INVENTAR_GROUP_ID, VEREIN_ID) "
                                       "VALUES (1, 220, 1, 'Beamer', 20, 5, 5000, 5000, 3999.96, 1000.04, 1, 7, ?)"),
                        {kID}));
    }
};
