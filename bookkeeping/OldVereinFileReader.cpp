#include "bookkeeping/OldVereinFileReader.h"

#include "common/QVRUtils.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DAO_VereinType.h"
#include "data/DTOA_Abrechnung.h"
#include "data/DTOA_Adresse.h"
#include "data/DTOA_Buchung.h"
#include "data/DTOA_Finanzamt.h"
#include "data/DTOA_Inventar.h"
#include "data/DTOA_InventarKonto.h"
#include "data/DTOA_Konto.h"
#include "data/DTOA_Kostenstelle.h"
#include "data/DTOA_Planung.h"
#include "data/DTOA_SpendQuittung.h"
#include "data/DTOA_Spender.h"
#include "data/DTOA_Stammdaten.h"
#include "data/DTOA_Values.h"
#include "data/DTOA_Verein.h"
#include "data/DTOA_Vorsitzende.h"
#include "data/DTOA_XmlRecord.h"
#include "data/DTO_VereinDaten.h"
#include "data/Windows1252.h"

#include <QBuffer>
#include <QDomDocument>
#include <QFile>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <stdexcept>

namespace {

OldVereinFileReader::FinanzamtName &finanzamtName()
{
    static OldVereinFileReader::FinanzamtName name;
    return name;
}

// A fault of the file; its text names what was wrong.
class ELeseFehler : public std::runtime_error
{
public:
    explicit ELeseFehler(const QString &text) : std::runtime_error(text.toStdString()) {}
};

class SectionStream
{
public:
    explicit SectionStream(QIODevice &device) : m_device(device) {}

    QByteArray naechste(const QString &name)
    {
        const QByteArray kopf = lesen(4);
        if (kopf.size() != 4)
            throw ELeseFehler(QStringLiteral("Der Abschnitt \"%1\" fehlt.").arg(name));
        const auto *b = reinterpret_cast<const uchar *>(kopf.constData());
        const qint32 laenge = static_cast<qint32>(quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16
                                                  | quint32(b[3]) << 24);
        const QString unvollstaendig = QStringLiteral("Der Abschnitt \"%1\" ist unvollständig.").arg(name);
        if (laenge < 0 || (!m_device.isSequential() && laenge > m_device.size() - m_device.pos()))
            throw ELeseFehler(unvollstaendig);
        if (laenge == 0)
            return {};
        const QByteArray daten = lesen(laenge);
        if (daten.size() != laenge)
            throw ELeseFehler(unvollstaendig);
        return daten;
    }

private:
    // Reads in pieces, so a damaged length field cannot claim more memory
    // than the device really holds.
    QByteArray lesen(qint64 anzahl)
    {
        constexpr qint64 kStueck = 1 << 20;
        QByteArray daten;
        while (daten.size() < anzahl) {
            const QByteArray teil = m_device.read(std::min(kStueck, anzahl - daten.size()));
            if (teil.isEmpty())
                break;
            daten += teil;
        }
        return daten;
    }

    QIODevice &m_device;
};

QString dekodierenRoh(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder d(QStringDecoder::Utf16LE);
        return d(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(QStringDecoder::Utf16BE);
        return d(bytes.mid(2));
    }
    return decodeWindows1252(bytes);
}

// The section's text without the characters a backup file cannot hold
// (control bytes of the older files would make the club-year's backup fail).
QString dekodieren(const QByteArray &bytes)
{
    return QVRUtils::XmlTauglich(dekodierenRoh(bytes));
}

// Lines ended by CR LF, a lone CR or a lone LF; a final line break adds no line.
QStringList zeilen(const QByteArray &bytes)
{
    QStringList result;
    if (bytes.isEmpty())
        return result;
    const QString text = dekodieren(bytes);
    QString zeile;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            result << zeile;
            zeile.clear();
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            zeile += c;
        }
    }
    if (!zeile.isEmpty())
        result << zeile;
    return result;
}

int zahl(const QString &text, const QString &was)
{
    bool ok = false;
    const int wert = text.trimmed().toInt(&ok);
    if (!ok)
        throw ELeseFehler(QStringLiteral("%1 \"%2\" ist keine Zahl.").arg(was, text));
    return wert;
}

QString key(int id) { return QString::number(id); }

void vereinAusKopf(VereinDatenDTO &d, const QStringList &kopf)
{
    if (kopf.size() < 3)
        throw ELeseFehler(QStringLiteral("Der Dateikopf ist unvollständig."));
    d.Version = kopf.at(2);
    d.DateiVersion = zahl(kopf.at(1), QStringLiteral("Die Dateiversion"));
    if (d.DateiVersion < 0 || d.DateiVersion > VereinDTOA::DateiVersion)
        throw ELeseFehler(QStringLiteral("Die Dateiversion %1 ist diesem Programm unbekannt "
                                         "(es liest die Versionen 0 bis %2).")
                              .arg(d.DateiVersion)
                              .arg(VereinDTOA::DateiVersion));

    const DTOAValues::RecordPieces p(kopf.at(0));
    const QString jahr = p.text(5).trimmed();
    auto v = std::make_shared<VereinDTO>();
    v->Name = p.text(1);
    v->Nummer = p.text(2) + QLatin1Char('-') + p.text(8) + QLatin1Char('-') + p.text(6);
    v->RegisterJahr = zahl(jahr, QStringLiteral("Das Jahr"));
    if (jahr.size() != 4)
        throw ELeseFehler(QStringLiteral("Das Jahr \"%1\" ist nicht vierstellig.").arg(jahr));
    v->ID = zahl(jahr.mid(2, 2) + p.text(7).trimmed() + p.text(8).trimmed() + p.text(6).trimmed(),
                 QStringLiteral("Die Vereins-ID"));
    const int typ = zahl(p.text(7), QStringLiteral("Der Vereinstyp"));
    if (DBXDAOFacotry) {
        if (auto t = DBXDAOFacotry->getVereinTypeDAO()->getVereinTypeDTO(typ))
            v->VereinType = t;
        else
            v->VereinType->ID = typ;
    } else {
        v->VereinType->ID = typ;
    }
    d.Verein = v;
}

template <typename T, typename Fn>
void liste(TDTOList<T> &ziel, const QByteArray &bytes, Fn konvertieren)
{
    for (const QString &zeile : zeilen(bytes)) {
        std::shared_ptr<T> o = konvertieren(zeile);
        ziel.add(key(o->ID), o);
    }
}

void adresseSetzen(const std::shared_ptr<AdresseDTO> &a, int id, int vereinID)
{
    a->ID = id;
    a->VereinID = vereinID;
}

void stammdaten(VereinDatenDTO &d, const QByteArray &bytes)
{
    const QStringList z = zeilen(bytes);
    if (z.isEmpty())
        throw ELeseFehler(QStringLiteral("Die Stammdaten fehlen."));
    VereinDTO &v = *d.Verein;
    const int id = v.ID;
    v.Stammdaten = StammdatenDTOA::toStammdatenDTO(id, z.at(0));
    if (d.DateiVersion >= 14)
        return;
    v.Vorsetzende = VorsitzendeDTOA::toVorsitzendeDTO(id, z.at(0));
    if (!v.Vorsetzende->Adresse)
        v.Vorsetzende->Adresse = std::make_shared<AdresseDTO>();
    adresseSetzen(v.Vorsetzende->Adresse, AdresseDTO::VorsitzendeAdresseID, id);
    v.Finanzamt = FinanzamtDTOA::toFinanzamtDTO(id, z.at(0));
    if (!v.Finanzamt->Adresse)
        v.Finanzamt->Adresse = std::make_shared<AdresseDTO>();
    adresseSetzen(v.Finanzamt->Adresse, AdresseDTO::FinanzamtAdresseID, id);
    if (!v.Berater->Adresse)
        v.Berater->Adresse = std::make_shared<AdresseDTO>();
    adresseSetzen(v.Berater->Adresse, AdresseDTO::BeraterAdresseID, id);
    auto vereinAdresse = AdresseDTOA::toAdresseDTO(id, z.at(0), AdresseDTOA::ArtVerein);
    vereinAdresse->VereinID = id;
    for (const auto &a : {vereinAdresse, v.Finanzamt->Adresse, v.Berater->Adresse, v.Vorsetzende->Adresse})
        d.AdresseList.add(key(a->ID), a);
}

void spender(VereinDatenDTO &d, const QByteArray &bytes)
{
    const int id = d.Verein->ID;
    for (const QString &zeile : zeilen(bytes)) {
        auto a = AdresseDTOA::toAdresseDTO(id, zeile, AdresseDTOA::ArtSpender);
        a->VereinID = id;
        d.AdresseList.add(key(a->ID), a);
        auto s = SpenderDTOA::toSpenderDTO(id, zeile);
        s->AdresseID = a->ID;
        d.SpenderList.add(key(s->ID), s);
    }
}

void planung(VereinDatenDTO &d, const QByteArray &bytes)
{
    const int id = d.Verein->ID;
    for (const QString &zeile : zeilen(bytes)) {
        auto p = PlanungDTOA::toPlanungDTO(id, zeile, d.Verein->RegisterJahr + 1);
        if (!p)
            continue;
        // Older plan lines name their cost centre by its ID.
        const auto ks = d.KostenstelleList.find(key(p->KostenstelleNummer));
        if (!ks)
            continue;
        p->KostenstelleNummer = ks->Nummer;
        d.PlanungList.add(key(p->ID), p);
    }
}

// True when no element of the XML text lies deeper than a data file's XML
// may; read once without building anything.
bool tiefeZulaessig(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    int tiefe = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && ++tiefe > TXmlRecord::MaxTiefe)
            return false;
        if (xml.isEndElement())
            --tiefe;
    }
    return true;
}

void xmlStammdaten(VereinDatenDTO &d, const QByteArray &bytes)
{
    if (!tiefeZulaessig(bytes))
        throw ELeseFehler(QStringLiteral("Die Stammdaten im XML-Teil sind nicht lesbar: ") + TXmlRecord::zuTiefText());
    QBuffer puffer;
    puffer.setData(bytes);
    puffer.open(QIODevice::ReadOnly);
    const std::shared_ptr<VereinDTO> f = OldVereinFileReader::vereinAusXml(puffer, d.DateiVersion);
    if (!f)
        throw ELeseFehler(QStringLiteral("Die Stammdaten im XML-Teil sind nicht lesbar."));
    VereinDTO &v = *d.Verein;
    const int id = v.ID;

    v.Adresse = std::make_shared<AdresseDTO>();
    adresseSetzen(v.Adresse, AdresseDTO::VereinAdresseID, id);

    v.Finanzamt = f->Finanzamt ? f->Finanzamt : std::make_shared<FinanzamtDTO>();
    v.Finanzamt->ID = 1;
    v.Finanzamt->Bezeichnung = finanzamtName() ? finanzamtName()(v.Finanzamt->LandNummer, v.Finanzamt->Nummer)
                                               : QString();
    v.Finanzamt->Adresse = f->Adresse ? f->Adresse : std::make_shared<AdresseDTO>();
    adresseSetzen(v.Finanzamt->Adresse, AdresseDTO::FinanzamtAdresseID, id);

    if (f->Stammdaten)
        v.Stammdaten->ElsterSteuerNummer = f->Stammdaten->ElsterSteuerNummer;

    v.Vorsetzende = f->Vorsetzende ? f->Vorsetzende : std::make_shared<VorsitzendeDTO>();
    v.Vorsetzende->ID = 1;
    if (!v.Vorsetzende->Adresse)
        v.Vorsetzende->Adresse = std::make_shared<AdresseDTO>();
    adresseSetzen(v.Vorsetzende->Adresse, AdresseDTO::VorsitzendeAdresseID, id);

    v.Berater = f->Berater ? f->Berater : std::make_shared<BeraterDTO>();
    v.Berater->ID = 1;
    if (!v.Berater->Adresse)
        v.Berater->Adresse = std::make_shared<AdresseDTO>();
    adresseSetzen(v.Berater->Adresse, AdresseDTO::BeraterAdresseID, id);

    for (const auto &a : {v.Adresse, v.Finanzamt->Adresse, v.Vorsetzende->Adresse, v.Berater->Adresse})
        d.AdresseList.add(key(a->ID), a);
}

} // namespace

void OldVereinFileReader::setFinanzamtName(FinanzamtName pName) { finanzamtName() = std::move(pName); }

std::shared_ptr<VereinDTO> OldVereinFileReader::vereinAusXml(QIODevice &pStream, int pDateiVersion)
{
    const QByteArray bytes = pStream.readAll();
    if (!tiefeZulaessig(bytes))
        return nullptr;
    QDomDocument doc(QStringLiteral("1.0"));
    if (!doc.setContent(bytes))
        return nullptr;
    const QDomElement wurzel = doc.documentElement();
    if (wurzel.isNull())
        return nullptr;
    try {
        return VereinDTOA::toVereinDTO(wurzel, pDateiVersion);
    } catch (const std::exception &) {
        return nullptr;
    }
}

std::unique_ptr<VereinDatenDTO> OldVereinFileReader::lesen(const QString &pFilename, QString *pFehler)
{
    QString grund;
    QFile file(pFilename);
    std::unique_ptr<VereinDatenDTO> d;
    if (!file.open(QIODevice::ReadOnly))
        grund = QStringLiteral("Sie lässt sich nicht öffnen.");
    else
        d = lesen(file, &grund);
    if (!d && pFehler)
        *pFehler = QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(pFilename, grund);
    return d;
}

std::unique_ptr<VereinDatenDTO> OldVereinFileReader::lesen(QIODevice &pQuelle, QString *pFehler)
{
    const auto fehler = [&](const QString &text) -> std::unique_ptr<VereinDatenDTO> {
        if (pFehler)
            *pFehler = text;
        return nullptr;
    };
    auto d = std::make_unique<VereinDatenDTO>();
    try {
        SectionStream s(pQuelle);
        vereinAusKopf(*d, zeilen(s.naechste(QStringLiteral("Kopf"))));
        const int id = d->Verein->ID;
        liste(d->AbrechnungList, s.naechste(QStringLiteral("Abrechnung")),
              [id](const QString &z) { return AbrechnungDTOA::toAbrechnungDTO(id, z); });
        liste(d->BuchungList, s.naechste(QStringLiteral("Buchungen")),
              [id](const QString &z) { return BuchungDTOA::toBuchungDTO(id, z); });
        liste(d->InventarList, s.naechste(QStringLiteral("Inventar")),
              [id](const QString &z) { return InventarDTOA::toInventarDTO(id, z); });
        liste(d->KontoList, s.naechste(QStringLiteral("Konten")),
              [id](const QString &z) { return KontoDTOA::toKontoDTO(id, z); });
        liste(d->KostenstelleList, s.naechste(QStringLiteral("Kostenstellen")),
              [id](const QString &z) { return KostenstelleDTOA::toKostenstelleDTO(id, z); });
        planung(*d, s.naechste(QStringLiteral("Planung")));
        liste(d->SpendQuittungList, s.naechste(QStringLiteral("Spendenquittungen")),
              [id](const QString &z) { return SpendQuittungDTOA::toSpendQuittungDTO(id, z); });
        stammdaten(*d, s.naechste(QStringLiteral("Stammdaten")));
        liste(d->InventarKontoList, s.naechste(QStringLiteral("Inventarkonten")),
              [id](const QString &z) { return InventarKontoDTOA::toInventarKontoDTO(id, z); });
        spender(*d, s.naechste(QStringLiteral("Spender")));
        if (d->DateiVersion >= 14)
            xmlStammdaten(*d, s.naechste(QStringLiteral("Stammdaten XML")));
    } catch (const ELeseFehler &e) {
        return fehler(QString::fromStdString(e.what()));
    } catch (const EListError &) {
        return fehler(QStringLiteral("Ein Datensatz hat zu wenige Felder."));
    } catch (const EConvertError &e) {
        return fehler(e.message());
    } catch (const std::exception &e) {
        return fehler(QString::fromStdString(e.what()));
    }
    return d;
}
