// Fuzz driver of the file readers (run by scripts/fuzz.sh): each case is a
// file of the tests, changed by a few mutations drawn from the seed, the
// reader and the case number alone, so that any case can be run again by
// itself. A case fails when the reader throws anything but its refusal,
// refuses without a German reason, reads one way what it refuses another,
// or uses more processor time than the hang limit (a crash or a sanitizer
// report ends the process; the script sees it). The backup reader reads
// each case in pieces of --stueck bytes, so that the pieces' borders fall
// inside the files.
//
//   qvr_fuzz sicherung|altdatei|ini [--seed S] [--faelle N] [--fall N]
//            [--zeit S] [--haenger S] [--stueck BYTES] [--vorlagen ORDNER]
//            [--eingabe DATEI]

#include "FuzzPruefung.h"
#include "FuzzVorlagen.h"
#include "FuzzWaechter.h"

#include "bookkeeping/OldVereinFileReader.h"
#include "bookkeeping/VereinBackupReader.h"
#include "data/DTOA_Verein.h"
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

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <vector>

namespace {

using namespace FuzzVorlagen;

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

// Whether pZusatz more bytes keep pDaten within the case size.
bool passt(const QByteArray &pDaten, qsizetype pZusatz) { return pDaten.size() + pZusatz <= kHoechstGroesse; }

void einfuegen(QByteArray &pDaten, qsizetype pStelle, const QByteArray &pStueck)
{
    if (passt(pDaten, pStueck.size()))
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
        const bool geschlossen = z.einVon(2);
        // Built only where it fits, like every growth of a case.
        if (passt(d, tiefe * (name.size() + 2 + (geschlossen ? name.size() + 3 : 0)))) {
            QByteArray tief;
            for (qsizetype k = 0; k < tiefe; ++k)
                tief += '<' + name + '>';
            if (geschlossen) {
                for (qsizetype k = 0; k < tiefe; ++k)
                    tief += "</" + name + '>';
            }
            d.insert(stelle, tief);
        }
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
            // The repeated line is built only where it fits.
            const qsizetype mal = 1 + z.bis(5000);
            const bool vielePassen = passt(d, zeile.size() * mal + 1);
            const std::vector<QByteArray> neu{vielePassen ? zeile.repeated(mal) : QByteArray(), "[" + zeile, zeile + "]",
                                              "[" + QByteArray(100000, 'S') + "]", QByteArray(100000, 'K') + "=1",
                                              "Jahr=" + z.wahl(grosseZahlen()), "DateiVersion=" + z.wahl(grosseZahlen()),
                                              "Vereinstype=" + z.wahl(grosseZahlen()), "[]", "=", "[Verein"};
            const qsizetype gewaehlt = z.bis(qsizetype(neu.size()));
            const qsizetype stelle = z.bis(d.size() + 1);
            if (gewaehlt != 0 || vielePassen)
                einfuegen(d, stelle, neu[std::size_t(gewaehlt)] + '\n');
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

// The seed files of a reader: the tests' own files of its kind, and copies
// of them that take the readers' rarer ways: a backup with its file version
// behind the lists, an older file's sections after each byte-order mark, an
// older file of a later version with its master data as XML (taken from the
// tests' backup), and both with a file version this program does not know.
std::vector<QByteArray> vorlagen(int pLeser, const QString &pOrdner)
{
    static const char *endungen[] = {"xqvr", "qvr", "ini"};
    std::vector<QByteArray> v;
    const QDir ordner(pOrdner);
    for (const QFileInfo &f : ordner.entryInfoList(QDir::Files, QDir::Name)) {
        if (f.suffix().compare(QLatin1String(endungen[pLeser]), Qt::CaseInsensitive) == 0)
            v.push_back(dateiInhalt(f.filePath()));
    }
    const int unbekannt = VereinDTOA::DateiVersion + 1;
    const std::size_t eigene = v.size();
    const auto dazu = [&](const QByteArray &pDatei) {
        if (!pDatei.isEmpty())
            v.push_back(pDatei);
    };
    if (pLeser == 0) {
        for (std::size_t i = 0; i < eigene; ++i) {
            dazu(versionHinten(v[i]));
            dazu(mitVersion(v[i], unbekannt));
        }
    }
    if (pLeser == 1) {
        for (std::size_t i = 0; i < eigene; ++i) {
            std::vector<QByteArray> teile;
            if (!abschnitte(v[i], teile) || teile.size() != 11)
                continue;
            for (int art = 0; art < 3; ++art)
                dazu(mitBom(teile, art));
            if (std::vector<QByteArray> t = teile; kopfVersion(t, unbekannt))
                dazu(zusammen(t));
            for (const QFileInfo &f : ordner.entryInfoList({QStringLiteral("*.xqvr")}, QDir::Files, QDir::Name)) {
                std::vector<QByteArray> t = teile;
                if (!kopfVersion(t, 14))
                    continue;
                t.push_back(dateiInhalt(f.filePath()));
                dazu(zusammen(t));
            }
        }
    }
    return v;
}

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

// How the readers are handed a case.
struct Lesart
{
    qint64 stueck = 4096; // the backup reader's piece size
};

// One way of reading a backup: whether it was read, and its refusal.
struct Lesung
{
    QString name;
    bool gelesen = true;
    QString ablehnung;
};

// A backup read three ways: from memory of known size in pieces of
// pLesart.stueck, from a device of unknown size, and as a restore reads it:
// from the file in pieces of the program's size, the lists in small batches.
// Each way must accept what the others accept.
Ergebnis sicherung(const QByteArray &pDaten, const QDir &pOrdner, const QStringList &pListen, const Lesart &pLesart)
{
    Ergebnis e;
    const QString name = QStringLiteral("fall.xqvr");
    const auto lesen = [](const QString &pName, const std::function<void()> &pLesen) {
        Lesung l;
        l.name = pName;
        try {
            pLesen();
        } catch (const EVereinDateiFehler &f) {
            l.gelesen = false;
            l.ablehnung = f.text();
        }
        return l;
    };
    std::vector<Lesung> lesungen;
    lesungen.push_back(lesen(QStringLiteral("in Stücken von %1 Bytes").arg(pLesart.stueck), [&] {
        QBuffer b;
        b.setData(pDaten);
        b.open(QIODevice::ReadOnly);
        VereinBackupReader::lesen(b, name, pLesart.stueck);
    }));
    lesungen.push_back(lesen(QStringLiteral("von einem Gerät ohne bekannte Größe"), [&] {
        FolgeGeraet g(pDaten, pLesart.stueck);
        VereinBackupReader::lesen(g, name);
    }));
    const QString pfad = pOrdner.filePath(name);
    if (const QString grund = eingabeSchreiben(pfad, pDaten); !grund.isEmpty()) {
        e.fehler = grund;
        return e;
    }
    lesungen.push_back(lesen(QStringLiteral("mit Stapeln aus der Datei"), [&] {
        VereinBackupStapelZiel ziel;
        ziel.Listen = pListen;
        ziel.Groesse = 3;
        ziel.stapel = [](const QString &, std::unique_ptr<VereinDatenDTO>) {};
        ziel.vonVorn = [] {};
        VereinBackupReader::lesen(pfad, ziel);
    }));
    const QString xml = xmlText(pDaten);
    for (const Lesung &l : lesungen) {
        if (l.gelesen != lesungen.front().gelesen && e.fehler.isEmpty())
            e.fehler = QStringLiteral("Die Sicherung wird %1 %2, %3 aber %4: %5")
                           .arg(lesungen.front().name,
                                lesungen.front().gelesen ? QStringLiteral("gelesen") : QStringLiteral("abgelehnt"),
                                l.name, l.gelesen ? QStringLiteral("gelesen") : QStringLiteral("abgelehnt"),
                                l.gelesen ? lesungen.front().ablehnung : l.ablehnung);
        if (!l.gelesen) {
            e.abgelehnt = true;
            const QString warum = FuzzPruefung::keinDeutscherGrund(grundDerAblehnung(l.ablehnung), xml);
            if (!warum.isEmpty() && e.fehler.isEmpty())
                e.fehler = warum;
        }
    }
    return e;
}

// An older file read from memory of known size and from a device of unknown
// size: both ways accept the same files.
Ergebnis altdatei(const QByteArray &pDaten, const Lesart &pLesart)
{
    Ergebnis e;
    QBuffer b;
    b.setData(pDaten);
    b.open(QIODevice::ReadOnly);
    QString meldung;
    const bool gelesen = OldVereinFileReader::lesen(b, &meldung) != nullptr;
    FolgeGeraet g(pDaten, pLesart.stueck);
    QString folgeMeldung;
    const bool folgeGelesen = OldVereinFileReader::lesen(g, &folgeMeldung) != nullptr;
    if (gelesen != folgeGelesen)
        e.fehler = folgeGelesen ? QStringLiteral("Von einem Gerät ohne bekannte Größe gelesen, was sonst abgelehnt wird.")
                                : QStringLiteral("Von einem Gerät ohne bekannte Größe abgelehnt, was sonst gelesen wird: ")
                                      + folgeMeldung;
    if (e.fehler.isEmpty() && !gelesen)
        e.fehler = FuzzPruefung::keinDeutscherGrund(meldung);
    if (e.fehler.isEmpty() && !folgeGelesen)
        e.fehler = FuzzPruefung::keinDeutscherGrund(folgeMeldung);
    e.abgelehnt = !gelesen;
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
                         "[--haenger S] [--stueck BYTES] [--vorlagen ORDNER] [--eingabe DATEI]\n");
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
    Lesart lesart;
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
        else if (opt == QLatin1String("--stueck")) {
            lesart.stueck = wert.toLongLong(&ok);
            ok = ok && lesart.stueck > 0;
        }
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
    // A hang ends the run at once, naming the case.
    const FuzzWaechter::Uhr prozessorzeit = FuzzWaechter::prozessorzeitDiesesThreads();
    FuzzWaechter waechter(haenger, prozessorzeit, [&](qint64 pFall) {
        std::fprintf(stderr, "FEHLER %s Fall %lld (Seed %llu): hängt (mehr als %g s Prozessorzeit)\n",
                     leserName.constData(), static_cast<long long>(pFall), static_cast<unsigned long long>(seed),
                     haenger);
        std::fflush(stderr);
        std::_Exit(3);
    });
    QElapsedTimer uhr;
    uhr.start();
    qint64 gelaufen = 0;
    qint64 abgelehnt = 0;
    double laengster = 0;
    qint64 laengsterFall = -1;
    bool zeitgrenze = false;
    for (qint64 n = von; n < bis; ++n) {
        if (zeit > 0 && uhr.elapsed() > qint64(zeit * 1000)) {
            zeitgrenze = true;
            break;
        }
        QByteArray art;
        const QByteArray daten = fall(seeds, leser, seed, n, art);
        if (!eingabe.isEmpty())
            eingabeSchreiben(eingabe, daten);
        std::fprintf(stderr, "Fall %lld: %d Bytes, %s\n", static_cast<long long>(n), int(daten.size()),
                     art.trimmed().constData());
        std::fflush(stderr);
        const double beginn = prozessorzeit();
        waechter.beginne(n);
        Ergebnis e;
        try {
            e = leser == 0   ? sicherung(daten, ordner, listen, lesart)
                : leser == 1 ? altdatei(daten, lesart)
                             : ini(daten, ordner);
        } catch (const std::exception &x) {
            e.fehler = QStringLiteral("unerwartete Ausnahme: ") + QString::fromLocal8Bit(x.what());
        } catch (...) {
            e.fehler = QStringLiteral("unerwartete Ausnahme");
        }
        waechter.fertig();
        if (prozessorzeit() - beginn > laengster) {
            laengster = prozessorzeit() - beginn;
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
    // The last line says how many cases ran: a run the time limit cut short
    // is not taken for a whole one.
    if (zeitgrenze)
        std::printf("%s: Zeitgrenze von %g s erreicht\n", leserName.constData(), zeit);
    std::printf("%s: %lld von %lld Fällen sauber (Seed %llu): %lld abgelehnt, %lld gelesen; längster Fall %lld "
                "(%.0f ms Prozessorzeit)\n",
                leserName.constData(), static_cast<long long>(gelaufen), static_cast<long long>(bis - von),
                static_cast<unsigned long long>(seed), static_cast<long long>(abgelehnt),
                static_cast<long long>(gelaufen - abgelehnt), static_cast<long long>(laengsterFall), laengster * 1000);
    return 0;
}
