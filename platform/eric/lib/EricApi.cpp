// The local stand-in of the tax authority's client library: the same
// functions and calling contract (platform/eric/EricApi.h). It checks,
// wraps and prints declarations and handles tax numbers, office lists and
// certificates itself, but it never sends anything to the tax authority.
// Only when the outbox setting (environment variable QVR_ERIC_AUSGANG, a
// folder) is set does it accept a transmission, writing the transfer document
// into that folder; without it every transmission is refused. A test may
// plant the reason of a refusal (QVR_ERIC_ABLEHNUNG): a transmission whose
// PIN fits is then refused with that text, "{PIN}" in it standing for the
// PIN it was given, in both answers, as a library may answer.

#include "platform/eric/EricApi.h"

#include "platform/eric/lib/EricDokument.h"
#include "platform/eric/lib/EricDruck.h"
#include "platform/eric/lib/EricFinanzaemter.h"
#include "platform/eric/lib/EricPuffer.h"
#include "platform/eric/lib/EricSteuernummer.h"
#include "platform/eric/lib/EricZertifikat.h"
#include "platform/system/QVRSaveFile.h"

#include <QDateTime>
#include <QDir>
#include <QXmlStreamWriter>

#include <cstring>

#define ERIC_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

const QString kErsatz = QStringLiteral("Lokale Ersatzbibliothek des Programms: ");

QString text8(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// An answer document of the stand-in: its note and an optional error text.
QByteArray antwort(const QString &wurzel, const QString &hinweis, const QString &fehler = {})
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument();
    w.writeStartElement(wurzel);
    w.writeTextElement(QStringLiteral("Hinweis"), kErsatz + hinweis);
    if (!fehler.isEmpty())
        w.writeTextElement(QStringLiteral("Fehler"), fehler);
    w.writeEndDocument();
    return xml;
}

// The outbox a test sets up; empty when transmissions are refused.
QString ausgangsordner()
{
    return qEnvironmentVariable("QVR_ERIC_AUSGANG");
}

// The reason a test planted; empty when none.
QString geplanteAblehnung()
{
    return qEnvironmentVariable("QVR_ERIC_ABLEHNUNG");
}

int inAusgangSchreiben(const QDomDocument &doc, const QByteArray &encoding, QString &datei, QString &fehler)
{
    const QDomElement kopf = doc.documentElement().firstChildElement(QStringLiteral("TransferHeader"));
    const bool test = EricDokument::text(kopf, QStringLiteral("Testmerker")) == QStringLiteral("700000004");
    QDir ordner(ausgangsordner());
    const QString unterordner = test ? QStringLiteral("Test") : QStringLiteral("Echtfall");
    if (!ordner.mkpath(unterordner)) {
        fehler = QStringLiteral("Der Ausgangsordner ") + ordner.absolutePath() + QStringLiteral(" ist nicht beschreibbar.");
        return ERIC_GLOBAL_AUSGANG_FEHLER;
    }
    const QString name = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmsszzz")) + u'_'
                         + EricDokument::art(doc) + QStringLiteral(".xml");
    datei = ordner.filePath(unterordner + u'/' + name);
    if (!QVRSaveFile::schreiben(datei, EricDokument::schreiben(doc, encoding)).isEmpty()) {
        fehler = QStringLiteral("Die Datei ") + datei + QStringLiteral(" kann nicht geschrieben werden.");
        return ERIC_GLOBAL_AUSGANG_FEHLER;
    }
    return ERIC_OK;
}

} // namespace

ERIC_EXPORT int QvrEricErsatzbibliothek(void)
{
    return 1;
}

ERIC_EXPORT EricRueckgabepufferHandle EricRueckgabepufferErzeugen(void)
{
    return new EricRueckgabepuffer();
}

ERIC_EXPORT int EricRueckgabepufferFreigeben(EricRueckgabepufferHandle puffer)
{
    if (!puffer)
        return ERIC_GLOBAL_NULL_PARAMETER;
    delete puffer;
    return ERIC_OK;
}

ERIC_EXPORT const char *EricRueckgabepufferInhalt(EricRueckgabepufferHandle puffer)
{
    return puffer ? puffer->inhalt.constData() : nullptr;
}

ERIC_EXPORT std::uint32_t EricRueckgabepufferLaenge(EricRueckgabepufferHandle puffer)
{
    return puffer ? static_cast<std::uint32_t>(puffer->inhalt.size()) : 0;
}

ERIC_EXPORT int EricHoleFinanzamtLandNummern(EricRueckgabepufferHandle puffer)
{
    if (!puffer)
        return ERIC_GLOBAL_NULL_PARAMETER;
    EricPuffer::setzen(puffer, EricFinanzaemter::landNummernXml());
    return ERIC_OK;
}

ERIC_EXPORT int EricHoleFinanzaemter(const char *finanzamtLandNummer, EricRueckgabepufferHandle puffer)
{
    if (!puffer || !finanzamtLandNummer)
        return ERIC_GLOBAL_NULL_PARAMETER;
    QByteArray xml;
    if (!EricFinanzaemter::finanzaemterXml(text8(finanzamtLandNummer), xml)) {
        EricPuffer::setzen(puffer, QStringLiteral("Unbekannte Landesnummer: ") + text8(finanzamtLandNummer));
        return ERIC_GLOBAL_LAND_UNBEKANNT;
    }
    EricPuffer::setzen(puffer, xml);
    return ERIC_OK;
}

ERIC_EXPORT int EricPruefeSteuernummer(const char *steuernummer)
{
    if (!steuernummer)
        return ERIC_GLOBAL_NULL_PARAMETER;
    return EricSteuernummer::pruefe(QByteArray(steuernummer));
}

ERIC_EXPORT int EricMakeElsterStnr(const char *steuernrBescheid, const char *landesnr,
                                   const char *bundesfinanzamtsnr, EricRueckgabepufferHandle puffer)
{
    if (!steuernrBescheid || !landesnr || !bundesfinanzamtsnr || !puffer)
        return ERIC_GLOBAL_NULL_PARAMETER;
    const EricSteuernummer::Ergebnis e =
        EricSteuernummer::mache(text8(steuernrBescheid), text8(landesnr), text8(bundesfinanzamtsnr));
    EricPuffer::setzen(puffer, e.text);
    return e.code;
}

ERIC_EXPORT int EricChangePassword(const char *, const char *, const char *, EricRueckgabepufferHandle puffer)
{
    EricPuffer::setzen(puffer, kErsatz + QStringLiteral("Das Ändern der PIN ist hier nicht möglich."));
    return ERIC_GLOBAL_NICHT_UNTERSTUETZT;
}

ERIC_EXPORT int EricGetHandleToCertificate(EricZertifikatHandle *handle, std::uint32_t *pinBenoetigt,
                                           const char *pfadZertifikat)
{
    if (!handle || !pinBenoetigt || !pfadZertifikat)
        return ERIC_GLOBAL_NULL_PARAMETER;
    return EricZertifikat::oeffnen(text8(pfadZertifikat), *handle, *pinBenoetigt);
}

ERIC_EXPORT int EricCloseHandleToCertificate(EricZertifikatHandle handle)
{
    return EricZertifikat::schliessen(handle);
}

ERIC_EXPORT int EricGetPinStatus(EricZertifikatHandle handle, std::uint32_t *pinStatus, std::uint32_t)
{
    if (!pinStatus)
        return ERIC_GLOBAL_NULL_PARAMETER;
    if (!EricZertifikat::gueltig(handle))
        return ERIC_CRYPT_HANDLE_UNGUELTIG;
    *pinStatus = 0;
    return ERIC_OK;
}

ERIC_EXPORT int EricGetPublicKey(const eric_verschluesselungs_parameter_t *parameter, EricRueckgabepufferHandle puffer)
{
    if (!parameter || !puffer)
        return ERIC_GLOBAL_NULL_PARAMETER;
    QByteArray schluessel;
    QString meldung;
    const int code = EricZertifikat::pruefePin(parameter->zertifikatHandle, parameter->pin, schluessel, meldung);
    EricPuffer::setzen(puffer, code == ERIC_OK ? schluessel : meldung.toUtf8());
    return code;
}

ERIC_EXPORT int EricCreateTH(const char *xml, const char *verfahren, const char *datenart, const char *vorgang,
                             const char *testmerker, const char *herstellerId, const char *datenLieferant,
                             const char *versionClient, const char *transportSchluessel,
                             EricRueckgabepufferHandle puffer)
{
    if (!puffer)
        return ERIC_GLOBAL_NULL_PARAMETER;
    const QStringList werte{text8(verfahren), text8(datenart), text8(vorgang), text8(testmerker),
                            text8(herstellerId), text8(datenLieferant), text8(versionClient),
                            text8(transportSchluessel)};
    static const char *const namen[] = {"Verfahren", "Datenart", "Vorgang", "Testmerker", "HerstellerID",
                                        "Datenlieferant", "VersionClient"};
    for (int i = 0; i < 7; ++i) {
        if (werte.at(i).trimmed().isEmpty()) {
            EricPuffer::setzen(puffer, QStringLiteral("Angabe fehlt: ") + QLatin1String(namen[i]));
            return ERIC_GLOBAL_UNGUELTIGER_PARAMETER;
        }
    }
    if (!xml) {
        EricPuffer::setzen(puffer, QStringLiteral("Kein Dokument übergeben."));
        return ERIC_GLOBAL_NULL_PARAMETER;
    }
    QDomDocument doc;
    QString fehler;
    if (!EricDokument::lesen(xml, doc, fehler)) {
        EricPuffer::setzen(puffer, fehler);
        return ERIC_GLOBAL_XML_FEHLER;
    }
    EricDokument::setzeTransferHeader(doc, werte);
    EricPuffer::setzen(puffer, EricDokument::schreiben(doc, EricDokument::encodingVon(xml)));
    return ERIC_OK;
}

ERIC_EXPORT int EricBearbeiteVorgang(const char *datenpuffer, const char *datenartVersion,
                                     std::uint32_t flags, const eric_druck_parameter_t *druck,
                                     const eric_verschluesselungs_parameter_t *verschluesselung,
                                     EricTransferHandle *transferHandle, EricRueckgabepufferHandle rueckgabe,
                                     EricRueckgabepufferHandle serverantwort)
{
    if (!datenpuffer || !datenartVersion || !rueckgabe || !serverantwort)
        return ERIC_GLOBAL_NULL_PARAMETER;
    const auto melde = [&](int code, const QString &fehler,
                           const QString &server = QStringLiteral("Nichts wurde an die Finanzverwaltung gesendet.")) {
        EricPuffer::setzen(rueckgabe, antwort(QStringLiteral("EricBearbeiteVorgang"),
                                              QStringLiteral("Das Dokument wurde nicht angenommen."), fehler));
        EricPuffer::setzen(serverantwort, antwort(QStringLiteral("ServerAntwort"), server));
        return code;
    };

    QDomDocument doc;
    QString fehler;
    if (!EricDokument::lesen(datenpuffer, doc, fehler))
        return melde(ERIC_GLOBAL_XML_FEHLER, fehler);
    if (const EricDokument::Pruefung pruefung = EricDokument::pruefeTransfer(doc, text8(datenartVersion));
        pruefung.code != ERIC_OK)
        return melde(pruefung.code, pruefung.text);

    const bool senden = flags & ERIC_SENDE_AUTH;
    QString hinweis = QStringLiteral("Das Dokument ist geprüft und vollständig.");
    if (senden) {
        if (!verschluesselung || !EricZertifikat::gueltig(verschluesselung->zertifikatHandle))
            return melde(ERIC_CRYPT_HANDLE_UNGUELTIG, QStringLiteral("Für die Übermittlung fehlt das geöffnete Zertifikat."));
        QByteArray schluessel;
        QString meldung;
        const int pin = EricZertifikat::pruefePin(verschluesselung->zertifikatHandle, verschluesselung->pin, schluessel, meldung);
        if (pin != ERIC_OK)
            return melde(pin, meldung);
        if (QString geplant = geplanteAblehnung(); !geplant.isEmpty()) {
            geplant.replace(QStringLiteral("{PIN}"), text8(verschluesselung->pin));
            return melde(ERIC_CRYPT_PIN_FALSCH, geplant, geplant);
        }
        if (ausgangsordner().isEmpty())
            return melde(ERIC_GLOBAL_NICHT_GESENDET,
                         QStringLiteral("Nichts wurde gesendet: Für die Übermittlung an die Finanzverwaltung muss deren "
                                        "eigene Bibliothek anstelle der lokalen Ersatzbibliothek installiert sein."));
        QString datei;
        const int code = inAusgangSchreiben(doc, EricDokument::encodingVon(datenpuffer), datei, fehler);
        if (code != ERIC_OK)
            return melde(code, fehler);
        hinweis = QStringLiteral("Das Dokument wurde in den lokalen Ausgangsordner geschrieben (") + datei
                  + QStringLiteral("); an die Finanzverwaltung wurde nichts gesendet.");
        if (transferHandle)
            *transferHandle = 0;
    }
    if (flags & ERIC_DRUCKE) {
        if (!druck || !druck->pdfName)
            return melde(ERIC_GLOBAL_NULL_PARAMETER, QStringLiteral("Für den Ausdruck fehlt der Dateiname."));
        QStringList zeilen = EricDokument::druckZeilen(doc);
        zeilen << QString()
               << (druck->vorschau ? QStringLiteral("Vorschau der lokalen Ersatzbibliothek: nichts wurde gesendet.")
                                   : kErsatz + QStringLiteral("nichts wurde an die Finanzverwaltung gesendet."));
        if (!EricDruck::schreibePdf(text8(druck->pdfName), EricDokument::titel(doc), zeilen, text8(druck->fussText), fehler))
            return melde(ERIC_GLOBAL_DRUCK_FEHLER, fehler);
    }
    EricPuffer::setzen(rueckgabe, antwort(QStringLiteral("EricBearbeiteVorgang"), hinweis));
    EricPuffer::setzen(serverantwort, antwort(QStringLiteral("ServerAntwort"),
                                              QStringLiteral("Keine Antwort der Finanzverwaltung: nichts wurde gesendet.")));
    return ERIC_OK;
}
