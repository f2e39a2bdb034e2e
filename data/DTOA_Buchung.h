#pragma once

#include "data/DTO_Buchung.h"

#include <QDomElement>

#include <QList>
#include <QPair>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QSqlQuery;
class QSqlRecord;
class QXmlStreamWriter;
class TClientDataSet;
class TXmlRecord;
enum class TFieldType;

// Booking: BUCHUNG row, backup record "Buchung" and the older record.
class BuchungDTOA
{
public:
    BuchungDTOA() = delete;

    static std::shared_ptr<BuchungDTO> toBuchungDTO(const TClientDataSet &pBuchungEO);
    static std::shared_ptr<BuchungDTO> toBuchungDTO(const QDomElement &pXMLNode, int pVersion);
    // The same straight from a query's current row (long lists); the column
    // positions come from toBuchungSpalten of the query's record.
    static std::vector<int> toBuchungSpalten(const QSqlRecord &pRecord);
    static std::shared_ptr<BuchungDTO> toBuchungDTO(const QSqlQuery &pQuery, const std::vector<int> &pSpalten);
    // The same from a record read off the stream (large backups).
    static std::shared_ptr<BuchungDTO> toBuchungDTO(const TXmlRecord &pRecord, int pVersion);
    static std::shared_ptr<BuchungDTO> toBuchungDTO(int pVereinID, const QString &pBuchungString);

    static void toBuchungEO(const std::shared_ptr<BuchungDTO> &pBuchungDTO, TClientDataSet &pBuchungEO);
    static void toBuchungEO(int pVereinID, const std::shared_ptr<BuchungDTO> &pBuchungDTO,
                            TClientDataSet &pBuchungEO);

    // For each BUCHUNG column (name, type) the value toBuchungEO would have
    // it bound with; std::invalid_argument when a column's type does not fit.
    using TBuchungWert = std::function<QVariant(const BuchungDTO &)>;
    static std::vector<TBuchungWert> toBuchungWerte(const QList<QPair<QString, TFieldType>> &pSpalten);

    static void toBuchungXMLNode(const std::shared_ptr<BuchungDTO> &pBuchungDTO, QDomElement &pXMLNode);
    // The record's child elements straight onto the stream.
    static void toBuchungXMLStream(const std::shared_ptr<BuchungDTO> &pBuchungDTO, QXmlStreamWriter &pXml);
};
