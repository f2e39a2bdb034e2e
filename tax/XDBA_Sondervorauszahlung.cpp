/*
 * Builds two VAT filings of the current club-year, the special prepayment and the permanent filing
 * extension, and keeps the form values of the first from one run to the next. Both builders take
 * the same path: fetch the club-year, fix the target path, create the declaration, fill in the
 * persons, add their own element, wrap the document and write it. The special prepayment has two
 * outputs, an ELSTER document and a values file, and load() reads just the values file. Its five
 * values live in the single instance, so load() or the setters have to run before a document is
 * built from them.
 */
#include "tax/XDBA_Sondervorauszahlung.h"

#include "common/QVRUtils.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "platform/format/QVRFormat.h"
#include "tax/ElsterAnmeldung.h"
#include "tax/ElsterEinstellungen.h"
#include "tax/ElsterZeichen.h"

#include <QDomDocument>
#include <QFile>

#include <stdexcept>

using namespace XDB_USTVoranmeldung;


namespace {

// Throws std::logic_error while no club-year is chosen, so the builders and load() stop before
// they touch a file. The reference is to the global object itself, not to a copy.
const VereinDTO &verein()
{
    if (!QVRVerein)
        throw std::logic_error("Kein Vereinsjahr gewählt.");
    return *QVRVerein;
}

// Data supplier, adviser, client and entrepreneur of both documents.
void personen(const TXMLUsta_AnmeldungssteuernCType &anmeldung, const VereinDTO &v, bool beraterBerufGetrimmt)
{
    // Berater, Vorsetzende and their addresses are dereferenced directly, so they have to exist
    // even when there is no adviser; that case shows as blank names.
    const BeraterDTO &b = *v.Berater;
    const VorsitzendeDTO &c = *v.Vorsetzende;
    const TXMLUsta_DatenlieferantCType d = anmeldung.DatenLieferant();
    // The adviser is the supplier only with both names filled: "Eva" with a blank Name falls back
    // to the chairman. Name, address, telephone and e-mail all follow this one choice, so two
    // persons are not mixed.
    const bool berater = !b.Vorname.trimmed().isEmpty() && !b.Name.trimmed().isEmpty();
    const AdresseDTO &la = berater ? *b.Adresse : *c.Adresse;
    const QString name = berater ? (b.Vorname + u' ' + b.Name).trimmed() : c.Name.trimmed();
    if (!name.isEmpty())
        d.setName(name);
    if (!la.STRASSE.trimmed().isEmpty())
        d.setStrasse(la.STRASSE.trimmed());
    if (!la.PLZ.trimmed().isEmpty())
        d.setPLZ(la.PLZ.trimmed());
    if (!la.ORT.trimmed().isEmpty())
        d.setOrt(la.ORT.trimmed());
    if (const QString telefon = ElsterZeichen::lieferantTelefon(la.TELEFON_VORWAHL, la.TELEFON_NUMMER); !telefon.isEmpty())
        d.setTelefon(telefon);
    if (!la.EMAIL.trimmed().isEmpty())
        d.setEmail(la.EMAIL.trimmed());
    anmeldung.setErstellungsdatum(ElsterAnmeldung::erstellungsdatum());

    const TXMLUsta_SteuerfallCType fall = anmeldung.Steuerfall();
    // The extension trims the adviser's profession, the special prepayment sends it as entered.
    // The flag concerns this block alone, not the Bearbeiterkennzeichen below.
    ElsterAnmeldung::anschrift(fall.Berater(),
                               {beraterBerufGetrimmt ? b.BerufBezeichnung.trimmed() : b.BerufBezeichnung, b.Name,
                                b.Vorname, b.NameVorsatz, b.NameZusatz, *b.Adresse},
                               false);

    const TXMLMandantCType m = fall.Mandant();
    if (!b.Name.trimmed().isEmpty())
        m.setName(b.Name);
    if (!b.Vorname.trimmed().isEmpty())
        m.setVorname(b.Vorname);
    if (!b.Mandant.trimmed().isEmpty())
        m.setMandantenNr(b.Mandant);
    if (!b.BerufBezeichnung.trimmed().isEmpty())
        m.setBearbeiterkennzeichen(b.BerufBezeichnung);

    ElsterAnmeldung::anschrift(fall.Unternehmer(), {v.Name, c.Name, c.Vorname, c.NameVorsatz, c.NameZusatz, *c.Adresse},
                               false);
}

// Gives a null element when the child is missing or e itself is null, so calls can be chained and
// checked once at the end.
QDomElement kind(const QDomElement &e, const char *tag) { return e.firstChildElement(QLatin1String(tag)); }

// A values file's amount: cents kept ("112.23"); older files hold whole euros.
double betrag(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double punkt = t.toDouble(&ok);
    if (ok)
        return QVRFormat::roundCents(punkt);
    return QVRFormat::roundCents(QVRUtils::TextToFloat(t));
}

// Counterpart of betrag(): the amount is rounded before it is written, so 112.23 is the same
// amount again after load().
QString centText(double wert) { return QVRUtils::FloatToDotText(QVRFormat::roundCents(wert)); }

} // namespace

namespace {
// The single instance, made on first use; it lives for the whole run.
SondervorauszahlungXDBA *SondervorauszahlungXDBAInstance = nullptr;
} // namespace

// Callers share this one object, so load() discards values that another caller has set but not yet
// saved.
SondervorauszahlungXDBA *SondervorauszahlungXDBA::getInstance()
{
    if (!SondervorauszahlungXDBAInstance)
        SondervorauszahlungXDBAInstance = new SondervorauszahlungXDBA(); // lives for the whole run
    return SondervorauszahlungXDBAInstance;
}

// pElster chooses the target file and the form of Kz09 and Kz38; the flags go out alike. To keep
// changed values for a later load(), call it with pElster false, because the ELSTER file is not
// read back.
QByteArray SondervorauszahlungXDBA::newSondervorauszahlung(const QString &pTestmerker, bool pElster)
{
    const VereinDTO &v = verein();
    const QString ziel = ElsterAnmeldung::datei(
        v, pElster ? QStringLiteral("_Sondervorauszahlung_Elster.xml") : QStringLiteral("_Sondervorauszahlung.xml"));
    TXMLElster elster = NewElster();
    const TXMLUsta_AnmeldungssteuernCType anmeldung = ElsterAnmeldung::neu(elster, v, pTestmerker, ElsterZeichen::TDokument::Sondervorauszahlung);
    personen(anmeldung, v, false);
    const TXMLUsta_UmsatzsteuersondervorauszahlungCType s = anmeldung.Steuerfall().Umsatzsteuersondervorauszahlung();
    s.setJahr(QString::number(v.RegisterJahr));
    s.setSteuernummer(v.Stammdaten->ElsterSteuerNummer);
    // The ELSTER document carries whole euros; the values file keeps the
    // cents the user entered, so that they survive the next start.
    s.setKz09(pElster ? ElsterEinstellungen::ElsterHerstellerID()
                      : centText(kzX));
    // Only a 1 is written. A cleared flag sets nothing, and load() gets 0 for it because toInt()
    // of an empty text is 0.
    if (kz10 == 1)
        s.setKz10(QStringLiteral("1"));
    if (kz26 == 1)
        s.setKz26(QStringLiteral("1"));
    if (kz29 == 1)
        s.setKz29(QStringLiteral("1"));
    s.setKz38(pElster ? QVRUtils::FloatToIntText(kz38) : centText(kz38));
    const QByteArray transfer = ElsterAnmeldung::umschlagen(elster.OwnerDocument().SaveToXML(), v, pTestmerker);
    ElsterAnmeldung::schreiben(ziel, transfer);
    return transfer;
}

void SondervorauszahlungXDBA::load()
{
    // The reset comes before the file is looked at, so a club-year without a values file starts at
    // zero instead of keeping the amounts of the one chosen before.
    kzX = 0;
    kz10 = 0;
    kz26 = 0;
    kz29 = 0;
    kz38 = 0;
    QFile f(ElsterAnmeldung::datei(verein(), QStringLiteral("_Sondervorauszahlung.xml")));
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Die Datei \"" + f.fileName() + "\" kann nicht gelesen werden: " + f.errorString())
                                     .toStdString());
    QDomDocument doc;
    QString fehler;
    // Namespace processing is off, so kind() matches the tag names exactly as they are written in
    // the file.
    if (!doc.setContent(&f, false, &fehler))
        throw std::runtime_error(("Die Datei \"" + f.fileName() + "\" ist kein gültiges XML: " + fehler).toStdString());
    QDomElement e = doc.documentElement();
    // Goes down one level per tag. A missing level makes e null and it stays null for the
    // remaining tags, so the single check after the loop covers the whole path.
    for (const char *tag : {"DatenTeil", "Nutzdatenblock", "Nutzdaten", "Anmeldungssteuern", "Steuerfall",
                            "Umsatzsteuersondervorauszahlung"})
        e = kind(e, tag);
    if (e.isNull())
        return;
    // The values file stores kzX under Kz09. In the ELSTER document the same tag carries the
    // manufacturer ID, so that file could not serve as the source here.
    kzX = betrag(kind(e, "Kz09").text());
    kz38 = betrag(kind(e, "Kz38").text());
    kz10 = kind(e, "Kz10").text().trimmed().toInt();
    kz26 = kind(e, "Kz26").text().trimmed().toInt();
    kz29 = kind(e, "Kz29").text().trimmed().toInt();
}

namespace {
// The single instance, made on first use; it lives for the whole run.
DauerfristverlaengerungXDBA *DauerfristverlaengerungXDBAInstance = nullptr;
} // namespace

DauerfristverlaengerungXDBA *DauerfristverlaengerungXDBA::getInstance()
{
    if (!DauerfristverlaengerungXDBAInstance)
        DauerfristverlaengerungXDBAInstance = new DauerfristverlaengerungXDBA(); // lives for the whole run
    return DauerfristverlaengerungXDBAInstance;
}

// With pSpeichern false only the write is skipped: the path is still determined and the document
// still wrapped, so a refusal raises in that case too.
QByteArray DauerfristverlaengerungXDBA::newDauerfristverlaengerung(const QString &pTestmerker, bool pSpeichern)
{
    const VereinDTO &v = verein();
    const QString ziel = ElsterAnmeldung::datei(v, QStringLiteral("_Dauerfristverlaengerung.xml"));
    TXMLElster elster = NewElster();
    const TXMLUsta_AnmeldungssteuernCType anmeldung = ElsterAnmeldung::neu(elster, v, pTestmerker, ElsterZeichen::TDokument::Dauerfristverlaengerung);
    personen(anmeldung, v, true);
    const TXMLUsta_DauerfristverlaengerungCType d = anmeldung.Steuerfall().Dauerfristverlaengerung();
    d.setJahr(QString::number(v.RegisterJahr));
    d.setSteuernummer(v.Stammdaten->ElsterSteuerNummer);
    d.setKz09(ElsterEinstellungen::ElsterHerstellerID());
    const QByteArray transfer = ElsterAnmeldung::umschlagen(elster.OwnerDocument().SaveToXML(), v, pTestmerker);
    if (pSpeichern)
        ElsterAnmeldung::schreiben(ziel, transfer);
    return transfer;
}
