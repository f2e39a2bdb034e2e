#include "bookkeeping/VereinBackupReader.h"

#include "bookkeeping/VereinsjahrTeile.h"
#include "common/QVRLogger.h"
#include "data/DTOA_Values.h"
#include "data/DTOA_Verein.h"
#include "data/DTOA_XmlRecord.h"
#include "data/DTOA_XmlRecordParser.h"
#include "data/DTO_VereinDaten.h"
#include "data/XmlLeseFehler.h"
#include "platform/system/GrosserPuffer.h"

#include <QDomDocument>
#include <QFile>
#include <QXmlStreamReader>

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

[[noreturn]] void fehler(const QString &datei, const QString &grund)
{
    throw EVereinDateiFehler(QStringLiteral("Die Sicherung \"%1\" kann nicht gelesen werden: %2").arg(datei, grund));
}

// The XML reader's refusal: its reason in German, its own words in the log.
[[noreturn]] void xmlFehler(const QString &datei, const QXmlStreamReader &xml)
{
    TLogger::getInstance().Error(QStringLiteral("Die Sicherung \"%1\": XML-Leser: %2 (Zeile %3, Spalte %4)")
                                     .arg(datei, xml.errorString())
                                     .arg(xml.lineNumber())
                                     .arg(xml.columnNumber()));
    fehler(datei, XmlLeseFehler::grund(xml));
}

// What is left of the device, piece by piece, appended to pZiel.
void restLesen(QIODevice &pGeraet, const QString &pName, QByteArray &pZiel)
{
    char puffer[64 * 1024];
    for (;;) {
        const qint64 n = pGeraet.read(puffer, sizeof puffer);
        if (n < 0)
            fehler(pName, pGeraet.errorString());
        if (n == 0)
            return;
        pZiel.append(puffer, n);
    }
}

// The list elements of the registered club-year parts, in file order.
const std::vector<const VereinsjahrListe *> &listen()
{
    static const std::vector<const VereinsjahrListe *> l = [] {
        std::vector<const VereinsjahrListe *> alle;
        for (const VereinsjahrTeil &teil : VereinsjahrTeile::alle()) {
            for (const VereinsjahrListe &liste : teil.Listen)
                alle.push_back(&liste);
        }
        return alle;
    }();
    return l;
}

const VereinsjahrListe *listeZu(QStringView name)
{
    for (const VereinsjahrListe *l : listen()) {
        if (l->Element == name)
            return l;
    }
    return nullptr;
}

// Gathers what the reader finds into the club-year data: the elements of the
// root as a DOM element for the club-year converter, the records of the
// lists through their converters once the file version is known. The file
// version is taken from the first "DateiVersion" of the root the moment it
// is met. Records met before it are not kept: from the first of them on the
// reading only checks the file, which is then read once more with the
// version known from the start (pVersion). The records of the lists a batch
// receiver takes go to it in batches.
class Sammler
{
public:
    Sammler(const QString &datei, const VereinBackupStapelZiel *ziel, std::optional<int> version = std::nullopt)
        : fDatei(datei), fZiel(ziel), fDaten(std::make_unique<VereinDatenDTO>())
    {
        if (version) {
            fVersionGelesen = fVersionGeprueft = true;
            fVersion = *version;
        }
    }

    // Whether batches were given out.
    bool hatAbgegeben() const { return fAbgegeben; }

    // After the whole file: the checked version when the records must be
    // read once more with it, nothing when ergebnis() gives them.
    std::optional<int> nochmalMit()
    {
        if (!fNochmal)
            return std::nullopt;
        pruefen();
        return fVersion;
    }

    void wurzel(const QString &name)
    {
        fVerein = fDoc.createElement(name);
        fDoc.appendChild(fVerein);
    }

    void element(const TXmlRecord &e)
    {
        fVerein.appendChild(e.toElement(fDoc));
        if (!fVersionGelesen && e.name() == QLatin1String("DateiVersion")) {
            fVersionGelesen = true;
            fVersionText = e.text();
        }
    }

    void liste(const VereinsjahrListe &liste) { fGefunden.insert(&liste); }

    // Whether the next record is taken; a record not taken is passed over
    // (and the file read once more).
    bool nimmtRecords() const { return fVersionGelesen && !fNochmal; }
    void uebergangen() { fNochmal = true; }

    void record(const VereinsjahrListe &liste, const TXmlRecord &record)
    {
        if (!nimmtRecords()) {
            uebergangen();
            return;
        }
        versionPruefen();
        if (fVersion >= liste.AbVersion)
            aufnehmen(liste, record);
    }

    std::unique_ptr<VereinDatenDTO> ergebnis()
    {
        pruefen();
        fDaten->DateiVersion = fVersion;
        fDaten->Version = fVerein.firstChildElement(QStringLiteral("Version")).text();
        fDaten->Verein = VereinDTOA::toVereinDTO(fVerein, fVersion);
        for (auto &[liste, stapel] : fStapel) {
            if (stapel.anzahl > 0)
                abgeben(*liste, stapel);
        }
        return std::move(fDaten);
    }

private:
    struct Stapel
    {
        std::unique_ptr<VereinDatenDTO> daten;
        int anzahl = 0;
    };

    void aufnehmen(const VereinsjahrListe &liste, const TXmlRecord &record)
    {
        if (!fZiel || !fZiel->Listen.contains(liste.Element)) {
            liste.lesen(*fDaten, record, fVersion);
            return;
        }
        Stapel &stapel = fStapel[&liste];
        if (!stapel.daten)
            stapel.daten = std::make_unique<VereinDatenDTO>();
        liste.lesen(*stapel.daten, record, fVersion);
        if (++stapel.anzahl >= fZiel->Groesse)
            abgeben(liste, stapel);
    }

    void abgeben(const VereinsjahrListe &liste, Stapel &stapel)
    {
        stapel.anzahl = 0;
        fAbgegeben = true;
        fZiel->stapel(liste.Element, std::move(stapel.daten));
    }

    void pruefen()
    {
        versionPruefen();
        // A list the version must hold and the file lacks would empty that
        // table on a restore: such a file is refused.
        for (const VereinsjahrListe *l : listen()) {
            if (fVersion >= l->AbVersion && !fGefunden.contains(l))
                fehler(fDatei, QStringLiteral("Die Liste \"%1\" fehlt.").arg(l->Element));
        }
    }

    void versionPruefen()
    {
        if (fVersionGeprueft)
            return;
        bool ok = false;
        fVersion = fVersionText.trimmed().toInt(&ok);
        if (!fVersionGelesen || !ok)
            fehler(fDatei, QStringLiteral("\"DateiVersion\" fehlt oder ist keine Zahl."));
        if (fVersion < 0 || fVersion > VereinDTOA::DateiVersion)
            fehler(fDatei, QStringLiteral("Die Dateiversion %1 ist diesem Programm unbekannt "
                                          "(es liest die Versionen 0 bis %2).")
                               .arg(fVersion)
                               .arg(VereinDTOA::DateiVersion));
        fVersionGeprueft = true;
    }

    QString fDatei;
    const VereinBackupStapelZiel *fZiel;
    std::unique_ptr<VereinDatenDTO> fDaten;
    std::map<const VereinsjahrListe *, Stapel> fStapel;
    bool fAbgegeben = false;
    QDomDocument fDoc;
    QDomElement fVerein;
    bool fVersionGelesen = false;
    bool fVersionGeprueft = false;
    QString fVersionText;
    int fVersion = -1;
    bool fNochmal = false;
    std::set<const VereinsjahrListe *> fGefunden;
};

// The general way: QXmlStreamReader takes any XML and names the fault.
void allgemeinDurchgang(Sammler &sammler, const QString &pFilename, const QByteArray &inhalt)
{
    QXmlStreamReader xml(inhalt);
    xml.setNamespaceProcessing(false);
    if (!xml.readNextStartElement()) {
        if (xml.hasError())
            xmlFehler(pFilename, xml);
        fehler(pFilename, QStringLiteral("Die Datei ist leer."));
    }
    sammler.wurzel(xml.name().toString());
    TXmlRecord record;
    while (xml.readNextStartElement()) {
        const VereinsjahrListe *liste = listeZu(xml.name());
        if (!liste) {
            record.lesen(xml, 2);
            if (xml.hasError())
                break;
            sammler.element(record);
            continue;
        }
        sammler.liste(*liste);
        while (xml.readNextStartElement()) {
            if (!sammler.nimmtRecords()) {
                sammler.uebergangen();
                xml.skipCurrentElement();
                continue;
            }
            record.lesen(xml, 3);
            if (xml.hasError())
                break;
            sammler.record(*liste, record);
        }
    }
    if (xml.hasError())
        xmlFehler(pFilename, xml);
}

std::unique_ptr<VereinDatenDTO> allgemeinLesen(const QString &pFilename, const QByteArray &inhalt,
                                               const VereinBackupStapelZiel *ziel)
{
    std::optional<int> version;
    {
        Sammler sammler(pFilename, ziel);
        allgemeinDurchgang(sammler, pFilename, inhalt);
        version = sammler.nochmalMit();
        if (!version)
            return sammler.ergebnis();
    }
    Sammler sammler(pFilename, ziel, version);
    allgemeinDurchgang(sammler, pFilename, inhalt);
    return sammler.ergebnis();
}

// The file's bytes without the characters XML 1.0 cannot hold (control
// bytes other than tab, line feed and carriage return; U+FFFE and U+FFFF):
// files holding them stay readable.
QByteArray ohneFremdzeichen(const QByteArray &inhalt)
{
    const auto fremd = [&](qsizetype i) -> int {
        const auto c = static_cast<unsigned char>(inhalt[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return 1;
        if (c == 0xEF && i + 2 < inhalt.size() && static_cast<unsigned char>(inhalt[i + 1]) == 0xBF
            && (static_cast<unsigned char>(inhalt[i + 2]) & 0xFE) == 0xBE)
            return 3;
        return 0;
    };
    qsizetype i = 0;
    while (i < inhalt.size() && fremd(i) == 0)
        ++i;
    if (i == inhalt.size())
        return inhalt;
    QByteArray out;
    out.reserve(inhalt.size());
    out.append(inhalt.constData(), i);
    while (i < inhalt.size()) {
        const int n = fremd(i);
        if (n > 0) {
            i += n;
        } else {
            out.append(inhalt[i]);
            ++i;
        }
    }
    return out;
}

// Reads a device of known size piece by piece into memory of its own,
// without the characters ohneFremdzeichen drops; the clean bytes read so far
// stay where they are while more follow, so the file is parsed while it is
// still being read.
class Einleser
{
public:
    Einleser(QIODevice &geraet, const QString &name, qint64 groesse, qint64 stueck)
        : fGeraet(geraet), fName(name), fPuffer(groesse), fStueck(std::max<qint64>(1, stueck))
    {
    }

    bool bereit() const { return fPuffer.data() != nullptr; }
    // The clean bytes read so far.
    QByteArrayView gelesen() const { return QByteArrayView(fPuffer.data(), fSauber); }
    // Whether the device gave more than its size.
    bool gewachsen() const { return !fUeberhang.isEmpty(); }

    // Reads on until there are more clean bytes or the device ends; their length.
    qsizetype mehr()
    {
        const qsizetype vorher = fSauber;
        while (!fEnde && fSauber == vorher)
            stueck();
        return fSauber;
    }

    // The whole clean content.
    QByteArray alles()
    {
        while (!fEnde)
            stueck();
        if (fUeberhang.isEmpty())
            return QByteArray::fromRawData(fPuffer.data(), fSauber);
        return QByteArray(fPuffer.data(), fSauber) + ohneFremdzeichen(fUeberhang);
    }

private:
    void stueck()
    {
        const qint64 platz = fPuffer.groesse() - fRoh;
        const qint64 n = platz > 0 ? fGeraet.read(fPuffer.data() + fRoh, std::min(platz, fStueck)) : 0;
        if (n < 0)
            fehler(fName, fGeraet.errorString());
        fRoh += n;
        if (n == 0) {
            fEnde = true;
            // A file that grew while it was read: the rest as it comes.
            restLesen(fGeraet, fName, fUeberhang);
        }
        pruefen();
    }

    // The bytes behind the clean ones moved up over the dropped ones; a
    // possible start of U+FFFE/U+FFFF waits for its next bytes.
    void pruefen()
    {
        char *b = fPuffer.data();
        qsizetype ziel = fSauber;
        qsizetype i = fSauber;
        while (i < fRoh) {
            const auto c = static_cast<unsigned char>(b[i]);
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                ++i;
                continue;
            }
            if (c == 0xEF) {
                if (i + 2 >= fRoh && !fEnde)
                    break;
                if (i + 2 < fRoh && static_cast<unsigned char>(b[i + 1]) == 0xBF
                    && (static_cast<unsigned char>(b[i + 2]) & 0xFE) == 0xBE) {
                    i += 3;
                    continue;
                }
            }
            b[ziel++] = b[i++];
        }
        std::memmove(b + ziel, b + i, std::size_t(fRoh - i));
        fRoh = ziel + (fRoh - i);
        fSauber = ziel;
    }

    QIODevice &fGeraet;
    const QString fName;
    const TGrosserPuffer fPuffer;
    const qint64 fStueck;
    qsizetype fSauber = 0; // clean bytes from the start
    qsizetype fRoh = 0;    // bytes read; those behind fSauber are not checked yet
    bool fEnde = false;
    QByteArray fUeberhang;
};

// The files this program writes take the quick way; anything else (or a
// damaged file) is read again the general way. With mehr, inhalt is the part
// of the file read so far (see TXmlRecordParser).
std::unique_ptr<VereinDatenDTO> inhaltLesen(QByteArrayView inhalt, const std::function<qsizetype()> &mehr,
                                            const std::function<QByteArray()> &alles, const QString &pName,
                                            const VereinBackupStapelZiel *pZiel,
                                            const std::function<bool()> &vollstaendig)
{
    const auto zielFuer = [](Sammler &sammler) {
        Sammler *s = &sammler;
        TXmlRecordParser::Ziel ziel;
        ziel.wurzel = [s](const QString &name) { s->wurzel(name); };
        ziel.istListe = [](const QString &name) { return listeZu(name) != nullptr; };
        ziel.liste = [s](const QString &name) { s->liste(*listeZu(name)); };
        ziel.record = [s](const QString &liste, const TXmlRecord &record) { s->record(*listeZu(liste), record); };
        ziel.element = [s](const TXmlRecord &element) { s->element(element); };
        return ziel;
    };
    try {
        Sammler sammler(pName, pZiel);
        QString kaputt;
        const bool gelesen = TXmlRecordParser::lesen(inhalt, zielFuer(sammler), mehr, &kaputt);
        // A file that cannot be well-formed is refused at once: the general
        // way would read it again up to the same place to say so.
        if (!kaputt.isEmpty() && vollstaendig())
            fehler(pName, kaputt);
        if (gelesen && vollstaendig()) {
            const std::optional<int> version = sammler.nochmalMit();
            if (!version)
                return sammler.ergebnis();
            // The whole file is read by now: the same bytes once more.
            Sammler zweiter(pName, pZiel, version);
            if (TXmlRecordParser::lesen(alles(), zielFuer(zweiter)))
                return zweiter.ergebnis();
            if (zweiter.hatAbgegeben())
                pZiel->vonVorn();
        } else if (sammler.hatAbgegeben()) {
            pZiel->vonVorn();
        }
        return allgemeinLesen(pName, alles(), pZiel);
    } catch (const EConvertError &e) {
        fehler(pName, e.message());
    } catch (const EListError &e) {
        fehler(pName, QString::fromStdString(e.what()));
    }
}

std::unique_ptr<VereinDatenDTO> geraetLesen(QIODevice &pGeraet, const QString &pName, const VereinBackupStapelZiel *pZiel,
                                            qint64 pStueck)
{
    // A file of known size is read into memory of its own (growing by the
    // piece would copy it many times) and parsed while it is read.
    const qint64 bekannt = pGeraet.isSequential() ? 0 : std::max<qint64>(0, pGeraet.size() - pGeraet.pos());
    if (bekannt > 0) {
        Einleser einleser(pGeraet, pName, bekannt, pStueck);
        if (einleser.bereit()) {
            return inhaltLesen(
                einleser.gelesen(), [&] { return einleser.mehr(); }, [&] { return einleser.alles(); }, pName, pZiel,
                [&] { return !einleser.gewachsen(); });
        }
    }
    QByteArray roh;
    restLesen(pGeraet, pName, roh);
    const QByteArray inhalt = ohneFremdzeichen(roh);
    roh.clear();
    return inhaltLesen(inhalt, {}, [&] { return inhalt; }, pName, pZiel, [] { return true; });
}

} // namespace

std::unique_ptr<VereinDatenDTO> VereinBackupReader::lesen(const QString &pFilename)
{
    QFile file(pFilename);
    if (!file.exists())
        return std::make_unique<VereinDatenDTO>();
    if (!file.open(QIODevice::ReadOnly))
        fehler(pFilename, file.errorString());
    return lesen(file, pFilename);
}

std::unique_ptr<VereinDatenDTO> VereinBackupReader::lesen(QIODevice &pGeraet, const QString &pName, qint64 pStueck)
{
    return geraetLesen(pGeraet, pName, nullptr, pStueck);
}

std::unique_ptr<VereinDatenDTO> VereinBackupReader::lesen(const QString &pFilename, const VereinBackupStapelZiel &pZiel,
                                                          qint64 pStueck)
{
    QFile file(pFilename);
    if (!file.exists())
        return std::make_unique<VereinDatenDTO>();
    if (!file.open(QIODevice::ReadOnly))
        fehler(pFilename, file.errorString());
    return geraetLesen(file, pFilename, &pZiel, pStueck);
}

bool VereinBackupReader::beginntWieSicherung(QIODevice &pGeraet)
{
    const QByteArray kopf = pGeraet.peek(64);
    QByteArrayView anfang(kopf);
    if (anfang.startsWith("\xEF\xBB\xBF"))
        anfang = anfang.sliced(3);
    while (!anfang.isEmpty() && (anfang.front() == ' ' || anfang.front() == '\t' || anfang.front() == '\r'
                                 || anfang.front() == '\n'))
        anfang = anfang.sliced(1);
    return anfang.startsWith("<?xml");
}
