/*
 * Builds the annual income statement of the open club-year as ELSTER XML, saves it and reads a
 * saved one back. newEinnahmenueberschussrechnung runs the checks, lets erklaerung assemble the
 * document, passes it through CreateTH and writes the result to the path from gespeicherteDatei.
 * On the way back, loadEinnahmenueberschussrechnung finds the declaration in the file; load
 * refills the asset figures in iFiguren from it, and erklaerteFelder hands out chosen fields. The
 * asset annex comes from aveuerFiguren, driven by the table in aveuerZeilen, both for the document
 * and for initAVEUER. The club-year is taken from the global QVRVerein.
 */
#include "tax/XDBA_Einnahmenueberschussrechnung.h"

#include "bookkeeping/AfaVerteilung.h"
#include "bookkeeping/BO_Inventar.h"
#include "common/QVRLogger.h"
#include "common/QVRUtils.h"
#include "common/QVRVariable.h"
#include "data/DTOA_Values.h"
#include "data/DTOA_Vorsitzende.h"
#include "data/DTO_Adresse.h"
#include "data/DTO_Finanzamt.h"
#include "data/DTO_Stammdaten.h"
#include "data/DTO_Verein.h"
#include "data/DTO_VereinType.h"
#include "data/DTO_Vorsitzende.h"
#include "platform/format/QVRFormat.h"
#include "platform/system/QVRSaveFile.h"
#include "platform/system/Uhr.h"
#include "tax/BO_EUER.h"
#include "tax/BO_Elster.h"
#include "tax/ElsterEinstellungen.h"
#include "tax/ElsterZeichen.h"
#include "tax/XDB_Jahressteuern.h"

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

using namespace XDB_Jahressteuern;

namespace {

// The order is that of aveuerSpalten, of the Kennzahlen arrays and of the enum in aveuerFiguren.
// Position is what links them, so a column moved in one place must be moved in all four.
double InventarDTO::*const kSpalten[7] = {&InventarDTO::ABetrag, &InventarDTO::BBetrag, &InventarDTO::ZBetrag,
                                          &InventarDTO::SBetrag, &InventarDTO::Abschreibung, &InventarDTO::VBetrag,
                                          &InventarDTO::EBetrag};

// Both ends of a range are inclusive, and an asset counts once for a row even if it lies in
// several of its ranges.
bool inGruppe(int nummer, const QList<QPair<int, int>> &bereiche)
{
    return std::any_of(bereiche.begin(), bereiche.end(),
                       [nummer](const QPair<int, int> &b) { return nummer >= b.first && nummer <= b.second; });
}

// lfdNr and index are fixed, so a second call with the same nr would give a second element that
// differs in nothing but its value. Callers pass a nr once per document.
TXMLFeldCType feld(const TXMLJahressteuererklaerungCType &erklaerung, const QString &nr, const QString &wert)
{
    TXMLFeldCType f = erklaerung.Feld().Add();
    f.setnr(nr);
    f.setlfdNr(QStringLiteral("00001"));
    f.setindex(QStringLiteral("01"));
    f.setwert(wert);
    return f;
}

} // namespace

const QStringList &EinnahmenueberschussrechnungXDBA::aveuerSpalten()
{
    static const QStringList spalten{QStringLiteral("Anschaffungs- kosten"), QStringLiteral("Buchwert zu Beginn"),
                                     QStringLiteral("Zugänge"),             QStringLiteral("Sonder - AfA "),
                                     QStringLiteral("AfA"),                 QStringLiteral("Abgänge"),
                                     QStringLiteral("Buchwert am Ende")};
    return spalten;
}

// A row joins ranges of inventory numbers with one Kennzahl per column; an empty entry is a column
// that is not reported. The sum rows repeat the ranges of the rows they cover instead of adding up
// results, so a changed range must be changed there too. Asset 925, for example, counts in
// "Bueroausstattung" (920 to 929) and again in the "Summe" over 150 to 4999.
const QList<EinnahmenueberschussrechnungXDBA::AveuerZeile> &EinnahmenueberschussrechnungXDBA::aveuerZeilen()
{
    using K = std::array<QString, 7>;
    static const QList<AveuerZeile> zeilen{
        {QStringLiteral(" Grund und Boden"), {{120, 127}}, K{"6007013", "6007015", "6007017", "", "", "6007021", "6007023"}},
        {QStringLiteral("Gebäude"), {{130, 139}}, K{"6007033", "6007035", "6007037", "", "6007039", "6007041", "6007043"}},
        {QStringLiteral("Andere Grundstücksrechte"), {{105, 109}},
         K{"6007053", "6007055", "6007057", "", "6007059", "6007061", "6007063"}},
        {QStringLiteral("Summe"), {{105, 109}, {120, 127}, {130, 139}}, K{"", "", "", "", "6007071", "", ""}},
        {QStringLiteral("Anteil Grund und Boden"), {{128, 129}},
         K{"6007113", "6007115", "6007117", "", "", "6007121", "6007123"}},
        {QStringLiteral("Gebäudeteil"), {{140, 149}}, K{"6007133", "6007135", "6007137", "", "6007139", "6007141", "6007143"}},
        {QStringLiteral("Summe"), {{128, 129}, {140, 149}}, K{"", "", "", "", "6007151", "", ""}},
        {QStringLiteral("Immaterielle Wirtschaftsgueter"), {{100, 104}},
         K{"6007224", "6007225", "6007226", "", "6007227", "6007228", "6007229"}},
        {QStringLiteral("Kraftfahrzeuge"), {{940, 949}},
         K{"6007313", "6007315", "6007317", "6007319", "6007321", "6007323", "6007325"}},
        {QStringLiteral("Bueroausstattung"), {{920, 929}},
         K{"6007333", "6007335", "6007337", "6007339", "6007341", "6007343", "6007345"}},
        {QStringLiteral("Andere"), {{150, 919}, {930, 939}, {950, 4999}},
         K{"6007353", "6007355", "6007357", "6007359", "6007361", "6007363", "6007365"}},
        {QStringLiteral("Summe"), {{150, 4999}}, K{"", "", "", "6007371", "6007372", "", ""}},
        {QStringLiteral("Sammelposten 2012"), {{5012, 5012}}, K{"", "", "6007393", "", "6007394", "", "6007395"}},
        {QStringLiteral("Sammelposten 2011"), {{5011, 5011}}, K{"6017391", "6017392", "", "", "6017393", "", "6017394"}},
        {QStringLiteral("Sammelposten 2010"), {{5010, 5010}}, K{"6017395", "6017396", "", "", "6017397", "", "6017398"}},
        {QStringLiteral("Sammelposten 2009"), {{5009, 5009}}, K{"6017400", "6017401", "", "", "6017402", "", "6017403"}},
        {QStringLiteral("Sammelposten 2008"), {{5008, 5008}}, K{"6017404", "6017405", "", "", "6017406", "", ""}},
        {QStringLiteral("Summe"), {{5008, 5012}}, K{"", "", "", "", "6017399", "", ""}},
        {QStringLiteral("Anteile an Unternahmen etc"), {{110, 115}},
         K{"6007413", "6007415", "6007417", "", "", "6007421", "6007423"}},
        {QStringLiteral("Andere"), {{116, 119}}, K{"6007433", "6007435", "6007437", "", "", "6007441", "6007443"}},
        {QStringLiteral("Umlaufvermoegen"), {{110, 119}}, K{"6007513", "", "6007515", "", "", "6007517", "6007519"}},
    };
    return zeilen;
}

// Flattens the table row by row without the empty entries. loadEUER uses the list as the set of
// figures it accepts, and initAVEUER as the order of its log lines.
const QStringList &EinnahmenueberschussrechnungXDBA::aveuerKennzahlen()
{
    static const QStringList liste = [] {
        QStringList l;
        for (const AveuerZeile &z : aveuerZeilen())
            for (const QString &k : z.Kennzahlen)
                if (!k.isEmpty())
                    l << k;
        return l;
    }();
    return liste;
}

// For each table row the register amounts of its assets are added up first and split over the
// areas afterwards. Rounding to cents thus happens once per column of a row and not once per
// asset. The result maps Kennzahl to euros.
QHash<QString, double> EinnahmenueberschussrechnungXDBA::aveuerFiguren(const TDTOList<InventarDTO> &pInventarList,
                                                                       const std::array<double, 4> &pProzent,
                                                                       const std::array<bool, 4> &pBereiche)
{
    // E has to stay last: the loop that splits the columns stops before it, because the end value
    // is derived from the others.
    enum { A, B, Z, S, AfA, V, E };
    // Splits an amount by the four percentages and returns, in cents, what falls to the areas
    // switched on in pBereiche.
    const auto teil = [&](double betrag) { return TAfaVerteilung::berechnen(betrag, pProzent).teil(pBereiche); };
    QHash<QString, double> figuren;
    for (const AveuerZeile &z : aveuerZeilen()) {
        std::array<double, 7> summe{};
        for (const auto &[key, inv] : pInventarList)
            if (inGruppe(inv->Nummer, z.Nummern))
                for (size_t s = 0; s < 7; ++s)
                    summe[s] += (*inv).*kSpalten[s];
        std::array<qint64, 7> t{};
        for (size_t s = A; s < E; ++s)
            t[s] = teil(summe[s]);
        // The end value follows from the row's rounded figures, so that the row adds up;
        // where the register's end values do not follow from its other columns, the
        // difference is split like every other amount.
        const double abweichung = summe[E] - (summe[B] + summe[Z] - summe[S] - summe[AfA] - summe[V]);
        // With B 1000.00, Z 200.00, AfA 150.00, V 50.00 and a register end of 1000.00 the
        // difference is 0 and E is 1000.00. A register end of 990.00 gives a difference of -10.00,
        // and E becomes 990.00 if the whole amount falls to the chosen areas.
        t[E] = t[B] + t[Z] - t[S] - t[AfA] - t[V] + teil(abweichung);
        // Columns without a Kennzahl are left out here, after they have played their part in the
        // end value.
        for (size_t s = 0; s < 7; ++s)
            if (!z.Kennzahlen[s].isEmpty())
                figuren.insert(z.Kennzahlen[s], QVRFormat::euros(t[s]));
    }
    return figuren;
}

namespace {
// The single instance, made on first use; it lives for the whole run.
EinnahmenueberschussrechnungXDBA *EinnahmenueberschussrechnungXDBAInstance = nullptr;
} // namespace

EinnahmenueberschussrechnungXDBA *EinnahmenueberschussrechnungXDBA::getInstance()
{
    if (!EinnahmenueberschussrechnungXDBAInstance)
        EinnahmenueberschussrechnungXDBAInstance = new EinnahmenueberschussrechnungXDBA(); // lives for the run
    return EinnahmenueberschussrechnungXDBAInstance;
}

EinnahmenueberschussrechnungXDBA::EinnahmenueberschussrechnungXDBA() : Logger(&TLogger::getInstance())
{
    // This list belongs to the club open at the first getInstance; initAVEUER replaces it with
    // that of the club open then. iFiguren stays empty until initAVEUER or load fills it.
    if (QVRVerein)
        iInventarList = InventarBO::getInstance()->getInventarList(QVRVerein->ID);
}

QString EinnahmenueberschussrechnungXDBA::betragText(double pBetrag)
{
    // Rounding comes before formatting, so the formatter has no third decimal left to decide on.
    return QVRFormat::formatFloat(QStringLiteral("0.00"), QVRFormat::roundCents(pBetrag));
}

// An empty result means that there is no usable path. pFehler is set when the club number is
// refused; without an open club it is left as it was, so callers that need a reason must test
// QVRVerein themselves.
QString EinnahmenueberschussrechnungXDBA::gespeicherteDatei(QString *pFehler)
{
    if (!QVRVerein)
        return {};
    // cleanPath removes a trailing separator, so that the folder can be compared with
    // QFileInfo::path() below. QVRInstallpfad has to end with a separator, because "data" is
    // appended directly.
    const QString ordner = QDir::cleanPath(QVRInstallpfad + QStringLiteral("data"));
    // Register year 2023, club type 5 and number 0012 give "2023_5_0012_EUER.xml"; without a club
    // type the middle part is -1. Saving and loading both build the name here, so a change to it
    // leaves earlier files unfound.
    const QString name = QString::number(QVRVerein->RegisterJahr) + QLatin1Char('_')
        + QString::number(QVRVerein->VereinType ? QVRVerein->VereinType->ID : -1) + QLatin1Char('_')
        + QVRVerein->Nummer + QStringLiteral("_EUER.xml");
    const QString pfad = QDir::cleanPath(ordner + QLatin1Char('/') + name);
    // The club number is text: it must not lead out of the data folder.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || QFileInfo(pfad).path() != ordner) {
        if (pFehler)
            *pFehler = QStringLiteral("Die Vereinsnummer \"") + QVRVerein->Nummer
                + QStringLiteral("\" ergibt keinen gültigen Dateinamen im Datenordner; die "
                                 "Einnahmenüberschussrechnung wird nicht gespeichert.");
        return {};
    }
    return pfad;
}

// Assembles the document from the transfer header down to the figures and returns it as bytes,
// without saving it and without touching iFiguren. QVRVerein is dereferenced at once and must be
// set; newEinnahmenueberschussrechnung checks that before the call.
QByteArray EinnahmenueberschussrechnungXDBA::erklaerung(const QString &pTestmerker)
{
    const VereinDTO &v = *QVRVerein;
    // Missing records are replaced by default ones, so the code below can read their fields
    // without testing pointers.
    const StammdatenDTO st = v.Stammdaten ? *v.Stammdaten : StammdatenDTO();
    const VorsitzendeDTO vs = v.Vorsetzende ? *v.Vorsetzende : VorsitzendeDTO();
    const AdresseDTO adr = vs.Adresse ? *vs.Adresse : AdresseDTO();
    const QString lieferant = VorsitzendeDTOA::toVorsitzendeString(v.Vorsetzende);
    const QString jahr = QString::number(v.RegisterJahr);

    TXMLElster elster = NewElster();
    TXMLDocument doc = elster.OwnerDocument();
    doc.setEncoding(QStringLiteral("ISO-8859-15"));

    // newEinnahmenueberschussrechnung hands the same procedure, operation, test marker,
    // manufacturer ID and supplier to CreateTH. The two sets of values have to be changed
    // together.
    const TXMLTransferHeaderCType th = elster.TransferHeader();
    th.setVerfahren(QStringLiteral("ElsterErklaerung"));
    th.setVorgang(QStringLiteral("send-Auth"));
    th.setTestmerker(pTestmerker);
    th.setHerstellerID(ElsterEinstellungen::ElsterHerstellerID());
    th.setDatenLieferant(lieferant);

    const TXMLNutzdatenblockCType block = elster.DatenTeil().Nutzdatenblock();
    const TXMLNutzdatenHeaderCType ndh = block.NutzdatenHeader();
    ndh.setNutzdatenTicket(QStringLiteral("xyz"));
    ndh.setversion(QStringLiteral("10"));
    ndh.Empfaenger().setid(QStringLiteral("F"));
    ndh.Empfaenger().setText(v.Finanzamt ? v.Finanzamt->Nummer : QString());
    ndh.Hersteller().setProduktName(ElsterEinstellungen::ElsterProduktName());
    ndh.Hersteller().setProduktVersion(ElsterEinstellungen::ElsterProduktVersion());
    ndh.setDatenLieferant(lieferant);

    const TXMLJahressteuererklaerungCType erkl = block.Nutzdaten().Jahressteuererklaerung();
    erkl.setversion(2);
    const TXMLVorsatzCType vorsatz = erkl.Vorsatz();
    vorsatz.setunterfallart(77);
    vorsatz.setordNrArt(QStringLiteral("S"));
    vorsatz.setvorgang(QStringLiteral("01"));
    vorsatz.setStNr(st.ElsterSteuerNummer);
    vorsatz.setZeitraum(jahr);
    // The clock is read once, so date and time belong to the same instant. Two readings around
    // midnight could pair the old date with the new time.
    const QDateTime jetzt = Uhr::jetzt();
    vorsatz.setErstelldatum(jetzt.toString(QStringLiteral("yyyyMMdd")));
    vorsatz.setErstellzeit(jetzt.toString(QStringLiteral("hhmmss")));
    // A text element is written only with a text (the schema refuses empty ones).
    const auto wennDa = [&vorsatz](const QString &t, void (TXMLVorsatzCType::*setzen)(const QString &) const) {
        if (!t.trimmed().isEmpty())
            (vorsatz.*setzen)(t);
    };
    wennDa(v.Name, &TXMLVorsatzCType::setAbsName);
    wennDa(adr.STRASSE, &TXMLVorsatzCType::setAbsStr);
    wennDa(adr.PLZ, &TXMLVorsatzCType::setAbsPlz);
    wennDa(adr.ORT, &TXMLVorsatzCType::setAbsOrt);
    vorsatz.setCopyright(ElsterEinstellungen::ElsterHerstellerText());
    const TXMLVorsatzCType_Rueckuebermittlung rueck = vorsatz.Rueckuebermittlung();
    rueck.setbescheid(QStringLiteral("nein"));
    rueck.setArtRueckuebermittlung(QString());
    rueck.setSchluesselRueckuebermittlung(QString());
    rueck.setAdresseRueckuebermittlung(QString());

    // These three codes go through feld directly and are written even when the master data are
    // missing, then with the default values; textFeld below drops blank texts.
    feld(erkl, QStringLiteral("6000602"), QString::number(st.RechtsformId));
    feld(erkl, QStringLiteral("6000603"), QString::number(st.Einkunftsart));
    feld(erkl, QStringLiteral("6000604"), QString::number(st.BetriebsInhaber));
    const auto textFeld = [&erkl](const char *nr, const QString &t) {
        if (!t.trimmed().isEmpty())
            feld(erkl, QLatin1String(nr), t);
    };
    textFeld("6000016", v.Name);
    textFeld("6000011", v.Name);
    // The house-number suffix as well: nothing typed is left out.
    textFeld("6000023", ElsterZeichen::strasseMitHausnummer(adr.STRASSE, adr.HAUSENUMMER, adr.HAUSENUMMER_ZUSATZ));
    textFeld("6000024", adr.PLZ);
    textFeld("6000025", adr.ORT);
    textFeld("6000026", st.ElsterSteuerNummer);
    textFeld("6000017", v.VereinType ? v.VereinType->Bezeichnung : QString());
    // The start of the period carries its year like its end.
    feld(erkl, QStringLiteral("6000302"), QStringLiteral("01.01.") + jahr);
    feld(erkl, QStringLiteral("6000303"), QStringLiteral("31.12.") + jahr);
    feld(erkl, QStringLiteral("6000019"), QStringLiteral("2"));
    feld(erkl, QStringLiteral("6000021"), QStringLiteral("X"));

    EuerBO *euer = EuerBO::getInstance();
    const bool sonderform = EuerBO::hatSonderRechtsform(st.RechtsformId);
    // The asset annex comes from the register as it stands now; the figures
    // this object holds are left alone.
    const QHash<QString, double> anlagen =
        aveuerFiguren(InventarBO::getInstance()->getInventarList(v.ID),
                      TAfaVerteilung::prozente(v.Stammdaten.get()), euer->bereiche());
    // The list decides which Kennzahlen can appear at all: a figure computed by aveuerFiguren but
    // absent here is not declared.
    TDTOList<EUERKontoDTO> zeilen = euer->getEuerKontoListe(v.ID);
    QStringList kennzahlen;
    for (const auto &[k, z] : zeilen)
        kennzahlen << k;
    // The keys are sorted as text, which for numbers of equal length is their numeric order:
    // 6007013 comes before 6012602.
    std::sort(kennzahlen.begin(), kennzahlen.end());
    for (const QString &k : kennzahlen) {
        // The key was taken from this same list, so find cannot miss and the iterator needs no
        // test.
        const auto zeile = zeilen.find(k);
        const bool anlage = zeile->SteuerType == QLatin1String("AVEUER");
        // An AVEUER line for which aveuerFiguren has no figure counts as 0 and is then dropped by
        // the test for zero cents, unless it is 6007102 with a special legal form.
        const double betrag = anlage ? anlagen.value(k, 0.0) : euer->getEuerSumme(k);
        // SZE lines depend on the legal form alone and are written even at zero, except 6012602.
        // The other lines need an amount: 0.004 is 0 cents and is omitted, 0.01 is written.
        bool schreiben = false;
        if (zeile->SteuerType == QLatin1String("SZE"))
            schreiben = sonderform && k != QLatin1String("6012602");
        else
            // a line that rounds to 0,00 is not declared, as the printed form leaves it empty
            schreiben = QVRFormat::cents(betrag) != 0 || (sonderform && k == QLatin1String("6007102"));
        if (schreiben)
            feld(erkl, k, betragText(betrag));
    }
    return doc.SaveToXML();
}

// The checks come first, then the document, the library and finally the file, so a refusal in an
// earlier step leaves the saved file alone. Callers recognise failure by the empty result; on
// success they get the same bytes that were written.
QByteArray EinnahmenueberschussrechnungXDBA::newEinnahmenueberschussrechnung(const QString &pTestmerker,
                                                                             QString *pFehler)
{
    // Logs the reason even when the caller passes no pFehler, and returns the empty array that
    // stands for failure.
    const auto fehler = [pFehler](const QString &text) {
        if (pFehler)
            *pFehler = text;
        TLogger::getInstance().Error(text);
        return QByteArray();
    };
    if (!QVRVerein)
        return fehler(QStringLiteral("Es ist kein Vereinsjahr geöffnet."));
    QString grund;
    // A club is known to be open here, so an empty path can only mean a refused file name, and
    // grund then holds the text for it.
    const QString datei = gespeicherteDatei(&grund);
    if (datei.isEmpty())
        return fehler(grund);
    // The annual document carries neither adviser nor client: the VAT family's limits are not its own.
    if (const QString zeichen = ElsterZeichen::pruefen(*QVRVerein, ElsterZeichen::TDokument::Einnahmenueberschussrechnung);
        !zeichen.isEmpty())
        return fehler(zeichen);
    // Has to be asked before erklaerung, which returns nothing but the document and could not pass
    // on a reason.
    if (const QString grundEuer = EuerBO::nichtBerechenbar(); !grundEuer.isEmpty())
        return fehler(grundEuer);

    const QByteArray xml = erklaerung(pTestmerker);
    const QString lieferant = VorsitzendeDTOA::toVorsitzendeString(QVRVerein->Vorsetzende);
    QString grundTH;
    // What is saved and returned is the result of CreateTH, not xml itself. An empty result counts
    // as a refusal, with the reason in grundTH if there is one.
    const QByteArray transfer = ElsterBOFactory::getInstance()->getElsterBO()->CreateTH(
        xml, QStringLiteral("ElsterErklaerung"), QStringLiteral("EUER"), QStringLiteral("send-Auth"), pTestmerker,
        ElsterEinstellungen::ElsterHerstellerID(), lieferant,
        ElsterEinstellungen::ElsterVersionClient(), QString(), &grundTH);
    // A refused document never replaces the last good one.
    if (transfer.isEmpty())
        return fehler(QStringLiteral("Die ELSTER-Bibliothek hat die Einnahmenüberschussrechnung nicht angenommen")
                      + (grundTH.isEmpty() ? QString() : QStringLiteral(" (Grund: ") + grundTH + u')')
                      + QStringLiteral(". Die zuletzt gespeicherte Erklärung bleibt unverändert."));

    // schreiben reports failure through a non-empty text; the success path continues with an empty
    // one.
    if (const QString f = QVRSaveFile::schreiben(datei, transfer); !f.isEmpty())
        return fehler(QStringLiteral("Die Datei \"") + QDir::toNativeSeparators(datei)
                      + QStringLiteral("\" kann nicht geschrieben werden: ") + f);
    // Clears a text left from an earlier call, so that a caller who reuses the variable does not
    // show an old error.
    if (pFehler)
        pFehler->clear();
    return transfer;
}

// Tests for the file alone and does not look at its content, so a damaged file still counts as
// present. A refused club number counts as nothing saved.
bool EinnahmenueberschussrechnungXDBA::hasManuell() const
{
    const QString datei = gespeicherteDatei();
    return !datei.isEmpty() && QFileInfo::exists(datei);
}

// There are three outcomes: a null element when no file exists, an exception when the file cannot
// be read or parsed, and otherwise an element. Callers must both test for null and catch.
QDomElement EinnahmenueberschussrechnungXDBA::loadEinnahmenueberschussrechnung() const
{
    const QString datei = gespeicherteDatei();
    if (datei.isEmpty() || !QFileInfo::exists(datei))
        return {};
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2")
                                     .arg(QDir::toNativeSeparators(datei), f.errorString())
                                     .toStdString());
    QDomDocument doc;
    QString meldung;
    if (!doc.setContent(f.readAll(), &meldung))
        throw std::runtime_error(QStringLiteral("Die Datei %1 ist keine lesbare Erklärung: %2")
                                     .arg(QDir::toNativeSeparators(datei), meldung)
                                     .toStdString());
    QDomElement e = doc.documentElement();
    // Descends one level per name and takes the first matching child, so the names must stand in
    // the order of their nesting.
    for (const char *name : {"DatenTeil", "Nutzdatenblock", "Nutzdaten", "Jahressteuererklaerung"}) {
        const QDomElement kind = e.firstChildElement(QLatin1String(name));
        // A missing level gives an empty declaration and not a null element: load then sets all
        // asset figures to 0, and erklaerteFelder succeeds with no fields.
        if (kind.isNull())
            return QDomElement(doc.createElement(QStringLiteral("Jahressteuererklaerung")));
        e = kind;
    }
    return e;
}

// Fills a separate map and assigns it at the end, so an unreadable amount throws without
// disturbing the figures held so far. Kennzahlen absent from the document become 0, which fits
// erklaerung, as it leaves out zero amounts.
void EinnahmenueberschussrechnungXDBA::loadEUER(const QDomElement &pEUERNode)
{
    const QStringList &alle = aveuerKennzahlen();
    QHash<QString, double> neu;
    for (const QString &k : alle)
        neu.insert(k, 0.0);
    for (QDomElement f = pEUERNode.firstChildElement(QStringLiteral("Feld")); !f.isNull();
         f = f.nextSiblingElement(QStringLiteral("Feld"))) {
        const QString nr = f.attribute(QStringLiteral("nr"));
        // neu already holds all accepted Kennzahlen, so it doubles as the filter: income and
        // expense fields are passed over, and the insert below replaces a value without adding a
        // key.
        if (!neu.contains(nr))
            continue;
        bool ok = false;
        const double wert = QVRFormat::strToFloat(f.attribute(QStringLiteral("wert")), &ok);
        if (!ok)
            throw EConvertError(QLatin1Char('\'') + f.attribute(QStringLiteral("wert"))
                                + QStringLiteral("' ist kein gültiger Betrag (Kennzahl ") + nr + QLatin1Char(')'));
        neu.insert(nr, wert);
    }
    iFiguren = neu;
}

// pFelder is assigned only on success and keeps its old content otherwise. A Kennzahl that was
// asked for but not declared is missing from the map instead of standing there as 0: asked for
// 6007013 and 6007015 with only the first in the file, the result has one entry.
bool EinnahmenueberschussrechnungXDBA::erklaerteFelder(const QStringList &pKennzahlen, QHash<QString, double> &pFelder,
                                                       QString *pFehler) const
{
    const auto fehler = [pFehler](const QString &pText) {
        if (pFehler)
            *pFehler = pText;
        return false;
    };
    // Asked first because loadEinnahmenueberschussrechnung answers a missing file with a null
    // element and no reason.
    if (!hasManuell())
        return fehler(QStringLiteral("Für das Vereinsjahr ist noch keine Einnahmenüberschussrechnung gespeichert."));
    QDomElement e;
    // The loader reports an unreadable file by throwing; this method promises a bool and a text,
    // so the exception is converted here.
    try {
        e = loadEinnahmenueberschussrechnung();
    } catch (const std::exception &ex) {
        return fehler(QString::fromStdString(ex.what()));
    }
    if (e.isNull())
        return fehler(QStringLiteral("Die gespeicherte Einnahmenüberschussrechnung enthält keine Erklärung."));
    QHash<QString, double> felder;
    for (QDomElement f = e.firstChildElement(QStringLiteral("Feld")); !f.isNull();
         f = f.nextSiblingElement(QStringLiteral("Feld"))) {
        if (!pKennzahlen.contains(f.attribute(QStringLiteral("nr"))))
            continue;
        bool ok = false;
        const double wert = QVRFormat::strToFloat(f.attribute(QStringLiteral("wert")), &ok);
        // One unreadable amount among the requested fields rejects the whole result; fields that
        // were not requested are not parsed and cannot cause this.
        if (!ok)
            return fehler(QStringLiteral("Die gespeicherte Einnahmenüberschussrechnung ist nicht lesbar: '")
                          + f.attribute(QStringLiteral("wert")) + QStringLiteral("' ist kein gültiger Betrag (Kennzahl ")
                          + f.attribute(QStringLiteral("nr")) + QLatin1Char(')'));
        felder.insert(f.attribute(QStringLiteral("nr")), wert);
    }
    pFelder = felder;
    if (pFehler)
        pFehler->clear();
    return true;
}

// False has two meanings: nothing is saved, in which case neither a message nor a log entry is
// made, or the file could not be used, which is logged and put into pFehler. In both cases
// iFiguren keeps its previous content.
bool EinnahmenueberschussrechnungXDBA::load(QString *pFehler)
{
    try {
        const QDomElement e = loadEinnahmenueberschussrechnung();
        if (e.isNull())
            return false;
        loadEUER(e);
        return true;
    } catch (const EConvertError &ex) {
        if (pFehler)
            *pFehler = ex.message();
    } catch (const std::exception &ex) {
        if (pFehler)
            *pFehler = QString::fromStdString(ex.what());
    }
    // Reached from the two handlers only. Without pFehler the specific text has nowhere to go, and
    // the log gets the general sentence.
    Logger->Error(pFehler ? *pFehler : QStringLiteral("Die gespeicherte Einnahmenüberschussrechnung ist nicht lesbar."));
    return false;
}

void EinnahmenueberschussrechnungXDBA::init()
{
    initEUER();
    initAVEUER();
    initSZE();
}

// Recomputes the asset figures from the register and overwrites whatever load has put into
// iFiguren, so the later of the two calls decides what the object holds.
void EinnahmenueberschussrechnungXDBA::initAVEUER()
{
    // Without an open club the list is empty, and the row sums in aveuerFiguren stay at 0.
    iInventarList = QVRVerein ? InventarBO::getInstance()->getInventarList(QVRVerein->ID) : TDTOList<InventarDTO>();
    iFiguren = aveuerFiguren(iInventarList, TAfaVerteilung::prozente(QVRVerein ? QVRVerein->Stammdaten.get() : nullptr),
                             EuerBO::getInstance()->bereiche());
    // Walks the Kennzahl list and not the hash, whose order is arbitrary, so the log follows the
    // rows of the table.
    for (const QString &k : aveuerKennzahlen())
        Logger->Info(QStringLiteral("Kennzahl ") + k + QStringLiteral(": ") + QVRUtils::FloatToDotText(QVRFormat::roundCents(iFiguren.value(k))));
}
