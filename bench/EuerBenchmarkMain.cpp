// Every line of the income-surplus statement of a club-year with 50,000
// bookings: the refresh (accounts, lines, map, the EÜR sums of the counter
// accounts in one aggregating query) and the computation of all lines.
#include "BenchDatenbank.h"
#include "BenchProzess.h"

#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Verein.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DAO_EuerKonto.h"
#include "data/DTO_Buchung.h"
#include "data/DTO_EUERKonto.h"
#include "data/DTO_Stammdaten.h"
#include "data/DTO_Verein.h"
#include "platform/format/QVRFormat.h"
#include "tax/BO_EUER.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <exception>

namespace {

// Seconds and nanoseconds are joined as a double, so fractions of a millisecond survive: 1 s and
// 500,000 ns give 1000.5. The clock counts all threads of the process, and only the difference of
// two readings means anything.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

constexpr int kVerein = 15000001;
constexpr int kAnzahl = 50000;

// Fills the year, times three full runs and then single queries, and returns the exit code: 0
// under the limit, 2 otherwise. It works through global singletons, so the database must be open
// before the call.
int messen()
{
    TBenchDatenbank::vereinAnlegen(kVerein);
    StammdatenDTO &st = *QVRVerein->Stammdaten;
    // Set through the global QVRVerein, so this has to follow vereinAnlegen and precede the first
    // refresh.
    st.IsEuerIZugeordnet = st.IsEuerVZugeordnet = st.IsEuerZZugeordnet = st.IsEuerWZugeordnet = 1;

    // Income on 200 and 500, expenses spread over twenty accounts, 5 % information bookings.
    static const int ausgaben[] = {230, 240, 250, 270, 400, 430, 450, 550, 551, 560,
                                   565, 610, 620, 621, 630, 640, 650, 655, 675, 690};
    TDTOList<BuchungDTO> liste;
    const double start = QVRFormat::fromQDate(QDate(2015, 1, 1));
    double einnahmen = 0, ausgabenNetto = 0;
    for (int i = 1; i <= kAnzahl; ++i) {
        auto b = std::make_shared<BuchungDTO>();
        b->ID = i;
        b->BelegNr = i;
        // The offset runs from 0 to 364, which keeps every booking inside 2015; booking 365 lands
        // on 1 January again.
        b->Datum = start + i % 365;
        const bool einnahme = i % 4 == 0;
        // Net amounts run from 10 to 509 and are raised by 19 %, negative for expenses: i = 4
        // gives 1.19 * 14 = 16.66 as income.
        const double betrag = (einnahme ? 1 : -1) * (1.19 * (10 + i % 500));
        b->Betrag = std::round(betrag * 100) / 100;
        b->GKontoNr = einnahme ? (i % 8 == 0 ? 200 : 500) : ausgaben[i % 20];
        b->FKontoNr = 100;
        b->SKontoNR = einnahme ? 910 : 930;
        b->SProzent = 19;
        b->IBetrag = b->Betrag;
        // Takes the tax out of the gross amount and keeps its sign: -13.09 gives -2.09, so the net
        // expense added below is 11.00.
        b->ISteuer = std::round(b->Betrag / 1.19 * 0.19 * 100) / 100;
        b->ISIAbzugfaehig = 1;
        // Multiples of 20 are also multiples of 4, so the information bookings are all income;
        // they stay out of the expected totals.
        b->IsInfo = i % 20 == 0 ? 1 : 0;
        b->FBuchungID = b->InventarID = b->InventarZweck = b->SpendenQuittungID = -1;
        b->VereinID = kVerein;
        if (!b->IsInfo) {
            if (einnahme)
                einnahmen += b->Betrag;
            else
                ausgabenNetto += -(b->Betrag - b->ISteuer);
        }
        liste.add(QString::number(i), b);
    }
    BuchungBO::getInstance()->insertBuchungList(liste);
    // Drops this list's references to the 50,000 bookings before any timing starts.
    liste = TDTOList<BuchungDTO>();

    EuerBO *bo = EuerBO::getInstance();
    // Each minimum is kept on its own, so the best total can exceed the best refresh plus the best
    // lines when they come from different runs.
    double besteRefresh = 1e9, besteZeilen = 1e9, besteGesamt = 1e9, besteCpu = 1e9;
    double summe = 0;
    int zeilen = 0;
    for (int lauf = 0; lauf < 3; ++lauf) {
        QElapsedTimer t;
        t.start();
        const double cpu = cpuMs();
        bo->refresh();
        const double refresh = t.nsecsElapsed() / 1e6;
        t.restart();
        zeilen = 0;
        for (const auto &[k, z] : bo->getEuerKontoListe(kVerein)) {
            // The result is dropped because only the computing time counts here.
            bo->getEuerSumme(k);
            ++zeilen;
        }
        const double rechnen = t.nsecsElapsed() / 1e6;
        besteCpu = std::min(besteCpu, cpuMs() - cpu);
        besteRefresh = std::min(besteRefresh, refresh);
        besteZeilen = std::min(besteZeilen, rechnen);
        besteGesamt = std::min(besteGesamt, refresh + rechnen);
        // Read after the clocks, so this extra call does not enter the figures.
        summe = bo->getEuerSumme(QStringLiteral("6005301"));
    }
    // The pieces alone.
    QElapsedTimer t;
    t.start();
    // These calls run once each, after the three runs, so their times are single samples and not
    // minimums.
    DBXDAOFacotry->getEuerKontoDAO()->getEuerKontoSummen(kVerein);
    const double kontensummen = t.nsecsElapsed() / 1e6;
    t.restart();
    const double jahr0 = QVRFormat::fromQDate(QDate(2015, 1, 1)), jahr1 = QVRFormat::fromQDate(QDate(2015, 12, 31));
    BuchungBO::getInstance()->getEUERBuchungssummen(kVerein, jahr0, jahr1, 1, 1, 1, 1);
    const double buchungssummen = t.nsecsElapsed() / 1e6;
    t.restart();
    BuchungBO::getInstance()->getKontoList(kVerein);
    const double konten = t.nsecsElapsed() / 1e6;
    std::printf("EÜR über %d Buchungen: %d Zeilen\n", kAnzahl, zeilen);
    std::printf("  davon Kontensummen %.1f ms, die vier Buchungssummen %.1f ms, Kontenliste %.1f ms\n", kontensummen,
                buchungssummen, konten);
    std::printf("  refresh (Konten, Zeilen, Zuordnung, Kontensummen): %.1f ms\n", besteRefresh);
    std::printf("  alle Zeilen berechnen:                             %.1f ms\n", besteZeilen);
    std::printf("  zusammen:                                          %.1f ms (Grenze 500 ms)\n", besteGesamt);
    std::printf("  davon Rechenzeit des Prozesses (mit der eingebetteten Datenbank): %.1f ms\n", besteCpu);
    // Both totals are printed for comparison by eye; the exit code depends on time alone.
    std::printf("  Summe Betriebsausgaben 6005301: %.2f (netto gebucht %.2f, Vorsteuer dazu)\n", summe,
                ausgabenNetto);
    std::printf("  Betriebseinnahmen gebucht: %.2f\n", einnahmen);
    return besteGesamt < 500.0 ? 0 : 2;
}

} // namespace

int main(int argc, char **argv)
{
    return benchmarkAusfuehren<QCoreApplication>(argc, argv, [&] {
        // Declared before the database so that it is destroyed after it, and the folder is removed
        // only once the database object is gone.
        QTemporaryDir ordner;
        TBenchDatenbank datenbank(ordner.filePath(QStringLiteral("euer.fdb")), ordner.path());
        if (!datenbank.bereit())
            return 1;
        return messen();
    });
}
