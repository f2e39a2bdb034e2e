/*
 * Builds the advance VAT return of the current club-year for one period and returns the wrapped
 * transfer document. The builder fills in supplier, adviser, client and entrepreneur, then adds
 * the period and the figures that UStVAKennzahlen reads for the given dates and calculates. Two
 * files are written on the way, the plain document first and the wrapped one after it. The period
 * comes in as arguments, the club-year from the global QVRVerein, which has to be set beforehand.
 */
#include "tax/XDBA_USTVoranmeldung.h"

#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "tax/ElsterAnmeldung.h"
#include "tax/ElsterEinstellungen.h"
#include "tax/ElsterZeichen.h"
#include "tax/UStVAKennzahlen.h"

#include <stdexcept>

using namespace XDB_USTVoranmeldung;

namespace {

// The adviser is the supplier when both names are filled, otherwise the chairman; name and address
// come from the same person.
void datenLieferant(const TXMLUsta_DatenlieferantCType &d, const VereinDTO &v)
{
    // Takes the setter as a member pointer so that the test for an empty text stands in one place.
    // It does not trim, so callers trim first where blanks are to count as empty.
    const auto wennDa = [&d](const QString &t, void (TXMLUsta_DatenlieferantCType::*setzen)(const QString &) const) {
        if (!t.isEmpty())
            (d.*setzen)(t);
    };
    const BeraterDTO &b = *v.Berater;
    const bool berater = !b.Vorname.trimmed().isEmpty() && !b.Name.trimmed().isEmpty();
    const AdresseDTO &a = berater ? *b.Adresse : *v.Vorsetzende->Adresse;
    // The adviser's name as entered; the chairman's trimmed, and only when there is one.
    wennDa(berater ? b.Vorname + u' ' + b.Name : (v.Vorsetzende->Vorname + u' ' + v.Vorsetzende->Name).trimmed(),
           &TXMLUsta_DatenlieferantCType::setName);
    wennDa(ElsterZeichen::strasseMitHausnummer(a.STRASSE, a.HAUSENUMMER, a.HAUSENUMMER_ZUSATZ),
           &TXMLUsta_DatenlieferantCType::setStrasse);
    wennDa(a.PLZ.trimmed(), &TXMLUsta_DatenlieferantCType::setPLZ);
    wennDa(a.ORT.trimmed(), &TXMLUsta_DatenlieferantCType::setOrt);
    wennDa(ElsterZeichen::lieferantTelefon(a.TELEFON_VORWAHL, a.TELEFON_NUMMER), &TXMLUsta_DatenlieferantCType::setTelefon);
    wennDa(a.EMAIL.trimmed(), &TXMLUsta_DatenlieferantCType::setEmail);
}

} // namespace

// Type 1 with number 3 gives "03", type 2 with number 2 gives "42", and type 3 ignores the number.
// The range of pZeitNr is left to the caller; an unknown type gives an empty string, for which
// Zeitraum is not set.
QString USTVoranmeldungXDBA::zeitraum(int pZeitType, int pZeitNr)
{
    switch (pZeitType) {
    case 1: return QStringLiteral("%1").arg(pZeitNr, 2, 10, QLatin1Char('0'));
    case 2: return QStringLiteral("4") + QString::number(pZeitNr);
    case 3: return QStringLiteral("00");
    default: return {};
    }
}

QByteArray USTVoranmeldungXDBA::newUStVoranmeldung(int pZeitType, int pZeitNr, bool pBerichtigt,
                                                   QVRFormat::TDateTime pBeginnDatum, QVRFormat::TDateTime pEndeDatum,
                                                   const QString &pTestmerker)
{
    if (!QVRVerein)
        throw std::logic_error("Kein Vereinsjahr gewählt.");
    const VereinDTO &v = *QVRVerein;
    // Paths first: a club number that cannot be part of a file name stops before anything is read.
    const QString original = ElsterAnmeldung::datei(v, QStringLiteral("_UStVoranmeldung_original.xml"));
    const QString transferDatei = ElsterAnmeldung::datei(v, QStringLiteral("_UStVoranmeldung.xml"));

    TXMLElster elster = NewElster();
    const TXMLUsta_AnmeldungssteuernCType anmeldung = ElsterAnmeldung::neu(elster, v, pTestmerker, ElsterZeichen::TDokument::UStVoranmeldung);
    datenLieferant(anmeldung.DatenLieferant(), v);
    anmeldung.setErstellungsdatum(ElsterAnmeldung::erstellungsdatum());

    const TXMLUsta_SteuerfallCType fall = anmeldung.Steuerfall();
    // The Berater element is reached even without an adviser: present, possibly empty.
    const BeraterDTO &b = *v.Berater;
    ElsterAnmeldung::anschrift(fall.Berater(),
                               {b.BerufBezeichnung, b.Name, b.Vorname, b.NameVorsatz, b.NameZusatz, *b.Adresse}, true);

    if (!v.Name.trimmed().isEmpty())
        fall.Mandant().setName(v.Name);

    // The chairman has no profession: Bezeichnung carries the club's name.
    const VorsitzendeDTO &c = *v.Vorsetzende;
    ElsterAnmeldung::anschrift(fall.Unternehmer(),
                               {v.Name, c.Name, c.Vorname, c.NameVorsatz, c.NameZusatz, *c.Adresse}, true);

    const TXMLUsta_UmsatzsteuervoranmeldungCType ust = fall.Umsatzsteuervoranmeldung();
    ust.setJahr(QString::number(v.RegisterJahr));
    const QString zr = zeitraum(pZeitType, pZeitNr);
    if (!zr.isEmpty())
        ust.setZeitraum(zr);
    ust.setSteuernummer(v.Stammdaten->ElsterSteuerNummer);
    ust.setKz09(ElsterEinstellungen::ElsterHerstellerID());
    if (pBerichtigt)
        ust.setKz10(QStringLiteral("1"));

    // The figures depend on the two dates, Zeitraum on pZeitType and pZeitNr. The two are not
    // compared here, so the caller has to pass dates that match the period.
    const UStVAKennzahlen::TSummen summen = UStVAKennzahlen::lesen(v.ID, pBeginnDatum, pEndeDatum, v.RegisterJahr);
    // The flag is true just for type 1 with number 12; type 2 with number 4 passes false.
    const UStVAKennzahlen::TErgebnis e = UStVAKennzahlen::berechnen(summen, pZeitType == 1 && pZeitNr == 12);
    // A QDomElement refers to the node in the tree, so what is appended to it lands in elster's
    // document. The names of these elements are data, hence createElement() in place of a setter.
    QDomElement ustElement = ust.element();
    for (const UStVAKennzahlen::TKennzahl &k : e.kennzahlen) {
        QDomElement kz = elster.OwnerDocument().dom().createElement(k.name);
        kz.appendChild(elster.OwnerDocument().dom().createTextNode(k.text));
        ustElement.appendChild(kz);
    }

    const QByteArray dokument = elster.OwnerDocument().SaveToXML();
    // Stored before wrapping: if umschlagen() raises, the new plain document is already on disk
    // while the transfer file still holds the previous result.
    ElsterAnmeldung::schreiben(original, dokument);
    const QByteArray transfer = ElsterAnmeldung::umschlagen(dokument, v, pTestmerker);
    ElsterAnmeldung::schreiben(transferDatei, transfer);
    return transfer;
}
