// Measures building the VAT pre-declaration of a quarter from a club-year of
// 50,000 bookings on a fresh embedded database: the sums, and the whole build
// with its files and the transfer header of the program's stand-in library.
#include "BenchDatenbank.h"
#include "BenchProzess.h"

#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Verein.h"
#include "bookkeeping/BuchungBerechnung.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "tax/QO_Elster.h"
#include "tax/UStVAKennzahlen.h"
#include "tax/XDBA_USTVoranmeldung.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

namespace {

constexpr int kVerein = 1;

// Income at 19 % and 7 %, expenses with input tax, reverse charge,
// acquisitions and bookings without tax, spread over the year.
std::shared_ptr<BuchungDTO> buchung(int id, double datum)
{
    static const struct
    {
        int g, s;
        double p;
        int vorzeichen;
    } arten[] = {{510, 910, 19, 1}, {280, 911, 7, 1}, {620, 930, 19, -1}, {620, 944, 19, -1},
                 {620, 913, 19, -1}, {230, 0, 0, 1}, {620, 931, 19, -1}, {510, 918, 0, 1}};
    const auto &a = arten[id % 8];
    auto b = std::make_shared<BuchungDTO>();
    b->ID = id;
    b->BelegNr = id;
    b->VereinID = kVerein;
    b->Datum = datum;
    b->Betrag = a.vorzeichen * (10.0 + (id % 5000) / 100.0);
    b->FKontoNr = 110;
    b->GKontoNr = a.g;
    b->SKontoNR = a.s;
    b->SProzent = a.p;
    b->WAnteil = 100;
    b->FBuchungID = -1;
    b->InventarID = -1;
    b->InventarZweck = -1;
    b->SpendenQuittungID = -1;
    BuchungBerechnung::berechnen(*b);
    return b;
}

int messen(int anzahl)
{
    TBenchDatenbank::vereinAnlegen(kVerein);
    QVRVerein->Stammdaten->ElsterSteuerNummer = QStringLiteral("2893081508152");
    QVRVerein->Finanzamt->Nummer = QStringLiteral("2893");
    QVRVerein->Vorsetzende->Name = QStringLiteral("Muster");
    QVRVerein->Vorsetzende->Vorname = QStringLiteral("Anna");

    TDTOList<BuchungDTO> liste;
    const double start = QVRFormat::fromQDate(QDate(2015, 1, 1));
    for (int i = 1; i <= anzahl; ++i)
        liste.add(QString::number(i), buchung(i, start + i % 365));
    BuchungBO::getInstance()->insertBuchungList(liste);
    liste = TDTOList<BuchungDTO>();

    const double von = QVRFormat::fromQDate(QDate(2015, 1, 1));
    const double bis = QVRFormat::fromQDate(QDate(2015, 3, 31));
    QElapsedTimer t;
    t.start();
    const UStVAKennzahlen::TSummen summen = UStVAKennzahlen::lesen(kVerein, von, bis, 2015);
    const qint64 summenMs = t.elapsed();
    const UStVAKennzahlen::TErgebnis e = UStVAKennzahlen::berechnen(summen, false);

    t.restart();
    const QByteArray transfer = USTVoranmeldungXDBA::newUStVoranmeldung(2, 1, false, von, bis,
                                                                        QStringLiteral("700000004"));
    const qint64 ganzMs = t.elapsed();
    std::printf("Buchungen: %d, Summen: %d\n", anzahl, int(UStVAKennzahlen::quellen().size()));
    std::printf("Summen des 1. Quartals:            %lld ms\n", static_cast<long long>(summenMs));
    std::printf("Voranmeldung 1. Quartal gesamt:    %lld ms (Ziel: unter 500 ms)\n", static_cast<long long>(ganzMs));
    std::printf("Kz83: %s, Transferdokument: %lld Bytes\n", qPrintable(e.kennzahlen.last().text),
                static_cast<long long>(transfer.size()));
    return transfer.isEmpty() || ganzMs >= 500 ? 2 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    return benchmarkAusfuehren<QCoreApplication>(argc, argv, [&] {
        const int anzahl = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50000;
        ElsterQO::setBibliothekPfad(QCoreApplication::applicationDirPath() + QStringLiteral("/program/libericapi.so"));
        QTemporaryDir dir;
        int rc = 0;
        {
            TBenchDatenbank datenbank(dir.filePath(QStringLiteral("bench.fdb")), dir.path());
            if (!datenbank.bereit())
                return 1;
            rc = messen(anzahl);
        }
        ElsterQO::freigeben();
        return rc;
    });
}
