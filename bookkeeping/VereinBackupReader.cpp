#include "bookkeeping/VereinBackupReader.h"

#include "data/DTOA_Abrechnung.h"
#include "data/DTOA_Adresse.h"
#include "data/DTOA_Buchung.h"
#include "data/DTOA_EUERKonto.h"
#include "data/DTOA_EUERKontoMap.h"
#include "data/DTOA_Inventar.h"
#include "data/DTOA_InventarKonto.h"
#include "data/DTOA_Konto.h"
#include "data/DTOA_Kostenstelle.h"
#include "data/DTOA_Planung.h"
#include "data/DTOA_SpendQuittung.h"
#include "data/DTOA_Spender.h"
#include "data/DTOA_Verein.h"
#include "data/DTOA_XmlRecord.h"
#include "data/DTO_VereinDaten.h"

#include <QDomDocument>
#include <QFile>
#include <QXmlStreamReader>

#include <functional>
#include <vector>

namespace {

[[noreturn]] void fehler(const QString &datei, const QString &grund)
{
    throw EVereinDateiFehler(QStringLiteral("Die Sicherung \"%1\" kann nicht gelesen werden: %2").arg(datei, grund));
}

using Konverter = std::function<void(VereinDatenDTO &daten, const TXmlRecord &record, int version)>;

// A converter that reads the record as a DOM element.
template <typename T, typename Read, typename Key>
Konverter konverter(TDTOList<T> VereinDatenDTO::*liste, Read read, Key key)
{
    return [liste, read, key](VereinDatenDTO &daten, const TXmlRecord &record, int version) {
        thread_local QDomDocument doc;
        std::shared_ptr<T> object = read(record.toElement(doc), version);
        (daten.*liste).add(key(*object), object);
    };
}

// A converter that reads the streamed record itself (the large lists).
template <typename T, typename Read, typename Key>
Konverter direktKonverter(TDTOList<T> VereinDatenDTO::*liste, Read read, Key key)
{
    return [liste, read, key](VereinDatenDTO &daten, const TXmlRecord &record, int version) {
        std::shared_ptr<T> object = read(record, version);
        (daten.*liste).add(key(*object), object);
    };
}

template <typename T>
QString idKey(const T &o) { return QString::number(o.ID); }

struct ListeInfo
{
    QString name;
    Konverter konvertieren;
    int abVersion;
};

const std::vector<ListeInfo> &listen()
{
    static const std::vector<ListeInfo> l{
        {QStringLiteral("Buchungs"), direktKonverter(&VereinDatenDTO::BuchungList, [](const TXmlRecord &r, int v) { return BuchungDTOA::toBuchungDTO(r, v); }, idKey<BuchungDTO>), 0},
        {QStringLiteral("Kontos"), konverter(&VereinDatenDTO::KontoList, [](const QDomElement &e, int v) { return KontoDTOA::toKontoDTO(e, v); }, idKey<KontoDTO>), 0},
        {QStringLiteral("Inventars"), konverter(&VereinDatenDTO::InventarList, [](const QDomElement &e, int v) { return InventarDTOA::toInventarDTO(e, v); }, idKey<InventarDTO>), 0},
        {QStringLiteral("InventarKontos"), konverter(&VereinDatenDTO::InventarKontoList, [](const QDomElement &e, int v) { return InventarKontoDTOA::toInventarKontoDTO(e, v); }, idKey<InventarKontoDTO>), 0},
        {QStringLiteral("Abrechnungs"), konverter(&VereinDatenDTO::AbrechnungList, [](const QDomElement &e, int v) { return AbrechnungDTOA::toAbrechnungDTO(e, v); }, idKey<AbrechnungDTO>), 0},
        {QStringLiteral("Planungs"), konverter(&VereinDatenDTO::PlanungList, [](const QDomElement &e, int v) { return PlanungDTOA::toPlanungDTO(e, v); }, idKey<PlanungDTO>), 0},
        {QStringLiteral("Kostenstelles"), konverter(&VereinDatenDTO::KostenstelleList, [](const QDomElement &e, int v) { return KostenstelleDTOA::toKostenstelleDTO(e, v); }, idKey<KostenstelleDTO>), 0},
        {QStringLiteral("SpendQuittungs"), konverter(&VereinDatenDTO::SpendQuittungList, [](const QDomElement &e, int v) { return SpendQuittungDTOA::toSpendQuittungDTO(e, v); }, idKey<SpendQuittungDTO>), 0},
        {QStringLiteral("Spenders"), konverter(&VereinDatenDTO::SpenderList, [](const QDomElement &e, int v) { return SpenderDTOA::toSpenderDTO(e, v); }, idKey<SpenderDTO>), 0},
        {QStringLiteral("Adresses"), konverter(&VereinDatenDTO::AdresseList, [](const QDomElement &e, int v) { return AdresseDTOA::toAdresseDTO(e, v); }, idKey<AdresseDTO>), 0},
        {QStringLiteral("EuerKonten"), konverter(&VereinDatenDTO::EuerKontoList, [](const QDomElement &e, int v) { return EUERKontoDTOA::toEUERKontoDTO(e, v); }, [](const EUERKontoDTO &o) { return o.Kennzahl; }), 26},
        {QStringLiteral("EuerKontoMaps"), konverter(&VereinDatenDTO::EuerKontoMapList, [](const QDomElement &e, int v) { return EUERKontoMapDTOA::toEUERKontoMapDTO(e, v); }, [](const EUERKontoMapDTO &o) { return o.getIndex(); }), 26},
    };
    return l;
}

const ListeInfo *listeZu(QStringView name)
{
    for (const ListeInfo &l : listen()) {
        if (l.name == name)
            return &l;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<VereinDatenDTO> VereinBackupReader::lesen(const QString &pFilename)
{
    auto daten = std::make_unique<VereinDatenDTO>();
    QFile file(pFilename);
    if (!file.exists())
        return daten;
    if (!file.open(QIODevice::ReadOnly))
        fehler(pFilename, file.errorString());

    // Parsing from memory is much quicker than from the device; even a
    // club-year of many thousand bookings is a few ten megabytes.
    QXmlStreamReader xml(&file);
    xml.setNamespaceProcessing(false);
    if (!xml.readNextStartElement())
        fehler(pFilename, xml.hasError() ? xml.errorString() : QStringLiteral("Die Datei ist leer."));

    QDomDocument doc;
    QDomElement verein = doc.createElement(xml.name().toString());
    doc.appendChild(verein);
    int version = -1;
    bool versionBekannt = false;
    // Records met before the version is known wait for it.
    std::vector<std::pair<const ListeInfo *, TXmlRecord>> wartend;

    auto versionLesen = [&] {
        if (versionBekannt)
            return;
        const QDomElement v = verein.firstChildElement(QStringLiteral("DateiVersion"));
        bool ok = false;
        version = v.text().trimmed().toInt(&ok);
        if (v.isNull() || !ok)
            fehler(pFilename, QStringLiteral("\"DateiVersion\" fehlt oder ist keine Zahl."));
        versionBekannt = true;
    };

    TXmlRecord record;
    while (xml.readNextStartElement()) {
        const ListeInfo *liste = listeZu(xml.name());
        if (!liste) {
            record.lesen(xml);
            verein.appendChild(record.toElement(doc));
            continue;
        }
        while (xml.readNextStartElement()) {
            record.lesen(xml);
            if (!versionBekannt && verein.firstChildElement(QStringLiteral("DateiVersion")).isNull()) {
                wartend.emplace_back(liste, record);
                continue;
            }
            versionLesen();
            if (version >= liste->abVersion)
                liste->konvertieren(*daten, record, version);
        }
    }
    if (xml.hasError())
        fehler(pFilename, QStringLiteral("%1 (Zeile %2)").arg(xml.errorString()).arg(xml.lineNumber()));

    versionLesen();
    for (const auto &[liste, record] : wartend) {
        if (version >= liste->abVersion)
            liste->konvertieren(*daten, record, version);
    }
    daten->DateiVersion = version;
    daten->Version = verein.firstChildElement(QStringLiteral("Version")).text();
    daten->Verein = VereinDTOA::toVereinDTO(verein, version);
    return daten;
}
