// Measures the program's report forms over one club-year in a new database,
// from the query to the PDF file: the complete chart of 2,000 accounts, the
// asset list of 5,000 assets, the year-end statement and the income statement
// over 50,000 bookings, then the journals of the financial
// accounts and of the Sachkonten over 5,000, 50,000 and 200,000 bookings
// (or, only the journals, over the booking counts given as arguments). Each report is one row of a
// table in main(); its figures are printed with the journals' time per 1,000 bookings, so that their
// growth shows. The financial account journal and the Sachkonten journal without allocation must
// each take under 3 s at 50,000 bookings: exit code 0 when they do, 2 when not (1 on errors).
#include "BenchDatenbank.h"
#include "BenchProzess.h"

#include "common/QVRVariable.h"
#include "data/DTO_Stammdaten.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ConnectionTransaction.h"
#include "platform/report/Report.h"
#include "reports/UD_FKontoJournal.h"
#include "reports/UD_GVRechnung.h"
#include "reports/UD_Inventar.h"
#include "reports/UD_Jahresabschluss.h"
#include "reports/UD_Kontoplan.h"
#include "reports/UD_SKontoJournal.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <utility>

namespace {

constexpr int kVerein = 24000001;

// Processor time of the process in milliseconds: steadier than wall time on a busy machine.
long long cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// 2,000 accounts over the ten groups and 5,000 assets over 50 asset accounts.
bool vereinsjahrFuellen(QSqlDatabase &db)
{
    if (!ConnectionTransaction::begin(db))
        return false;
    QSqlQuery konto(db);
    konto.prepare(QStringLiteral("INSERT INTO KONTO (ID, NUMMER, BEZEICHNUNG, STATUS, I_ANTEIL, V_ANTEIL, Z_ANTEIL, "
                                 "W_ANTEIL, UST_KONTO_NUMMER, UST_PROZENT, KONTO_GROUP_ID, SOLLDRUCKEN, VEREIN_ID) "
                                 "VALUES (?, ?, ?, '', 25, 25, 25, 25, 910, 19, ?, 1, ?)"));
    for (int i = 0; i < 2000; ++i) {
        konto.addBindValue(i + 1);
        konto.addBindValue(100 + i);
        konto.addBindValue(QStringLiteral("Konto %1 Einnahmen und Ausgaben").arg(100 + i));
        konto.addBindValue(1 + i / 200);
        konto.addBindValue(kVerein);
        if (!konto.exec())
            return false;
    }
    QSqlQuery ik(db);
    ik.prepare(QStringLiteral("INSERT INTO INVENTAR_KONTO (ID, NUMMER, BEZEICHNUNG, AFA, JAHRE, ART, INVENTAR_GROUP_ID, "
                              "SOLLDRUCKEN, VEREIN_ID) VALUES (?, ?, ?, 10, 10, 1, ?, 1, ?)"));
    for (int i = 0; i < 50; ++i) {
        ik.addBindValue(i + 1);
        ik.addBindValue(100 + i * 10);
        ik.addBindValue(QStringLiteral("Anlagekonto %1").arg(i + 1));
        ik.addBindValue(1 + i / 5);
        ik.addBindValue(kVerein);
        if (!ik.exec())
            return false;
    }
    QSqlQuery inv(db);
    inv.prepare(QStringLiteral("INSERT INTO INVENTAR (ID, NUMMER, TEIL_NR, BESCHREIBUNG, AFA, JAHRE, A_BETRAG, A_DATUM, "
                               "B_BETRAG, B_DATUM, E_BETRAG, E_DATUM, ABSCHREIBUNG, ABSCHREIBUNG_ART, INVENTAR_GROUP_ID, "
                               "VEREIN_ID) VALUES (?, ?, ?, ?, 10, 10, 1000, ?, 800, ?, 700, ?, 100, 1, ?, ?)"));
    for (int i = 0; i < 5000; ++i) {
        const int kontoNr = i % 50;
        inv.addBindValue(i + 1);
        inv.addBindValue(100 + kontoNr * 10);
        inv.addBindValue(i / 50 + 1);
        inv.addBindValue(QStringLiteral("Gegenstand %1").arg(i + 1));
        inv.addBindValue(QDate(2022, 1 + i % 12, 1));
        inv.addBindValue(QDate(2024, 1, 1));
        inv.addBindValue(QDate(2024, 12, 31));
        inv.addBindValue(1 + kontoNr / 5);
        inv.addBindValue(kVerein);
        if (!inv.exec())
            return false;
    }
    return ConnectionTransaction::commit(db);
}

// aAnzahl bookings of the year on the cash and bank accounts 100 to 109
// against the Sachkonten 300 to 1099, one in three an expense split over the
// four areas with input tax, the others income at 19 %; ten opening bookings.
bool buchungenFuellen(QSqlDatabase &db, int aAnzahl)
{
    if (!ConnectionTransaction::begin(db))
        return false;
    QSqlQuery leeren(db);
    if (!leeren.exec(QStringLiteral("DELETE FROM BUCHUNG")))
        return false;
    QSqlQuery b(db);
    b.prepare(QStringLiteral(
        "INSERT INTO BUCHUNG (ID, BELEG_NR, DATUM, BETRAG, G_KONTO_NR, F_KONTO_NR, S_KONTO_NR, S_PROZENT, S_BETRAG, "
        "I_ANTEIL, V_ANTEIL, Z_ANTEIL, W_ANTEIL, I_BETRAG, V_BETRAG, Z_BETRAG, W_BETRAG, I_STEUER, V_STEUER, Z_STEUER, "
        "W_STEUER, IS_I_ABZUGFAEHIG, IS_V_ABZUGFAEHIG, IS_Z_ABZUGFAEHIG, BEMERKUNG, FBUCHUNG_ID, INVENTAR_ID, "
        "SPENDQUITTUNG_ID, VEREIN_ID, IS_INFO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 25, 25, 25, 25, ?, ?, ?, ?, ?, ?, ?, ?, "
        "0, 1, 0, ?, -1, -1, -1, ?, 0)"));
    const auto zeile = [&](int id, const QDate &datum, double betrag, int g, int f, int s, double steuer,
                           const QString &text) {
        const QVariantList werte{id, id, datum, betrag, g, f, s, s ? 19 : 0, steuer, betrag / 4, betrag / 4, betrag / 4,
                                 betrag / 4, steuer / 4, steuer / 4, steuer / 4, steuer / 4, text, kVerein};
        for (const QVariant &w : werte)
            b.addBindValue(w);
        return b.exec();
    };
    for (int f = 0; f < 10; ++f)
        if (!zeile(f + 1, QDate(2024, 1, 1), 1000 + f, 999, 100 + f, 0, 0, QStringLiteral("Anfangsbestand")))
            return false;
    for (int i = 0; i < aAnzahl; ++i) {
        const bool ausgabe = i % 3 == 0;
        const double betrag = ausgabe ? -119.0 : 59.5;
        if (!zeile(11 + i, QDate(2024, 1, 1).addDays(i * 366 / aAnzahl), betrag, 300 + i % 800, 100 + i % 10,
                   ausgabe ? 930 : 910, ausgabe ? -19.0 : 9.5, QStringLiteral("Buchung %1 Vereinsbedarf").arg(i + 1)))
            return false;
    }
    if (!ConnectionTransaction::commit(db))
        return false;
    // one pass over the table collects the deleted bookings' old versions,
    // which the first report would otherwise clear away in its own time
    QSqlQuery zaehlen(db);
    return zaehlen.exec(QStringLiteral("SELECT COUNT(*) FROM BUCHUNG")) && zaehlen.next();
}

void vereinsjahrSetzen()
{
    auto verein = std::make_shared<VereinDTO>();
    verein->ID = kVerein;
    verein->RegisterJahr = 2024;
    verein->Name = QStringLiteral("Turnverein Musterstadt e. V.");
    verein->Stammdaten->IProzent = 50;
    verein->Stammdaten->VProzent = 10;
    verein->Stammdaten->ZProzent = 30;
    verein->Stammdaten->WProzent = 10;
    QVRVerein = verein;
}

constexpr qint64 kGrenzeMs = 3000;
constexpr int kGrenzeBuchungen = 50000;

struct TMessung
{
    const char *name;
    const char *datei;
    std::function<std::unique_ptr<TfrmCustomDruckForm>()> erstellen;
    bool begrenzt = false;         // judged against kGrenzeMs at kGrenzeBuchungen
};

// Wall time in ms of one report from the query to the PDF file, -1 on errors;
// with aBuchungen > 0 also the time per booking.
qint64 messen(const TMessung &m, const QDir &dir, int aBuchungen = 0)
{
    const QString datei = dir.filePath(QString::fromLatin1(m.datei));
    QElapsedTimer timer;
    timer.start();
    const long long cpuStart = cpuMs();
    std::unique_ptr<TfrmCustomDruckForm> form = m.erstellen();
    const qint64 daten = timer.elapsed();
    if (!form->Report()->exportPdf(datei)) {
        std::fprintf(stderr, "%s: %s\n", m.name, qPrintable(form->Report()->errorString()));
        return -1;
    }
    const qint64 ms = timer.elapsed();
    std::printf("%s: %d Seiten, PDF %lld KB, %lld ms (Rechenzeit %lld ms; Daten %lld ms, Seiten und PDF %lld ms)", m.name,
                form->Report()->pageCount(), QFileInfo(datei).size() / 1024, ms, cpuMs() - cpuStart, daten, ms - daten);
    if (aBuchungen > 0)
        std::printf(", %.1f ms je 1.000 Buchungen", double(ms) * 1000.0 / aBuchungen);
    std::printf("\n");
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    return benchmarkAusfuehren<QGuiApplication>(argc, argv, [&] {
        QStringList argumente = QCoreApplication::arguments().mid(1);
        // "--pdf-ordner <folder>" keeps the PDF files there
        QTemporaryDir temp;
        QDir dir(temp.path());
        if (const qsizetype i = argumente.indexOf(QStringLiteral("--pdf-ordner")); i >= 0 && i + 1 < argumente.size()) {
            dir.setPath(argumente.at(i + 1));
            dir.mkpath(QStringLiteral("."));
            argumente.remove(i, 2);
        }
        TBenchDatenbank bank(temp.filePath(QStringLiteral("bench.fdb")), temp.filePath(QStringLiteral("programm")));
        if (!bank.fehler().isEmpty() || !vereinsjahrFuellen(bank.db()) || !buchungenFuellen(bank.db(), 50000)) {
            std::fprintf(stderr, "Datenbank: %s\n", qPrintable(bank.fehler()));
            return 1;
        }
        vereinsjahrSetzen();
        std::printf("Vereinsjahr mit 2.000 Konten, 5.000 Inventargegenstaenden und 50.000 Buchungen:\n");

        const TMessung messungen[] = {
            {"Vollstaendiger Kontenplan", "kontenplan.pdf",
             [] { return TfrmCustomDruckForm::Erstellen<TfdKontoplan>(nullptr, QStringLiteral("Kontenplan"), false); }},
            {"Inventarliste", "inventar.pdf",
             [] {
                 return TfrmCustomDruckForm::Erstellen<TfdInventar>(nullptr,
                                                                    QStringLiteral("Gewinnermittlung nach § 4 Abs. 3 EStG"),
                                                                    QDate(2024, 1, 1), QDate(2024, 12, 31));
             }},
            {"Jahresabschluss (Ziel unter 2 s)", "jahresabschluss.pdf",
             [] {
                 return TfrmCustomDruckForm::Erstellen<TfdJahresabschluss>(
                     nullptr, QStringLiteral("Jahresabschluss für gemeinnützige Vereine"), QDate(2024, 1, 1),
                     QDate(2024, 12, 31));
             }},
            {"Gewinn & Verlustrechnung jaehrlich (Ziel unter 2 s)", "gvrechnung.pdf",
             [] { return TfrmCustomDruckForm::Erstellen<TfdGVRrechnung>(nullptr, 3, QDate(2024, 1, 1), QDate(2024, 12, 31)); }},
        };
        // with booking counts as arguments only the journals over those counts
        bool ok = true;
        if (argumente.isEmpty())
            for (const TMessung &m : messungen)
                ok = messen(m, dir) >= 0 && ok;

        const TMessung journale[] = {
            {"Journal Finanzkonten jaehrlich", "finanzkonten.pdf",
             [] {
                 return TfrmCustomDruckForm::Erstellen<TfdFKontoJournal>(nullptr, 0, 3, QDate(2024, 1, 1),
                                                                         QDate(2024, 12, 31));
             },
             true},
            {"Journal Sachkonten ohne Zuteilung", "sachkonten_ohne.pdf",
             [] {
                 return TfrmCustomDruckForm::Erstellen<TfdSKontoJournal>(nullptr, -1, false, QDate(2024, 1, 1),
                                                                         QDate(2024, 12, 31));
             },
             true},
            {"Journal Sachkonten mit Zuteilung", "sachkonten_mit.pdf",
             [] {
                 return TfrmCustomDruckForm::Erstellen<TfdSKontoJournal>(nullptr, -1, true, QDate(2024, 1, 1),
                                                                         QDate(2024, 12, 31));
             }},
        };
        QList<int> anzahlen{5000, kGrenzeBuchungen, 200000};
        bool langsam = false;
        if (!argumente.isEmpty()) {
            anzahlen.clear();
            for (const QString &a : std::as_const(argumente))
                anzahlen << a.toInt();
        }
        for (int anzahl : anzahlen) {
            if (!buchungenFuellen(bank.db(), anzahl)) {
                std::fprintf(stderr, "Buchungen: %s\n", qPrintable(bank.db().lastError().text()));
                return 1;
            }
            std::printf("Vereinsjahr mit %d Buchungen:\n", anzahl);
            for (const TMessung &m : journale) {
                const qint64 ms = messen(m, dir, anzahl);
                ok = ms >= 0 && ok;
                if (m.begrenzt && anzahl == kGrenzeBuchungen && ms >= kGrenzeMs) {
                    std::printf("  %s: %lld ms, Grenze %lld ms bei %d Buchungen\n", m.name, ms, kGrenzeMs, anzahl);
                    langsam = true;
                }
            }
        }
        if (!ok)
            return 1;
        return langsam ? 2 : 0;
    });
}
