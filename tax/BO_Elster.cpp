#include "tax/BO_Elster.h"

#include "common/QVRLogger.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "platform/system/ZertifikatDatei.h"
#include "tax/ElsterEinstellungen.h"
#include "tax/ElsterZeichen.h"
#include "tax/QO_Elster.h"
#include "tax/XDB_EricHoleFinanzaemterRueckgabe.h"
#include "tax/XDB_EricHoleFinanzamtLandNummern.h"

#include <QDomDocument>

#include <cstring>
#include <stdexcept>

namespace {

// A return buffer of the library, freed when it goes out of scope.
class TPuffer
{
public:
    explicit TPuffer(ElsterQO &qo) : m_qo(qo), m_handle(qo.RueckgabepufferErzeugen()) {}
    ~TPuffer()
    {
        if (m_handle)
            m_qo.RueckgabepufferFreigeben(m_handle);
    }
    TPuffer(const TPuffer &) = delete;
    TPuffer &operator=(const TPuffer &) = delete;

    EricRueckgabepufferHandle handle() const { return m_handle; }
    QByteArray bytes() const
    {
        const char *inhalt = m_handle ? m_qo.RueckgabepufferInhalt(m_handle) : nullptr;
        return inhalt ? QByteArray(inhalt, static_cast<qsizetype>(std::strlen(inhalt))) : QByteArray();
    }
    QString text() const { return QString::fromUtf8(bytes()); }

private:
    ElsterQO &m_qo;
    EricRueckgabepufferHandle m_handle;
};

QDomDocument listenDokument(const QByteArray &bytes)
{
    QDomDocument doc;
    QString fehler;
    int zeile = 0;
    if (!doc.setContent(bytes, false, &fehler, &zeile))
        throw std::runtime_error(("Die Liste der ELSTER-Bibliothek ist kein gültiges XML (Zeile "
                                  + QString::number(zeile) + "): " + fehler).toStdString());
    return doc;
}

// Runs op; a library that cannot be bound gives fallback (its reason is logged already).
template <typename T, typename Op>
T ohneAusnahme(Op op, T fallback)
{
    try {
        return op();
    } catch (const EElsterBibliothekFehlt &) {
        return fallback;
    }
}

} // namespace

ElsterBO::ElsterBO()
    : Logger(&TLogger::getInstance())
{
}

namespace {
// The single instance, made on first use; it lives for the whole run.
ElsterBO *ElsterBOInstance = nullptr;
} // namespace

ElsterBO *ElsterBO::getInstance()
{
    if (!ElsterBOInstance)
        ElsterBOInstance = new ElsterBO(); // lives for the whole run
    return ElsterBOInstance;
}

QString ElsterBO::druckDatei()
{
    return QVRInstallpfad + QStringLiteral("ericprint.pdf");
}

bool ElsterBO::nurErsatzbibliothek()
{
    return ohneAusnahme<bool>([] { return ElsterQO::getInstance().istErsatzbibliothek(); }, false);
}

TDTOList<ElsterLandDTO> ElsterBO::getLands()
{
    return ohneAusnahme<TDTOList<ElsterLandDTO>>([] {
        ElsterQO &qo = ElsterQO::getInstance();
        TDTOList<ElsterLandDTO> liste;
        TPuffer puffer(qo);
        if (qo.HoleFinanzamtLandNummern(puffer.handle()) != ERIC_OK)
            return liste;
        const auto laender = GetEricHoleFinanzamtLandNummern(listenDokument(puffer.bytes()));
        for (int i = 0; i < laender.Count(); ++i) {
            const TXMLFinanzamtLandTyp land = laender.Item(i);
            auto dto = std::make_shared<ElsterLandDTO>(land.FinanzamtLandNummer(), land.Name());
            liste.add(dto->Nummer + u' ' + dto->Name, dto);
        }
        return liste;
    }, {});
}

TDTOList<ElsterFinanzamtDTO> ElsterBO::getFinanzamts(const QString &pLandNummer)
{
    return ohneAusnahme<TDTOList<ElsterFinanzamtDTO>>([&pLandNummer] {
        ElsterQO &qo = ElsterQO::getInstance();
        TDTOList<ElsterFinanzamtDTO> liste;
        TPuffer puffer(qo);
        const QByteArray land = pLandNummer.left(4).toUtf8();
        if (qo.HoleFinanzaemter(land.constData(), puffer.handle()) != ERIC_OK)
            return liste;
        const auto aemter = GetEricHoleFinanzaemter(listenDokument(puffer.bytes()));
        for (int i = 0; i < aemter.Count(); ++i) {
            const TXMLFinanzamtTyp amt = aemter.Item(i);
            auto dto = std::make_shared<ElsterFinanzamtDTO>(amt.BuFaNummer(), amt.Name());
            liste.add(dto->Nummer + u' ' + dto->Name, dto);
        }
        return liste;
    }, {});
}

std::shared_ptr<ElsterFinanzamtDTO> ElsterBO::getFinanzamt(const QString &pLandNummer,
                                                           const QString &pFinanzamtNummer)
{
    std::shared_ptr<ElsterFinanzamtDTO> result = std::make_shared<ElsterFinanzamtDTO>();
    try {
        const TDTOList<ElsterFinanzamtDTO> liste = getFinanzamts(pLandNummer);
        for (const auto &[text, amt] : liste) {
            if (amt && amt->Nummer == pFinanzamtNummer)
                return amt;
        }
    } catch (const std::exception &e) {
        // Callers rely on an answer; an unreadable list counts as none.
        Logger->Error(QStringLiteral("Finanzamtsliste: ") + QString::fromUtf8(e.what()));
    }
    return result;
}

QString ElsterBO::getElsterNummer(const QString &pSteuernrBescheid, const QString &pLandesnr,
                                  const QString &pBundesfinanzamtsnr)
{
    return ohneAusnahme<QString>([&] {
        ElsterQO &qo = ElsterQO::getInstance();
        const QByteArray steuernummer = pSteuernrBescheid.left(13).toUtf8();
        const QByteArray land = pLandesnr.left(2).toUtf8();
        const QByteArray amt = pBundesfinanzamtsnr.left(4).toUtf8();
        TPuffer puffer(qo);
        const int code = qo.MakeElsterStnr(steuernummer.constData(), land.constData(), amt.constData(),
                                           puffer.handle());
        const QString text = puffer.text();
        Logger->Info(QStringLiteral("Elster Steuernummer: Code ") + QString::number(code));
        return text;
    }, ElsterQO::fehltMeldung());
}

bool ElsterBO::checkElsterNummer(const QString &pElsterSteuerNummer)
{
    ElsterQO &qo = ElsterQO::getInstance();
    const QByteArray nummer = pElsterSteuerNummer.toUtf8();
    // Only the success code counts: a failure code may have zero low bits.
    return qo.PruefeSteuernummer(nummer.constData()) == ERIC_OK;
}

QByteArray ElsterBO::CreateTH(const QByteArray &AptrXML, const QString &AptrVerfahren,
                              const QString &AptrDatenart, const QString &AptrVorgang,
                              const QString &AptrTestmerker, const QString &AptrHerstellerId,
                              const QString &AptrDatenlieferant, const QString &AptrVersionClient,
                              const QString &AptrTransportSchl, QString *pGrund)
{
    ElsterQO &qo = ElsterQO::getInstance();
    // The header's texts as the document's own: typographic marks mapped.
    const auto text = [](const QString &t) { return ElsterZeichen::abbilden(t).toUtf8(); };
    const QByteArray verfahren = text(AptrVerfahren);
    const QByteArray datenart = text(AptrDatenart);
    const QByteArray vorgang = text(AptrVorgang);
    const QByteArray testmerker = text(AptrTestmerker);
    const QByteArray hersteller = text(AptrHerstellerId);
    const QByteArray lieferant = text(AptrDatenlieferant);
    const QByteArray version = text(AptrVersionClient);
    const QByteArray transport = text(AptrTransportSchl);
    TPuffer puffer(qo);
    const int code = qo.CreateTH(AptrXML.constData(), verfahren.constData(), datenart.constData(),
                                 vorgang.constData(), testmerker.constData(), hersteller.constData(),
                                 lieferant.constData(), version.constData(),
                                 AptrTransportSchl.isEmpty() ? nullptr : transport.constData(), puffer.handle());
    if (code != ERIC_OK) {
        Logger->Error(QStringLiteral("Create TH Fehler Text: ") + puffer.text());
        if (pGrund)
            *pGrund = ablehnungsGrund(puffer.bytes());
        return {};
    }
    const QByteArray dokument = puffer.bytes();
    // The document names the club, its officers and its tax number: in full only at Debug.
    Logger->Info(QStringLiteral("Create TH Reuckgabe: ") + QString::number(dokument.size()) + QStringLiteral(" Bytes"));
    Logger->Debug(QStringLiteral("Create TH Reuckgabe: ") + QString::fromLatin1(dokument));
    return dokument;
}

int ElsterBO::print(const QByteArray &pDaten, const QString &pDatenartVersion, QString *pGrund)
{
    return bearbeite(TVorgang::Print, pDaten, nullptr, nullptr, pDatenartVersion, pGrund);
}

int ElsterBO::testAuth(const QByteArray &pDaten, const QString &pZertifikatPfad, const GuardedPin &pPin,
                       const QString &pDatenartVersion, QString *pGrund)
{
    return bearbeite(TVorgang::Test, pDaten, &pZertifikatPfad, &pPin, pDatenartVersion, pGrund);
}

int ElsterBO::sendAuth(const QByteArray &pDaten, const QString &pZertifikatPfad, const GuardedPin &pPin,
                       const QString &pDatenartVersion, QString *pGrund)
{
    return bearbeite(TVorgang::Send, pDaten, &pZertifikatPfad, &pPin, pDatenartVersion, pGrund);
}

namespace {

bool ohneZeichen(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}

// pText without blanks, control and format characters, in one allocation
// (the caller may wipe it).
QString verdichtet(QStringView pText)
{
    QString t;
    t.reserve(pText.size());
    for (const QChar c : pText) {
        if (!ohneZeichen(c))
            t.append(c);
    }
    return t;
}

// The texts and attribute values of an XML document, entities decoded, one after the other.
void xmlTexte(const QDomNode &pKnoten, QString &pTexte)
{
    for (QDomNode k = pKnoten.firstChild(); !k.isNull(); k = k.nextSibling()) {
        if (k.isCharacterData())
            pTexte += k.nodeValue();
        if (k.isElement()) {
            const QDomNamedNodeMap attribute = k.attributes();
            for (int i = 0; i < attribute.count(); ++i)
                pTexte += attribute.item(i).nodeValue();
        }
        xmlTexte(k, pTexte);
    }
}

} // namespace

bool ElsterBO::enthaeltPin(const QString &pText, const GuardedPin &pPin)
{
    if (pPin.isEmpty())
        return false;
    const GuardedPin::Text roh = pPin.text();
    const GuardedPin::Text dicht(verdichtet(roh.str()));
    const auto enthaelt = [&](const QString &text) {
        return text.contains(roh.str()) || (!dicht.str().isEmpty() && verdichtet(text).contains(dicht.str()));
    };
    if (enthaelt(pText))
        return true;
    QDomDocument doc;
    if (!pText.contains(u'<') || !doc.setContent(pText))
        return false;
    QString texte;
    xmlTexte(doc, texte);
    return enthaelt(texte);
}

QString ElsterBO::protokollText(const QString &pText, const GuardedPin &pPin)
{
    return enthaeltPin(pText, pPin) ? QStringLiteral("(nicht protokolliert: der Text enthält die PIN)") : pText;
}

QString ElsterBO::ablehnungsGrund(const QByteArray &pAntwort, const GuardedPin &pPin)
{
    QString grund;
    QDomDocument doc;
    if (doc.setContent(pAntwort)) {
        const QDomNodeList fehler = doc.elementsByTagName(QStringLiteral("Fehler"));
        QStringList texte;
        for (int i = 0; i < fehler.count(); ++i)
            texte << fehler.at(i).toElement().text().trimmed();
        texte.removeAll(QString());
        grund = texte.join(QStringLiteral("; "));
    } else {
        grund = QString::fromUtf8(pAntwort);
    }
    if (enthaeltPin(grund, pPin))
        return {};
    // One line of printable text: the answer is the library's, not ours.
    for (QChar &c : grund) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = u' ';
    }
    grund = grund.simplified();
    constexpr qsizetype kLaenge = 500;
    if (grund.size() > kLaenge)
        grund = grund.left(kLaenge) + QStringLiteral(" …");
    return grund;
}

QString ElsterBO::pinFehler(const GuardedPin &pPin)
{
    const GuardedPin::Text pin = pPin.text();
    for (const QChar c : pin.str()) {
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("Die Zertifikat-Pin darf keine Steuerzeichen enthalten.");
    }
    return QString();
}

int ElsterBO::bearbeite(TVorgang art, const QByteArray &pDaten, const QString *pZertifikatPfad,
                        const GuardedPin *pPin, const QString &pDatenartVersion, QString *pGrund)
{
    static const char *const anfang[] = {"begin Elster print ... ", "begin Elster test...", "begin Elster send ..."};
    static const char *const ende[] = {"end Elster print ...", "end Elster test", "end Elster send "};
    const int i = static_cast<int>(art);
    ElsterQO &qo = ElsterQO::getInstance();
    Logger->Info(QLatin1String(anfang[i]));

    const QByteArray pdfName = druckDatei().toUtf8();
    const QByteArray fussText = ElsterEinstellungen::ElsterVersionClient().toUtf8();
    eric_druck_parameter_t druck{};
    druck.vorschau = art == TVorgang::Print ? 1 : 0;
    druck.ersteSeite = 0;
    druck.pdfName = pdfName.constData();
    druck.fussText = fussText.constData();

    const bool mitZertifikat = art != TVorgang::Print;
    const auto grund = [pGrund](const QString &text) {
        if (pGrund)
            *pGrund = text;
    };
    if (mitZertifikat && pPin && !pinFehler(*pPin).isEmpty()) {
        Logger->Error(QStringLiteral("Elster Zertifikat: ") + pinFehler(*pPin));
        grund(pinFehler(*pPin));
        return ERIC_CRYPT_PIN_FALSCH;
    }
    TCertHandle handle = 0;
    const GuardedPin pin = pPin ? *pPin : GuardedPin();
    eric_verschluesselungs_parameter_t verschluesselung{};
    if (mitZertifikat) {
        if (const QString fehler = ZertifikatDatei::pruefe(*pZertifikatPfad); !fehler.isEmpty()) {
            Logger->Error(fehler);
            grund(fehler);
            return ERIC_CRYPT_DATEI_FEHLT;
        }
        const QByteArray pfad = pZertifikatPfad->toUtf8();
        std::uint32_t pinBenoetigt = 0;
        const int code = qo.GetHandleToCert(&handle, &pinBenoetigt, pfad.constData());
        if (code != ERIC_OK) {
            Logger->Error(QStringLiteral("Elster Zertifikat kann nicht geöffnet werden: Code ") + QString::number(code));
            grund(QStringLiteral("Die Zertifikatsdatei lässt sich nicht als Zertifikat öffnen (Code %1).").arg(code));
            return code;
        }
        verschluesselung.zertifikatHandle = handle;
        verschluesselung.pin = pinBenoetigt > 0 ? pin.utf8() : nullptr;
        verschluesselung.abrufCode = nullptr;
    }

    int code = 0;
    {
        TPuffer rueckgabe(qo);
        TPuffer antwort(qo);
        // The whole document (names, addresses, tax number) only at Debug.
        Logger->Info(QStringLiteral("Elster Daten: ") + QString::number(pDaten.size()) + QStringLiteral(" Bytes"));
        Logger->Debug(QStringLiteral("Elster Daten: ") + QString::fromLatin1(pDaten));
        EricTransferHandle transfer = 0;
        const QByteArray datenart = pDatenartVersion.toUtf8();
        code = qo.BearbeiteVorgang(pDaten.constData(), datenart.constData(),
                                   mitZertifikat ? ERIC_FLAGS_SENDEN : ERIC_FLAGS_VORSCHAU, &druck,
                                   mitZertifikat ? &verschluesselung : nullptr,
                                   mitZertifikat ? &transfer : nullptr, rueckgabe.handle(), antwort.handle());
        // The library may repeat the PIN in its answers: they reach the log only without it.
        const QString t1 = QStringLiteral("Elster RueckgabePuffer: ") + protokollText(rueckgabe.text(), pin);
        const QString t2 = QStringLiteral("Elster Server Antwort: ") + protokollText(antwort.text(), pin);
        if (code != ERIC_OK) {
            if (art == TVorgang::Test)
                Logger->Error(QStringLiteral("Elster Error Code: ") + QString::number(code));
            Logger->Error(t1);
            Logger->Error(t2);
            grund(ablehnungsGrund(rueckgabe.bytes(), pin));
        } else if (art == TVorgang::Test) {
            Logger->Info(t1);
            Logger->Info(t2);
        } else {
            Logger->Info(t1);
            Logger->Error(t2);
        }
    }
    Logger->Info(QLatin1String(ende[i]));
    if (mitZertifikat)
        qo.CloseHandleToCert(handle);
    return code;
}

int ElsterBO::GetHandleToCert(const QString &pCertPfad, TCertHandle &pPCertHandle, int &pPinRequirdInfo)
{
    pPCertHandle = 0;
    pPinRequirdInfo = 0;
    // devices, pipes and huge files never reach the library (it would block or run out of memory)
    if (const QString fehler = ZertifikatDatei::pruefe(pCertPfad); !fehler.isEmpty()) {
        Logger->Error(fehler);
        return ERIC_CRYPT_DATEI_FEHLT;
    }
    return ohneAusnahme<int>([&] {
        ElsterQO &qo = ElsterQO::getInstance();
        const QByteArray pfad = pCertPfad.toUtf8();
        std::uint32_t pinBenoetigt = 0;
        const int code = qo.GetHandleToCert(&pPCertHandle, &pinBenoetigt, pfad.constData());
        pPinRequirdInfo = static_cast<int>(pinBenoetigt);
        return code;
    }, kBibliothekFehlt);
}

int ElsterBO::getPublicKey(TCertHandle pPCertHandle, const GuardedPin &pPasswort)
{
    if (const QString fehler = pinFehler(pPasswort); !fehler.isEmpty()) {
        Logger->Error(QStringLiteral("Elster Zertifikat: ") + fehler);
        return ERIC_CRYPT_PIN_FALSCH;
    }
    return ohneAusnahme<int>([&] {
        ElsterQO &qo = ElsterQO::getInstance();
        eric_verschluesselungs_parameter_t parameter{};
        parameter.zertifikatHandle = pPCertHandle;
        parameter.pin = pPasswort.utf8();
        parameter.abrufCode = nullptr;
        TPuffer puffer(qo);
        const int code = qo.GetPublicKey(&parameter, puffer.handle());
        if (code != ERIC_OK)
            Logger->Error(QStringLiteral("Elster Zertifikat: ") + protokollText(puffer.text(), pPasswort));
        return code;
    }, kBibliothekFehlt);
}

int ElsterBO::CloseHandleToCert(TCertHandle pPCertHandle)
{
    return ohneAusnahme<int>([&] { return ElsterQO::getInstance().CloseHandleToCert(pPCertHandle); },
                             kBibliothekFehlt);
}

QString ElsterBO::checkStammdaten()
{
    if (!QVRVerein)
        return QStringLiteral("Steuernummer ist nicht korrekt!");
    const VereinDTO &v = *QVRVerein;
    const QString nummer = v.Stammdaten->ElsterSteuerNummer;
    if (!checkElsterNummer(nummer))
        return QStringLiteral("Steuernummer ist nicht korrekt!");
    const auto ganzeZahl = [](const QString &text) {
        bool ok = false;
        const int n = text.trimmed().toInt(&ok);
        if (!ok)
            throw std::runtime_error(("'" + text + "' ist keine gültige ganze Zahl").toStdString());
        return n;
    };
    const QString land = v.Finanzamt->LandNummer;
    if (land.isEmpty() || ganzeZahl(nummer.left(2)) != ganzeZahl(land))
        return QStringLiteral("Ihr Bundesland Nummer ist nicht korrekt!");
    if (finanzamtFehlt(v.Finanzamt->Nummer) || nummer.left(4) != v.Finanzamt->Nummer)
        return QStringLiteral("Ihr Finanzamt Nummer ist nicht korrekt!");
    const auto unvollstaendig = [](const QString &name, const QString &vorname, const AdresseDTO &a) {
        return name.isEmpty() || a.PLZ.isEmpty() || vorname.isEmpty() || a.ORT.isEmpty() || a.STRASSE.isEmpty()
               || a.HAUSENUMMER.isEmpty();
    };
    if (unvollstaendig(v.Vorsetzende->Name, v.Vorsetzende->Vorname, *v.Vorsetzende->Adresse))
        return QStringLiteral("Angabe des Absenders ist leer !");
    if (unvollstaendig(v.Berater->Name, v.Berater->Vorname, *v.Berater->Adresse))
        return QStringLiteral("Bitte geben Sie bei - \"Info des Beraters\" - Ihren Namen und Ihre Anschrift\r"
                              "auch auf der rechten Seite nocheinmal ein.\r"
                              "\r"
                              "Hier kann auch der Name und die Anschrift des Steuerberaters eingetragen werden.");
    return {};
}

ElsterBOFactory *ElsterBOFactory::getInstance()
{
    static ElsterBOFactory *instanz = [] {
        auto *f = new ElsterBOFactory(); // lives for the whole run
        f->iElsterBO = ElsterBO::getInstance();
        return f;
    }();
    return instanz;
}

ElsterBO *ElsterBOFactory::getElsterBO()
{
    return iElsterBO ? iElsterBO : ElsterBO::getInstance();
}
