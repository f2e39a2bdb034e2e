#pragma once

// The small club-year the printed reports are checked against: club-year
// 2024 of "Turnverein Musterstadt e. V." with a hand-made chart, cost
// centres, asset accounts, four listed assets and its master data. The
// figures the reports print from it are worked out by hand in their tests.
//
//   accounts (group: number title, own chart = *):
//     1 Finanzkonten:   100 Kasse *, 110 Girokonto *, 120 frei
//     2 Ideeller:       200 Mitgliedsbeiträge *, 210 Spenden
//     5 wirtschaftl.:   500 Getränkeverkauf * (USt 910 19 %, W 100 %)
//     6 aufzuteilende:  600 Bürobedarf (VSt 930 19 %, I 50 V 10 Z 30 W 10)
//     8 Steuerkonten:   910 Umsatzsteuer 19 % *, 930 Vorsteuer 19 %
//     9 Kostenstellen:  10 Jugendabteilung (a cost centre: never in the chart)
//   cost centres: 10 Jugendabteilung, 20 Seniorensport
//   asset accounts: 150 Pkw * (group 6, degressiv 25 %, 6 years),
//     210 Büromöbel * (7, linear 7,69 %, 13), 220 EDV-Hardware (7, linear 33,33 %, 3),
//     230 frei (7), 250 Sammelposten * (10, manuell 20 %, 5)
//   assets (group, number/part, description: start + addition - disposal - AfA = end):
//     6 150/1 Vereinsbus:  16.875,00 + 0 - 0 - 4.218,75 = 12.656,25 (bought 01.01.2022 for 30.000,00)
//     7 210/1 (no text):   0 + 1.300,00 - 0 - 83,39 = 1.216,61 (bought 15.03.2024, no start date)
//     7 220/1 Notebook:    1.000,00 + 0 - 0 - 400,00 = 600,00 (bought 01.07.2023 for 1.200,00)
//     7 220/2 Drucker:     100,00 + 0 - 50,00 - 50,00 = 0,00 (sold 30.06.2024)
//     and 999/1 Altgerät, whose asset account does not exist: never listed
//   master data: areas I 50, V 10, Z 30, W 10; tax number 12/345/67890;
//     tax office Finanzamt Musterstadt; made on 15.01.2025 by Erika Kassenwart;
//     chairman Dr. Max Mustermann, Hauptstraße 5a, 12345 Musterstadt.

#include "ProgrammUmgebung.h"
#include "SchemaDatabase.h"
#include "VereinAnlegen.h"

#include "bookkeeping/BO_Verein.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "platform/format/QVRFormat.h"

#include <QDate>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

#include <memory>

class BerichtVerein
{
public:
    static constexpr int kID = 24000001;
    static constexpr int kJahr = 2024;

    BerichtVerein() : umgebung(db.database())
    {
        vereinAnlegen(kID, kJahr, QStringLiteral("Turnverein Musterstadt e. V."), QStringLiteral("12-3456-78"));
        for (const char *tabelle : {"KONTO", "KOSTENSTELLE", "INVENTAR_KONTO", "INVENTAR"})
            db.exec(QStringLiteral("DELETE FROM %1 WHERE VEREIN_ID = %2").arg(QLatin1String(tabelle)).arg(kID));
        konten();
        kostenstellen();
        inventarkonten();
        inventar();
        stammdaten();
        QVRVerein = VereinBO::getInstance()->getVerein(kID);
    }

    QSqlDatabase database() const { return db.database(); }
    QString programmPfad() const { return umgebung.pfad(); }

    // Further accounts 300, 301, ... in group 3 (for reports of several pages).
    void weitereKonten(int anzahl)
    {
        for (int i = 0; i < anzahl; ++i)
            konto(1000 + i, 300 + i, QStringLiteral("Zinserträge %1").arg(i + 1), 3, 1);
    }

    SchemaDatabase db;
    TProgrammUmgebung umgebung;

private:
    static QVariant tag(int j, int m, int t) { return QDate(j, m, t); }

    void ausfuehren(const QString &sql, const QVariantList &werte)
    {
        QSqlQuery q(db.database());
        ASSERT_TRUE(q.prepare(sql)) << sql.toStdString();
        for (const QVariant &w : werte)
            q.addBindValue(w);
        ASSERT_TRUE(q.exec()) << sql.toStdString();
    }

    void konto(int id, int nummer, const QString &name, int gruppe, int drucken, QVariant ust = {},
               QVariant ustProzent = {}, QVariant vst = {}, QVariant vstProzent = {}, QVariantList anteile = {})
    {
        if (anteile.isEmpty())
            anteile = {0, 0, 0, 0};
        ausfuehren(QStringLiteral("INSERT INTO KONTO (ID, NUMMER, BEZEICHNUNG, STATUS, I_ANTEIL, V_ANTEIL, Z_ANTEIL, "
                                  "W_ANTEIL, UST_KONTO_NUMMER, UST_PROZENT, VST_KONTO_NUMMER, VST_PROZENT, "
                                  "KONTO_GROUP_ID, SOLLDRUCKEN, IST_MANUELL, VEREIN_ID) "
                                  "VALUES (?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                   {id, nummer, name, anteile[0], anteile[1], anteile[2], anteile[3], ust, ustProzent, vst, vstProzent,
                    gruppe, drucken, kID});
    }

    void konten()
    {
        konto(1, 100, QStringLiteral("Kasse"), 1, 1);
        konto(2, 110, QStringLiteral("Girokonto"), 1, 1);
        konto(3, 120, QStringLiteral("frei"), 1, 1);
        konto(4, 200, QStringLiteral("Mitgliedsbeiträge"), 2, 1, {}, {}, {}, {}, {100, 0, 0, 0});
        konto(5, 210, QStringLiteral("Spenden"), 2, 0, {}, {}, {}, {}, {100, 0, 0, 0});
        konto(6, 500, QStringLiteral("Getränkeverkauf"), 5, 1, 910, 19, {}, {}, {0, 0, 0, 100});
        konto(7, 600, QStringLiteral("Bürobedarf"), 6, 0, {}, {}, 930, 19, {50, 10, 30, 10});
        konto(8, 910, QStringLiteral("Umsatzsteuer 19 %"), 8, 1);
        konto(9, 930, QStringLiteral("Vorsteuer 19 %"), 8, 0);
        konto(10, 10, QStringLiteral("Jugendabteilung"), 9, 1);
    }

    void kostenstellen()
    {
        const QString sql = QStringLiteral("INSERT INTO KOSTENSTELLE (ID, NUMMER, BEZEICHNUNG, VEREIN_ID) VALUES (?, ?, ?, ?)");
        ausfuehren(sql, {1, 20, QStringLiteral("Seniorensport"), kID});
        ausfuehren(sql, {2, 10, QStringLiteral("Jugendabteilung"), kID});
    }

    void inventarkonten()
    {
        const QString sql = QStringLiteral("INSERT INTO INVENTAR_KONTO (ID, NUMMER, BEZEICHNUNG, AFA, JAHRE, ART, "
                                           "INVENTAR_GROUP_ID, SOLLDRUCKEN, IST_MANUELL, VEREIN_ID) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?)");
        ausfuehren(sql, {1, 150, QStringLiteral("Pkw"), 25, 6, 2, 6, 1, kID});
        ausfuehren(sql, {2, 210, QStringLiteral("Büromöbel"), 7.69, 13, 1, 7, 1, kID});
        ausfuehren(sql, {3, 220, QStringLiteral("EDV-Hardware"), 33.33, 3, 1, 7, 0, kID});
        ausfuehren(sql, {4, 230, QStringLiteral("frei"), 0, 0, 1, 7, 1, kID});
        ausfuehren(sql, {5, 250, QStringLiteral("Sammelposten"), 20, 5, 3, 10, 1, kID});
    }

    void anlage(int id, int nummer, int teil, const QString &text, double afa, int jahre, int art, int gruppe,
                double aBetrag, QVariant aDatum, QVariant bBetrag, QVariant bDatum, QVariant zBetrag, QVariant zDatum,
                QVariant vBetrag, QVariant vDatum, double abschreibung, double eBetrag)
    {
        ausfuehren(QStringLiteral("INSERT INTO INVENTAR (ID, NUMMER, TEIL_NR, BESCHREIBUNG, AFA, JAHRE, A_BETRAG, "
                                  "A_DATUM, B_BETRAG, B_DATUM, E_BETRAG, E_DATUM, Z_BETRAG, Z_DATUM, V_BETRAG, V_DATUM, "
                                  "ABSCHREIBUNG, ABSCHREIBUNG_ART, VERKAUFT, INVENTAR_GROUP_ID, VEREIN_ID) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {id, nummer, teil, text, afa, jahre, aBetrag, aDatum, bBetrag, bDatum, eBetrag, tag(2024, 12, 31),
                    zBetrag, zDatum, vBetrag, vDatum, abschreibung, art, vBetrag.isValid() ? 1 : 0, gruppe, kID});
    }

    void inventar()
    {
        const QVariant kein;
        anlage(1, 150, 1, QStringLiteral("Vereinsbus"), 25, 6, 2, 6, 30000, tag(2022, 1, 1), 16875, tag(2024, 1, 1),
               kein, kein, kein, kein, 4218.75, 12656.25);
        // no description, bought this year: no start value, the zero date as its date
        anlage(2, 210, 1, QString(), 7.69, 13, 1, 7, 1300, tag(2024, 3, 15), 0, QDate(1899, 12, 30), 1300,
               tag(2024, 3, 15), kein, kein, 83.39, 1216.61);
        anlage(3, 220, 1, QStringLiteral("Notebook"), 33.33, 3, 1, 7, 1200, tag(2023, 7, 1), 1000, tag(2024, 1, 1),
               kein, kein, kein, kein, 400, 600);
        anlage(4, 220, 2, QStringLiteral("Drucker"), 33.33, 3, 1, 7, 300, tag(2022, 2, 1), 100, tag(2024, 1, 1), kein,
               kein, 50, tag(2024, 6, 30), 50, 0);
        anlage(5, 999, 1, QStringLiteral("Altgerät"), 10, 10, 1, 7, 500, tag(2020, 1, 1), 200, tag(2024, 1, 1), kein,
               kein, kein, kein, 50, 150);
    }

    void stammdaten()
    {
        std::shared_ptr<VereinDTO> v = VereinBO::getInstance()->getVerein(kID);
        ASSERT_TRUE(v);
        v->Stammdaten->SteuerNummer = QStringLiteral("12/345/67890");
        v->Stammdaten->ErstelltAm = QVRFormat::fromQDate(QDate(2025, 1, 15));
        v->Stammdaten->ErstelltVom = QStringLiteral("Erika Kassenwart");
        v->Stammdaten->IProzent = 50;
        v->Stammdaten->VProzent = 10;
        v->Stammdaten->ZProzent = 30;
        v->Stammdaten->WProzent = 10;
        v->Finanzamt->Bezeichnung = QStringLiteral("Finanzamt Musterstadt");
        v->Finanzamt->Nummer = QStringLiteral("2893");
        v->Vorsetzende->NameVorsatz = QStringLiteral("Dr.");
        v->Vorsetzende->Vorname = QStringLiteral("Max");
        v->Vorsetzende->Name = QStringLiteral("Mustermann");
        v->Vorsetzende->Adresse->STRASSE = QStringLiteral("Hauptstraße");
        v->Vorsetzende->Adresse->HAUSENUMMER = QStringLiteral("5");
        v->Vorsetzende->Adresse->HAUSENUMMER_ZUSATZ = QStringLiteral("a");
        v->Vorsetzende->Adresse->PLZ = QStringLiteral("12345");
        v->Vorsetzende->Adresse->ORT = QStringLiteral("Musterstadt");
        VereinBO::getInstance()->updateVerein(v);
    }
};
