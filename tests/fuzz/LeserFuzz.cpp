// Fuzz driver of the file readers (run by scripts/fuzz.sh): each case is a
// file of the tests, changed by a few mutations drawn from the seed, the
// reader and the case number alone, so that any case can be run again by
// itself. A case fails when the reader throws anything but its refusal,
// refuses without a German reason, or runs longer than the hang limit (a
// crash or a sanitizer report ends the process; the script sees it).
//
//   qvr_fuzz sicherung|altdatei|ini [--seed S] [--faelle N] [--fall N]
//            [--zeit S] [--haenger S] [--vorlagen ORDNER] [--eingabe DATEI]

#include "FuzzPruefung.h"

#include "bookkeeping/OldVereinFileReader.h"
#include "bookkeeping/VereinBackupReader.h"
#include "data/DTO_VereinDaten.h"
#include "data/DorvoIni.h"
#include "data/IniFile.h"
#include "tax/SteuerVereinsjahrTeile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// splitmix64: the same numbers on every machine and library.
class Zufall
{
public:
    Zufall(std::uint64_t seed, std::uint64_t leser, std::uint64_t fall)
        : fZustand(seed * 0x9E3779B97F4A7C15ull ^ (leser + 1) * 0xBF58476D1CE4E5B9ull ^ (fall + 1) * 0x94D049BB133111EBull)
    {
    }

    std::uint64_t naechste()
    {
        std::uint64_t z = (fZustand += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // 0 .. n-1 (0 for n <= 0)
    qsizetype bis(qsizetype n) { return n <= 0 ? 0 : qsizetype(naechste() % std::uint64_t(n)); }
    bool einVon(int n) { return bis(n) == 0; }

    template <typename T>
    const T &wahl(const std::vector<T> &werte)
    {
        return werte[std::size_t(bis(qsizetype(werte.size())))];
    }

private:
    std::uint64_t fZustand;
};

// No case grows past this: a repeated or deep element stays a few seconds'
// work for the sanitizer build (large files are the benchmarks' business).
constexpr qsizetype kHoechstGroesse = 256 * 1024;

const std::vector<QByteArray> &besondereBytes()
{
    static const std::vector<QByteArray> b{
        QByteArray(1, '\0'), "\xFF", "\x7F", "\x80", "<", ">", "&", "\"", "'", ";", "=", "[", "]", "|", "\r", "\n",
        "\xC3", "\xEF\xBB\xBF", "\xEF\xBF\xBE", "\xFE\xFF", "\xFF\xFE", "\xF4\x90\x80\x80", "\xC0\x80", "\xED\xA0\x80"};
    return b;
}

const std::vector<QByteArray> &grosseZahlen()
{
    static const std::vector<QByteArray> z{"2147483647", "2147483648", "-2147483648", "-2147483649", "4294967296",
                                           "9223372036854775807", "9223372036854775808", "-9223372036854775809",
                                           "18446744073709551616", "99999999999999999999999999999999999999",
                                           "-1", "-0", "0", "", " ", "1e308", "-1e309", "NaN", "inf", "0x7fffffff",
                                           "999999999999999.99", "0,0000000001", "1.7976931348623157e308",
                                           "+-1", "١٢٣"};
    return z;
}

const std::vector<QByteArray> &xmlStuecke()
{
    static const std::vector<QByteArray> s{
        "&amp;", "&lt;", "&#0;", "&#x110000;", "&#xD800;", "&#65;", "&unbekannt;", "&", "<![CDATA[x]]>", "<![CDATA[",
        "]]>", "<!-- x -->", "<!--", "<?pi x?>", "<?xml version=\"1.0\"?>", "<!DOCTYPE a [<!ENTITY e \"x\">]>",
        "<!DOCTYPE a [<!ENTITY e \"&e;\">]>", "<a/>", "</a>", "<a x=\"1\" x=\"2\">", "<a:b xmlns:a=\"u\">", "<p:q>",
        "<DateiVersion>32</DateiVersion>", "<DateiVersion>99999999999</DateiVersion>", "<DateiVersion/>",
        "<Buchungs></Buchungs>", "<Buchungs><Buchung><ID>2147483647</ID></Buchung></Buchungs>", "<ID>-1</ID>"};
    return s;
}

// The positions of pZeichen in pDaten.
std::vector<qsizetype> stellen(const QByteArray &pDaten, char pZeichen)
{
    std::vector<qsizetype> s;
    for (qsizetype i = 0; i < pDaten.size(); ++i) {
        if (pDaten[i] == pZeichen)
            s.push_back(i);
    }
    return s;
}

// Starts and ends of the runs of digits.
std::vector<std::pair<qsizetype, qsizetype>> zahlen(const QByteArray &pDaten)
{
    std::vector<std::pair<qsizetype, qsizetype>> z;
    qsizetype i = 0;
    while (i < pDaten.size()) {
        if (pDaten[i] >= '0' && pDaten[i] <= '9') {
            const qsizetype a = i;
            while (i < pDaten.size() && pDaten[i] >= '0' && pDaten[i] <= '9')
                ++i;
            z.emplace_back(a, i);
        } else {
            ++i;
        }
    }
    return z;
}

// The name of an element that starts at pStelle ("<Name"), empty if none.
QByteArray elementName(const QByteArray &pDaten, qsizetype pStelle)
{
    qsizetype e = pStelle + 1;
    while (e < pDaten.size() && (std::isalnum(static_cast<unsigned char>(pDaten[e])) || pDaten[e] == '_'))
        ++e;
    return pDaten.mid(pStelle + 1, e - pStelle - 1);
}

void einfuegen(QByteArray &pDaten, qsizetype pStelle, const QByteArray &pStueck)
{
    if (pDaten.size() + pStueck.size() <= kHoechstGroesse)
        pDaten.insert(pStelle, pStueck);
}

// One mutation of the bytes; pArt names it for the report.
void mutieren(QByteArray &d, Zufall &z, QByteArray &pArt)
{
    const qsizetype n = d.size();
    switch (z.bis(13)) {
    case 0: { // bit flips
        const int k = 1 + int(z.bis(8));
        for (int i = 0; i < k && n > 0; ++i)
            d[z.bis(n)] ^= char(1 << z.bis(8));
        pArt += "Bits ";
        break;
    }
    case 1: { // special bytes over or between the others
        const int k = 1 + int(z.bis(4));
        for (int i = 0; i < k; ++i) {
            const QByteArray &b = z.wahl(besondereBytes());
            const qsizetype s = z.bis(d.size() + 1);
            if (z.einVon(2))
                d.replace(s, b.size(), b);
            else
                einfuegen(d, s, b);
        }
        pArt += "Bytes ";
        break;
    }
    case 2: // cut off
        d.truncate(z.bis(n + 1));
        pArt += "abgeschnitten ";
        break;
    case 3: { // a piece cut out, or one of the file somewhere else
        const qsizetype a = z.bis(n + 1);
        const qsizetype l = z.bis(std::min<qsizetype>(n - a, 4096) + 1);
        if (z.einVon(2))
            d.remove(a, l);
        else
            einfuegen(d, z.bis(n + 1), d.mid(a, l));
        pArt += "Stück ";
        break;
    }
    case 4: { // an element (or any span between two '<') repeated
        const std::vector<qsizetype> s = stellen(d, '<');
        if (s.size() < 2)
            break;
        const qsizetype i = z.bis(qsizetype(s.size()) - 1);
        const qsizetype j = i + 1 + z.bis(std::min<qsizetype>(qsizetype(s.size()) - i - 1, 20));
        const QByteArray stueck = d.mid(s[std::size_t(i)], s[std::size_t(j)] - s[std::size_t(i)]);
        const qsizetype mal = z.einVon(3) ? 1 + z.bis(20000) : 1 + z.bis(50);
        QByteArray viele;
        for (qsizetype k = 0; k < mal && viele.size() + stueck.size() + d.size() <= kHoechstGroesse; ++k)
            viele += stueck;
        d.insert(s[std::size_t(i)], viele);
        pArt += "wiederholt ";
        break;
    }
    case 5: { // deep elements, closed or left open
        const std::vector<qsizetype> s = stellen(d, '<');
        const qsizetype stelle = s.empty() ? z.bis(n + 1) : s[std::size_t(z.bis(qsizetype(s.size())))];
        QByteArray name = elementName(d, stelle);
        if (name.isEmpty())
            name = "a";
        const std::vector<qsizetype> tiefen{31, 32, 33, 100, 1000, 20000};
        const qsizetype tiefe = z.wahl(tiefen);
        QByteArray tief;
        for (qsizetype k = 0; k < tiefe; ++k)
            tief += '<' + name + '>';
        if (z.einVon(2)) {
            for (qsizetype k = 0; k < tiefe; ++k)
                tief += "</" + name + '>';
        }
        einfuegen(d, stelle, tief);
        pArt += "tief ";
        break;
    }
    case 6: { // a huge or odd number in place of one
        const auto z2 = zahlen(d);
        if (z2.empty())
            break;
        const auto [a, e] = z2[std::size_t(z.bis(qsizetype(z2.size())))];
        d.replace(a, e - a, z.wahl(grosseZahlen()));
        pArt += "Zahl ";
        break;
    }
    case 7: { // a huge length field (the older file's sections, 4 bytes)
        const std::vector<QByteArray> laengen{QByteArray("\xFF\xFF\xFF\x7F", 4), QByteArray("\x00\x00\x00\x80", 4),
                                              QByteArray("\xFF\xFF\xFF\xFF", 4), QByteArray("\x00\x00\x00\x00", 4),
                                              QByteArray("\x00\x00\x10\x00", 4)};
        const qsizetype s = z.bis(n + 1);
        d.replace(s, 4, z.wahl(laengen));
        pArt += "Länge ";
        break;
    }
    case 8: { // long text
        const qsizetype l = z.einVon(4) ? 100000 + z.bis(100000) : 1 + z.bis(5000);
        const std::vector<QByteArray> zeichen{"A", "\xC3\xBC", " ", "|||", "=", "\r\n", "\x80"};
        einfuegen(d, z.bis(n + 1), z.wahl(zeichen).repeated(l / 2 + 1).left(l));
        pArt += "lang ";
        break;
    }
    case 9: // pieces of XML
        einfuegen(d, z.bis(n + 1), z.wahl(xmlStuecke()));
        pArt += "XML ";
        break;
    case 10: { // the text of an element: an odd value, the file still well-formed
        const std::vector<qsizetype> s = stellen(d, '>');
        if (s.empty())
            break;
        const qsizetype a = s[std::size_t(z.bis(qsizetype(s.size())))] + 1;
        const qsizetype e = d.indexOf('<', a);
        if (e < 0)
            break;
        const std::vector<QByteArray> werte{"31.02.2015", "2015-13-45", "0000-00-00", "00.00.0000", "-", "1,5",
                                            "1.234,56", "&amp;&lt;&gt;", "true", "falsch", "&#x20AC;", " 7 ",
                                            QByteArray(70000, 'x'), "01.01.10000", "12:61:00", "Ã¤Ã¶"};
        d.replace(a, e - a, z.einVon(2) ? z.wahl(werte) : z.wahl(grosseZahlen()));
        pArt += "Wert ";
        break;
    }
    default: { // a whole element dropped or given twice
        const std::vector<qsizetype> s = stellen(d, '<');
        if (s.empty())
            break;
        const qsizetype a = s[std::size_t(z.bis(qsizetype(s.size())))];
        const QByteArray name = elementName(d, a);
        if (name.isEmpty())
            break;
        const qsizetype ende = d.indexOf("</" + name + '>', a);
        if (ende < 0)
            break;
        const qsizetype l = ende + name.size() + 3 - a;
        if (z.einVon(2)) {
            d.remove(a, l);
            pArt += "ohne Element ";
        } else {
            einfuegen(d, a, d.mid(a, l));
            pArt += "Element doppelt ";
        }
        break;
    }
    }
}

// The sections of an older file: a 4-byte length before each text.
bool abschnitte(const QByteArray &d, std::vector<QByteArray> &pTeile)
{
    qsizetype i = 0;
    while (i + 4 <= d.size()) {
        const auto *b = reinterpret_cast<const uchar *>(d.constData() + i);
        const qint64 l = qint64(quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24);
        if (l > d.size() - i - 4)
            return false;
        pTeile.push_back(d.mid(i + 4, l));
        i += 4 + l;
    }
    return i == d.size();
}

QByteArray zusammen(const std::vector<QByteArray> &pTeile)
{
    QByteArray d;
    for (const QByteArray &t : pTeile) {
        const quint32 l = quint32(t.size());
        const char kopf[4] = {char(l), char(l >> 8), char(l >> 16), char(l >> 24)};
        d.append(kopf, 4).append(t);
    }
    return d;
}

// One case: the seed file and its mutations. An older file is changed now
// and then inside one section, its length field kept right; an INI file by
// whole lines as well.
QByteArray fall(const std::vector<QByteArray> &pVorlagen, int pLeser, std::uint64_t pSeed, qint64 pFall,
                QByteArray &pArt)
{
    Zufall z(pSeed, std::uint64_t(pLeser), std::uint64_t(pFall));
    QByteArray d = z.wahl(pVorlagen);
    const int anzahl = 1 + int(z.bis(3));
    for (int m = 0; m < anzahl; ++m) {
        std::vector<QByteArray> teile;
        if (pLeser == 1 && z.einVon(2) && abschnitte(d, teile) && !teile.empty()) {
            QByteArray &t = teile[std::size_t(z.bis(qsizetype(teile.size())))];
            if (z.einVon(4)) {
                // a record line repeated
                const QList<QByteArray> zeilen = t.split('\n');
                const QByteArray zeile = zeilen.at(z.bis(zeilen.size())) + '\n';
                t += zeile.repeated(1 + z.bis(std::max<qsizetype>(1, kHoechstGroesse / (8 * (zeile.size() + 1)))));
                pArt += "Zeilen ";
            } else {
                pArt += "Abschnitt: ";
                mutieren(t, z, pArt);
            }
            d = zusammen(teile);
        } else if (pLeser == 2 && z.einVon(3)) {
            const QList<QByteArray> zeilen = d.split('\n');
            const QByteArray zeile = zeilen.at(z.bis(zeilen.size()));
            const std::vector<QByteArray> neu{zeile.repeated(1 + z.bis(5000)) , "[" + zeile, zeile + "]",
                                              "[" + QByteArray(100000, 'S') + "]", QByteArray(100000, 'K') + "=1",
                                              "Jahr=" + z.wahl(grosseZahlen()), "DateiVersion=" + z.wahl(grosseZahlen()),
                                              "Vereinstype=" + z.wahl(grosseZahlen()), "[]", "=", "[Verein"};
            const QByteArray stueck = z.wahl(neu) + '\n';
            einfuegen(d, z.bis(d.size() + 1), stueck);
            pArt += "INI-Zeile ";
        } else {
            mutieren(d, z, pArt);
        }
    }
    return d;
}

QByteArray dateiInhalt(const QString &pPfad)
{
    QFile f(pPfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The seed files of a reader: the tests' own files of its kind. The older
// file of the tests comes a second time as a later version with its master
// data as XML (taken from the tests' backup), so that part is reached too.
std::vector<QByteArray> vorlagen(int pLeser, const QString &pOrdner)
{
    static const char *endungen[] = {"xqvr", "qvr", "ini"};
    std::vector<QByteArray> v;
    const QDir ordner(pOrdner);
    for (const QFileInfo &f : ordner.entryInfoList(QDir::Files, QDir::Name)) {
        if (f.suffix().compare(QLatin1String(endungen[pLeser]), Qt::CaseInsensitive) == 0)
            v.push_back(dateiInhalt(f.filePath()));
    }
    if (pLeser == 1) {
        const std::size_t alte = v.size();
        for (const QFileInfo &f : ordner.entryInfoList({QStringLiteral("*.xqvr")}, QDir::Files, QDir::Name)) {
            for (std::size_t i = 0; i < alte; ++i) {
                std::vector<QByteArray> teile;
                if (!abschnitte(v[i], teile) || teile.size() != 11)
                    continue;
                QList<QByteArray> kopf = teile[0].split('\n');
                if (kopf.size() < 2)
                    continue;
                kopf[1] = "14\r";
                teile[0] = kopf.join('\n');
                teile.push_back(dateiInhalt(f.filePath()));
                v.push_back(zusammen(teile));
            }
        }
    }
    return v;
}

// Stops the process when a case runs longer than the limit: it waits for
// the case to end, with the case's deadline as its bound.
class Waechter
{
public:
    Waechter(const char *pLeser, std::uint64_t pSeed, double pGrenze) : fLeser(pLeser), fSeed(pSeed), fGrenze(pGrenze)
    {
        if (fGrenze > 0)
            fThread = std::thread([this] { wachen(); });
    }
    ~Waechter()
    {
        {
            const std::lock_guard<std::mutex> lock(fSperre);
            fEnde = true;
        }
        fSignal.notify_all();
        if (fThread.joinable())
            fThread.join();
    }

    void beginne(qint64 pFall)
    {
        {
            const std::lock_guard<std::mutex> lock(fSperre);
            fFall = pFall;
            fLaeuft = true;
        }
        fSignal.notify_all();
    }
    void fertig()
    {
        {
            const std::lock_guard<std::mutex> lock(fSperre);
            fLaeuft = false;
            ++fFertige;
        }
        fSignal.notify_all();
    }

private:
    void wachen()
    {
        const auto grenze = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(fGrenze));
        std::unique_lock<std::mutex> lock(fSperre);
        while (!fEnde) {
            fSignal.wait(lock, [this] { return fEnde || fLaeuft; });
            if (fEnde)
                break;
            const qint64 fertige = fFertige;
            if (!fSignal.wait_for(lock, grenze, [&] { return fEnde || fFertige != fertige; })) {
                std::fprintf(stderr, "FEHLER %s Fall %lld (Seed %llu): hängt (länger als %g s)\n", fLeser,
                             static_cast<long long>(fFall), static_cast<unsigned long long>(fSeed), fGrenze);
                std::fflush(stderr);
                std::_Exit(3);
            }
        }
    }

    const char *fLeser;
    std::uint64_t fSeed;
    double fGrenze;
    std::mutex fSperre;
    std::condition_variable fSignal;
    qint64 fFall = 0;
    qint64 fFertige = 0;
    bool fLaeuft = false;
    bool fEnde = false;
    std::thread fThread;
};

// The XML reader's own message on the bytes the backup reader parses
// (without the characters it drops), empty when they are well-formed.
QString xmlText(const QByteArray &pDaten)
{
    QByteArray sauber;
    sauber.reserve(pDaten.size());
    for (qsizetype i = 0; i < pDaten.size(); ++i) {
        const auto c = static_cast<unsigned char>(pDaten[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            continue;
        if (c == 0xEF && i + 2 < pDaten.size() && static_cast<unsigned char>(pDaten[i + 1]) == 0xBF
            && (static_cast<unsigned char>(pDaten[i + 2]) & 0xFE) == 0xBE) {
            i += 2;
            continue;
        }
        sauber.append(char(c));
    }
    QXmlStreamReader xml(sauber);
    while (!xml.atEnd())
        xml.readNext();
    return xml.hasError() ? xml.errorString() : QString();
}

// The reason behind the reader's lead-in ("... kann nicht gelesen werden: ").
QString grundDerAblehnung(const QString &pText)
{
    const QString einleitung = QStringLiteral("kann nicht gelesen werden: ");
    const qsizetype i = pText.indexOf(einleitung);
    return i < 0 ? pText : pText.mid(i + einleitung.size());
}

struct Ergebnis
{
    bool abgelehnt = false;
    QString fehler; // empty: the case passed
};

// The case as a file; the fault, if it cannot be written.
QString eingabeSchreiben(const QString &pPfad, const QByteArray &pDaten)
{
    QFile f(pPfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(pDaten) != pDaten.size() || !f.flush())
        return QStringLiteral("Die Eingabe lässt sich nicht schreiben: ") + f.errorString();
    return {};
}

Ergebnis sicherung(const QByteArray &pDaten, const QDir &pOrdner, const QStringList &pListen)
{
    Ergebnis e;
    const QString name = QStringLiteral("fall.xqvr");
    const auto pruefen = [&](const QString &pText) {
        e.abgelehnt = true;
        const QString warum = FuzzPruefung::keinDeutscherGrund(grundDerAblehnung(pText), xmlText(pDaten));
        if (!warum.isEmpty() && e.fehler.isEmpty())
            e.fehler = warum;
    };
    try {
        QBuffer b;
        b.setData(pDaten);
        b.open(QIODevice::ReadOnly);
        VereinBackupReader::lesen(b, name);
    } catch (const EVereinDateiFehler &f) {
        pruefen(f.text());
    }
    // As a restore reads it: from the file, the lists in small batches.
    const QString pfad = pOrdner.filePath(name);
    if (const QString grund = eingabeSchreiben(pfad, pDaten); !grund.isEmpty()) {
        e.fehler = grund;
        return e;
    }
    VereinBackupStapelZiel ziel;
    ziel.Listen = pListen;
    ziel.Groesse = 3;
    ziel.stapel = [](const QString &, std::unique_ptr<VereinDatenDTO>) {};
    ziel.vonVorn = [] {};
    const bool vorher = e.abgelehnt;
    try {
        VereinBackupReader::lesen(pfad, ziel);
        if (vorher)
            e.fehler = QStringLiteral("Mit Stapeln gelesen, was ohne sie abgelehnt wird.");
    } catch (const EVereinDateiFehler &f) {
        if (!vorher)
            e.fehler = QStringLiteral("Mit Stapeln abgelehnt, was ohne sie gelesen wird: ") + f.text();
        pruefen(f.text());
    }
    return e;
}

Ergebnis altdatei(const QByteArray &pDaten)
{
    Ergebnis e;
    QBuffer b;
    b.setData(pDaten);
    b.open(QIODevice::ReadOnly);
    QString meldung;
    if (!OldVereinFileReader::lesen(b, &meldung)) {
        e.abgelehnt = true;
        e.fehler = FuzzPruefung::keinDeutscherGrund(meldung);
    }
    return e;
}

Ergebnis ini(const QByteArray &pDaten, const QDir &pOrdner)
{
    Ergebnis e;
    const QString pfad = pOrdner.filePath(QStringLiteral("fall.INI"));
    if (const QString grund = eingabeSchreiben(pfad, pDaten); !grund.isEmpty()) {
        e.fehler = grund;
        return e;
    }
    TIniFile datei;
    QString meldung;
    if (!datei.load(pfad, &meldung)) {
        e.abgelehnt = true;
        e.fehler = FuzzPruefung::keinDeutscherGrund(meldung);
        return e;
    }
    // What start-up reads, every value in every form, and the write at close.
    DorvoIni::lesen(datei);
    DorvoIni::datenbankBenutzer(datei);
    DorvoIni::datenbankPasswort(datei);
    for (const QString &abschnitt : datei.sections()) {
        for (const QString &schluessel : datei.keys(abschnitt)) {
            datei.readString(abschnitt, schluessel, {});
            datei.readInteger(abschnitt, schluessel, 0);
            datei.readBool(abschnitt, schluessel, false);
        }
    }
    TIniFile wieder;
    wieder.parse(datei.toText());
    if (!DorvoIni::schreiben(pfad, DorvoIni::lesen(datei), &meldung)) {
        e.abgelehnt = true;
        e.fehler = FuzzPruefung::keinDeutscherGrund(meldung);
    }
    return e;
}

[[noreturn]] void aufruf()
{
    std::fprintf(stderr, "Aufruf: qvr_fuzz sicherung|altdatei|ini [--seed S] [--faelle N] [--fall N] [--zeit S] "
                         "[--haenger S] [--vorlagen ORDNER] [--eingabe DATEI]\n");
    std::exit(2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        aufruf();
    const QStringList leserNamen{QStringLiteral("sicherung"), QStringLiteral("altdatei"), QStringLiteral("ini")};
    const int leser = int(leserNamen.indexOf(args.takeFirst()));
    if (leser < 0)
        aufruf();
    const QByteArray leserName = leserNamen[leser].toUtf8();
    std::uint64_t seed = 1;
    qint64 faelle = 2000;
    qint64 einzelFall = -1;
    double zeit = 0;
    double haenger = 5;
    QString vorlagenOrdner = QStringLiteral(QVR_FIXTURES_DIR "/files");
    QString eingabe;
    while (args.size() >= 2) {
        const QString opt = args.takeFirst();
        const QString wert = args.takeFirst();
        bool ok = true;
        if (opt == QLatin1String("--seed"))
            seed = wert.toULongLong(&ok);
        else if (opt == QLatin1String("--faelle"))
            faelle = wert.toLongLong(&ok);
        else if (opt == QLatin1String("--fall"))
            einzelFall = wert.toLongLong(&ok);
        else if (opt == QLatin1String("--zeit"))
            zeit = wert.toDouble(&ok);
        else if (opt == QLatin1String("--haenger"))
            haenger = wert.toDouble(&ok);
        else if (opt == QLatin1String("--vorlagen"))
            vorlagenOrdner = wert;
        else if (opt == QLatin1String("--eingabe"))
            eingabe = wert;
        else
            ok = false;
        if (!ok)
            aufruf();
    }
    if (!args.isEmpty())
        aufruf();

    VereinsjahrTeile::alleRegistrieren();
    QStringList listen;
    for (const VereinsjahrTeil &teil : VereinsjahrTeile::alle()) {
        for (const VereinsjahrListe &l : teil.Listen)
            listen << l.Element;
    }
    const std::vector<QByteArray> seeds = vorlagen(leser, vorlagenOrdner);
    if (seeds.empty()) {
        std::fprintf(stderr, "FEHLER %s: keine Vorlagen in %s\n", leserName.constData(), qPrintable(vorlagenOrdner));
        return 2;
    }
    QTemporaryDir tmp;
    const QDir ordner(tmp.path());

    const qint64 von = einzelFall >= 0 ? einzelFall : 0;
    const qint64 bis = einzelFall >= 0 ? einzelFall + 1 : faelle;
    Waechter waechter(leserName.constData(), seed, haenger);
    QElapsedTimer uhr;
    uhr.start();
    qint64 gelaufen = 0;
    qint64 abgelehnt = 0;
    qint64 laengster = 0;
    qint64 laengsterFall = -1;
    for (qint64 n = von; n < bis; ++n) {
        if (zeit > 0 && uhr.elapsed() > qint64(zeit * 1000)) {
            std::printf("%s: Zeitgrenze von %g s erreicht nach %lld von %lld Fällen\n", leserName.constData(), zeit,
                        static_cast<long long>(gelaufen), static_cast<long long>(bis - von));
            break;
        }
        QByteArray art;
        const QByteArray daten = fall(seeds, leser, seed, n, art);
        if (!eingabe.isEmpty())
            eingabeSchreiben(eingabe, daten);
        std::fprintf(stderr, "Fall %lld: %d Bytes, %s\n", static_cast<long long>(n), int(daten.size()),
                     art.trimmed().constData());
        std::fflush(stderr);
        QElapsedTimer fallUhr;
        fallUhr.start();
        waechter.beginne(n);
        Ergebnis e;
        try {
            e = leser == 0 ? sicherung(daten, ordner, listen) : leser == 1 ? altdatei(daten) : ini(daten, ordner);
        } catch (const std::exception &x) {
            e.fehler = QStringLiteral("unerwartete Ausnahme: ") + QString::fromLocal8Bit(x.what());
        } catch (...) {
            e.fehler = QStringLiteral("unerwartete Ausnahme");
        }
        waechter.fertig();
        if (fallUhr.elapsed() > laengster) {
            laengster = fallUhr.elapsed();
            laengsterFall = n;
        }
        ++gelaufen;
        if (e.abgelehnt)
            ++abgelehnt;
        if (!e.fehler.isEmpty()) {
            std::fprintf(stderr, "FEHLER %s Fall %lld (Seed %llu): %s\n", leserName.constData(),
                         static_cast<long long>(n), static_cast<unsigned long long>(seed), qPrintable(e.fehler));
            return 1;
        }
    }
    std::printf("%s: %lld Fälle sauber (Seed %llu): %lld abgelehnt, %lld gelesen; längster Fall %lld (%lld ms)\n",
                leserName.constData(), static_cast<long long>(gelaufen), static_cast<unsigned long long>(seed),
                static_cast<long long>(abgelehnt), static_cast<long long>(gelaufen - abgelehnt),
                static_cast<long long>(laengsterFall), static_cast<long long>(laengster));
    return 0;
}
