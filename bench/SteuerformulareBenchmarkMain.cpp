// The official tax forms of a club-year with 50,000 bookings, from the sums
// to the PDF file: the VAT pre-declaration form of a quarter and the three
// pages of the Anlage EÜR (with the refresh of the income-surplus lines).
// Exit code 0 when each stays under 1 s, 2 otherwise.
#include "BenchDatenbank.h"
#include "BenchProzess.h"

#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Verein.h"
#include "common/QVRVariable.h"
#include "data/DTO_Buchung.h"
#include "data/DTO_Stammdaten.h"
#include "data/DTO_Verein.h"
#include "data/DTO_VereinType.h"
#include "platform/format/QVRFormat.h"
#include "reports/UD_EUERAnlage.h"
#include "reports/UD_USteuerVoranmeldung.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>

namespace {

constexpr int kVerein = 15000001;
constexpr int kAnzahl = 50000;
constexpr double kGrenzeMs = 1000;

void vereinsjahrAnlegen()
{
    VereinBO *vbo = VereinBO::getInstance();
    auto verein = std::make_shared<VereinDTO>();
    verein->ID = kVerein;
    verein->Name = QStringLiteral("Turnverein Beispielstadt");
    verein->Nummer = QStringLiteral("12-3456-78");
    verein->RegisterJahr = 2015;
    verein->VereinType = std::make_shared<VereinTypeDTO>(1, QString());
    verein->Finanzamt->Bezeichnung = QStringLiteral("Finanzamt Beispielstadt");
    verein->Vorsetzende->Vorname = QStringLiteral("Erika");
    verein->Vorsetzende->Name = QStringLiteral("Muster");
    vbo->insertVerein(verein);
    QVRVerein = vbo->getVerein(kVerein);
    StammdatenDTO &st = *QVRVerein->Stammdaten;
    st.IsEuerIZugeordnet = st.IsEuerVZugeordnet = st.IsEuerZZugeordnet = st.IsEuerWZugeordnet = 1;

    // income at 19 % and 7 %, expenses with input tax over twenty accounts, 5 % information bookings
    static const int ausgaben[] = {230, 240, 250, 270, 400, 430, 450, 550, 551, 560,
                                   565, 610, 620, 621, 630, 640, 650, 655, 675, 690};
    TDTOList<BuchungDTO> liste;
    const double start = QVRFormat::fromQDate(QDate(2015, 1, 1));
    for (int i = 1; i <= kAnzahl; ++i) {
        auto b = std::make_shared<BuchungDTO>();
        b->ID = i;
        b->BelegNr = i;
        b->Datum = start + i % 365;
        const bool einnahme = i % 4 == 0;
        const double satz = einnahme && i % 8 == 0 ? 7 : 19;
        const double betrag = (einnahme ? 1 : -1) * ((1 + satz / 100) * (10 + i % 500));
        b->Betrag = std::round(betrag * 100) / 100;
        b->GKontoNr = einnahme ? 500 : ausgaben[i % 20];
        b->FKontoNr = 100;
        b->SKontoNR = einnahme ? (satz == 7 ? 911 : 910) : 930;
        b->SProzent = satz;
        b->SBetrag = std::round(b->Betrag / (1 + satz / 100) * satz) / 100;
        b->IBetrag = b->Betrag;
        b->ISteuer = b->SBetrag;
        b->ISIAbzugfaehig = 1;
        b->IsInfo = i % 20 == 0 ? 1 : 0;
        b->FBuchungID = b->InventarID = b->InventarZweck = b->SpendenQuittungID = -1;
        b->VereinID = kVerein;
        liste.add(QString::number(i), b);
    }
    BuchungBO::getInstance()->insertBuchungList(liste);
}

// The best of three runs, wall time in ms; pSeiten the pages of the last.
double messen(const std::function<std::unique_ptr<TfrmCustomDruckForm>()> &pErstellen, const QString &pDatei,
              int &pSeiten)
{
    double beste = 1e9;
    for (int lauf = 0; lauf < 3; ++lauf) {
        QElapsedTimer t;
        t.start();
        std::unique_ptr<TfrmCustomDruckForm> form = pErstellen();
        if (!form->Report()->exportPdf(pDatei))
            throw std::runtime_error(form->Report()->errorString().toStdString());
        beste = std::min(beste, t.nsecsElapsed() / 1e6);
        pSeiten = form->Report()->pageCount();
    }
    return beste;
}

} // namespace

int main(int argc, char **argv)
{
    return benchmarkAusfuehren<QGuiApplication>(argc, argv, [&] {
        QTemporaryDir ordner;
        TBenchDatenbank datenbank(ordner.filePath(QStringLiteral("steuer.fdb")), ordner.path());
        if (!datenbank.bereit())
            return 1;
        vereinsjahrAnlegen();
        int seiten = 0;
        const double ustva = messen(
            [] {
                return TfrmCustomDruckForm::Erstellen<TfdUSteuerVoranmeldung>(nullptr, false, 2, 1, QDate(2015, 1, 1),
                                                                             QDate(2015, 3, 31));
            },
            ordner.filePath(QStringLiteral("ustva.pdf")), seiten);
        std::printf("Umsatzsteuervoranmeldung 1. Quartal aus %d Buchungen: %d Seiten, %.1f ms (Grenze %.0f ms)\n",
                    kAnzahl, seiten, ustva, kGrenzeMs);
        const double euer = messen([] { return TfrmCustomDruckForm::Erstellen<TfrmEUERAnlage>(nullptr); },
                                   ordner.filePath(QStringLiteral("euer.pdf")), seiten);
        std::printf("Anlage EÜR aus %d Buchungen (mit dem Aktualisieren der Zeilen): %d Seiten, %.1f ms (Grenze %.0f ms)\n",
                    kAnzahl, seiten, euer, kGrenzeMs);
        return ustva < kGrenzeMs && euer < kGrenzeMs ? 0 : 2;
    });
}
