// Measures a cold start: a fresh process runs the program's start-up (log,
// database lock, data-access factory with its connection and start-up
// checks, main window), opens the booking window on the financial account
// with the most bookings of a club-year with 50,000 bookings and paints its
// journal, waits for both balances to be painted and for the grid to hold every
// row of the journal, then ends. The same process then opens the
// window a second time for comparison.
//
// The treasurer picks the account from the list of financial accounts (the
// chart's rows, no bookings read), and the window fetches it by its number:
// so does the start here, with the number known from the preparation. For
// comparison with earlier figures a second set of starts looks the account
// up as earlier versions of this benchmark did, by counting every booking
// per account ("--lauf <folder> <balance> <account> <rows> gruppiert").
//
// Without arguments it lays out a program folder with such a club-year and
// starts itself on it three times each way ("--lauf <folder> <balance> <account> <rows>").
#include "BenchDatenbank.h"
#include "BenchProzess.h"

#include "app/ProzessStart.h"
#include "app/QVRApplication.h"
#include "app/U_HauptDialog.h"
#include "app/buchung/U_Buchung.h"
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Verein.h"
#include "common/QVRLogger.h"
#include "common/QVRUtils.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DTO_Verein.h"
#include "data/DTO_VereinType.h"
#include "data/DorvoIni.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/FirebirdEarlyStart.h"
#include "platform/system/DateiSperre.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kVerein = 1;
constexpr int kGroessteKonto = 110;

// The club-year: the largest financial account takes about two thirds of
// the bookings, a second one the rest.
QString vorbereiten(const QString &pOrdner, int pAnzahl, QString &pErwarteterSaldo, int &pZeilen)
{
    QDir(pOrdner).mkpath(QStringLiteral("data"));
    QDir(pOrdner).mkpath(QStringLiteral("log"));
    if (!QFile::copy(QStringLiteral(QVR_SOURCE_DIR "/resources/log/log4korvan.properties"),
                     pOrdner + QStringLiteral("/log/log4korvan.properties")))
        return QStringLiteral("Die Log-Einstellungen fehlen.");
    TBenchDatenbank datenbank(pOrdner + QStringLiteral("/data/VEREINSDATEN.FDB"), pOrdner);
    if (!datenbank.fehler().isEmpty())
        return datenbank.fehler();
    TBenchDatenbank::vereinAnlegen(kVerein);
    BuchungBO *bo = BuchungBO::getInstance();
    TDTOList<BuchungDTO> liste;
    const double start = QVRFormat::fromQDate(QDate(2015, 1, 1));
    qint64 summeCent = 0;
    pZeilen = 0;
    for (int i = 1; i <= pAnzahl; ++i) {
        const bool gross = i % 3 != 0 || i == 1;
        const qint64 cent = i == 1 ? 100000 : (i % 2 ? 1 : -1) * (100 + i % 9000);
        if (gross) {
            summeCent += cent;
            ++pZeilen;
        }
        auto b = std::make_shared<BuchungDTO>();
        b->ID = i;
        b->BelegNr = i;
        b->Datum = start + i % 365;
        b->Betrag = double(cent) / 100.0;
        b->FKontoNr = gross ? kGroessteKonto : 100;
        b->GKontoNr = i == 1 ? 999 : 200 + i % 40;
        b->SKontoNR = 0;
        b->IAnteil = 100;
        b->IBetrag = b->Betrag;
        b->Bemerkung = QStringLiteral("Mitgliedsbeitrag Nr. %1").arg(i);
        b->FBuchungID = -1;
        b->InventarID = -1;
        b->InventarZweck = -1;
        b->SpendenQuittungID = -1;
        b->VereinID = kVerein;
        liste.add(QString::number(i), b);
    }
    bo->insertBuchungList(liste);
    pErwarteterSaldo = TfrmBuchung::saldoText(double(summeCent) / 100.0);
    return QString();
}

// The INI file of the program run from pOrdner by pProgramm: the running
// version (no update scripts at start) and the club-year.
bool iniSchreiben(const QString &pOrdner, const QString &pProgramm)
{
    QFile ini(pOrdner + QLatin1Char('/') + QFileInfo(pProgramm).completeBaseName() + QStringLiteral(".INI"));
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = "[QVR_Dorvo]\r\nInstallpfad=" + pOrdner.toUtf8() + "/\r\nDateiVersion=32\r\nVersion="
                            + QVRUtils::GetProgramVersion().toUtf8()
                            + "\r\n[Verein]\r\nJahr=2015\r\nNummer=12-3456-78\r\nVereinstype=1\r\n";
    return ini.write(text) == text.size();
}

// Milliseconds of the day of the last log line ("dd.MM.yyyy HH:mm:ss,SSS ...") holding pText (the
// log goes on from run to run), -1 if none.
long long logZeit(const QStringList &pZeilen, const QString &pText)
{
    static const QRegularExpression zeit(QStringLiteral("^\\S+ (\\d\\d):(\\d\\d):(\\d\\d),(\\d\\d\\d) "));
    for (auto it = pZeilen.crbegin(); it != pZeilen.crend(); ++it) {
        const QString &z = *it;
        if (!z.contains(pText))
            continue;
        const QRegularExpressionMatch m = zeit.match(z);
        if (m.hasMatch())
            return ((m.captured(1).toLongLong() * 60 + m.captured(2).toLongLong()) * 60 + m.captured(3).toLongLong())
                       * 1000
                   + m.captured(4).toLongLong();
    }
    return -1;
}

struct Oeffnen
{
    qint64 gemalt = -1;   // ms until the journal's grid was painted with its rows
    qint64 salden = -1;   // ms until both balances were painted
    qint64 alle = -1;     // ms until the grid was painted holding every row of the journal
    bool richtig = false;
};

// Turns the event loop until pFertig holds, looking after every event (the
// paints, the posts of other threads) without a polling interval; false
// after pMs.
bool warten(const std::function<bool()> &pFertig, int pMs)
{
    QElapsedTimer t;
    t.start();
    QTimer wecker;
    wecker.start(pMs);
    while (!pFertig()) {
        if (t.elapsed() >= pMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Notes a paint of the widgets it watches while pGilt holds.
struct Maler : QObject
{
    std::function<bool()> gilt = [] { return true; };
    int gemalt = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && gilt())
            ++gemalt;
        return false;
    }
};

// Opens the booking window and turns the event loop until its journal grid
// has been painted with its rows, both balances have been painted (a long
// journal paints them once its sum is read) and the grid has been painted
// holding all pZeilen rows; pMelden is told of each as it is seen ("GEMALT",
// "SALDEN", "ALLE").
Oeffnen oeffnen(QWidget *pEltern, const std::shared_ptr<KontoDTO> &pKonto, const QString &pSaldo, int pZeilen,
                const std::function<void(const char *)> &pMelden)
{
    Oeffnen o;
    QElapsedTimer t;
    t.start();
    auto f = std::make_unique<TfrmBuchung>(pEltern);
    f->iFKonto = pKonto;
    Maler raster;
    Maler voll;
    Maler salden;
    salden.gilt = [&] { return f->lblGesamtSaldo->text() == pSaldo && f->lblZeilenSaldo->text() == pSaldo; };
    f->lblGesamtSaldo->installEventFilter(&salden);
    f->show();
    // the journal's grid (it shows the rows read so far)
    auto *grid = f->findChild<QAbstractItemView *>(QStringLiteral("dbgDaten"));
    if (grid) {
        voll.gilt = [&] { return grid->model() && grid->model()->rowCount() >= pZeilen; };
        grid->viewport()->installEventFilter(&raster);
        grid->viewport()->installEventFilter(&voll);
    }
    const auto gesehen = [&](qint64 &pZeit, const Maler &pMaler, const char *pZeile) {
        if (pZeit < 0 && pMaler.gemalt > 0) {
            pZeit = t.elapsed();
            if (pMelden)
                pMelden(pZeile);
        }
        return pZeit >= 0;
    };
    const bool fertig = warten(
        [&] {
            const bool gemalt = gesehen(o.gemalt, raster, "GEMALT");
            const bool saldenGemalt = gesehen(o.salden, salden, "SALDEN");
            return gesehen(o.alle, voll, "ALLE") && gemalt && saldenGemalt;
        },
        20000);
    o.richtig = grid && fertig;
    if (!o.richtig)
        std::fprintf(stderr, "Journal falsch: Raster %s, gemalt %d, mit allen Zeilen %d (%d erwartet), Salden %s / %s, "
                     "erwartet %s\n",
                     grid ? "da" : "fehlt", raster.gemalt, voll.gemalt, pZeilen, qPrintable(f->lblGesamtSaldo->text()),
                     qPrintable(f->lblZeilenSaldo->text()), qPrintable(pSaldo));
    if (grid) {
        grid->viewport()->removeEventFilter(&raster);
        grid->viewport()->removeEventFilter(&voll);
    }
    f->lblGesamtSaldo->removeEventFilter(&salden);
    f->close();
    return o;
}

// One cold start in this (fresh) process, as the program starts.
int lauf(int argc, char **argv, const QString &pOrdner, const QString &pSaldo, int pKontoNr, int pZeilen,
         bool pGruppiert)
{
    QElapsedTimer gesamt;
    gesamt.start();
    ProzessStart::vorDerAnwendung();
    TQVRApplication app(argc, argv);
    ProzessStart::einrichten(app);
    TDateiSperre sperre(pOrdner + QStringLiteral("/data/VEREINSDATEN.FDB"));
    if (!sperre.sperren()) {
        std::fprintf(stderr, "Die Datenbank ist gesperrt.\n");
        return 1;
    }
    // as the program starts the engine
    std::unique_ptr<TFirebirdEarlyStart> vorstart = TDBXDAOFacotry::vorstartBeginnen(pOrdner);
    ProzessStart::logEinrichten(pOrdner);
    TLogger::getInstance().Info(QStringLiteral("**************<<Start QVR Dorvo>>*******************"));
    TDBXDAOFacotry::setStandardProgrammVerzeichnis(pOrdner);
    const qint64 vorHauptfenster = gesamt.elapsed();

    auto haupt = std::make_unique<TfrmHauptDialog>(std::move(vorstart));
    if (!haupt->startErfolgreich()) {
        std::fprintf(stderr, "Der Start ist fehlgeschlagen (siehe %s/log/qvrdorvo.log).\n", qPrintable(pOrdner));
        return 1;
    }
    haupt->showMaximized();
    QApplication::processEvents();
    const qint64 hauptfenster = gesamt.elapsed();

    int kontoNr = pKontoNr;
    if (pGruppiert) {
        // as earlier versions of this benchmark found the account
        QSqlQuery q(DBXDAOFacotry->sccAktDorvo);
        q.exec(QStringLiteral("SELECT F_KONTO_NR, COUNT(*) FROM BUCHUNG WHERE VEREIN_ID = %1 GROUP BY F_KONTO_NR "
                              "ORDER BY 2 DESC").arg(QVRVerein->ID));
        if (!q.next()) {
            std::fprintf(stderr, "Keine Buchungen im Vereinsjahr %d: %s\n", QVRVerein->ID,
                         qPrintable(q.lastError().text()));
            return 1;
        }
        kontoNr = q.value(0).toInt();
        q.finish();
    }
    const std::shared_ptr<KontoDTO> konto = BuchungBO::getInstance()->getKontoByNummer(QVRVerein->ID, kontoNr);
    if (!konto || kontoNr != pKontoNr) {
        std::fprintf(stderr, "Das Finanzkonto %d fehlt.\n", pKontoNr);
        return 1;
    }
    const qint64 vorOeffnen = gesamt.elapsed();
    qint64 bisGemalt = -1;
    // The parent measures from the process start to these lines.
    const auto melden = [&](const char *pZeile) {
        if (qstrcmp(pZeile, "GEMALT") == 0)
            bisGemalt = gesamt.elapsed();
        std::printf("%s\n", pZeile);
        std::fflush(stdout);
    };
    const Oeffnen kaltOffen = oeffnen(haupt.get(), konto, pSaldo, pZeilen, melden);
    const qint64 kalt = kaltOffen.gemalt;
    const bool richtig = kaltOffen.richtig;
    const Oeffnen warmOffen = oeffnen(haupt.get(), konto, pSaldo, pZeilen, {});
    const qint64 warm = warmOffen.gemalt;
    const bool auchRichtig = warmOffen.richtig;

    QFile logDatei(pOrdner + QStringLiteral("/log/qvrdorvo.log"));
    QStringList log;
    if (logDatei.open(QIODevice::ReadOnly))
        log = QString::fromUtf8(logDatei.readAll()).split(QLatin1Char('\n'));
    const long long anfang = logZeit(log, QStringLiteral("create haupt dialog..."));
    const long long versuch = logZeit(log, QStringLiteral("versuchen mit database"));
    const long long verbunden = logZeit(log, QStringLiteral("the database wurd verbunden."));
    const long long bereit = logZeit(log, QStringLiteral("QVR_Dorvo version: "));
    std::printf("WERTE %lld %lld %lld %lld %lld %lld %lld %lld %lld %d %lld %lld %lld %lld\n",
                static_cast<long long>(vorHauptfenster), static_cast<long long>(hauptfenster),
                static_cast<long long>(vorOeffnen), static_cast<long long>(kalt), static_cast<long long>(bisGemalt),
                static_cast<long long>(warm), verbunden - versuch, bereit - anfang, versuch - anfang,
                int(richtig && auchRichtig), static_cast<long long>(kaltOffen.salden),
                static_cast<long long>(warmOffen.salden), static_cast<long long>(kaltOffen.alle),
                static_cast<long long>(warmOffen.alle));
    std::fflush(stdout);
    haupt->hide();
    TDBXDAOFacotry::freeInstance();
    haupt.reset();
    return richtig && auchRichtig ? 0 : 1;
}

struct Messung
{
    qint64 startBisGemalt = -1;  // process start to painted journal, from outside
    qint64 startBisSalden = -1;  // process start to both balances shown, from outside
    qint64 startBisAlle = -1;    // process start to the grid painted with every row, from outside
    qint64 ende = -1;            // the figures printed to the process ended (the program's end)
    QList<long long> werte;      // the child's figures
};

// Three fresh starts with the same arguments; the quickest counts (a busy
// machine slows the others). Empty on a failed start.
std::vector<Messung> starten(const QString &pProgramm, const QStringList &pArgumente)
{
    std::vector<Messung> laeufe;
    for (int i = 0; i < 3; ++i) {
        QProcess kind;
        kind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Messung m;
        QElapsedTimer t;
        t.start();
        kind.start(pProgramm, pArgumente);
        QByteArray aus;
        while (kind.waitForReadyRead(30000) || kind.state() == QProcess::Running) {
            aus += kind.readAllStandardOutput();
            if (m.startBisGemalt < 0 && aus.contains("GEMALT\n"))
                m.startBisGemalt = t.elapsed();
            if (m.startBisSalden < 0 && aus.contains("SALDEN\n"))
                m.startBisSalden = t.elapsed();
            if (m.startBisAlle < 0 && aus.contains("ALLE\n"))
                m.startBisAlle = t.elapsed();
            if (aus.contains("WERTE") && aus.endsWith('\n'))
                break;
        }
        const qint64 werte = t.elapsed();
        kind.waitForFinished(30000);
        m.ende = t.elapsed() - werte;
        aus += kind.readAllStandardOutput();
        const qsizetype w = aus.indexOf("WERTE ");
        if (kind.exitCode() != 0 || w < 0 || m.startBisGemalt < 0 || m.startBisSalden < 0 || m.startBisAlle < 0) {
            std::fprintf(stderr, "Lauf %d fehlgeschlagen (Code %d)\n", i + 1, kind.exitCode());
            return {};
        }
        for (const QByteArray &teil : aus.mid(w + 6).trimmed().split(' '))
            m.werte << teil.toLongLong();
        laeufe.push_back(m);
    }
    return laeufe;
}

const Messung &schnellster(const std::vector<Messung> &pLaeufe)
{
    return *std::min_element(pLaeufe.begin(), pLaeufe.end(), [](const Messung &a, const Messung &b) {
        return a.startBisGemalt < b.startBisGemalt;
    });
}

void laeufeDrucken(const std::vector<Messung> &pLaeufe, qint64 Messung::*pWert = &Messung::startBisGemalt)
{
    std::printf(" (Läufe:");
    for (const Messung &m : pLaeufe)
        std::printf(" %lld", static_cast<long long>(m.*pWert));
    std::printf(" ms)\n");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 5 && QByteArray(argv[1]) == "--lauf")
        return lauf(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                    QString::fromLocal8Bit(argv[4]).toInt(), QString::fromLocal8Bit(argv[5]).toInt(),
                    argc > 6 && QByteArray(argv[6]) == "gruppiert");

    // the preparation in a process set up as the program sets it up; each run
    // is a fresh process that starts as the program starts (lauf)
    return benchmarkAusfuehren<QCoreApplication>(argc, argv, [&] {
        const int anzahl = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50000;
        QTemporaryDir dir;
        const QString programm = QCoreApplication::applicationFilePath();
        // A second argument keeps the program folder there (for a profile of one run).
        const QString ordner = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.path();
        QString saldo;
        int zeilen = 0;
        if (const QString fehler = vorbereiten(ordner, anzahl, saldo, zeilen); !fehler.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(fehler));
            return 1;
        }
        if (!iniSchreiben(ordner, programm)) {
            std::fprintf(stderr, "Die INI-Datei kann nicht geschrieben werden.\n");
            return 1;
        }

        const QStringList argumente{QStringLiteral("--lauf"), ordner, saldo, QString::number(kGroessteKonto),
                                    QString::number(zeilen)};
        const std::vector<Messung> laeufe = starten(programm, argumente);
        const std::vector<Messung> gruppiert = starten(programm, argumente + QStringList{QStringLiteral("gruppiert")});
        if (laeufe.empty() || gruppiert.empty())
            return 1;
        const Messung &best = schnellster(laeufe);
        const QList<long long> &v = best.werte;
        std::printf("Buchungen: %d, davon auf dem größten Finanzkonto: %d\n", anzahl, zeilen);
        std::printf("Programmstart bis gemaltes Journal: %lld ms", static_cast<long long>(best.startBisGemalt));
        laeufeDrucken(laeufe);
        std::printf("Programmstart bis gemalte Salden: %lld ms", static_cast<long long>(best.startBisSalden));
        laeufeDrucken(laeufe, &Messung::startBisSalden);
        std::printf("Programmstart bis alle Zeilen im Raster: %lld ms", static_cast<long long>(best.startBisAlle));
        laeufeDrucken(laeufe, &Messung::startBisAlle);
        std::printf("Programmende (Fenster, Datenbank, Prozess): %lld ms", static_cast<long long>(best.ende));
        laeufeDrucken(laeufe, &Messung::ende);
        std::printf("  vor main() (Laden des Programms und seiner Bibliotheken) %lld ms\n",
                    static_cast<long long>(best.startBisGemalt) - v[4]);
        std::printf("  im Prozess: bis zum Hauptfenster %lld ms (davor Anwendung, Sperre, Log %lld ms), "
                    "Konto holen %lld ms, Buchungsfenster öffnen bis gemalt %lld ms, bis zu den Salden %lld ms\n",
                    v[1], v[0], v[2] - v[1], v[3], v[10]);
        std::printf("Verbindung und Startprüfungen: %lld ms (Verbindung allein %lld ms, davor %lld ms)\n", v[7], v[6],
                    v[8]);
        std::printf("Öffnen im frischen Prozess %lld ms, zweites Öffnen im selben Prozess %lld ms: %.2f x "
                    "(bis zu den Salden %lld und %lld ms, bis alle Zeilen gemalt sind %lld und %lld ms)\n",
                    v[3], v[5], v[5] > 0 ? double(v[3]) / double(v[5]) : 0.0, v[10], v[11], v[12], v[13]);
        const Messung &frueher = schnellster(gruppiert);
        std::printf("Mit der früheren Kontosuche (alle Buchungen je Konto gezählt): %lld ms",
                    static_cast<long long>(frueher.startBisGemalt));
        laeufeDrucken(gruppiert);
        const QList<long long> &w = frueher.werte;
        std::printf("  davon Kontosuche %lld ms, Buchungsfenster öffnen bis gemalt %lld ms, zweites Öffnen %lld ms: "
                    "%.2f x\n",
                    w[2] - w[1], w[3], w[5], w[5] > 0 ? double(w[3]) / double(w[5]) : 0.0);
        // The fresh process's own cost of an open (its heap, its first
        // windows) is bounded where the count has already brought the
        // bookings into the engine's cache, as the second open has them:
        // without it the fresh open also holds the engine's first reads.
        const bool innerhalb = best.startBisGemalt < 600 && v[7] < 150 && w[3] <= 1.5 * double(w[5]);
        return innerhalb ? 0 : 2;
    });
}
