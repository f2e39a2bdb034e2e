/*
 * Answers BuchungDAO calls for bookings and their sums with SQL on the database.
 * TVereinTabelleDBXDAO supplies the keys, the row access and the running of the statements. The
 * class declares no fields of its own, so a sum is worked out by a query when it is asked for.
 * Public methods that differ in just a sign or a column share one private helper.
 */
#pragma once

#include "data/DAO_Buchung.h"
#include "data/DBX_DAO_VereinTabelle.h"

// BuchungDAO over table BUCHUNG. Rows in DBX_DAO_Buchung.cpp, sums in
// DBX_DAO_BuchungSummen.cpp.
class TBuchungDBXDAO : public TVereinTabelleDBXDAO, public BuchungDAO
{
public:
    explicit TBuchungDBXDAO(const QSqlDatabase &db);

    void insert(const std::shared_ptr<BuchungDTO> &pBuchung) override;
    void insert(const TDTOList<BuchungDTO> &pBuchungListe) override;
    // For callers that prepare and write batches themselves; the list insert above uses the same
    // writer and also moves the generators.
    std::unique_ptr<ListenSchreiber> listenSchreiber() override;
    // Needed after writing through listenSchreiber(), with the highest ID written, because
    // schreiben() itself just writes rows.
    void moveBuchungGenerator(int pVereinID, qint64 pHoechsteID) override;
    void update(const std::shared_ptr<BuchungDTO> &pBuchung) override;
    void deleteBuchung(int pVereinID, int pID) override;
    void deleteBuchung(int pVereinID) override;
    // Does nothing and ignores pDateiVersion.
    void updateBuchungTable(int pDateiVersion) override;
    int getID(int pVereinID) override;
    std::shared_ptr<BuchungDTO> getBuchung(int pVereinID, int pID) override;
    TDTOList<BuchungDTO> getBuchungListe(int pVereinID) override;
    TDTOList<BuchungDTO> getBuchungListe(int pVereinID, int pFinanzKontoNr, int pGegenKontoNr) override;
    TDTOList<BuchungDTO> getBuchungListeByInventarID(int pVereinID, int pInventarID) override;
    double getFinanzKontoSaldo(int pVereinID, int pKontoNummer) override;
    // May return null; pGelesen is then not called.
    std::unique_ptr<SaldoNebenher> getFinanzKontoSaldoNebenher(int pVereinID, int pKontoNummer, QObject *pKontext,
                                                               std::function<void(std::optional<double>)> pGelesen) override;
    double getLineSaldo(int pVereinID, int pFKontoNr, int pID) override;

    // Sums the whole BETRAG, with the area taken from the counter account's group in the chart.
    double BereichKontoEinnahme(int pVereinID, int aKontoGrpID, TDate aBeginnDatum, TDate aEndeDatum,
                                int aKontoNr) override;
    double BereichKontoAusgabe(int pVereinID, int aKontoGrpID, TDate aBeginnDatum, TDate aEndeDatum,
                               int aKontoNr) override;
    // Sums the area's share of a booking, but chooses the bookings by the sign of the whole
    // BETRAG.
    double BereichZuteilenEinnahme(int pVereinID, int aKontoGrpID, TDate aBeginnDatum, TDate aEndeDatum,
                                   int aKontoNr) override;
    double BereichZuteilenAusgabe(int pVereinID, int aKontoGrpID, TDate aBeginnDatum, TDate aEndeDatum,
                                  int aKontoNr) override;
    double BereichZuteilenAbzugfaehigVorsteuer(int pVereinID, int aKontoGrpID, TDate aBeginnDatum,
                                               TDate aEndeDatum, int aKontoNr) override;
    double BereichEinnahme(int pVereinID, int aKontoGrpID, TDate aBeginnDatum, TDate aEndeDatum,
                           int aKontoNr) override;
    double BereichAusgabe(int pVereinID, int aKontoGrpID, TDate aBeginnDatum, TDate aEndeDatum,
                          int aKontoNr) override;
    // isUSteuer switches from the area's amount to its tax, isFrei from the deductible to the
    // non-deductible bookings.
    double BereichBruttoSteuerVonSKontoUndSPozent(int pVereinID, int aKontoGrpID, int aKontoNr, double aPozent,
                                                  TDate aBeginnDatum, TDate aEndeDatum, bool isUSteuer,
                                                  bool isFrei) override;
    // Both results come back through the references, which are set to 0 first.
    void SteuerPflichtigUmsatz(int pVereinID, int aSKontoNr, double aSPozent, TDate aBeginnDatum,
                               TDate aEndeDatum, double &aBetrag, double &aSteuer) override;
    double BetragVonSKontoNr(int pVereinID, int aSKontoNr, TDate aBeginnDatum, TDate aEndeDatum) override;
    // Returns rows per tax account and rate class for the period, plus a row with the year's
    // deductible tax if there are such bookings.
    std::vector<TSteuerkontoSumme> getSteuerkontoSummen(int pVereinID, TDate aBeginnDatum, TDate aEndeDatum,
                                                        TDate pJahrBeginn, TDate pJahrEnde) override;
    double getSteuerVonSKontoNr(int pVereinID, int pSKontoNr, TDate aBeginnDatum, TDate aEndeDatum) override;
    double AbzugsfaehigVorsteuerVonSKontoNr(int pVereinID, int aSKontoNr, TDate aBeginnDatum,
                                            TDate aEndeDatum) override;
    double getUSTBetragVonSKontoNr(int pVereinID, int pSKontoNr, double pProzent, TDate pBeginnDatum,
                                   TDate pEndeDatum) override;
    double getVSTBetragVonSKontoNr(int pVereinID, int pSKontoNr, double pProzent, TDate pBeginnDatum,
                                   TDate pEndeDatum) override;
    double getBemessungsGrundlageVonSKontoNr(int pVereinID, int pSKontoNr, double pProzent,
                                             TDate pBeginnDatum, TDate pEndeDatum) override;
    // The four last arguments are factors for the areas I, V, Z and W, in this order.
    EuerBuchungssummen getEUERBuchungssummen(int pVereinID, TDate aBeginnDatum, TDate aEndeDatum, int pIZugeordnet,
                                             int pVZugeordnet, int pZZugeordnet, int pWZugeordnet) override;

private:
    // Runs a finished SELECT on BUCHUNG given in fragments, which bring their own blanks.
    TDTOList<BuchungDTO> liste(const QStringList &lines);
    static QStringList finanzKontoSaldoSql(int pVereinID, int pKontoNummer);
    // Sums the named column for one tax account; the name goes into the SQL as it is.
    double familieA(const QString &column, int pVereinID, int pSKontoNr, double pProzent, TDate pBeginnDatum,
                    TDate pEndeDatum);
    // In this and the next two helpers sign is SQL text, ">" for income or "<" for expenses.
    double bereichKonto(const QString &sign, int pVereinID, int aKontoGrpID, TDate aBeginnDatum, TDate aEndeDatum,
                        int aKontoNr);
    double bereichZuteilen(const QString &sign, int pVereinID, int aKontoGrpID, TDate aBeginnDatum,
                           TDate aEndeDatum, int aKontoNr);
    double bereich(const QString &sign, int pVereinID, int aKontoGrpID, TDate aBeginnDatum, TDate aEndeDatum,
                   int aKontoNr);
};
