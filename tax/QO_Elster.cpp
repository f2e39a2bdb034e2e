/*
 * Loads the ELSTER client library from a configurable path and resolves its functions into the
 * pointers of one process-wide ElsterQO. getInstance builds that object on demand: the constructor
 * checks the path, loads the file and lets binden fill the pointers, and a failure at one of these
 * steps is logged in detail and thrown with the same general message. The path setting is read
 * during construction, so a changed path takes effect after freigeben and the next getInstance.
 */
#include "tax/QO_Elster.h"

#include "common/QVRLogger.h"
#include "common/QVRVariable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// A function-local static is built on first use, so this holder does not depend on the
// initialisation order of other translation units.
std::unique_ptr<ElsterQO> &instanz()
{
    static std::unique_ptr<ElsterQO> binding;
    return binding;
}

QString &einstellungPfad()
{
    static QString pfad;
    return pfad;
}

QString programmVerzeichnis()
{
    // QVRProgrammPfad is used as it stands and must bring its own trailing separator, because
    // bibliothekPfad appends the file name directly.
    if (!QVRProgrammPfad.isEmpty())
        return QVRProgrammPfad;
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath() + u'/';
    // Without an application object bibliothekPfad yields the bare file name, which the
    // constructor refuses as not absolute.
    return QString();
}

} // namespace

QString ElsterQO::fehltMeldung()
{
    return QStringLiteral("Das ELSTER-Modul (die Bibliothek der Finanzverwaltung) kann nicht geladen werden. "
                          "Die Einzelheiten stehen in der Protokolldatei.");
}

QString ElsterQO::bibliothekPfad()
{
    if (!einstellungPfad().isEmpty())
        return einstellungPfad();
    return programmVerzeichnis() + QStringLiteral("libericapi.so");
}

void ElsterQO::setBibliothekPfad(const QString &pfad)
{
    einstellungPfad() = pfad;
}

ElsterQO &ElsterQO::getInstance()
{
    if (!instanz())
        instanz().reset(new ElsterQO(bibliothekPfad()));
    return *instanz();
}

void ElsterQO::freigeben()
{
    // Destroys the object: references from an earlier getInstance and function pointers copied out
    // of it must not be used afterwards.
    instanz().reset();
}

ElsterQO::ElsterQO(const QString &pfad)
{
    // Only an absolute path: a bare name would let the loader search for a
    // library to which the certificate PIN is then handed.
    if (!QFileInfo(pfad).isAbsolute()) {
        TLogger::getInstance().Error(QStringLiteral("ELSTER-Bibliothek: Pfad ist nicht absolut: ") + pfad);
        throw EElsterBibliothekFehlt(fehltMeldung());
    }
    m_bibliothek.setFileName(QDir::cleanPath(pfad));
    if (!m_bibliothek.load()) {
        TLogger::getInstance().Error(QStringLiteral("ELSTER-Bibliothek kann nicht geladen werden: ")
                                     + m_bibliothek.fileName() + QStringLiteral(" (") + m_bibliothek.errorString()
                                     + u')');
        throw EElsterBibliothekFehlt(fehltMeldung());
    }
    binden();
}

ElsterQO::~ElsterQO()
{
    if (m_bibliothek.isLoaded())
        m_bibliothek.unload();
}

void ElsterQO::binden()
{
    QStringList fehlend;
    // Names with aufgerufen true are collected, so that one log entry lists all the missing ones;
    // with false the field stays null and the library is still accepted.
    const auto binde = [this, &fehlend](auto &feld, const char *name, bool aufgerufen) {
        // The cast takes its target from the field, so the field's declared type must match the
        // library's signature.
        feld = reinterpret_cast<std::remove_reference_t<decltype(feld)>>(m_bibliothek.resolve(name));
        if (!feld && aufgerufen)
            fehlend << QLatin1String(name);
    };
    binde(BearbeiteVorgang, "EricBearbeiteVorgang", true);
    binde(RueckgabepufferErzeugen, "EricRueckgabepufferErzeugen", true);
    binde(RueckgabepufferFreigeben, "EricRueckgabepufferFreigeben", true);
    binde(RueckgabepufferInhalt, "EricRueckgabepufferInhalt", true);
    binde(RueckgabepufferLaenge, "EricRueckgabepufferLaenge", false);
    binde(HoleFinanzamtLandNummern, "EricHoleFinanzamtLandNummern", true);
    binde(HoleFinanzaemter, "EricHoleFinanzaemter", true);
    binde(PruefeSteuernummer, "EricPruefeSteuernummer", true);
    binde(ChangePassword, "EricChangePassword", false);
    binde(CreateTH, "EricCreateTH", true);
    binde(GetHandleToCert, "EricGetHandleToCertificate", true);
    binde(GetPinStatus, "EricGetPinStatus", false);
    binde(GetPublicKey, "EricGetPublicKey", true);
    binde(MakeElsterStnr, "EricMakeElsterStnr", true);
    binde(CloseHandleToCert, "EricCloseHandleToCertificate", true);
    binde(m_ersatz, "QvrEricErsatzbibliothek", false);
    if (!fehlend.isEmpty()) {
        TLogger::getInstance().Error(QStringLiteral("ELSTER-Bibliothek ") + m_bibliothek.fileName()
                                     + QStringLiteral(": Funktion fehlt: ") + fehlend.join(QStringLiteral(", ")));
        // A throw out of the constructor skips ~ElsterQO, and QLibrary's own destructor does not
        // unload, so the library is released here.
        m_bibliothek.unload();
        throw EElsterBibliothekFehlt(fehltMeldung());
    }
}
