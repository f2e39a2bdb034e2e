#include "tax/ElsterAnmeldung.h"

#include "bookkeeping/BO_Verein.h"
#include "platform/system/QVRSaveFile.h"
#include "common/QVRVariable.h"
#include "data/DTOA_Vorsitzende.h"
#include "data/DTO_Verein.h"
#include "platform/system/Uhr.h"
#include "tax/BO_Elster.h"
#include "tax/ElsterEinstellungen.h"
#include "tax/ElsterZeichen.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

using namespace XDB_USTVoranmeldung;

namespace ElsterAnmeldung {

namespace {

QString vorsitzender(const VereinDTO &v) { return VorsitzendeDTOA::toVorsitzendeString(v.Vorsetzende); }

} // namespace

QString dateiStamm(const VereinDTO &pVerein)
{
    QString meldung;
    if (!VereinBO::isValidVereinNummer(pVerein.Nummer, &meldung))
        throw std::invalid_argument(meldung.toStdString());
    return QString::number(pVerein.RegisterJahr) + u'_' + QString::number(pVerein.VereinType ? pVerein.VereinType->ID : -1)
           + u'_' + pVerein.Nummer;
}

QString datei(const VereinDTO &pVerein, const QString &pEndung)
{
    const QString ordner = VereinBO::getDatenOrdner();
    const QString pfad = QDir(ordner).filePath(dateiStamm(pVerein) + pEndung);
    // Second guard: directly in the data folder, whatever the number holds.
    if (QDir::cleanPath(QFileInfo(pfad).absolutePath()) != QDir::cleanPath(QDir(ordner).absolutePath()))
        throw std::invalid_argument(("Die Vereinsnummer \"" + pVerein.Nummer
                                     + "\" ist als Teil eines Dateinamens nicht zulässig.").toStdString());
    return pfad;
}

void schreiben(const QString &pPfad, const QByteArray &pInhalt)
{
    QDir().mkpath(QFileInfo(pPfad).absolutePath());
    QSaveFile f(pPfad);
    QString grund;
    if (!f.open(QIODevice::WriteOnly))
        grund = f.errorString();
    else {
        f.write(pInhalt);
        grund = QVRSaveFile::festschreiben(f);
    }
    if (!grund.isEmpty())
        throw std::runtime_error(("Die Datei \"" + pPfad + "\" kann nicht geschrieben werden: " + grund).toStdString());
}

TXMLUsta_AnmeldungssteuernCType neu(TXMLElster &pElster, const VereinDTO &pVerein, const QString &pTestmerker,
                                    ElsterZeichen::TDokument pDokument)
{
    // Before anything of the document exists: a text it cannot carry stops here.
    if (const QString fehler = ElsterZeichen::pruefen(pVerein, pDokument); !fehler.isEmpty())
        throw std::runtime_error(fehler.toStdString());
    pElster.OwnerDocument().setEncoding(QStringLiteral("ISO-8859-15"));
    const QString lieferant = vorsitzender(pVerein);
    const TXMLTransferHeaderCType kopf = pElster.TransferHeader();
    kopf.setversion(QStringLiteral("8"));
    kopf.setVerfahren(QStringLiteral("ElsterAnmeldung"));
    kopf.setDatenArt(QStringLiteral("UStVA"));
    kopf.setVorgang(QStringLiteral("send-NoSig"));
    kopf.setTestmerker(pTestmerker);
    kopf.setHerstellerID(ElsterEinstellungen::ElsterHerstellerID());
    kopf.setDatenLieferant(lieferant);
    const TXMLDateiCType dateiTeil = kopf.Datei();
    dateiTeil.setVerschluesselung(QStringLiteral("PKCS#7v1.5"));
    dateiTeil.setKompression(QStringLiteral("GZIP"));
    dateiTeil.setDatenGroesse(1234556);
    dateiTeil.setTransportSchluessel(QString());
    const TXMLRCCType rc = kopf.RC();
    rc.Rueckgabe().setCode(QStringLiteral("0"));
    rc.Rueckgabe().setText(QString());
    rc.Stack().setCode(QStringLiteral("0"));
    rc.Stack().setText(QString());
    kopf.setVersionClient(ElsterEinstellungen::ElsterVersionClient());

    const TXMLNutzdatenblockCType block = pElster.DatenTeil().Add();
    const TXMLNutzdatenHeaderCType ndh = block.NutzdatenHeader();
    ndh.setversion(QStringLiteral("10"));
    ndh.setNutzdatenTicket(QStringLiteral("1"));
    ndh.Empfaenger().setid(QStringLiteral("F"));
    ndh.Empfaenger().setText(pVerein.Finanzamt->Nummer);
    ndh.Hersteller().setProduktName(ElsterEinstellungen::ElsterProduktName());
    ndh.Hersteller().setProduktVersion(ElsterEinstellungen::ElsterProduktVersion());
    ndh.setDatenLieferant(lieferant);

    const TXMLUsta_AnmeldungssteuernCType anmeldung = block.Nutzdaten().Anmeldungssteuern();
    anmeldung.setart(QStringLiteral("UStVA"));
    anmeldung.setversion(QString::number(pVerein.RegisterJahr) + QStringLiteral("01"));
    return anmeldung;
}

QByteArray umschlagen(const QByteArray &pDokument, const VereinDTO &pVerein, const QString &pTestmerker)
{
    QString grund;
    const QByteArray transfer = ElsterBO::getInstance()->CreateTH(
        pDokument, QStringLiteral("ElsterAnmeldung"), QStringLiteral("UStVA"), QStringLiteral("send-Auth"), pTestmerker,
        ElsterEinstellungen::ElsterHerstellerID(), vorsitzender(pVerein), ElsterEinstellungen::ElsterVersionClient(), QString(),
        &grund);
    if (transfer.isEmpty())
        throw std::runtime_error(("Die ELSTER-Bibliothek hat die Erklärung nicht angenommen"
                                  + (grund.isEmpty() ? QString() : QStringLiteral(" (Grund: ") + grund + u')')
                                  + "; es wurde keine Datei überschrieben. Die Einzelheiten stehen in der Protokolldatei.")
                                     .toStdString());
    return transfer;
}

void anschrift(const TXMLAdresseCType &z, const TAnschrift &p, bool pGetrimmt)
{
    const auto feld = [&z, pGetrimmt](const QString &text, void (TXMLAdresseCType::*setzen)(const QString &) const,
                                      bool nullAuslassen = false) {
        const QString t = text.trimmed();
        if (t.isEmpty() || (nullAuslassen && !pGetrimmt && t == QStringLiteral("0")))
            return;
        (z.*setzen)(pGetrimmt ? t : text);
    };
    feld(p.bezeichnung, &TXMLAdresseCType::setBezeichnung);
    feld(p.name, &TXMLAdresseCType::setName);
    feld(p.vorname, &TXMLAdresseCType::setVorname);
    feld(p.namensvorsatz, &TXMLAdresseCType::setNamensvorsatz);
    feld(p.namenszusatz, &TXMLAdresseCType::setNamenszusatz);
    const AdresseDTO &a = p.adresse;
    feld(a.STRASSE, &TXMLAdresseCType::setStr);
    feld(a.HAUSENUMMER, &TXMLAdresseCType::setHausnummer);
    feld(a.HAUSENUMMER_ZUSATZ, &TXMLAdresseCType::setHNrZusatz);
    feld(a.ANSCHRIFTEN_ZUSATZ, &TXMLAdresseCType::setAnschriftenZusatz);
    feld(a.ORT, &TXMLAdresseCType::setOrt);
    feld(a.PLZ, &TXMLAdresseCType::setPLZ);
    feld(a.AUSLAND_PLZ, &TXMLAdresseCType::setAuslandsPLZ);
    feld(a.LAENDER_NAME, &TXMLAdresseCType::setLand);
    feld(a.POSTFACH_ORT, &TXMLAdresseCType::setPostfachOrt);
    feld(a.POSTFACH, &TXMLAdresseCType::setPostfach);
    feld(a.POSTFACH_PLZ, &TXMLAdresseCType::setPostfachPLZ);
    feld(a.GROSSKUNDEN_PLZ, &TXMLAdresseCType::setGKPLZ, true);
    const QString telefon = a.TELEFON_VORWAHL + a.TELEFON_NUMMER;
    if (pGetrimmt) {
        if (!telefon.trimmed().isEmpty())
            z.setTelefon(telefon.trimmed());
    } else if (!a.TELEFON_VORWAHL.trimmed().isEmpty() || !a.TELEFON_NUMMER.trimmed().isEmpty()) {
        z.setTelefon(telefon);
    }
    feld(a.EMAIL, &TXMLAdresseCType::setEmail);
}

QString erstellungsdatum() { return Uhr::heute().toString(QStringLiteral("yyyyMMdd")); }

} // namespace ElsterAnmeldung
