#pragma once

#include "bookkeeping/BO_Base.h"
#include "data/DTO_Buchung.h"
#include "data/DTO_EUERKonto.h"
#include "data/DTO_EUERKontoMap.h"
#include "data/DTO_Konto.h"
#include "data/DTO_List.h"

#include <QStringList>

#include <memory>

class EuerKontoDAO;
class EuerKontoPlanDAO;
class KontoDAO;

// Business object of the income-surplus (EÜR) lines of a club-year and the
// assignment of its accounts to them. Caches the current club-year's lines,
// map, accounts and bookings.
class EuerBO : public BaseBO
{
public:
    // The one instance; refreshed first when the current club-year changed.
    static EuerBO *getInstance();
    // The same; pAufgefrischt tells whether it refreshed the caches just now.
    static EuerBO *getInstance(bool &pAufgefrischt);

    // Reloads the caches for the current club-year and assigns every account
    // 200 to 898 without a line of calculation method 4 to "6004901".
    void refresh();
    void refreshMapListe();
    // Numbers (as text) of the cached accounts 200 to 898 not assigned to a
    // line of calculation method 4.
    QStringList getNichtZugeordneteKonto();

    // The cached line object, nullptr when there is none.
    std::shared_ptr<EUERKontoDTO> getEuerKonto(const QString &pKennzahl, int pVereinID);
    std::shared_ptr<EUERKontoDTO> getEuerKonto(const QString &pKennzahl);

    // Storage of the lines and the map (lists keyed as the data access keys them).
    TDTOList<EUERKontoDTO> getEuerKontoPlanListe(int pVereinID);
    TDTOList<EUERKontoDTO> getEuerKontoListe(int pVereinID);
    TDTOList<EUERKontoDTO> getEuerKontoListe(const QString &pSteuerType, int pVereinID);
    std::shared_ptr<EUERKontoMapDTO> getEuerKontoMap(int pKontoNummer, int pRechnungsweise, int pVereinID);
    TDTOList<EUERKontoMapDTO> getEuerKontoMapListe(int pVereinID);
    TDTOList<EUERKontoMapDTO> getEuerKontoMapListe(int pKontoNummer, int pVereinID);
    void insertEuerKontoListe(const TDTOList<EUERKontoDTO> &pEuerKontoListe);
    void insertEuerKontoMap(const QString &pKennzahl, int pKontoNummer, int pVereinID);
    // Only when the same code, account and club-year is not stored yet.
    void insertEuerKontoMap(const std::shared_ptr<EUERKontoMapDTO> &pEuerKontoMap);
    void insertEuerKontoMapListe(const TDTOList<EUERKontoMapDTO> &pEuerKontoMapListe);
    // Every assignment under club-year pVereinID.
    void insertEuerKontoMapListe(const TDTOList<EUERKontoMapDTO> &pEuerKontoMapListe, int pVereinID);
    void deleteEuerKonto(int pVereinID);
    void deleteEuerKontoMap(const QString &pKennzahl, int pKontoNummer, int pVereinID);
    void deleteEuerKontoMap(const std::shared_ptr<EUERKontoMapDTO> &pEuerKontoMap);
    void deleteEuerKontoMap(int pVereinID);
    void deleteEuerKontoMapListe(const TDTOList<EUERKontoMapDTO> &pEuerKontoMapListe);
    QString getRechtsform(int pRechtsformID);

    int vereinID() const { return iVereinID; }

private:
    EuerBO() = default;
    void datenzugriffHolen();

    EuerKontoDAO *iEuerKontoDAO = nullptr;
    EuerKontoPlanDAO *iEuerKontoPlanDAO = nullptr;
    KontoDAO *iKontoDAO = nullptr;
    TDTOList<EUERKontoMapDTO> iEuerKontoMapListe;
    TDTOList<EUERKontoDTO> iEuerKontoListe;
    TDTOList<EUERKontoDTO> iEuerKontoBetragListe;
    TDTOList<KontoDTO> iKontoListe;
    TDTOList<BuchungDTO> iBuchungListe;
    int iVereinID = -1;
};
