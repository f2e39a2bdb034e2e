#pragma once

#include "bookkeeping/BO_Base.h"
#include "data/DTO_EUERKonto.h"
#include "data/DTO_EUERKontoMap.h"
#include "data/DTO_EuerKontoSumme.h"
#include "data/DTO_Konto.h"
#include "data/DTO_List.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class EuerKontoDAO;
class StammdatenDTO;
class EuerKontoPlanDAO;
class KontoDAO;

// Business object of the income-surplus (EÜR) lines of a club-year and the
// assignment of its accounts to them. Caches the current club-year's lines,
// map, accounts and the EÜR sums of its counter accounts (one aggregating
// query per refresh), and computes every line's amount once until one of its
// inputs changes.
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
    // The template lines and the template account map of the register year
    // (the edition's map when the year has none) as the club-year's own.
    void vorlageUebernehmen(int pVereinID, int pRegisterJahr);
    // The club-year that holds the template account map of a register year.
    static int vorlageVereinID(int pRegisterJahr) { return (pRegisterJahr % 100) * 1000000 + 156789; }
    // Every cached line back to the club's EÜR areas and amount 0, stored in
    // one transaction; the computed amounts are forgotten.
    void zuruecksetzen();
    // The stored lines of a club-year take the club's choice of areas (a
    // year taken over keeps the areas the club chose before); nothing while
    // none is chosen. Amounts stay as they are.
    void bereicheUebernehmen(int pVereinID, const StammdatenDTO &pStammdaten);
    // Numbers (as text) of the cached accounts 200 to 898 not assigned to a
    // line of calculation method 4.
    QStringList getNichtZugeordneteKonto();

    // The cached line object, nullptr when there is none.
    std::shared_ptr<EUERKontoDTO> getEuerKonto(const QString &pKennzahl, int pVereinID);
    std::shared_ptr<EUERKontoDTO> getEuerKonto(const QString &pKennzahl);

    // Accounts of the current club-year mapped to the line; key "Nummer : Bezeichnung".
    TDTOList<KontoDTO> getMapKontoList(const QString &pKennzahl);
    // The chart's accounts 200 to 899 and 990 not mapped to the line, same keys.
    TDTOList<KontoDTO> getGegenMapKontoList(const QString &pKennzahl);
    // The first stored mapping of the account to a line of the same form part
    // and calculation method as pEuerKonto; nullptr when there is none.
    std::shared_ptr<EUERKontoMapDTO> getGegenEuerKontoMap(int pKontoNummer,
                                                          const std::shared_ptr<EUERKontoDTO> &pEuerKonto);
    static QString kontoText(const KontoDTO &pKonto);

    // Amount of a line (0 for a Kennzahl the club-year lacks or for nullptr).
    double getEuerSumme(const QString &pKennenzahl);
    double getEuerSumme(const std::shared_ptr<EUERKontoDTO> &pEUERKonto);
    // Forgets the amount of the line and of every total that reads it.
    void updateEuerSumme(const QString &pKennzahl);
    // Stores the line and forgets its amount and its dependent totals.
    void updateEuerKonto(const std::shared_ptr<EUERKontoDTO> &pEuerKonto);
    // Stores the amount entered for the cached line (nothing for a Kennzahl
    // the club-year lacks). A refused store throws and leaves the line and
    // the totals as they were.
    void betragSpeichern(const QString &pKennzahl, double pBetrag);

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

    // Lines whose formula reads pKennzahl directly.
    static QStringList direktAbhaengige(const QString &pKennzahl);
    // The club-year's legal form needs the Anlage SZE.
    static bool hatSonderRechtsform(int pRechtsformId);
    // Why the statement of the current club-year cannot be computed yet (no
    // club area chosen for it), in German; empty when it can.
    static QString nichtBerechenbar();
    // The areas the statement covers (I, V, Z, W): the master data's EÜR flags.
    std::array<bool, 4> bereiche() const;
    // The part of an amount of the asset register that the statement covers:
    // the shares of its areas, split as the year's depreciation is split over
    // the areas (TAfaVerteilung). The asset lines use it.
    double anteilVon(double pBetrag) const;

private:
    struct Formel
    {
        QStringList Kennzahlen;
        QStringList Liest; // a change of these drops the lines above
        std::function<double(EuerBO &, const EUERKontoDTO &)> Wert;
    };
    static const std::vector<Formel> &formeln();
    static const QHash<QString, QStringList> &abhaengige();

    EuerBO() = default;
    void datenzugriffHolen();
    void mapListeSetzen(TDTOList<EUERKontoMapDTO> pListe);
    double berechne(const EUERKontoDTO &pZeile);
    double S(const char *pKennzahl) { return getEuerSumme(QLatin1String(pKennzahl)); }
    double summe(std::initializer_list<const char *> pKennzahlen);
    double kontenBetrag(const EUERKontoDTO &pZeile) const;
    double eingabe(const EUERKontoDTO &pZeile) const;
    static void bereicheSetzen(EUERKontoDTO &pZeile, const StammdatenDTO &pStammdaten);
    // E, F, N and U of the club-year over the club's EÜR areas.
    enum class Buchungssumme { Einnahme, SteuerFrei, SteuerPflichtigNetto, SteuerPflichtigSteuer };
    double buchungssumme(Buchungssumme pArt) const;
    double vorsteuer() const;

    EuerKontoDAO *iEuerKontoDAO = nullptr;
    EuerKontoPlanDAO *iEuerKontoPlanDAO = nullptr;
    KontoDAO *iKontoDAO = nullptr;
    TDTOList<EUERKontoMapDTO> iEuerKontoMapListe;
    TDTOList<EUERKontoDTO> iEuerKontoListe;
    TDTOList<KontoDTO> iKontoListe;
    QHash<int, EuerKontoSumme> iKontoSummen;     // EÜR sums by counter account
    QHash<QString, QSet<int>> iKontenJeZeile;   // mapped accounts by Kennzahl
    QHash<QString, std::shared_ptr<EUERKontoDTO>> iMemo;
    // The stored values of the lines that both compute and take an entered
    // value: a computed amount never counts as entered.
    QHash<QString, double> iEingabe;
    // E, F, N and U once per refresh (one query), by the club's areas.
    mutable QHash<int, EuerBuchungssummen> iBuchungssummen;
    int iVereinID = -1;
};
