#pragma once

#include "bookkeeping/BO_Base.h"
#include "platform/format/QVRFormat.h"
#include "data/DAO_Buchung.h"
#include "data/DTO_Buchung.h"
#include "data/DTO_Konto.h"
#include "data/DTO_List.h"

#include <QStringList>

#include <memory>

class BuchungDAO;
class KontoDAO;
class KontoPlanDAO;

// Business object of bookings and accounts: the one way to the journal,
// the club-year's chart of accounts and the chart templates.
class BuchungBO : public BaseBO
{
public:
    static BuchungBO *getInstance();

    // Bookings.
    void insertBuchung(const std::shared_ptr<BuchungDTO> &pBuchungDTO);
    void insertBuchungList(const TDTOList<BuchungDTO> &pBuchungList);
    void updateBuchung(const std::shared_ptr<BuchungDTO> &pBuchungDTO);
    // Every booking of the club-year.
    void deleteBuchung(int pVereinID);
    // One booking with its cost-centre shares, its donation receipt and its
    // generated tax booking, all in one transaction. A counter booking of a
    // transfer is a booking of its own and stays.
    void deleteBuchung(int pVereinID, int pBuchungID);
    void updateBuchungTable(int pDateiVersion);
    int getNextBuchungID(int pVereinID);
    std::shared_ptr<BuchungDTO> getBuchung(int pVereinID, int pBuchungID);
    TDTOList<BuchungDTO> getBuchungList(int pVereinID);
    TDTOList<BuchungDTO> getBuchungListByFKonto_GKonto(int pVereinID, int pFKontoNr, int pGKontoNr);
    TDTOList<BuchungDTO> getBuchungListeByInventarID(int pVereinID, int pInventarID);
    double getGesamteSaldo(int pVereinID, int pFKontoNr);
    // getGesamteSaldo read meanwhile (see BuchungDAO::SaldoNebenher).
    std::unique_ptr<BuchungDAO::SaldoNebenher>
    getGesamteSaldoNebenher(int pVereinID, int pFKontoNr, QObject *pKontext,
                            std::function<void(std::optional<double>)> pGelesen);
    double getLineSaldo(int pVereinID, int pFKontoNr, int pID);

    // Accounts.
    void insertKonto(const std::shared_ptr<KontoDTO> &pKontoDTO);
    void insertKontoListe(const TDTOList<KontoDTO> &pKontoListe);
    void updateKonto(const std::shared_ptr<KontoDTO> &pKontoDTO);
    void updateKonto(const TDTOList<KontoDTO> &pKontoList);
    // Title corrections after loading data of an older file version into
    // club-year pVereinID (only that club-year is touched).
    void updateKontoTable(int pVereinID, int pDateiVersion);
    void deleteKonto(int pVereinID);
    void deleteKontoByNummer(int pVereinID, int pKontoNummer);
    int getNextKontoID(int pVereinID);
    std::shared_ptr<KontoDTO> getKontoByNummer(int pVereinID, int pKontoNr);
    // The accounts of these numbers marked as booked (SollDrucken 1).
    void kontenAlsGebuchtMarkieren(int pVereinID, const QList<int> &pKontoNummern);
    TDTOList<KontoDTO> getKontoList(int pVereinID);
    QStringList getBenutztFKonto(int pVereinID);
    QStringList getBenutztGKonto(int pVereinID);
    QStringList getBenutztSKonto(int pVereinID);
    TDTOList<KontoDTO> getKontoPlanListe(int pVereinID, int pVereinTypeID);
    void updateKontoPlan(int pDateiVersion);

    // Journal sums for the tax declarations, the area evaluations and the EÜR
    // (see BuchungDAO for what each one counts).
    using TDate = QVRFormat::TDateTime;
    double BereichKontoEinnahme(int pVereinID, int aKontoGrpID, TDate aBeginnDatum, TDate aEndeDatum, int aKontoNr);
    double BereichKontoAusgabe(int pVereinID, int aKontoGrpID, TDate aBeginnDatum, TDate aEndeDatum, int aKontoNr);
    double BereichZuteilenEinnahme(int pVereinID, int aKontoGrpID, TDate aBeginnDatum, TDate aEndeDatum,
                                   int aKontoNr);
    double BereichZuteilenAusgabe(int pVereinID, int aKontoGrpID, TDate aBeginnDatum, TDate aEndeDatum,
                                  int aKontoNr);
    double BereichZuteilenAbzugfaehigVorsteuer(int pVereinID, int aKontoGrpID, TDate aBeginnDatum,
                                               TDate aEndeDatum, int aKontoNr);
    double BereichEinnahme(int pVereinID, int aKontoGrpID, TDate aBeginnDatum, TDate aEndeDatum, int aKontoNr);
    double BereichAusgabe(int pVereinID, int aKontoGrpID, TDate aBeginnDatum, TDate aEndeDatum, int aKontoNr);
    double BereichBruttoSteuerVonSKontoUndSPozent(int pVereinID, int aKontoGrpID, int aKontoNr, double aPozent,
                                                  TDate aBeginnDatum, TDate aEndeDatum, bool isUSteuer,
                                                  bool isFrei);
    void SteuerPflichtigUmsatz(int pVereinID, int aSKontoNr, double aSPozent, TDate aBeginnDatum,
                               TDate aEndeDatum, double &aBetrag, double &aSteuer);
    double BetragVonSKontoNr(int pVereinID, int aSKontoNr, TDate aBeginnDatum, TDate aEndeDatum);
    // Every tax-account sum of a period in one query (see BuchungDAO).
    std::vector<BuchungDAO::TSteuerkontoSumme> getSteuerkontoSummen(int pVereinID, TDate aBeginnDatum, TDate aEndeDatum,
                                                                    TDate pJahrBeginn, TDate pJahrEnde);
    double AbzugsfaehigVorsteuerVonSKontoNr(int pVereinID, int aSKontoNr, TDate aBeginnDatum, TDate aEndeDatum);
    double getSteuerVonSKontoNr(int pVereinID, int pSKontoNr, TDate aBeginnDatum, TDate aEndeDatum);
    double getUSTBetragVonSKontoNr(int pVereinID, int pSKontoNr, double pProzent, TDate pBeginnDatum,
                                   TDate pEndeDatum);
    double getVSTBetragVonSKontoNr(int pVereinID, int pSKontoNr, double pProzent, TDate pBeginnDatum,
                                   TDate pEndeDatum);
    double getBemessungsGrundlageVonSKontoNr(int pVereinID, int pSKontoNr, double pProzent, TDate pBeginnDatum,
                                             TDate pEndeDatum);
    EuerBuchungssummen getEUERBuchungssummen(int pVereinID, TDate aBeginnDatum, TDate aEndeDatum, int pIZugeordnet,
                                             int pVZugeordnet, int pZZugeordnet, int pWZugeordnet);

    // Account group of an account number, -1 for none.
    static int getKontoGroupID(int pKontoNr);
    // Balance of a cash or bank account over bookings in memory (information bookings left out).
    static double getFinanzKontoSaldo(int pKontoNummer, const TDTOList<BuchungDTO> &pBuchungList);
    // Account numbers used as counter, cash or bank, and tax accounts.
    QStringList getEigenKontoplan(int pVereinID);
    // The first booking of the account against 999, or nullptr.
    std::shared_ptr<BuchungDTO> getEroeffenungsbuchung(int pVereinID, int pFKontoNR);

    // CSV lines of the club-year's bookings for the tax audit: the header,
    // then one line per booking in the database's order, the manual
    // settlement amounts on account 88 left out; 22 fields joined by ";;;".
    // The booking text is escaped so that a line keeps its 22 fields:
    // "\" becomes "\\", ";" becomes "\s", CR "\r" and LF "\n".
    QStringList getBuchungCSVList(int pVereinID);
    static QString csvKopfZeile();
    // Whole cents by the money rule, shortest form, decimal comma.
    static QString csvBetrag(double pWert);

private:
    BuchungBO() = default;
    void datenzugriffHolen();
    // The booking with its cost-centre shares and donation receipt.
    void loeschenMitAnhang(int pVereinID, int pBuchungID);

    BuchungDAO *iBuchungDAO = nullptr;
    KontoDAO *iKontoDAO = nullptr;
    KontoPlanDAO *iKontoPlanDAO = nullptr;
};
