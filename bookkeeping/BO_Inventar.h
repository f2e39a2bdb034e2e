#pragma once

#include "bookkeeping/BO_Base.h"
#include "platform/format/QVRFormat.h"
#include "data/DTO_Inventar.h"
#include "data/DTO_InventarKonto.h"
#include "data/DTO_List.h"

#include <QStringList>

#include <functional>
#include <memory>

class InventarDAO;
class InventarKontoDAO;
class InventarKontoPlanDAO;

// Business object of the asset register and the asset accounts.
class InventarBO : public BaseBO
{
public:
    static InventarBO *getInstance();

    // Assets.
    int getInventarID(int pVereinID);
    // The next free part number under an asset number (1 for an unused number).
    int getInventarTeilNr(int pVereinID, int pInvenarNr);
    std::shared_ptr<InventarDTO> getInventar(int pVereinID, int pInventarID);
    std::shared_ptr<InventarDTO> getInventarByAltID(int pVereinID, int pAltInventarID);
    TDTOList<InventarDTO> getInventarList(int pVereinID);
    void insertInventar(const std::shared_ptr<InventarDTO> &pInventarDTO);
    void insertInventarList(const TDTOList<InventarDTO> &pInventarListe);
    void updateInventar(const std::shared_ptr<InventarDTO> &pInventarDTO);
    // Every asset of the club-year.
    void deleteInventar(int pVereinID);
    // One asset with every booking linked to it, all or nothing.
    void deleteInventar(int pVereinID, int pInventarID);

    // Depreciation model.
    // Asset group (1 to 10) of an asset number.
    static int getInventarGroupID(int pInventarNr);
    // Depreciation of aBetrag in the club-year beginning at aBeginnDatum; -1 for
    // kinds that are not computed (3 = by hand). aFlag: 1 yearly step of the
    // start value, 2 base amount, 3 addition, 5 special depreciation.
    static double getAbschreibung(int aInventarNr, double aBetrag, QVRFormat::TDateTime aAnschaffungsDatum,
                                  QVRFormat::TDateTime aBeginnDatum, int aJahre, int aArt, double aAfa,
                                  bool Verkauft, QVRFormat::TDateTime VerkauftDatum, int aFlag);
    // The rate an asset shows: linear depreciation over the useful life
    // (every number below 5000 but 120 to 149, which depreciate by rate)
    // gives 100 / pJahre to cents; otherwise, or without years, pAfa.
    static double afaNachJahren(int pInventarNr, int pArt, int pJahre, double pAfa);
    // Book value at 1 January of pAktJahr, never below 0; 0 in the acquisition year.
    static double getBeginnWert(int pInventarNummer, double pAnschaffungsBetrag, QVRFormat::TDateTime pADatum,
                                int pAktJahr, int pAnschaffungsJahre, int pAnschaffungsArt,
                                double pAnschaffungsAfa);
    // Recomputes start value (assets entered this year), depreciation, end value
    // and disposal of the asset in place, for the current club-year's register year.
    void calculateInventar(const std::shared_ptr<InventarDTO> &pInventarDTO);
    // The same for the club-year of register year pRegisterJahr.
    static void calculateInventar(const std::shared_ptr<InventarDTO> &pInventarDTO, int pRegisterJahr);

    // Year figures: depreciation + disposals + special depreciation of the club-year.
    double getJahresabschluss(int pVereinID);
    // Totals over the current club-year's assets.
    double getAbgaenge();
    double getSonderAfA();
    // Depreciation of the assets whose number (as decimal text) is in the list.
    double getAfA(const QStringList &lInventarNrList);
    // The same, only assets whose rate equals AfAProzent exactly.
    double getAfA(const QStringList &lInventarNrList, double AfAProzent);

    // Asset accounts.
    int getNextInventarKontoID(int pVereinID);
    QStringList getBenutztInventarNrList(int pVereinID);
    std::shared_ptr<InventarKontoDTO> getInventarKonto(int pVereinID, int pInventarID);
    std::shared_ptr<InventarKontoDTO> getInventarKontoByInventarNummer(int pVereinID, int pInventarNr);
    TDTOList<InventarKontoDTO> getInventarKontoList(int pVereinID);
    void insertInventarKonto(const std::shared_ptr<InventarKontoDTO> &pInventarKonto);
    void insertInventarKontoListe(const TDTOList<InventarKontoDTO> &pInventarKontoListe);
    void updateInventarKonto(const std::shared_ptr<InventarKontoDTO> &pInventarKonto);
    void updateInventarKonto(const TDTOList<InventarKontoDTO> &pInventarKontoListe);
    void deleteInventarKonto(int pVereinID);
    void deleteInventarKonto(int pVereinID, int pInventarKontoID);
    // The asset-account template of the club type as accounts of the club-year.
    TDTOList<InventarKontoDTO> getInventarKontoListe(int pVereinID, int pVereinTypeID);
    void updateInventarKontoPlanTable(int pDateiVersion);
    // Below file version 23 the current club-year's asset accounts are reloaded from the template.
    void updateInventarKontoTable(int pDateiVersion);

private:
    InventarBO() = default;
    void datenzugriffHolen();
    // Reads the current club-year's assets into iInventarList and sums the
    // field over those that nimm accepts.
    double summe(double InventarDTO::*feld, const std::function<bool(const InventarDTO &)> &nimm);

    InventarDAO *iInventarDAO = nullptr;
    InventarKontoDAO *iInventarKontoDAO = nullptr;
    InventarKontoPlanDAO *iInventarKontoPlanDAO = nullptr;
    TDTOList<InventarDTO> iInventarList; // the list the last total was taken over
};
