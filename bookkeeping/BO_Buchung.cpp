#include "bookkeeping/BO_Buchung.h"

#include "bookkeeping/BO_BetriebWirtschaft.h"
#include "bookkeeping/BO_Spend.h"
#include "data/Kontenrollen.h"
#include "platform/format/QVRFormat.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DAO_Buchung.h"
#include "data/DAO_Konto.h"
#include "data/DAO_KontoPlan.h"
#include "data/DTO_Verein.h"

#include <cstdlib>

namespace {

const QString kCsvTrenner = QStringLiteral(";;;");
// Financial account of the manual settlement amounts: no bookings.
constexpr int kAbrechnungKonto = 88;

QString csvGanz(int n) { return QString::number(n); }

QString csvText(const QString &pText)
{
    QString out;
    out.reserve(pText.size());
    for (const QChar c : pText) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u';': out += QStringLiteral("\\s"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        default: out += c;
        }
    }
    return out;
}

QString csvZeile(const BuchungDTO &b)
{
    const QStringList felder{
        csvGanz(b.ID),
        csvGanz(b.BelegNr),
        QVRFormat::dateToStr(b.Datum),
        csvGanz(b.GKontoNr),
        csvGanz(b.FKontoNr),
        BuchungBO::csvBetrag(b.IBetrag),
        BuchungBO::csvBetrag(b.VBetrag),
        BuchungBO::csvBetrag(b.WBetrag),
        BuchungBO::csvBetrag(b.ZBetrag),
        BuchungBO::csvBetrag(b.IAnteil),
        BuchungBO::csvBetrag(b.VAnteil),
        BuchungBO::csvBetrag(b.WAnteil),
        BuchungBO::csvBetrag(b.ZAnteil),
        csvText(b.Bemerkung),
        csvGanz(b.SKontoNR),
        BuchungBO::csvBetrag(b.SProzent),
        BuchungBO::csvBetrag(b.SBetrag),
        BuchungBO::csvBetrag(b.ISteuer),
        BuchungBO::csvBetrag(b.VSteuer),
        BuchungBO::csvBetrag(b.WSteuer),
        BuchungBO::csvBetrag(b.ZSteuer),
        BuchungBO::csvBetrag(b.Betrag)};
    return felder.join(kCsvTrenner);
}

} // namespace

namespace {
// The single instance, made on first use; it lives for the whole run.
BuchungBO *BuchungBOInstance = nullptr;
} // namespace

BuchungBO *BuchungBO::getInstance()
{
    if (!BuchungBOInstance)
        BuchungBOInstance = new BuchungBO(); // lives for the whole run
    // The factory hands out its current objects (they change when the data layer restarts).
    BuchungBOInstance->factoryGewechselt();
    BuchungBOInstance->datenzugriffHolen();
    return BuchungBOInstance;
}

void BuchungBO::datenzugriffHolen()
{
    iBuchungDAO = DBXDAOFacotry->getBuchungDAO();
    iKontoDAO = DBXDAOFacotry->getKontoDAO();
    iKontoPlanDAO = DBXDAOFacotry->getKontoPlanDAO();
}

void BuchungBO::insertBuchung(const std::shared_ptr<BuchungDTO> &pBuchungDTO) { iBuchungDAO->insert(pBuchungDTO); }
void BuchungBO::insertBuchungList(const TDTOList<BuchungDTO> &pBuchungList) { iBuchungDAO->insert(pBuchungList); }
void BuchungBO::updateBuchung(const std::shared_ptr<BuchungDTO> &pBuchungDTO) { iBuchungDAO->update(pBuchungDTO); }
void BuchungBO::deleteBuchung(int pVereinID) { iBuchungDAO->deleteBuchung(pVereinID); }

void BuchungBO::deleteBuchung(int pVereinID, int pBuchungID)
{
    inTransaktion([&] {
        // The generated tax booking counts in the VAT sums: it goes with its booking.
        // It is an information booking pointing back; a counter booking of a
        // transfer points back too, but is a booking of its own and stays.
        const std::shared_ptr<BuchungDTO> buchung = getBuchung(pVereinID, pBuchungID);
        if (buchung && buchung->IsInfo == 0 && buchung->FBuchungID != -1 && buchung->FBuchungID != pBuchungID) {
            const std::shared_ptr<BuchungDTO> steuer = getBuchung(pVereinID, buchung->FBuchungID);
            if (steuer && steuer->IsInfo == 1 && steuer->FBuchungID == pBuchungID)
                loeschenMitAnhang(pVereinID, steuer->ID);
        }
        loeschenMitAnhang(pVereinID, pBuchungID);
    });
}

void BuchungBO::loeschenMitAnhang(int pVereinID, int pBuchungID)
{
    BetriebWirtschaftBO::getInstance()->deleteAbrechnungByBuchungID(pVereinID, pBuchungID);
    SpendBO::getInstance()->deleteSpendQuittungByBuchungID(pVereinID, pBuchungID);
    iBuchungDAO->deleteBuchung(pVereinID, pBuchungID);
}

void BuchungBO::updateBuchungTable(int pDateiVersion) { iBuchungDAO->updateBuchungTable(pDateiVersion); }
int BuchungBO::getNextBuchungID(int pVereinID) { return iBuchungDAO->getID(pVereinID); }

std::shared_ptr<BuchungDTO> BuchungBO::getBuchung(int pVereinID, int pBuchungID)
{
    return iBuchungDAO->getBuchung(pVereinID, pBuchungID);
}

TDTOList<BuchungDTO> BuchungBO::getBuchungList(int pVereinID) { return iBuchungDAO->getBuchungListe(pVereinID); }

TDTOList<BuchungDTO> BuchungBO::getBuchungListByFKonto_GKonto(int pVereinID, int pFKontoNr, int pGKontoNr)
{
    return iBuchungDAO->getBuchungListe(pVereinID, pFKontoNr, pGKontoNr);
}

TDTOList<BuchungDTO> BuchungBO::getBuchungListeByInventarID(int pVereinID, int pInventarID)
{
    return iBuchungDAO->getBuchungListeByInventarID(pVereinID, pInventarID);
}

double BuchungBO::getGesamteSaldo(int pVereinID, int pFKontoNr) { return iBuchungDAO->getFinanzKontoSaldo(pVereinID, pFKontoNr); }
std::unique_ptr<BuchungDAO::SaldoNebenher>
BuchungBO::getGesamteSaldoNebenher(int pVereinID, int pFKontoNr, QObject *pKontext,
                                   std::function<void(std::optional<double>)> pGelesen)
{
    return iBuchungDAO->getFinanzKontoSaldoNebenher(pVereinID, pFKontoNr, pKontext, std::move(pGelesen));
}
double BuchungBO::getLineSaldo(int pVereinID, int pFKontoNr, int pID) { return iBuchungDAO->getLineSaldo(pVereinID, pFKontoNr, pID); }

void BuchungBO::insertKonto(const std::shared_ptr<KontoDTO> &pKontoDTO) { iKontoDAO->insert(pKontoDTO); }
void BuchungBO::insertKontoListe(const TDTOList<KontoDTO> &pKontoListe) { iKontoDAO->insert(pKontoListe); }
void BuchungBO::updateKonto(const std::shared_ptr<KontoDTO> &pKontoDTO) { iKontoDAO->update(pKontoDTO); }
void BuchungBO::updateKonto(const TDTOList<KontoDTO> &pKontoList) { iKontoDAO->update(pKontoList); }

void BuchungBO::updateKontoTable(int pVereinID, int pDateiVersion)
{
    iKontoDAO->updateKontoTable(pVereinID, pDateiVersion);
}

void BuchungBO::deleteKonto(int pVereinID) { iKontoDAO->deleteKonto(pVereinID); }
void BuchungBO::deleteKontoByNummer(int pVereinID, int pKontoNummer) { iKontoDAO->deleteByNummer(pVereinID, pKontoNummer); }
int BuchungBO::getNextKontoID(int pVereinID) { return iKontoDAO->getID(pVereinID); }

std::shared_ptr<KontoDTO> BuchungBO::getKontoByNummer(int pVereinID, int pKontoNr)
{
    return iKontoDAO->getKontoByNummer(pVereinID, pKontoNr);
}

void BuchungBO::kontenAlsGebuchtMarkieren(int pVereinID, const QList<int> &pKontoNummern)
{
    iKontoDAO->alsGebuchtMarkieren(pVereinID, pKontoNummern);
}

TDTOList<KontoDTO> BuchungBO::getKontoList(int pVereinID) { return iKontoDAO->getKontoListe(pVereinID); }
QStringList BuchungBO::getBenutztFKonto(int pVereinID) { return iKontoDAO->getBenutztFKonto(pVereinID); }
QStringList BuchungBO::getBenutztGKonto(int pVereinID) { return iKontoDAO->getBenutztGKonto(pVereinID); }
QStringList BuchungBO::getBenutztSKonto(int pVereinID) { return iKontoDAO->getBenutztSKonto(pVereinID); }

TDTOList<KontoDTO> BuchungBO::getKontoPlanListe(int pVereinID, int pVereinTypeID)
{
    return iKontoPlanDAO->getKontoListe(pVereinID, pVereinTypeID);
}

void BuchungBO::updateKontoPlan(int pDateiVersion) { iKontoPlanDAO->updateKontoplan(pDateiVersion); }

double BuchungBO::BereichKontoEinnahme(int pVereinID, int aKontoGrpID, TDate aBeginnDatum, TDate aEndeDatum, int aKontoNr)
{
    return iBuchungDAO->BereichKontoEinnahme(pVereinID, aKontoGrpID, aBeginnDatum, aEndeDatum, aKontoNr);
}
double BuchungBO::BereichKontoAusgabe(int pVereinID, int aKontoGrpID, TDate aBeginnDatum, TDate aEndeDatum, int aKontoNr)
{
    return iBuchungDAO->BereichKontoAusgabe(pVereinID, aKontoGrpID, aBeginnDatum, aEndeDatum, aKontoNr);
}
double BuchungBO::BereichZuteilenEinnahme(int pVereinID, int aKontoGrpID, TDate aBeginnDatum, TDate aEndeDatum,
                                          int aKontoNr)
{
    return iBuchungDAO->BereichZuteilenEinnahme(pVereinID, aKontoGrpID, aBeginnDatum, aEndeDatum, aKontoNr);
}
double BuchungBO::BereichZuteilenAusgabe(int pVereinID, int aKontoGrpID, TDate aBeginnDatum, TDate aEndeDatum,
                                         int aKontoNr)
{
    return iBuchungDAO->BereichZuteilenAusgabe(pVereinID, aKontoGrpID, aBeginnDatum, aEndeDatum, aKontoNr);
}
double BuchungBO::BereichZuteilenAbzugfaehigVorsteuer(int pVereinID, int aKontoGrpID, TDate aBeginnDatum,
                                                      TDate aEndeDatum, int aKontoNr)
{
    return iBuchungDAO->BereichZuteilenAbzugfaehigVorsteuer(pVereinID, aKontoGrpID, aBeginnDatum, aEndeDatum,
                                                            aKontoNr);
}
double BuchungBO::BereichEinnahme(int pVereinID, int aKontoGrpID, TDate aBeginnDatum, TDate aEndeDatum, int aKontoNr)
{
    return iBuchungDAO->BereichEinnahme(pVereinID, aKontoGrpID, aBeginnDatum, aEndeDatum, aKontoNr);
}
double BuchungBO::BereichAusgabe(int pVereinID, int aKontoGrpID, TDate aBeginnDatum, TDate aEndeDatum, int aKontoNr)
{
    return iBuchungDAO->BereichAusgabe(pVereinID, aKontoGrpID, aBeginnDatum, aEndeDatum, aKontoNr);
}
double BuchungBO::BereichBruttoSteuerVonSKontoUndSPozent(int pVereinID, int aKontoGrpID, int aKontoNr,
                                                         double aPozent, TDate aBeginnDatum, TDate aEndeDatum,
                                                         bool isUSteuer, bool isFrei)
{
    return iBuchungDAO->BereichBruttoSteuerVonSKontoUndSPozent(pVereinID, aKontoGrpID, aKontoNr, aPozent,
                                                               aBeginnDatum, aEndeDatum, isUSteuer, isFrei);
}
void BuchungBO::SteuerPflichtigUmsatz(int pVereinID, int aSKontoNr, double aSPozent, TDate aBeginnDatum,
                                      TDate aEndeDatum, double &aBetrag, double &aSteuer)
{
    iBuchungDAO->SteuerPflichtigUmsatz(pVereinID, aSKontoNr, aSPozent, aBeginnDatum, aEndeDatum, aBetrag, aSteuer);
}
std::vector<BuchungDAO::TSteuerkontoSumme> BuchungBO::getSteuerkontoSummen(int pVereinID, TDate aBeginnDatum,
                                                                          TDate aEndeDatum, TDate pJahrBeginn,
                                                                          TDate pJahrEnde)
{
    return iBuchungDAO->getSteuerkontoSummen(pVereinID, aBeginnDatum, aEndeDatum, pJahrBeginn, pJahrEnde);
}

double BuchungBO::BetragVonSKontoNr(int pVereinID, int aSKontoNr, TDate aBeginnDatum, TDate aEndeDatum)
{
    return iBuchungDAO->BetragVonSKontoNr(pVereinID, aSKontoNr, aBeginnDatum, aEndeDatum);
}
double BuchungBO::AbzugsfaehigVorsteuerVonSKontoNr(int pVereinID, int aSKontoNr, TDate aBeginnDatum,
                                                   TDate aEndeDatum)
{
    return iBuchungDAO->AbzugsfaehigVorsteuerVonSKontoNr(pVereinID, aSKontoNr, aBeginnDatum, aEndeDatum);
}
double BuchungBO::getSteuerVonSKontoNr(int pVereinID, int pSKontoNr, TDate aBeginnDatum, TDate aEndeDatum)
{
    return iBuchungDAO->getSteuerVonSKontoNr(pVereinID, pSKontoNr, aBeginnDatum, aEndeDatum);
}
double BuchungBO::getUSTBetragVonSKontoNr(int pVereinID, int pSKontoNr, double pProzent, TDate pBeginnDatum,
                                          TDate pEndeDatum)
{
    return iBuchungDAO->getUSTBetragVonSKontoNr(pVereinID, pSKontoNr, pProzent, pBeginnDatum, pEndeDatum);
}
double BuchungBO::getVSTBetragVonSKontoNr(int pVereinID, int pSKontoNr, double pProzent, TDate pBeginnDatum,
                                          TDate pEndeDatum)
{
    return iBuchungDAO->getVSTBetragVonSKontoNr(pVereinID, pSKontoNr, pProzent, pBeginnDatum, pEndeDatum);
}
double BuchungBO::getBemessungsGrundlageVonSKontoNr(int pVereinID, int pSKontoNr, double pProzent,
                                                    TDate pBeginnDatum, TDate pEndeDatum)
{
    return iBuchungDAO->getBemessungsGrundlageVonSKontoNr(pVereinID, pSKontoNr, pProzent, pBeginnDatum, pEndeDatum);
}
EuerBuchungssummen BuchungBO::getEUERBuchungssummen(int pVereinID, TDate aBeginnDatum, TDate aEndeDatum,
                                                    int pIZugeordnet, int pVZugeordnet, int pZZugeordnet,
                                                    int pWZugeordnet)
{
    return iBuchungDAO->getEUERBuchungssummen(pVereinID, aBeginnDatum, aEndeDatum, pIZugeordnet, pVZugeordnet,
                                              pZZugeordnet, pWZugeordnet);
}

int BuchungBO::getKontoGroupID(int pKontoNr)
{
    return Kontenrollen::gruppe(pKontoNr);
}

double BuchungBO::getFinanzKontoSaldo(int pKontoNummer, const TDTOList<BuchungDTO> &pBuchungList)
{
    double saldo = 0;
    for (const auto &[key, buchung] : pBuchungList) {
        if (buchung && buchung->IsInfo == 0 && buchung->FKontoNr == pKontoNummer)
            saldo += buchung->Betrag;
    }
    return saldo;
}

QStringList BuchungBO::getEigenKontoplan(int pVereinID)
{
    return getBenutztGKonto(pVereinID) + getBenutztFKonto(pVereinID) + getBenutztSKonto(pVereinID);
}

std::shared_ptr<BuchungDTO> BuchungBO::getEroeffenungsbuchung(int pVereinID, int pFKontoNR)
{
    const TDTOList<BuchungDTO> liste = getBuchungListByFKonto_GKonto(pVereinID, pFKontoNR, Kontenrollen::kEroeffnung);
    return liste.isEmpty() ? nullptr : liste.object(0);
}

QString BuchungBO::csvKopfZeile()
{
    return QStringLiteral("laufende nr.;;;Belegnummer;;;Datum;;;Gegenkonto;;;Finanzkonto;;;Betrag ideell;;;"
                          "Verm. Ideell;;;wirt. Betrag;;;zweckbetrieb;;;% Ideell;;;% Vermögen;;;"
                          "% Wirtschafts;;;% Zweck;;;Text;;;Ust Konto;;;UStSatz;;;Ust gesamt;;;Ust Ideell;;;"
                          "Ust Verm;;;Ust Wirtsch;;;Ust Zweck;;;Betrag");
}

QString BuchungBO::csvBetrag(double pWert)
{
    // From whole cents: the table keeps cents, and a 15-digit amount has no
    // exact four-place form in a double.
    const qint64 cent = QVRFormat::cents(pWert);
    const quint64 betragAbs = cent < 0 ? 0 - quint64(cent) : quint64(cent);
    QString text = QString::number(betragAbs / 100);
    if (const quint64 rest = betragAbs % 100; rest != 0)
        text += QLatin1Char(',') + (rest % 10 == 0 ? QString::number(rest / 10)
                                                   : QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0')));
    return cent < 0 ? QLatin1Char('-') + text : text;
}

QStringList BuchungBO::getBuchungCSVList(int pVereinID)
{
    QStringList result{csvKopfZeile()};
    const TDTOList<BuchungDTO> liste = getBuchungList(pVereinID);
    for (const auto &[key, buchung] : liste) {
        if (buchung && buchung->FKontoNr != kAbrechnungKonto)
            result << csvZeile(*buchung);
    }
    return result;
}
