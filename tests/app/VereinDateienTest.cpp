#include "ProgrammUmgebung.h"
#include "SchemaDatabase.h"

#include "bookkeeping/BO_BetriebWirtschaft.h"
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Inventar.h"
#include "bookkeeping/BO_Spend.h"
#include "bookkeeping/BO_Verein.h"
#include "bookkeeping/FruehereInstallation.h"
#include "bookkeeping/VereinUebernahme.h"
#include "platform/format/QVRFormat.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DTO_EUERKonto.h"
#include "data/DTO_Stammdaten.h"
#include "data/DTO_VereinDaten.h"
#include "data/DorvoIni.h"
#include "tax/BO_EUER.h"
#include "tax/BO_Elster.h"
#include "tax/QO_Elster.h"

#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <tuple>

namespace {

QVRFormat::TDateTime tag(int j, int m, int t) { return QVRFormat::fromQDate(QDate(j, m, t)); }

// Closes every message box that appears while it lives.
class MeldungSchliesser
{
public:
    MeldungSchliesser()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QVRMessageDialog && QVRMessageDialog->isVisible()) {
                ++gezeigt;
                QVRMessageDialog->done(1);
            }
        });
        m_timer.start();
    }
    int gezeigt = 0;

private:
    QTimer m_timer;
};

QByteArray dateiInhalt(const QString &pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

class VereinDateienTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        umgebung = std::make_unique<TProgrammUmgebung>(db.database());
        bo = VereinBO::getInstance();
    }

    void TearDown() override
    {
        umgebung.reset();
    }

    std::shared_ptr<VereinDTO> neuerVerein(int id, int jahr, const QString &nummer = "12-3456-78")
    {
        auto v = std::make_shared<VereinDTO>();
        v->ID = id;
        v->Name = "Sportfreunde Überall";
        v->Nummer = nummer;
        v->RegisterJahr = jahr;
        v->VereinType = std::make_shared<VereinTypeDTO>(1, QString());
        bo->insertVerein(v);
        QVRVerein = bo->getVerein(id);
        return v;
    }

    int anzahl(const QString &tabelle, int vereinID)
    {
        return db.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE VEREIN_ID = %2").arg(tabelle).arg(vereinID));
    }

    SchemaDatabase db;
    std::unique_ptr<TProgrammUmgebung> umgebung;
    VereinBO *bo = nullptr;
};

// --- takeover ---------------------------------------------------------------

std::shared_ptr<KontoDTO> konto(int id, int nummer, const QString &titel, const QString &status = QString())
{
    auto k = std::make_shared<KontoDTO>();
    k->ID = id;
    k->Nummer = nummer;
    k->Bezeichnung = titel;
    k->Status = status;
    k->SollDrucken = 1;
    return k;
}

std::shared_ptr<BuchungDTO> buchung(int id, int fkonto, double betrag, int info = 0)
{
    auto b = std::make_shared<BuchungDTO>();
    b->ID = id;
    b->BelegNr = id;
    b->Datum = tag(2014, 3, id);
    b->Betrag = betrag;
    b->GKontoNr = 400;
    b->FKontoNr = fkonto;
    b->IsInfo = info;
    b->Bemerkung = "alt";
    return b;
}

// The closing state of club-year 2014 as a file holds it.
VereinDatenDTO vorjahr()
{
    VereinDatenDTO d;
    d.DateiVersion = 32;
    d.Verein->ID = 14345678;
    d.Verein->Nummer = "12-3456-78";
    d.Verein->RegisterJahr = 2014;
    d.Verein->VereinType = std::make_shared<VereinTypeDTO>(1, QString());
    d.Verein->Stammdaten->SteuerNummer = "337/5912/3456";
    d.Verein->Vorsetzende->Name = "Groß";
    d.Verein->Vorsetzende->Adresse->ORT = "Köln";
    d.Verein->Adresse->ORT = "Münster";

    for (const auto &k : {konto(1, 100, "Kasse"), konto(2, 110, "Girokonto"), konto(3, 777, "Sonderspenden"),
                          konto(4, 950, "Durchlaufend"), konto(5, 501, "frei")})
        d.KontoList.add(QString::number(k->ID), k);

    // Account 100: 1000.00 + 250.75 - 16.25 = 1234.50; the information booking does not count.
    for (const auto &b : {buchung(1, 100, 1000.00), buchung(2, 100, 250.75), buchung(3, 100, -16.25),
                          buchung(4, 100, 500.00, 1)})
        d.BuchungList.add(QString::number(b->ID), b);

    auto gehalten = std::make_shared<InventarDTO>();
    gehalten->ID = 7;
    gehalten->Nummer = 210;
    gehalten->Beschreibung = "Rasenmäher";
    gehalten->ABetrag = 899.99;
    gehalten->ADatum = tag(2008, 6, 15);
    gehalten->BBetrag = 787.49;
    gehalten->EBetrag = 674.99;
    gehalten->ZBetrag = 55;
    auto verkauft = std::make_shared<InventarDTO>(*gehalten);
    verkauft->ID = 8;
    verkauft->Verkauft = 1;
    d.InventarList.add("7", gehalten);
    d.InventarList.add("8", verkauft);

    auto ks = std::make_shared<KostenstelleDTO>();
    ks->ID = 3;
    ks->Nummer = 10;
    ks->Bezeichnung = "Fußball";
    d.KostenstelleList.add("3", ks);
    for (int jahr : {2014, 2015}) {
        auto p = std::make_shared<PlanungDTO>();
        p->ID = jahr;
        p->Jahr = jahr;
        p->KontoNummer = 600 + jahr % 10;
        p->KostenstelleNummer = 10;
        p->PlanBetrag = 1500.5;
        d.PlanungList.add(QString::number(p->ID), p);
    }

    auto adresse = std::make_shared<AdresseDTO>();
    adresse->ID = 12;
    adresse->ORT = "Münster";
    adresse->STRASSE = "Lindenallee";
    d.AdresseList.add("12", adresse);
    auto spender = std::make_shared<SpenderDTO>();
    spender->ID = 9;
    spender->Name = "Schäfer";
    spender->Vorname = "Jörg";
    spender->AdresseID = 12;
    d.SpenderList.add("9", spender);

    auto quittung = std::make_shared<SpendQuittungDTO>();
    quittung->ID = 5;
    d.SpendQuittungList.add("5", quittung);
    auto anteil = std::make_shared<AbrechnungDTO>();
    anteil->ID = 6;
    d.AbrechnungList.add("6", anteil);

    auto map = std::make_shared<EUERKontoMapDTO>();
    map->Kennzahl = "9999999";
    map->KontoNummer = 777;
    d.EuerKontoMapList.add(map->getIndex(), map);
    return d;
}

TEST_F(VereinDateienTest, TakeoverCarriesClosingStateAndNothingElse)
{
    const int ziel = 15345678;
    neuerVerein(ziel, 2015);
    BuchungBO *buchungen = BuchungBO::getInstance();
    const auto konto950 = buchungen->getKontoByNummer(ziel, 950);
    ASSERT_FALSE(buchungen->getKontoByNummer(ziel, 777));
    VereinDatenDTO d = vorjahr();
    // the previous year's statement covered areas I and W
    d.Verein->Stammdaten->IsEuerIZugeordnet = d.Verein->Stammdaten->IsEuerWZugeordnet = 1;

    MeldungSchliesser schliesser;
    ASSERT_EQ(bo->uebernameFromDaten(ziel, d), QString());
    // The notice is the window's to show (VereinUebernahme::hinweisText()).
    EXPECT_EQ(schliesser.gezeigt, 0);

    // Opening bookings: 1234.50 on 100, 0 on 110 (no bookings), nothing else.
    const TDTOList<BuchungDTO> neu = buchungen->getBuchungList(ziel);
    ASSERT_EQ(neu.count(), 2);
    for (const auto &[k, b] : neu) {
        EXPECT_EQ(b->Datum, tag(2015, 1, 1));
        EXPECT_EQ(b->BelegNr, 1);
        EXPECT_EQ(b->GKontoNr, 999);
        EXPECT_EQ(b->Bemerkung, "Konto Eröffnung");
        EXPECT_EQ(b->FBuchungID, -1);
        EXPECT_EQ(b->SpendenQuittungID, -1);
        EXPECT_DOUBLE_EQ(b->Betrag, b->FKontoNr == 100 ? 1234.50 : 0.0);
    }
    EXPECT_TRUE(buchungen->getEroeffenungsbuchung(ziel, 110));

    // Accounts: 777 added, 950 and "frei" untouched.
    ASSERT_TRUE(buchungen->getKontoByNummer(ziel, 777));
    EXPECT_EQ(buchungen->getKontoByNummer(ziel, 777)->Bezeichnung, "Sonderspenden");
    const auto konto950Nachher = buchungen->getKontoByNummer(ziel, 950);
    EXPECT_EQ(bool(konto950), bool(konto950Nachher));
    if (konto950 && konto950Nachher) {
        EXPECT_EQ(konto950Nachher->Bezeichnung, konto950->Bezeichnung);
    }
    EXPECT_EQ(buchungen->getKontoByNummer(ziel, 100)->Bezeichnung, "Kasse");

    // Only the unsold asset, closing value as value at 1 January.
    const TDTOList<InventarDTO> inventar = InventarBO::getInstance()->getInventarList(ziel);
    ASSERT_EQ(inventar.count(), 1);
    const InventarDTO &i = *inventar.object(0);
    EXPECT_EQ(i.InventarAltID, 7);
    EXPECT_DOUBLE_EQ(i.BBetrag, 674.99);
    EXPECT_EQ(i.BDatum, tag(2015, 1, 1));
    EXPECT_EQ(i.EDatum, tag(2015, 12, 31));
    EXPECT_DOUBLE_EQ(i.ZBetrag, 0.0);
    EXPECT_EQ(i.Verkauft, 0);

    // Plan lines of the new year only; the cost centre comes along.
    const TDTOList<PlanungDTO> plan = BetriebWirtschaftBO::getInstance()->getPlanungList(ziel);
    ASSERT_EQ(plan.count(), 1);
    EXPECT_EQ(plan.object(0)->Jahr, 2015);
    EXPECT_TRUE(BetriebWirtschaftBO::getInstance()->getKostenstelleByNummer(ziel, 10));

    // The donor with his address; no receipts, no cost-centre shares.
    const auto spender = SpendBO::getInstance()->getSpender(ziel, "Schäfer", "Jörg");
    ASSERT_TRUE(spender);
    const auto adresse = bo->getAdresse(ziel, spender->AdresseID);
    ASSERT_TRUE(adresse);
    EXPECT_GT(adresse->ID, 3);
    EXPECT_EQ(adresse->STRASSE, "Lindenallee");
    EXPECT_EQ(anzahl("SPEND_QUITTUNG", ziel), 0);
    EXPECT_EQ(anzahl("ABRECHNUNG", ziel), 0);
    for (const auto &[k, m] : EuerBO::getInstance()->getEuerKontoMapListe(ziel))
        EXPECT_NE(m->Kennzahl, "9999999"); // not a code of the form
    // the new year's statement lines count the areas the club chose, as its income does
    const TDTOList<EUERKontoDTO> zeilen = EuerBO::getInstance()->getEuerKontoListe(ziel);
    ASSERT_FALSE(zeilen.isEmpty());
    for (const auto &[k, z] : zeilen)
        EXPECT_EQ(std::make_tuple(z->IZuordnung, z->VZuordnung, z->ZZuordnung, z->WZuordnung), std::make_tuple(1, 0, 0, 1))
            << k.toStdString();

    // Master data of the file; the club-year row stays.
    const auto v = bo->getVerein(ziel);
    EXPECT_EQ(v->Stammdaten->SteuerNummer, "337/5912/3456");
    EXPECT_EQ(v->Vorsetzende->Name, "Groß");
    EXPECT_EQ(v->Vorsetzende->Adresse->ORT, "Köln");
    EXPECT_EQ(v->Adresse->ORT, "Münster");
    EXPECT_EQ(v->Name, "Sportfreunde Überall");
}

TEST_F(VereinDateienTest, SecondTakeoverUpdatesInsteadOfAdding)
{
    const int ziel = 15345678;
    neuerVerein(ziel, 2015);
    MeldungSchliesser schliesser;
    VereinDatenDTO d = vorjahr();
    ASSERT_EQ(bo->uebernameFromDaten(ziel, d), QString());
    VereinDatenDTO d2 = vorjahr();
    d2.BuchungList.add("20", buchung(20, 100, 65.5));
    ASSERT_EQ(bo->uebernameFromDaten(ziel, d2), QString());

    EXPECT_EQ(anzahl("BUCHUNG", ziel), 2);
    EXPECT_DOUBLE_EQ(BuchungBO::getInstance()->getEroeffenungsbuchung(ziel, 100)->Betrag, 1300.00);
    EXPECT_EQ(anzahl("INVENTAR", ziel), 1);
    EXPECT_EQ(anzahl("SPENDER", ziel), 1);
    EXPECT_EQ(anzahl("PLANUNG", ziel), 1);
    EXPECT_EQ(anzahl("KOSTENSTELLE", ziel), 1);
}

TEST_F(VereinDateienTest, TakeoverOfWrongYearIsRefusedAndChangesNothing)
{
    const int ziel = 15345678;
    neuerVerein(ziel, 2015);
    VereinDatenDTO d = vorjahr();
    d.Verein->RegisterJahr = 2013;
    const int konten = anzahl("KONTO", ziel);

    const QString typ = bo->getVerein(ziel)->VereinType->Bezeichnung;
    EXPECT_EQ(bo->uebernameFromDaten(ziel, d), "Dies ist keine Sicherung für diesen " + typ
                                                   + " : \rSportfreunde Überall Jahr 2014\r\r"
                                                     "Bitte wählen Sie eine andere Sicherung aus!");
    EXPECT_EQ(anzahl("BUCHUNG", ziel), 0);
    EXPECT_EQ(anzahl("KONTO", ziel), konten);
    EXPECT_EQ(anzahl("SPENDER", ziel), 0);
}

TEST_F(VereinDateienTest, AccountsOnlyTakeoverChangesTitlesOfPresentAccounts)
{
    const int ziel = 15345678;
    neuerVerein(ziel, 2015);
    BuchungBO *buchungen = BuchungBO::getInstance();
    const int konten = anzahl("KONTO", ziel);
    auto vorher = buchungen->getKontoByNummer(ziel, 100);
    ASSERT_TRUE(vorher);

    VereinDatenDTO d = vorjahr();
    auto k = d.KontoList.find("1");
    k->Bezeichnung = "Handkasse";
    k->IAnteil = 12.5; // not carried
    const QString datei = umgebung->filePath("data/2014_1_12-3456-78_sicherung.xqvr");
    ASSERT_EQ(bo->saveToFile(d, datei), QString());

    ASSERT_EQ(bo->uebernameKontenFromFile(ziel, datei), QString());
    EXPECT_EQ(anzahl("KONTO", ziel), konten); // 777 is not added
    const auto nachher = buchungen->getKontoByNummer(ziel, 100);
    EXPECT_EQ(nachher->Bezeichnung, "Handkasse");
    EXPECT_DOUBLE_EQ(nachher->IAnteil, vorher->IAnteil);
    EXPECT_EQ(anzahl("BUCHUNG", ziel), 0);
}

// --- older data file and import ----------------------------------------------

const QString kAlteDatei = QStringLiteral(QVR_FIXTURES_DIR "/files/verein_2009.qvr");
constexpr int kAlteID = 91345678; // "09" + type 1 + "3456" + "78"

TEST_F(VereinDateienTest, ImportOfOlderFileCreatesClubYear)
{
    ASSERT_EQ(bo->importFromOldFile(kAlteDatei), QString());

    const auto v = bo->getVerein(kAlteID);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Nummer, "12-3456-78");
    EXPECT_EQ(v->RegisterJahr, 2009);
    EXPECT_EQ(v->Name, "TSV Münsterland");
    EXPECT_EQ(v->Importiert, 1);
    EXPECT_EQ(v->Stammdaten->SteuerNummer, "337/5912/3456");

    const TDTOList<BuchungDTO> buchungen = BuchungBO::getInstance()->getBuchungList(kAlteID);
    ASSERT_EQ(buchungen.count(), 2);
    const auto b3 = buchungen.find("3");
    const auto b4 = buchungen.find("4");
    ASSERT_TRUE(b3 && b4);
    EXPECT_EQ(b3->Bemerkung, "Spende für Jugendförderung 50 €");
    EXPECT_DOUBLE_EQ(b3->Betrag, -1234.5);
    EXPECT_EQ(b4->Bemerkung, "Beiträge Küchenteam €");

    // The plan line naming cost centre ID 3 carries its number 10; the one naming 99 is dropped.
    const TDTOList<PlanungDTO> plan = BetriebWirtschaftBO::getInstance()->getPlanungList(kAlteID);
    ASSERT_EQ(plan.count(), 1);
    EXPECT_EQ(plan.object(0)->KostenstelleNummer, 10);
    EXPECT_EQ(plan.object(0)->Jahr, 2010);

    const auto spender = SpendBO::getInstance()->getSpenderList(kAlteID);
    ASSERT_EQ(spender.count(), 1);
    EXPECT_EQ(spender.object(0)->Name, "Schäfer");
    const auto adresse = bo->getAdresse(kAlteID, spender.object(0)->AdresseID);
    ASSERT_TRUE(adresse);
    EXPECT_EQ(adresse->ORT, "Münster");

    EXPECT_EQ(bo->importFromOldFile(kAlteDatei), VereinUebernahme::existiertBereitsText());
}

TEST_F(VereinDateienTest, TruncatedOlderFileIsAnErrorAndChangesNothing)
{
    const QByteArray ganz = dateiInhalt(kAlteDatei);
    ASSERT_FALSE(ganz.isEmpty());
    const QString kurz = umgebung->filePath("kurz.qvr");
    {
        QFile f(kurz);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ganz.left(ganz.size() - 40)); // the donors' section is cut
    }

    EXPECT_FALSE(bo->importFromOldFile(kurz).isEmpty());
    EXPECT_FALSE(bo->getVerein(kAlteID));
    EXPECT_EQ(anzahl("BUCHUNG", kAlteID), 0);
    EXPECT_EQ(anzahl("KONTO", kAlteID), 0);

    // Restoring it into an existing club-year keeps that club-year's rows.
    ASSERT_EQ(bo->importFromOldFile(kAlteDatei), QString());
    const int buchungen = anzahl("BUCHUNG", kAlteID);
    const int spender = anzahl("SPENDER", kAlteID);
    EXPECT_FALSE(bo->loadFromOldFile(kAlteID, kurz).isEmpty());
    EXPECT_EQ(anzahl("BUCHUNG", kAlteID), buchungen);
    EXPECT_EQ(anzahl("SPENDER", kAlteID), spender);

    // The reader hands on no partial data.
    const auto daten = bo->getVereinDatenFromOldFile(kurz);
    EXPECT_EQ(daten->DateiVersion, -1);
    EXPECT_EQ(daten->BuchungList.count(), 0);
    EXPECT_EQ(bo->getVereinDatenFromOldFile(umgebung->filePath("fehlt.qvr"))->DateiVersion, -1);
}

// The sections of an older file (length-prefixed texts) and back.
QList<QByteArray> abschnitte(const QByteArray &datei)
{
    QList<QByteArray> teile;
    qsizetype pos = 0;
    while (pos + 4 <= datei.size()) {
        const auto *b = reinterpret_cast<const uchar *>(datei.constData() + pos);
        const qint32 n = qint32(quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24);
        teile << datei.mid(pos + 4, n);
        pos += 4 + n;
    }
    return teile;
}

QByteArray zusammensetzen(const QList<QByteArray> &teile)
{
    QByteArray datei;
    for (const QByteArray &t : teile) {
        const quint32 n = quint32(t.size());
        const char laenge[4] = {char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char(n >> 24)};
        datei += QByteArray(laenge, 4) + t;
    }
    return datei;
}

// The file with another header version line, and (for version 14 and up)
// the closing XML section.
QByteArray alteDatei(const QByteArray &version, const QByteArray &xml = {})
{
    QList<QByteArray> teile = abschnitte(dateiInhalt(kAlteDatei));
    QList<QByteArray> kopf = teile[0].split('\n');
    kopf[1] = version + "\r";
    teile[0] = kopf.join('\n');
    if (!xml.isNull())
        teile << xml;
    return zusammensetzen(teile);
}

TEST_F(VereinDateienTest, DamagedOlderFilesAreRefusedBeforeAnythingChanges)
{
    ASSERT_EQ(bo->importFromOldFile(kAlteDatei), QString());
    const int buchungen = anzahl("BUCHUNG", kAlteID);
    ASSERT_GT(buchungen, 0);
    const auto tief = [](int n) { return QByteArray("<x>").repeated(n) + QByteArray("</x>").repeated(n); };
    const QByteArray stammdaten = "<?xml version=\"1.0\"?><Verein><Stammdaten><ElsterSteuerNummer>1</ElsterSteuerNummer>"
                                  "</Stammdaten></Verein>";
    struct Fall
    {
        const char *name;
        QByteArray inhalt;
        const char *meldung;
    };
    const Fall faelle[] = {
        {"Version -1", alteDatei("-1"), "Die Dateiversion -1 ist diesem Programm unbekannt"},
        {"Version -2000000000", alteDatei("-2000000000"), "Die Dateiversion -2000000000 ist diesem Programm unbekannt"},
        {"Version 2147483647", alteDatei("2147483647"), "Die Dateiversion 2147483647 ist diesem Programm unbekannt"},
        {"XML-Teil fehlt", alteDatei("14"), "Der Abschnitt \"Stammdaten XML\" fehlt."},
        {"XML-Teil tief", alteDatei("14", QByteArray(stammdaten).replace("<Stammdaten>", "<Stammdaten>" + tief(100000))),
         "tiefer als 32 Ebenen"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        const QString datei = umgebung->filePath("beschaedigt.qvr");
        QFile out(datei);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(f.inhalt);
        out.close();
        for (const QString &meldung : {bo->loadFromOldFile(kAlteID, datei), bo->uebernameFromOldFile(kAlteID, datei),
                                       bo->importFromOldFile(datei)}) {
            EXPECT_TRUE(meldung.contains(QString::fromUtf8(f.meldung))) << meldung.toStdString();
        }
        EXPECT_EQ(anzahl("BUCHUNG", kAlteID), buchungen);
    }

    // Control bytes in a record's text are dropped: the club-year can be backed up.
    {
        QList<QByteArray> teile = abschnitte(dateiInhalt(kAlteDatei));
        teile[2].replace("Beitr\xe4ge", "Bei\x01tr\x1B\xe4ge\x0C");
        const QString steuer = umgebung->filePath("steuer.qvr");
        QFile out(steuer);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(zusammensetzen(teile));
        out.close();
        const auto daten = bo->getVereinDatenFromOldFile(steuer);
        ASSERT_TRUE(daten->BuchungList.find("4"));
        EXPECT_EQ(daten->BuchungList.find("4")->Bemerkung, "Beiträge Küchenteam €");
    }

    // The same file with a readable XML part of version 14 is read.
    const QString gut = umgebung->filePath("gut.qvr");
    QFile out(gut);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(alteDatei("14", stammdaten));
    out.close();
    EXPECT_EQ(bo->getVereinDatenFromOldFile(gut)->DateiVersion, 14);
}

TEST_F(VereinDateienTest, ImportNeverAddressesExistingOrTemplateClubYear)
{
    neuerVerein(15345678, 2015);
    VereinDatenDTO d = vorjahr();
    d.Verein->ID = 15345678; // an existing club-year
    EXPECT_EQ(bo->importFromDaten(d), VereinUebernahme::existiertBereitsText());
    EXPECT_EQ(anzahl("BUCHUNG", 15345678), 0);

    VereinDatenDTO vorlage = vorjahr();
    vorlage.Verein->ID = 15156789;
    EXPECT_FALSE(bo->importFromDaten(vorlage).isEmpty());
    EXPECT_EQ(anzahl("BUCHUNG", 15156789), 0);
}

// --- CSV export -------------------------------------------------------------

TEST_F(VereinDateienTest, CsvExportMatchesHandWrittenFile)
{
    const int id = 15345678;
    neuerVerein(id, 2015);
    BuchungBO *buchungen = BuchungBO::getInstance();
    auto b1 = buchung(1, 100, 1234.50);
    b1->Datum = tag(2015, 2, 3);
    b1->GKontoNr = 210;
    b1->IBetrag = 1234.50;
    b1->IAnteil = 100;
    b1->Bemerkung = "Spende für Jugend €";
    auto b2 = buchung(2, 110, -3.75);
    b2->Datum = tag(2015, 12, 31);
    b2->SKontoNR = 905;
    b2->SProzent = 19;
    b2->SBetrag = -0.6; // the table keeps cents; four places are checked below
    b2->WBetrag = -1.25;
    b2->ZBetrag = -2.5;
    b2->WAnteil = 33.5;
    b2->ZAnteil = 66.5;
    b2->ZSteuer = 0.01;
    b2->Bemerkung = "Porto;;;Versand\r\nund \\ Rest";
    auto b3 = buchung(3, 88, 99); // settlement amount: never exported
    b3->IsInfo = 1;
    auto b4 = buchung(4, 100, 500, 1); // information booking: exported
    b4->Datum = tag(2015, 1, 9);
    for (const auto &b : {b1, b2, b3, b4}) {
        b->VereinID = id;
        buchungen->insertBuchung(b);
    }

    const QString datei = umgebung->filePath("export.csv");
    {
        QFile alt(datei);
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
        alt.write(QByteArray(5000, 'x'));
    }
    ASSERT_EQ(bo->exportToFile(id, datei), QString());
    EXPECT_EQ(dateiInhalt(datei), dateiInhalt(QStringLiteral(QVR_FIXTURES_DIR "/files/buchungen_export.csv")));
}

// Amounts go out from whole cents, by the one rounding rule for money.
TEST(BuchungCsvExportTest, AmountsFromWholeCentsInShortestForm)
{
    const std::pair<double, const char *> faelle[] = {
        {119, "119"}, {12.5, "12,5"}, {-3.75, "-3,75"}, {0, "0"}, {-0.00004, "0"},
        {2.00006, "2"}, {-1.99996, "-2"}, {1234567.8912, "1234567,89"}, {0.015, "0,02"}, {2.675, "2,68"},
        {-0.005, "0"}, {0.1 + 0.2, "0,3"}, {-0.07, "-0,07"},
        // 15 digits come out exactly, not as the double's nearest four-place value
        {9999999999999.99, "9999999999999,99"}, {-9999999999999.99, "-9999999999999,99"},
        {1234567890123.45, "1234567890123,45"}};
    for (const auto &[wert, text] : faelle)
        EXPECT_EQ(BuchungBO::csvBetrag(wert), QString::fromLatin1(text)) << wert;
}

TEST_F(VereinDateienTest, EmptyClubYearGivesHeaderLine)
{
    neuerVerein(15345678, 2015);
    const QStringList zeilen = BuchungBO::getInstance()->getBuchungCSVList(15345678);
    ASSERT_EQ(zeilen.size(), 1);
    EXPECT_EQ(zeilen.first().count(";;;"), 21);
    const QString datei = umgebung->filePath("leer.csv");
    ASSERT_EQ(bo->exportToFile(15345678, datei), QString());
    const QByteArray inhalt = dateiInhalt(datei);
    EXPECT_TRUE(inhalt.endsWith("Betrag\r\n"));
    EXPECT_EQ(inhalt.count("\r\n"), 1);
    EXPECT_TRUE(inhalt.contains("% Verm\xf6gen"));
    EXPECT_FALSE(bo->exportToFile(15345678, umgebung->filePath("fehlt/x.csv")).isEmpty());
}

// --- filing library absent ----------------------------------------------------

TEST(ElsterBOTest, BehavesAsLibraryReportingAnError)
{
    ElsterQO::setBibliothekPfad(QStringLiteral("/nirgends/libericapi.so"));
    ElsterQO::freigeben();
    ElsterBO *e = ElsterBO::getInstance();
    EXPECT_EQ(e, ElsterBO::getInstance());
    EXPECT_EQ(ElsterBOFactory::getInstance()->getElsterBO(), e);
    EXPECT_TRUE(e->getLands().isEmpty());
    EXPECT_TRUE(e->getFinanzamts("05").isEmpty());
    const auto amt = e->getFinanzamt("05", "5337");
    ASSERT_TRUE(amt);
    EXPECT_TRUE(amt->Nummer.isEmpty());
    EXPECT_TRUE(amt->Name.isEmpty());
    EXPECT_NE(e->getElsterNummer("337/5912/3456", "05", "5337").size(), 13);
    ElsterBO::TCertHandle handle = 7;
    int pin = 5;
    EXPECT_NE(e->GetHandleToCert("/tmp/x.pfx", handle, pin), 0);
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(pin, 0);
    EXPECT_NE(e->getPublicKey(handle, GuardedPin(QStringLiteral("123456"))), 0);
    ElsterQO::setBibliothekPfad(QString());
}

} // namespace

namespace {

TEST(FruehereInstallationTest, FolderIsASettingWithHomeDefault)
{
    QTemporaryDir dir;
    const QString altPfad = QVRProgrammPfad;
    QVRProgrammPfad = dir.path() + "/";
    EXPECT_EQ(FruehereInstallation::ordner(2014), QDir::homePath() + "/QVR_Software/QVRXA2014/");

    QFile ini(DorvoIni::dateiName(QVRProgrammPfad));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Datenuebernahme]\r\nOrdner=/srv/qvr/%1\r\n");
    ini.close();
    EXPECT_EQ(FruehereInstallation::ordner(2014), "/srv/qvr/2014/");
    EXPECT_EQ(FruehereInstallation::datenDatei("/srv/qvr/2014/", 2014, 1, "12-3456-78"),
              "/srv/qvr/2014/data/2014_1_12-3456-78_sicherung.xqvr");
    EXPECT_TRUE(FruehereInstallation::datenDatei("/srv/qvr/2014/", 2014, 1, "../x").isEmpty());
    QVRProgrammPfad = altPfad;
}

} // namespace
