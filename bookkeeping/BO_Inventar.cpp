#include "bookkeeping/BO_Inventar.h"

#include "bookkeeping/BO_Buchung.h"
#include "common/QVRLogger.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DAO_Inventar.h"
#include "data/DAO_InventarKonto.h"
#include "data/DAO_InventarKontoPlan.h"
#include "data/DTO_Verein.h"

#include <QDate>

#include <algorithm>

namespace {

using QVRFormat::TDateTime;

// Numbers 120 to 149 depreciate by rate on the acquisition amount.
bool nachSatz(int pNummer) { return pNummer >= 120 && pNummer <= 149; }

// Low-value assets: a flat share of the acquisition amount each year.
constexpr int kGwgAb = 5000;
constexpr long double kGwgFaktor = 0.2L;

// Kinds the model computes; others (3 = by hand) yield "not computed".
bool berechnet(int pArt) { return pArt == 1 || pArt == 2; }

// a <= b on cents.
bool hoechstens(double a, double b) { return QVRFormat::roundCents(a) <= QVRFormat::roundCents(b); }

int jahrVon(TDateTime t) { return QVRFormat::toQDate(t).year(); }

} // namespace

namespace {
// The single instance, made on first use; it lives for the whole run.
InventarBO *InventarBOInstance = nullptr;
} // namespace

InventarBO *InventarBO::getInstance()
{
    if (!InventarBOInstance)
        InventarBOInstance = new InventarBO(); // lives for the whole run
    // The factory hands out its current objects (they change when the data layer restarts).
    InventarBOInstance->factoryGewechselt();
    InventarBOInstance->datenzugriffHolen();
    return InventarBOInstance;
}

void InventarBO::datenzugriffHolen()
{
    iInventarDAO = DBXDAOFacotry->getInventarDAO();
    iInventarKontoDAO = DBXDAOFacotry->getInventarKontoDAO();
    iInventarKontoPlanDAO = DBXDAOFacotry->getInventarKontoPlanDAO();
}

int InventarBO::getInventarID(int pVereinID) { return iInventarDAO->getID(pVereinID); }
int InventarBO::getInventarTeilNr(int pVereinID, int pInvenarNr)
{
    // The data access reports the highest part number in use; the next one is free.
    return iInventarDAO->getInventarTeilNr(pVereinID, pInvenarNr) + 1;
}
std::shared_ptr<InventarDTO> InventarBO::getInventar(int pVereinID, int pInventarID)
{
    return iInventarDAO->getInventar(pVereinID, pInventarID);
}
std::shared_ptr<InventarDTO> InventarBO::getInventarByAltID(int pVereinID, int pAltInventarID)
{
    return iInventarDAO->getInventarByAltID(pVereinID, pAltInventarID);
}
TDTOList<InventarDTO> InventarBO::getInventarList(int pVereinID) { return iInventarDAO->getInventarListe(pVereinID); }
void InventarBO::insertInventar(const std::shared_ptr<InventarDTO> &p) { iInventarDAO->insert(p); }
void InventarBO::insertInventarList(const TDTOList<InventarDTO> &p) { iInventarDAO->insert(p); }
void InventarBO::updateInventar(const std::shared_ptr<InventarDTO> &p) { iInventarDAO->update(p); }
void InventarBO::deleteInventar(int pVereinID) { iInventarDAO->deleteInventar(pVereinID); }

void InventarBO::deleteInventar(int pVereinID, int pInventarID)
{
    // One transaction: a failure must not leave the asset without its bookings.
    inTransaktion([&] {
        BuchungBO *buchungen = BuchungBO::getInstance();
        const TDTOList<BuchungDTO> liste = buchungen->getBuchungListeByInventarID(pVereinID, pInventarID);
        for (const auto &[k, b] : liste)
            buchungen->deleteBuchung(pVereinID, b->ID);
        iInventarDAO->deleteInventar(pVereinID, pInventarID);
    });
}

double InventarBO::afaNachJahren(int pInventarNr, int pArt, int pJahre, double pAfa)
{
    const bool nachSatz = pInventarNr >= 120 && pInventarNr <= 149;
    if (pArt != 1 || nachSatz || pInventarNr >= 5000 || pJahre <= 0)
        return pAfa;
    return QVRFormat::roundCents(100.0 / pJahre);
}

int InventarBO::getInventarGroupID(int pInventarNr)
{
    const int n = pInventarNr;
    if (n < 0)
        return 10;
    if (n < 150) {
        if (n <= 109)
            return 1;
        if (n <= 119)
            return 2;
        if (n <= 129)
            return 3;
        return 4;
    }
    if (n < 200)
        return n <= 189 ? 5 : 6;
    if (n <= 899)
        return 7;
    if (n <= 999)
        return 8;
    if (n <= 4999)
        return 9;
    return 10;
}

double InventarBO::getAbschreibung(int aInventarNr, double aBetrag, TDateTime aAnschaffungsDatum,
                                   TDateTime aBeginnDatum, int aJahre, int aArt, double aAfa, bool Verkauft,
                                   TDateTime VerkauftDatum, int aFlag)
{
    if (aJahre == 0)
        return 0;
    const QDate anschaffung = QVRFormat::toQDate(aAnschaffungsDatum);
    const QDate beginn = QVRFormat::toQDate(aBeginnDatum);
    const QDate verkauft = QVRFormat::toQDate(VerkauftDatum);
    const int ay = anschaffung.year();
    const int by = beginn.year();

    // Remaining months of the useful life and months of this year (inclusive).
    const int rest = (aJahre - by + ay) * 12 + anschaffung.month() - beginn.month();
    // A sale before the amount's begin month leaves no month to depreciate.
    const int monate = Verkauft ? std::max(0, verkauft.month() - beginn.month() + 1) : 13 - beginn.month();

    const auto perSatz = [&] { return QVRFormat::roundHalfEven(aBetrag * aAfa * monate / 12) / 100.0; };
    const auto perRestlaufzeit = [&] {
        if (rest > 0)
            return QVRFormat::roundHalfEven(monate * aBetrag * 100 / rest) / 100.0;
        // Life over: an addition is written off whole, everything else is done.
        return aFlag == 3 ? aBetrag : 0.0;
    };

    switch (aArt) {
    case 1:
        return nachSatz(aInventarNr) ? perSatz() : perRestlaufzeit();
    case 2: {
        // Without a positive rate there is no declining balance to apply.
        if (!(aAfa > 0))
            return 0;
        const qint64 satzJahre = QVRFormat::roundHalfEven(100 / aAfa);
        if (ay + aJahre - satzJahre + 1 > by)
            return perSatz();
        return perRestlaufzeit();
    }
    default:
        return -1;
    }
}

double InventarBO::getBeginnWert(int pInventarNummer, double pAnschaffungsBetrag, TDateTime pADatum, int pAktJahr,
                                 int pAnschaffungsJahre, int pAnschaffungsArt, double pAnschaffungsAfa)
{
    const int ay = jahrVon(pADatum);
    if (ay == pAktJahr)
        return 0; // enters its first year as an addition
    double wert = pAnschaffungsBetrag;
    TDateTime beginn = pADatum;
    int jahr = ay;
    for (int i = 0; i < pAktJahr - ay; ++i) {
        const double betrag = nachSatz(pInventarNummer) ? pAnschaffungsBetrag : wert;
        const double d = getAbschreibung(pInventarNummer, betrag, pADatum, beginn, pAnschaffungsJahre,
                                         pAnschaffungsArt, pAnschaffungsAfa, false, 0, 1);
        // No yearly step takes the value below zero.
        if (berechnet(pAnschaffungsArt))
            wert = std::max(0.0, wert - d);
        ++jahr;
        beginn = QVRFormat::fromQDate(QDate(jahr, 1, 1));
    }
    return wert < 0 ? 0 : wert;
}

void InventarBO::calculateInventar(const std::shared_ptr<InventarDTO> &pInventarDTO)
{
    if (!pInventarDTO)
        return;
    // Without a current club-year the asset's own start date names the year.
    const int jahr = QVRVerein ? QVRVerein->RegisterJahr : jahrVon(pInventarDTO->BDatum);
    calculateInventar(pInventarDTO, jahr);
}

void InventarBO::calculateInventar(const std::shared_ptr<InventarDTO> &pInventarDTO, int pRegisterJahr)
{
    if (!pInventarDTO)
        return;
    InventarDTO &i = *pInventarDTO;

    const bool vonHand = i.Gebraucht == 1 || i.AbschreibungArt == 3;
    if (!vonHand) {
        // Acquisition without this year's addition, before this year's special depreciation.
        const double basis = i.ABetrag - i.ZBetrag + i.SBetrag;
        if (i.InventarAltID == -1)
            i.BBetrag = getBeginnWert(i.Nummer, basis, i.ADatum, pRegisterJahr, i.Jahre, i.AbschreibungArt, i.AFA);

        const bool verkauft = i.Verkauft == 1;
        const auto teil = [&](double betrag, TDateTime von, int flag) {
            if (von == 0 || !berechnet(i.AbschreibungArt))
                return 0.0;
            return getAbschreibung(i.Nummer, betrag, i.ADatum, von, i.Jahre, i.AbschreibungArt, i.AFA, verkauft,
                                   i.VDatum, flag);
        };
        const double l0 = teil(nachSatz(i.Nummer) ? basis : i.BBetrag, i.BDatum, 2);
        const double l1 = teil(i.ZBetrag, i.ZDatum, 3);
        const double l2 = teil(i.SBetrag, i.SDatum, 5);
        // The special depreciation's share never turns the year's depreciation negative.
        i.Abschreibung = std::max(0.0, l0 + l1 - l2);
        if (i.Nummer >= kGwgAb)
            i.Abschreibung = static_cast<double>(kGwgFaktor * i.ABetrag);
    }

    // Book values; the depreciation never takes the book value below zero. In
    // the year of acquisition ABetrag is already net of the special depreciation.
    const bool imAnschaffungsjahr = QVRFormat::roundCents(i.BBetrag) == 0 && jahrVon(i.ADatum) == pRegisterJahr;
    const double vorhanden = imAnschaffungsjahr ? i.ABetrag : i.BBetrag + i.ZBetrag - i.SBetrag;
    const double obergrenze = std::max(0.0, vorhanden);
    if (!hoechstens(i.Abschreibung, obergrenze))
        i.Abschreibung = obergrenze;
    i.EBetrag = vorhanden - i.Abschreibung;

    // A sale takes the year-end value with it.
    if (i.Verkauft == 1) {
        i.VBetrag = i.EBetrag;
        i.EBetrag = 0;
    } else {
        i.VBetrag = 0;
        i.VDatum = 0;
    }
}

double InventarBO::getJahresabschluss(int pVereinID)
{
    return iInventarDAO->getGesamtAbschreibung(pVereinID) + iInventarDAO->getGesamtVBetrag(pVereinID)
           + iInventarDAO->getGesamtSBetrag(pVereinID);
}

double InventarBO::summe(double InventarDTO::*feld, const std::function<bool(const InventarDTO &)> &nimm)
{
    iInventarList = QVRVerein ? getInventarList(QVRVerein->ID) : TDTOList<InventarDTO>();
    double s = 0;
    for (const auto &[k, i] : iInventarList) {
        if (nimm(*i))
            s += (*i).*feld;
    }
    return s;
}

double InventarBO::getAbgaenge()
{
    return summe(&InventarDTO::VBetrag, [](const InventarDTO &) { return true; });
}

double InventarBO::getSonderAfA()
{
    return summe(&InventarDTO::SBetrag, [](const InventarDTO &) { return true; });
}

double InventarBO::getAfA(const QStringList &lInventarNrList)
{
    return summe(&InventarDTO::Abschreibung,
                 [&](const InventarDTO &i) { return lInventarNrList.contains(QString::number(i.Nummer)); });
}

double InventarBO::getAfA(const QStringList &lInventarNrList, double AfAProzent)
{
    // Rates are compared exactly, not on cents.
    return summe(&InventarDTO::Abschreibung, [&](const InventarDTO &i) {
        return i.AFA == AfAProzent && lInventarNrList.contains(QString::number(i.Nummer));
    });
}

int InventarBO::getNextInventarKontoID(int pVereinID) { return iInventarKontoDAO->getID(pVereinID); }
QStringList InventarBO::getBenutztInventarNrList(int pVereinID) { return iInventarKontoDAO->getBenutztInventarNrList(pVereinID); }
std::shared_ptr<InventarKontoDTO> InventarBO::getInventarKonto(int pVereinID, int pInventarID)
{
    return iInventarKontoDAO->getInventarKonto(pVereinID, pInventarID);
}
std::shared_ptr<InventarKontoDTO> InventarBO::getInventarKontoByInventarNummer(int pVereinID, int pInventarNr)
{
    return iInventarKontoDAO->getInventarKontoByNummer(pVereinID, pInventarNr);
}
TDTOList<InventarKontoDTO> InventarBO::getInventarKontoList(int pVereinID)
{
    return iInventarKontoDAO->getInventarKontoList(pVereinID);
}
void InventarBO::insertInventarKonto(const std::shared_ptr<InventarKontoDTO> &p) { iInventarKontoDAO->insert(p); }
void InventarBO::insertInventarKontoListe(const TDTOList<InventarKontoDTO> &p) { iInventarKontoDAO->insert(p); }
void InventarBO::updateInventarKonto(const std::shared_ptr<InventarKontoDTO> &p) { iInventarKontoDAO->update(p); }
void InventarBO::updateInventarKonto(const TDTOList<InventarKontoDTO> &p) { iInventarKontoDAO->update(p); }
void InventarBO::deleteInventarKonto(int pVereinID) { iInventarKontoDAO->deleteInventarKonto(pVereinID); }
void InventarBO::deleteInventarKonto(int pVereinID, int pInventarKontoID)
{
    iInventarKontoDAO->deleteInventarKonto(pVereinID, pInventarKontoID);
}
TDTOList<InventarKontoDTO> InventarBO::getInventarKontoListe(int pVereinID, int pVereinTypeID)
{
    return iInventarKontoPlanDAO->getInventarKontoListe(pVereinID, pVereinTypeID);
}
void InventarBO::updateInventarKontoPlanTable(int pDateiVersion) { iInventarKontoPlanDAO->updateTable(pDateiVersion); }

void InventarBO::updateInventarKontoTable(int pDateiVersion)
{
    TLogger &log = TLogger::getInstance();
    log.Info(QStringLiteral("Begin procedure InventarBO.updateInventarKontoTable(pDateiVersion: Integer);--->"));
    if (pDateiVersion < 23 && QVRVerein) {
        const int vereinID = QVRVerein->ID;
        const TDTOList<InventarKontoDTO> liste = getInventarKontoListe(vereinID, QVRVerein->VereinType->ID);
        if (liste.count() == 0) {
            // Without a template the club-year keeps the accounts it has.
            log.Error(QStringLiteral("Kein Inventarkontenplan für die Vereinsart %1, die Inventarkonten bleiben erhalten")
                          .arg(QVRVerein->VereinType->ID));
        } else {
            // Replaced as a whole or not at all.
            inTransaktion([&] {
                log.Debug(QStringLiteral("delete all inventar konten"));
                iInventarKontoDAO->deleteInventarKonto(vereinID);
                log.Debug(QStringLiteral("load all inventar konten from Inventar Konto Plan"));
                insertInventarKontoListe(liste);
            });
        }
    }
    log.Info(QStringLiteral("End procedure InventarBO.updateInventarKontoTable(pDateiVersion: Integer);<---"));
}
