#include "tax/ElsterUebermittlung.h"

#include "platform/system/QVRSaveFile.h"
#include "common/QVRVariable.h"
#include "platform/eric/EricApi.h"
#include "tax/BO_Elster.h"
#include "tax/ElsterEinstellungen.h"

#include <QFile>
#include <QSaveFile>

namespace ElsterUebermittlung {

namespace {

const QString kTestFehler = QStringLiteral("Elster kann die Test Daten nicht versenden.");
const QString kSendFehler = QStringLiteral("Elster kann die Daten nicht versenden.");
const QString kVorschauFehler = QStringLiteral("Elster kann die Seitenansicht nicht anzeigen.");

QString fehlerZeile(TVorgang v)
{
    switch (v) {
    case TVorgang::Test: return kTestFehler;
    case TVorgang::Senden: return kSendFehler;
    case TVorgang::Seitenansicht: break;
    }
    return kVorschauFehler;
}

// The three buttons of a declaration after the VAT pre-declaration's pattern:
// no entry check; the preview skips the certificate and has no result line.
TMitglied zeile(TErklaerung e, TVorgang v, const QString &testmerker, const QString &ergebnis, const QString &frage,
                const QString &datei, const QString &prefix = QStringLiteral("UStVA_"))
{
    const bool vorschau = v == TVorgang::Seitenansicht;
    return {e, v, testmerker, false, true, !vorschau, prefix, fehlerZeile(v), vorschau ? QString() : ergebnis,
            frage, datei};
}

QList<TMitglied> tabelle()
{
    using E = TErklaerung;
    using V = TVorgang;
    const QString ustGesendet = QStringLiteral("Umsatzsteuervoranmeldung wurde erfolgreich gesendet. ");
    const QString ustFrage = QStringLiteral("Wollen Sie die Elster Umsatzsteuervoranmeldung speichern?");
    const QString ustDatei = QStringLiteral("UmsatzsteuerVoranmeldung_");
    // The filing extension and the special prepayment say their result as the VAT window does.
    const QString dfvGesendet = QStringLiteral("Dauerfristverlängerung wurde erfolgreich gesendet. ");
    const QString dfvFrage = QStringLiteral("Wollen Sie die Elster Dauerfristverläungerung speichern?");
    const QString dfvDatei = QStringLiteral("Dauerfristverlaengerung_");
    const QString svzGesendet = QStringLiteral("Sondervorauszahlung wurde erfolgreich gesendet. ");
    const QString svzFrage = QStringLiteral("Wollen Sie die Elster Sondervorauszahlung speichern?");
    const QString svzDatei = QStringLiteral("Sondervorauszahlung_");
    // The test submission, the statement's only transmission, says its result too.
    const QString euerGesendet = QStringLiteral("Einnahmenüberschussrechnung wurde erfolgreich zum Test gesendet. ");
    const QString euerFrage = QStringLiteral("Wollen Sie die Elster Einnahmenüberschussrechnung speichern?");
    const QString euerDatei = QStringLiteral("Einnahmenüberschussrechnung_");
    const QString euer = QStringLiteral("EUER_");

    QList<TMitglied> t;
    // VAT pre-declaration: the window's entry check first. Test, too, builds
    // only after the master-data check, so that a stopped test writes nothing.
    t << TMitglied{E::UStVoranmeldung, V::Test, kTestmerkerTest, true, true, true, QStringLiteral("UStVA_"),
                   kTestFehler, ustGesendet, ustFrage, ustDatei};
    t << TMitglied{E::UStVoranmeldung, V::Senden, kTestmerkerEchtfall, true, true, true,
                   QStringLiteral("UStVA_"), kSendFehler, ustGesendet, ustFrage, ustDatei};
    t << TMitglied{E::UStVoranmeldung, V::Seitenansicht, kTestmerkerEchtfall, true, false, false,
                   QStringLiteral("UStVA_"), kVorschauFehler, QString(), ustFrage, ustDatei};
    t << zeile(E::Dauerfristverlaengerung, V::Test, kTestmerkerTest, dfvGesendet, dfvFrage, dfvDatei);
    t << zeile(E::Dauerfristverlaengerung, V::Senden, kTestmerkerEchtfall, dfvGesendet, dfvFrage, dfvDatei);
    t << zeile(E::Dauerfristverlaengerung, V::Seitenansicht, kTestmerkerEchtfall, dfvGesendet, dfvFrage, dfvDatei);
    t << zeile(E::Sondervorauszahlung, V::Test, kTestmerkerTest, svzGesendet, svzFrage, svzDatei);
    t << zeile(E::Sondervorauszahlung, V::Senden, kTestmerkerEchtfall, svzGesendet, svzFrage, svzDatei);
    t << zeile(E::Sondervorauszahlung, V::Seitenansicht, kTestmerkerEchtfall, svzGesendet, svzFrage, svzDatei);
    // The income-surplus statement is only ever test-sent.
    t << zeile(E::EUER, V::Test, kTestmerkerTest, euerGesendet, euerFrage, euerDatei, euer);
    t << zeile(E::EUER, V::Seitenansicht, kTestmerkerEchtfall, QString(), euerFrage, euerDatei, euer);
    return t;
}

// The declaration as the stand-in's result line names it.
QString erklaerungName(TErklaerung e)
{
    switch (e) {
    case TErklaerung::UStVoranmeldung: return QStringLiteral("Die Umsatzsteuervoranmeldung");
    case TErklaerung::Dauerfristverlaengerung: return QStringLiteral("Der Antrag auf Dauerfristverlängerung");
    case TErklaerung::Sondervorauszahlung: return QStringLiteral("Die Anmeldung der Sondervorauszahlung");
    case TErklaerung::EUER: break;
    }
    return QStringLiteral("Die Einnahmenüberschussrechnung");
}

} // namespace

ElsterZeichen::TDokument dokumentArt(TErklaerung pErklaerung)
{
    switch (pErklaerung) {
    case TErklaerung::UStVoranmeldung: return ElsterZeichen::TDokument::UStVoranmeldung;
    case TErklaerung::Dauerfristverlaengerung: return ElsterZeichen::TDokument::Dauerfristverlaengerung;
    case TErklaerung::Sondervorauszahlung: return ElsterZeichen::TDokument::Sondervorauszahlung;
    case TErklaerung::EUER: break;
    }
    return ElsterZeichen::TDokument::Einnahmenueberschussrechnung;
}

const QList<TMitglied> &mitglieder()
{
    static const QList<TMitglied> t = tabelle();
    return t;
}

const TMitglied *mitglied(TErklaerung pErklaerung, TVorgang pVorgang)
{
    for (const TMitglied &m : mitglieder()) {
        if (m.erklaerung == pErklaerung && m.vorgang == pVorgang)
            return &m;
    }
    return nullptr;
}

QString dateiVorschlag(const TMitglied &pMitglied, int pJahr, const QDateTime &pJetzt)
{
    return pMitglied.dateiPrefix + QString::number(pJahr) + u'_' + pJetzt.toString(QStringLiteral("yyyyMMdd_HHmm"));
}

QString pdfZiel(const QString &pGewaehlt)
{
    if (pGewaehlt.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return pGewaehlt;
    return pGewaehlt + QStringLiteral(".pdf");
}

QString ueberschreibenFrage(const QString &pZiel)
{
    return QStringLiteral("Die Datei \"") + pZiel + QStringLiteral("\" existiert bereits.\rWollen Sie die Datei überschreiben?");
}

QString fehlerMeldung(const TMitglied &pMitglied, int pCode, const QString &pGrund)
{
    QString text = QStringLiteral("Es ist ein Fehler aufgetreten!!\r") + pMitglied.fehlerZeile;
    // The program's own stand-in library never sends: say so plainly.
    if (pCode == ERIC_GLOBAL_NICHT_GESENDET && pMitglied.vorgang != TVorgang::Seitenansicht)
        text += QStringLiteral("\rEs wurde nichts an die Finanzverwaltung gesendet: Dafür muss deren eigene "
                               "Bibliothek anstelle der mitgelieferten Ersatzbibliothek installiert sein.");
    else if (!pGrund.isEmpty())
        text += QStringLiteral("\rGrund: ") + pGrund;
    return text + QStringLiteral("\r\r") + ElsterEinstellungen::ElsterSupportHinweis();
}

QString erfolgsMeldung(const TMitglied &pMitglied, bool pNurErsatzbibliothek)
{
    if (pMitglied.erfolgsZeile.isEmpty())
        return pMitglied.erfolgsFrage;
    if (!pNurErsatzbibliothek)
        return pMitglied.erfolgsZeile + QStringLiteral("\r\r") + pMitglied.erfolgsFrage;
    // The stand-in checks and prints, but no tax office receives anything.
    return erklaerungName(pMitglied.erklaerung)
           + QStringLiteral(" wurde geprüft, aber nicht gesendet: Die mitgelieferte Ersatzbibliothek sendet nichts an "
                            "die Finanzverwaltung.\r\r")
           + pMitglied.erfolgsFrage;
}

int uebergeben(const TMitglied &pMitglied, const QByteArray &pDokument, int pJahr, const QString &pZertifikatPfad,
               const GuardedPin &pPin, QString *pGrund)
{
    ElsterBO *bo = ElsterBO::getInstance();
    const QString version = pMitglied.datenartPrefix + QString::number(pJahr);
    switch (pMitglied.vorgang) {
    case TVorgang::Test: return bo->testAuth(pDokument, pZertifikatPfad, pPin, version, pGrund);
    case TVorgang::Senden: return bo->sendAuth(pDokument, pZertifikatPfad, pPin, version, pGrund);
    case TVorgang::Seitenansicht: break;
    }
    return bo->print(pDokument, version, pGrund);
}

QString druckKopieren(const QString &pZiel)
{
    QFile quelle(ElsterBO::druckDatei());
    if (!quelle.open(QIODevice::ReadOnly))
        return QStringLiteral("Der Ausdruck \"") + quelle.fileName() + QStringLiteral("\" kann nicht gelesen werden: ")
               + quelle.errorString();
    const QByteArray inhalt = quelle.readAll();
    QSaveFile ziel(pZiel);
    if (!ziel.open(QIODevice::WriteOnly))
        return QStringLiteral("Die Datei \"") + pZiel + QStringLiteral("\" kann nicht geschrieben werden: ")
               + ziel.errorString();
    ziel.write(inhalt);
    const QString grund = QVRSaveFile::festschreiben(ziel);
    if (!grund.isEmpty())
        return QStringLiteral("Die Datei \"") + pZiel + QStringLiteral("\" kann nicht geschrieben werden: ") + grund;
    return {};
}

} // namespace ElsterUebermittlung
