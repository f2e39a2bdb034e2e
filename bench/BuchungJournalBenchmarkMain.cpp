// Measures the booking window on a cash account holding 50,000 bookings, on a
// fresh embedded database in a temporary folder: opening the journal with its
// balances, loading the rows into the client dataset (time and heap per row),
// moving the cursor, reading the columns the grid does not show (they follow
// the rows on demand), and saving one booking through the window.
#include "BenchDatenbank.h"
#include "BenchProzess.h"

#include "app/buchung/U_Buchung.h"
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Verein.h"
#include "common/QVRVariable.h"
#include "common/ui/QVRButton.h"
#include "data/DAOFactory_DBX.h"
#include "data/DatabaseSchema.h"
#include "data/DTO_Verein.h"
#include "data/DTO_VereinType.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/FirebirdPages.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTest>

#include <malloc.h>

#include <cstdio>
#include <ctime>
#include <exception>
#include <fstream>
#include <string>

namespace {

constexpr int kVerein = 1;
constexpr int kKonto = 110;

// Heap bytes in use (glibc): what the rows really take, without the
// allocator's free lists that the resident size also counts.
long long heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks + m.hblkhd);
}

// Processor time of the whole process (all threads) in milliseconds: steadier
// than wall time on a busy machine.
long long cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

long long residentKB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoll(line.substr(6));
    return -1;
}

void tippen(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    edit->clearFocus();
}

std::shared_ptr<BuchungDTO> buchung(int id, double datum, double betrag, int gKonto)
{
    auto b = std::make_shared<BuchungDTO>();
    b->ID = id;
    b->BelegNr = id;
    b->Datum = datum;
    b->Betrag = betrag;
    b->FKontoNr = kKonto;
    b->GKontoNr = gKonto;
    b->SKontoNR = 0;
    b->IAnteil = 100;
    b->IBetrag = betrag;
    b->Bemerkung = QStringLiteral("Mitgliedsbeitrag Nr. %1").arg(id);
    b->FBuchungID = -1;
    b->InventarID = -1;
    b->InventarZweck = -1;
    b->SpendenQuittungID = -1;
    b->VereinID = kVerein;
    return b;
}

int messen(int anzahl)
{
    TBenchDatenbank::vereinAnlegen(kVerein);
    BuchungBO *bo = BuchungBO::getInstance();
    auto konto = bo->getKontoByNummer(kVerein, kKonto);
    konto->Status.clear();
    bo->updateKonto(konto);

    // The opening booking, then fees and expenses in entry order.
    TDTOList<BuchungDTO> liste;
    const double start = QVRFormat::fromQDate(QDate(2015, 1, 1));
    qint64 summeCent = 0;
    for (int i = 1; i <= anzahl; ++i) {
        const qint64 cent = i == 1 ? 100000 : (i % 3 ? 1 : -1) * (100 + i % 9000);
        summeCent += cent;
        liste.add(QString::number(i), buchung(i, start + i % 365, double(cent) / 100.0, i == 1 ? 999 : 200));
    }
    bo->insertBuchungList(liste);
    liste = TDTOList<BuchungDTO>();

    TfrmBuchung::dialoge() = {};
    TfrmBuchung::dialoge().BuchungInfo = [](int, const QString &, double) { return 1; };

    DBControls::setErrorHandler([](QWidget *, const QString &text) {
        std::fprintf(stderr, "Meldung: %s\n", qPrintable(text));
    });

    // 1. The window opens: journal, lookups, last row, both balances.
    QElapsedTimer t;
    t.start();
    long long cpu = cpuMs();
    TfrmBuchung f;
    f.iFKonto = bo->getKontoByNummer(kVerein, kKonto);
    f.show();
    QApplication::processEvents();
    f.saldenAbwarten();
    const qint64 oeffnen = t.elapsed();
    const long long oeffnenCpu = cpuMs() - cpu;
    const QString erwartet = TfrmBuchung::saldoText(double(summeCent) / 100.0);
    if (f.cdsDaten->recordCount() != anzahl || f.lblGesamtSaldo->text() != erwartet
        || f.lblZeilenSaldo->text() != erwartet) {
        std::fprintf(stderr, "Journal falsch: %d Zeilen, Salden %s / %s, erwartet %s\n", f.cdsDaten->recordCount(),
                     qPrintable(f.lblGesamtSaldo->text()), qPrintable(f.lblZeilenSaldo->text()),
                     qPrintable(erwartet));
        return 1;
    }

    // 2. The rows alone: close, then load them into the client dataset again.
    f.cdsDaten->close();
    malloc_trim(0);
    const long long heapVorher = heapInUse();
    const long long rssVorher = residentKB();
    t.restart();
    cpu = cpuMs();
    f.cdsDaten->open();
    f.cdsDaten->readAllRows();
    const qint64 laden = t.elapsed();
    const long long ladenCpu = cpuMs() - cpu;
    const long long heapNachher = heapInUse();
    const long long rssNachher = residentKB();
    f.Aktualisieren();
    f.cdsDaten->readAllRows();
    QApplication::processEvents();

    // 3. The cursor through 2,000 rows from the top: each shows its running balance.
    t.restart();
    f.cdsDaten->first();
    for (int i = 0; i < 2000; ++i)
        f.cdsDaten->next();
    QApplication::processEvents();
    const qint64 blaettern = t.elapsed();

    // 3a. The columns the grid does not show, of every row (they follow the
    // rows on demand): read one of them row by row.
    t.restart();
    const int ustId = f.cdsDaten->fieldByName(QStringLiteral("UST_ID_NR"))->index();
    int mitUstId = 0;
    for (int row = 0; row < f.cdsDaten->recordCount(); ++row)
        mitUstId += f.cdsDaten->valueAt(row, ustId).toString().isEmpty() ? 0 : 1;
    const qint64 nachlesen = t.elapsed();
    const long long heapVoll = heapInUse();
    if (mitUstId != 0) {
        std::fprintf(stderr, "Spalten falsch gelesen: %d Zeilen mit USt-IdNr.\n", mitUstId);
        return 1;
    }
    f.cdsDaten->last();

    // 4. One new booking through the window, from "Speichern" to the journal
    // showing it with its balances.
    f.btnNeu->click();
    tippen(f.editBelegNr, QStringLiteral("4711"));
    tippen(f.editDatum, QStringLiteral("1503"));
    tippen(f.editBetrag, QStringLiteral("25"));
    tippen(f.editGKonto, QStringLiteral("200"));
    QApplication::processEvents();
    const QSqlDatabase db = DBXDAOFacotry->sccAktDorvo;
    const qint64 seitenVorher = FirebirdPages::written(db);
    t.restart();
    cpu = cpuMs();
    f.btnSpeichern->click();
    QApplication::processEvents();
    const qint64 speichern = t.elapsed();
    const long long speichernCpu = cpuMs() - cpu;
    const qint64 seiten = FirebirdPages::written(db) - seitenVorher;
    const QString nachher = TfrmBuchung::saldoText(double(summeCent + 2500) / 100.0);
    if (f.cdsDaten->recordCount() != anzahl + 1 || f.lblGesamtSaldo->text() != nachher
        || f.lblZeilenSaldo->text() != nachher) {
        std::fprintf(stderr, "Nach dem Speichern falsch: %d Zeilen, Salden %s / %s, erwartet %s\n",
                     f.cdsDaten->recordCount(), qPrintable(f.lblGesamtSaldo->text()),
                     qPrintable(f.lblZeilenSaldo->text()), qPrintable(nachher));
        return 1;
    }

    const double bytesJeZeile = double(heapNachher - heapVorher) / anzahl;
    std::printf("Buchungen im Journal: %d\n", anzahl);
    std::printf("Fenster öffnen (Journal und Salden): %lld ms\n", static_cast<long long>(oeffnen));
    std::printf("Zeilen in die Datenmenge laden: %lld ms, %.0f Bytes je Zeile auf dem Heap "
                "(Prozessgröße +%lld KB, %.0f Bytes je Zeile)\n",
                static_cast<long long>(laden), bytesJeZeile, rssNachher - rssVorher,
                double(rssNachher - rssVorher) * 1024.0 / anzahl);
    std::printf("Cursor über 2.000 Zeilen mit laufendem Saldo: %lld ms\n", static_cast<long long>(blaettern));
    std::printf("Übrige Spalten aller Zeilen nachlesen: %lld ms, danach %.0f Bytes je Zeile auf dem Heap\n",
                static_cast<long long>(nachlesen), double(heapVoll - heapVorher) / anzahl);
    std::printf("Eine Buchung speichern: %lld ms, %lld Seiten geschrieben\n", static_cast<long long>(speichern),
                static_cast<long long>(seiten));
    std::printf("Prozessorzeit: Fenster öffnen %lld ms, Zeilen laden %lld ms, Buchung speichern %lld ms\n", oeffnenCpu,
                ladenCpu, speichernCpu);
    f.close();
    return (oeffnen < 300 && laden < 300 && bytesJeZeile < 1024 && speichern < 50) ? 0 : 2;
}

} // namespace

int main(int argc, char **argv)
{
    return benchmarkAusfuehren<QApplication>(argc, argv, [&] {
        const int anzahl = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50000;
        QTemporaryDir dir;
        // A second argument keeps the database file there (for a look with isql-fb).
        const QString dbDatei = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("bench.fdb"));
        int rc = 0;
        {
            TBenchDatenbank datenbank(dbDatei, dir.path());
            if (!datenbank.bereit())
                return 1;
            rc = messen(anzahl);
            TfrmBuchung::dialoge() = {};
        }
        return rc;
    });
}
