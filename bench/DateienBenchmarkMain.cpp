// Reading files that grow: the program's INI file with many keys of one
// section (read and written again), and a backup whose file version stands
// behind many root elements. Both must grow linearly: the larger input may
// cost its factor in time with room to spare, not the square of it.
// Exit code 0 when both stay linear, 2 otherwise.
#include "BenchDatenbank.h"
#include "BenchProzess.h"

#include "bookkeeping/BO_Verein.h"
#include "data/DTO_VereinDaten.h"
#include "data/DorvoIni.h"
#include "data/IniFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

void schreiben(const QString &pPfad, const QByteArray &pText)
{
    QFile f(pPfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(pText) != pText.size())
        std::fprintf(stderr, "Datei %s nicht geschrieben\n", qPrintable(pPfad));
}

// The shortest of five runs in ms, so a busy machine slows each size alike.
double kuerzesteDauer(const std::function<void()> &pLauf)
{
    qint64 beste = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        pLauf();
        beste = std::min(beste, t.nsecsElapsed());
    }
    return beste / 1e6;
}

QString iniDatei(const QTemporaryDir &pOrdner, int pSchluessel)
{
    QByteArray text = "[QVR_Dorvo]\n";
    for (int i = 0; i < pSchluessel; ++i)
        text += "Schluessel" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
    const QString pfad = pOrdner.filePath(QStringLiteral("viele%1.INI").arg(pSchluessel));
    schreiben(pfad, text);
    return pfad;
}

QString sicherungDatei(const QTemporaryDir &pOrdner, int pElemente)
{
    QByteArray t = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Verein>";
    t += QByteArray("<Leer/>").repeated(pElemente);
    t += "<Kontos>" + QByteArray("<Konto><ID>1</ID></Konto>").repeated(pElemente) + "</Kontos>";
    for (const char *l : {"Buchungs", "Inventars", "InventarKontos", "Abrechnungs", "Planungs", "Kostenstelles",
                          "SpendQuittungs", "Spenders", "Adresses", "EuerKonten", "EuerKontoMaps"})
        t += QByteArray("<") + l + "/>";
    t += "<DateiVersion>32</DateiVersion></Verein>";
    const QString pfad = pOrdner.filePath(QStringLiteral("wurzel%1.xqvr").arg(pElemente));
    schreiben(pfad, t);
    return pfad;
}

// Prints one comparison; true when the larger input stays under pGrenze times the smaller.
bool vergleich(const char *pWas, int pKlein, double pTKlein, int pGross, double pTGross, double pGrenze)
{
    const double faktor = pTGross / std::max(pTKlein, 1e-3);
    const bool linear = faktor < pGrenze;
    std::printf("%s: %d in %.1f ms, %d in %.1f ms: %.1f x (linear %.0f x, Grenze %.0f x): %s\n", pWas, pKlein, pTKlein,
                pGross, pTGross, faktor, double(pGross) / pKlein, pGrenze, linear ? "ja" : "nein");
    return linear;
}

} // namespace

int main(int argc, char **argv)
{
    return benchmarkAusfuehren<QCoreApplication>(argc, argv, [&] {
        QTemporaryDir ordner;
        TBenchDatenbank datenbank(ordner.filePath(QStringLiteral("dateien.fdb")), ordner.path());
        if (!datenbank.bereit())
            return 1;

        bool fehler = false;
        const auto iniLauf = [&](const QString &pPfad) {
            TIniFile ini;
            if (!ini.load(pPfad) || !DorvoIni::schreiben(pPfad, DorvoIni::lesen(ini)))
                fehler = true;
        };
        const QString ini5 = iniDatei(ordner, 5000), ini20 = iniDatei(ordner, 20000);
        const double tIni5 = kuerzesteDauer([&] { iniLauf(ini5); });
        const double tIni20 = kuerzesteDauer([&] { iniLauf(ini20); });

        VereinBO *bo = VereinBO::getInstance();
        const QString klein = sicherungDatei(ordner, 2000), gross = sicherungDatei(ordner, 32000);
        const auto sicherungLauf = [&](const QString &pPfad, int pKonten) {
            const std::unique_ptr<VereinDatenDTO> daten = bo->getVereinDaten(pPfad);
            if (!daten || daten->KontoList.count() != pKonten)
                fehler = true;
        };
        const double tKlein = kuerzesteDauer([&] { sicherungLauf(klein, 2000); });
        const double tGross = kuerzesteDauer([&] { sicherungLauf(gross, 32000); });
        if (fehler) {
            std::fprintf(stderr, "Fehler: eine Datei wurde nicht vollständig gelesen oder geschrieben\n");
            return 1;
        }

        const bool iniLinear = vergleich("INI-Datei mit Schlüsseln einer Sektion (lesen und schreiben)", 5000, tIni5, 20000,
                                         tIni20, 9);
        const bool sicherungLinear = vergleich("Sicherung mit der Version hinter Wurzelelementen (lesen)", 2000, tKlein,
                                               32000, tGross, 64);
        return iniLinear && sicherungLinear ? 0 : 2;
    });
}
