// Measures the program's report forms over one club-year in a new database,
// from the query to the PDF file: the complete chart of 2,000 accounts and
// the asset list of 5,000 assets. Each report is one row of the table in
// main(); its figures are printed, nothing is judged.
#include "BenchDatenbank.h"

#include "common/QVRVariable.h"
#include "data/DTO_Stammdaten.h"
#include "data/DTO_Verein.h"
#include "platform/report/Report.h"
#include "reports/UD_Inventar.h"
#include "reports/UD_Kontoplan.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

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
    if (!db.transaction())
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
    return db.commit();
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

struct TMessung
{
    const char *name;
    const char *datei;
    std::function<std::unique_ptr<TfrmCustomDruckForm>()> erstellen;
};

bool messen(const TMessung &m, const QTemporaryDir &dir)
{
    const QString datei = dir.filePath(QString::fromLatin1(m.datei));
    QElapsedTimer timer;
    timer.start();
    const long long cpuStart = cpuMs();
    std::unique_ptr<TfrmCustomDruckForm> form = m.erstellen();
    if (!form->Report()->exportPdf(datei)) {
        std::fprintf(stderr, "%s: %s\n", m.name, qPrintable(form->Report()->errorString()));
        return false;
    }
    std::printf("%s: %d Seiten, PDF %lld KB, %lld ms (Rechenzeit %lld ms)\n", m.name, form->Report()->pageCount(),
                QFileInfo(datei).size() / 1024, timer.elapsed(), cpuMs() - cpuStart);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    TBenchDatenbank bank(dir.filePath(QStringLiteral("bench.fdb")), dir.filePath(QStringLiteral("programm")));
    if (!bank.fehler().isEmpty() || !vereinsjahrFuellen(bank.db())) {
        std::fprintf(stderr, "Datenbank: %s\n", qPrintable(bank.fehler()));
        return 1;
    }
    vereinsjahrSetzen();
    std::printf("Vereinsjahr mit 2.000 Konten und 5.000 Inventargegenstaenden:\n");

    const TMessung messungen[] = {
        {"Vollstaendiger Kontenplan", "kontenplan.pdf",
         [] { return TfrmCustomDruckForm::Erstellen<TfdKontoplan>(nullptr, QStringLiteral("Kontenplan"), false); }},
        {"Inventarliste", "inventar.pdf",
         [] {
             return TfrmCustomDruckForm::Erstellen<TfdInventar>(nullptr,
                                                                QStringLiteral("Gewinnermittlung nach § 4 Abs. 3 EStG"),
                                                                QDate(2024, 1, 1), QDate(2024, 12, 31));
         }},
    };
    bool ok = true;
    for (const TMessung &m : messungen)
        ok = messen(m, dir) && ok;
    return ok ? 0 : 1;
}
