#include "data/DBX_DAO_EuerKonto.h"

#include "data/DTOA_EUERKonto.h"
#include "data/DTOA_EUERKontoMap.h"

#include <functional>

namespace {

std::shared_ptr<EUERKontoDTO> zeileLesen(TClientDataSet &row)
{
    return EUERKontoDTOA::toEUERKontoDTO(row);
}

std::shared_ptr<EUERKontoMapDTO> mapLesen(TClientDataSet &row)
{
    return EUERKontoMapDTOA::toEUERKontoMapDTO(row);
}

QString kennzahlSchluessel(const EUERKontoDTO &zeile)
{
    return zeile.Kennzahl;
}

QString mapSchluessel(const EUERKontoMapDTO &map)
{
    return map.getIndex();
}

QString kontoSchluessel(const EUERKontoMapDTO &map)
{
    return QString::number(map.KontoNummer);
}

TKeyValues mapKey(const QString &kennzahl, int konto, int vereinID)
{
    return {{QStringLiteral("VEREIN_ID"), vereinID},
            {QStringLiteral("KENNZAHL"), kennzahl},
            {QStringLiteral("KONTO_NUMMER"), konto}};
}

} // namespace

// The map table through the same machinery.
class TEuerKontoDBXDAO::TMapTabelle : public TVereinTabelleDBXDAO
{
public:
    explicit TMapTabelle(const QSqlDatabase &db) : TVereinTabelleDBXDAO(db, QStringLiteral("MAP_EUER_KONTEN")) {}
    using TBasicDBXDAO::deleteRows;
    using TBasicDBXDAO::deleteVereinRows;
    using TBasicDBXDAO::getRow;
    using TBasicDBXDAO::getRows;
    using TBasicDBXDAO::insertRow;
    using TBasicDBXDAO::insertRows;
};

TEuerKontoDBXDAO::TEuerKontoDBXDAO(const QSqlDatabase &db)
    : TVereinTabelleDBXDAO(db, QStringLiteral("EUER_KONTO")), fMap(std::make_unique<TMapTabelle>(db))
{
}

TEuerKontoDBXDAO::~TEuerKontoDBXDAO() = default;

std::shared_ptr<EUERKontoDTO> TEuerKontoDBXDAO::getEuerKonto(const QString &pKennzahl, int pVereinID)
{
    return getRow<EUERKontoDTO>(vereinUnd(pVereinID, QStringLiteral("KENNZAHL"), pKennzahl), zeileLesen);
}

TDTOList<EUERKontoDTO> TEuerKontoDBXDAO::getEuerKontenListe(int pVereinID)
{
    return getRows<EUERKontoDTO>(
        {QStringLiteral(" SELECT * FROM EUER_KONTO "), QStringLiteral(" WHERE VEREIN_ID = ") + zahl(pVereinID)}, {},
        zeileLesen, kennzahlSchluessel);
}

TDTOList<EUERKontoDTO> TEuerKontoDBXDAO::getEuerKontenListe(const QString &pSteuerType, int pVereinID)
{
    return getRows<EUERKontoDTO>({QStringLiteral(" SELECT * FROM EUER_KONTO "),
                                  QStringLiteral(" WHERE VEREIN_ID = ") + zahl(pVereinID),
                                  QStringLiteral(" AND STEUER_TYPE = :STEUER_TYPE ")},
                                 {{QStringLiteral("STEUER_TYPE"), pSteuerType}}, zeileLesen, kennzahlSchluessel);
}

std::shared_ptr<EUERKontoMapDTO> TEuerKontoDBXDAO::getEuerKontoMap(const QString &pKennzahl, int pKontoNummer,
                                                                   int pVereinID)
{
    return fMap->getRow<EUERKontoMapDTO>(mapKey(pKennzahl, pKontoNummer, pVereinID), mapLesen);
}

std::shared_ptr<EUERKontoMapDTO> TEuerKontoDBXDAO::getEuerKontoMap(int pKontoNummer, int pRechnungsweise, int pVereinID)
{
    TDTOList<EUERKontoMapDTO> maps = fMap->getRows<EUERKontoMapDTO>(
        {QStringLiteral(" SELECT M.* FROM MAP_EUER_KONTEN M "), QStringLiteral(" WHERE M.VEREIN_ID = ") + zahl(pVereinID),
         QStringLiteral(" AND M.KONTO_NUMMER = ") + zahl(pKontoNummer),
         QStringLiteral(" AND EXISTS (SELECT 1 FROM EUER_KONTO K WHERE K.VEREIN_ID = M.VEREIN_ID "),
         QStringLiteral("   AND K.KENNZAHL = M.KENNZAHL AND K.RECHNUNG_WEISE = ") + zahl(pRechnungsweise)
             + QStringLiteral(") ")},
        {}, mapLesen, mapSchluessel);
    return maps.isEmpty() ? nullptr : maps.object(0);
}

TDTOList<EUERKontoMapDTO> TEuerKontoDBXDAO::getEuerKontoMapListe(int pVereinID)
{
    return fMap->getRows<EUERKontoMapDTO>(
        {QStringLiteral(" SELECT * FROM MAP_EUER_KONTEN "), QStringLiteral(" WHERE VEREIN_ID = ") + zahl(pVereinID)}, {},
        mapLesen, mapSchluessel);
}

TDTOList<EUERKontoMapDTO> TEuerKontoDBXDAO::getEuerKontoMapListe(int pKontoNummer, int pVereinID)
{
    return fMap->getRows<EUERKontoMapDTO>({QStringLiteral(" SELECT * FROM MAP_EUER_KONTEN "),
                                           QStringLiteral(" WHERE VEREIN_ID = ") + zahl(pVereinID),
                                           QStringLiteral(" AND KONTO_NUMMER = ") + zahl(pKontoNummer)},
                                          {}, mapLesen, mapSchluessel);
}

TDTOList<EUERKontoMapDTO> TEuerKontoDBXDAO::getZugeordnetEuerKontoMapListe(int pRechnungsweise, int pVereinID)
{
    // EXISTS rather than a join: a line stored twice must not double its mappings.
    return fMap->getRows<EUERKontoMapDTO>(
        {QStringLiteral(" SELECT M.* FROM MAP_EUER_KONTEN M "), QStringLiteral(" WHERE M.VEREIN_ID = ") + zahl(pVereinID),
         QStringLiteral(" AND EXISTS (SELECT 1 FROM EUER_KONTO K WHERE K.VEREIN_ID = M.VEREIN_ID "),
         QStringLiteral("   AND K.KENNZAHL = M.KENNZAHL AND K.RECHNUNG_WEISE = ") + zahl(pRechnungsweise)
             + QStringLiteral(") ")},
        {}, mapLesen, kontoSchluessel);
}

void TEuerKontoDBXDAO::insertEuerKontenListe(const TDTOList<EUERKontoDTO> &pEuerKontenListe)
{
    insertRows(
        pEuerKontenListe.count(),
        [&](int i, TClientDataSet &row) { EUERKontoDTOA::toEUERKontoEO(pEuerKontenListe.object(i), row); }, {});
}

void TEuerKontoDBXDAO::insertEuerKontoMap(const std::shared_ptr<EUERKontoMapDTO> &pEuerKontoMap)
{
    fMap->insertRow([&](TClientDataSet &row) { EUERKontoMapDTOA::toEUERKontoMapEO(pEuerKontoMap, row); });
}

void TEuerKontoDBXDAO::insertEuerKontoMap(const QString &pKennzahl, int pKontoNummer, int pVereinID)
{
    insertEuerKontoMap(std::make_shared<EUERKontoMapDTO>(pKennzahl, pKontoNummer, pVereinID));
}

void TEuerKontoDBXDAO::insertEuerKontoMapListe(const TDTOList<EUERKontoMapDTO> &pEuerKontoMapListe)
{
    fMap->insertRows(
        pEuerKontoMapListe.count(),
        [&](int i, TClientDataSet &row) { EUERKontoMapDTOA::toEUERKontoMapEO(pEuerKontoMapListe.object(i), row); }, {});
}

void TEuerKontoDBXDAO::insertEuerKontoMapListe(const TDTOList<EUERKontoMapDTO> &pEuerKontoMapListe, int pVereinID)
{
    fMap->insertRows(
        pEuerKontoMapListe.count(),
        [&](int i, TClientDataSet &row) {
            EUERKontoMapDTOA::toEUERKontoMapEO(pEuerKontoMapListe.object(i), row, pVereinID);
        },
        {});
}

void TEuerKontoDBXDAO::updateEuerKonto(const std::shared_ptr<EUERKontoDTO> &pEuerKonto)
{
    const auto fill = [&](TClientDataSet &row) { EUERKontoDTOA::toEUERKontoEO(pEuerKonto, row); };
    inTransaction([&] {
        if (!updateRow(vereinUnd(pEuerKonto->VereinId, QStringLiteral("KENNZAHL"), pEuerKonto->Kennzahl), fill))
            insertRow(fill);
    });
}

void TEuerKontoDBXDAO::deleteEuerKonto(int pVereinID)
{
    deleteVereinRows(pVereinID);
}

void TEuerKontoDBXDAO::deleteEuerKontoMap(const std::shared_ptr<EUERKontoMapDTO> &pEuerKontoMap)
{
    deleteEuerKontoMap(pEuerKontoMap->Kennzahl, pEuerKontoMap->KontoNummer, pEuerKontoMap->VereinId);
}

void TEuerKontoDBXDAO::deleteEuerKontoMap(const QString &pKennzahl, int pKontoNummer, int pVereinID)
{
    fMap->deleteRows(mapKey(pKennzahl, pKontoNummer, pVereinID));
}

void TEuerKontoDBXDAO::deleteEuerKontoMap(int pVereinID)
{
    fMap->deleteVereinRows(pVereinID);
}

namespace {

const char *const kBereiche[4] = {"I", "V", "Z", "W"};

QString spalte(const QString &name)
{
    return QStringLiteral("COALESCE(B.") + name + QStringLiteral(", 0)");
}

// Amount of area k less its deductible tax (area W always deducts).
QString nettoAusgabe(int k)
{
    const QString b = QLatin1String(kBereiche[k]);
    if (k == 3)
        return spalte(b + QStringLiteral("_BETRAG")) + QStringLiteral(" - ") + spalte(b + QStringLiteral("_STEUER"));
    return spalte(b + QStringLiteral("_BETRAG")) + QStringLiteral(" - ")
        + spalte(QStringLiteral("IS_") + b + QStringLiteral("_ABZUGFAEHIG")) + QStringLiteral(" * ")
        + spalte(b + QStringLiteral("_STEUER"));
}

QString vorsteuer(int k)
{
    const QString b = QLatin1String(kBereiche[k]);
    if (k == 3)
        return spalte(b + QStringLiteral("_STEUER"));
    return spalte(QStringLiteral("IS_") + b + QStringLiteral("_ABZUGFAEHIG")) + QStringLiteral(" * ")
        + spalte(b + QStringLiteral("_STEUER"));
}

QString summeWenn(const QString &bedingung, const QString &wert)
{
    return QStringLiteral("SUM(CASE WHEN B.BETRAG ") + bedingung + QStringLiteral(" THEN ") + wert
        + QStringLiteral(" ELSE 0 END)");
}

// |sum over the areas of mask| of one term per area.
QString betragMaske(int maske, const std::function<QString(int)> &term)
{
    QStringList teile;
    for (int k = 0; k < 4; ++k)
        if (maske & (1 << k))
            teile << term(k);
    return QStringLiteral("ABS(") + teile.join(QStringLiteral(" + ")) + QStringLiteral(")");
}

} // namespace

QHash<int, EuerKontoSumme> TEuerKontoDBXDAO::getEuerKontoSummen(int pVereinID)
{
    const auto brutto = [](int k) { return spalte(QLatin1String(kBereiche[k]) + QStringLiteral("_BETRAG")); };
    QStringList spalten{QStringLiteral("B.G_KONTO_NR")};
    for (int k = 0; k < 4; ++k)
        spalten << summeWenn(QStringLiteral("> 0"), brutto(k));
    for (int k = 0; k < 4; ++k)
        spalten << summeWenn(QStringLiteral("> 0"), brutto(k) + QStringLiteral(" - ")
                                                       + spalte(QLatin1String(kBereiche[k]) + QStringLiteral("_STEUER")));
    for (const auto &term : {std::function<QString(int)>(brutto), std::function<QString(int)>(nettoAusgabe),
                             std::function<QString(int)>(vorsteuer)}) {
        for (int maske = 1; maske < 16; ++maske)
            spalten << summeWenn(QStringLiteral("< 0"), betragMaske(maske, term));
    }
    TDatenKette chain(database());
    TClientDataSet &rows = chain.open(
        {QStringLiteral(" SELECT ") + spalten.join(QStringLiteral(", ")), QStringLiteral(" FROM BUCHUNG B "),
         QStringLiteral(" WHERE B.VEREIN_ID = ") + zahl(pVereinID), QStringLiteral(" AND COALESCE(B.IS_INFO, 0) = 0 "),
         QStringLiteral(" GROUP BY B.G_KONTO_NR ")});
    QHash<int, EuerKontoSumme> result;
    const QList<TField *> felder = rows.fields();
    for (rows.first(); !rows.eof(); rows.next()) {
        EuerKontoSumme s;
        int f = 0;
        s.KontoNummer = felder[f++]->asInteger();
        for (double &w : s.Einnahme)
            w = felder[f++]->asFloat();
        for (double &w : s.EinnahmeNetto)
            w = felder[f++]->asFloat();
        for (auto *liste : {&s.Ausgabe, &s.AusgabeNetto, &s.Vorsteuer})
            for (int maske = 1; maske < 16; ++maske)
                (*liste)[maske] = felder[f++]->asFloat();
        result.insert(s.KontoNummer, s);
    }
    return result;
}
