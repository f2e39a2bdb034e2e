#pragma once

#include "platform/eric/EricApi.h"

#include <QLibrary>
#include <QString>

#include <memory>
#include <stdexcept>

// Raised when the client library cannot be loaded or lacks a function the
// program calls. what() is the German message for the user; the reason (file,
// function) is in the log.
class EElsterBibliothekFehlt : public std::runtime_error
{
public:
    explicit EElsterBibliothekFehlt(const QString &meldung) : std::runtime_error(meldung.toStdString()) {}
};

// The program's only connection to the tax authority's client library. It
// loads the library from an absolute path (never through the library search
// path: the library receives the certificate PIN) and binds its fifteen
// functions by name. Only ElsterBO calls it.
class ElsterQO
{
public:
    // The binding, loaded on the first call. Throws EElsterBibliothekFehlt and
    // keeps no instance when loading fails, so that the next call tries again.
    static ElsterQO &getInstance();
    // Unloads the binding (the next getInstance loads it again).
    static void freigeben();

    // The library file: a setting, by default "libericapi.so" in the program directory.
    static QString bibliothekPfad();
    static void setBibliothekPfad(const QString &pfad);

    // The German message for a library that cannot be used.
    static QString fehltMeldung();

    ~ElsterQO();
    ElsterQO(const ElsterQO &) = delete;
    ElsterQO &operator=(const ElsterQO &) = delete;

    EricBearbeiteVorgangFun BearbeiteVorgang = nullptr;
    EricRueckgabepufferErzeugenFun RueckgabepufferErzeugen = nullptr;
    EricRueckgabepufferFreigebenFun RueckgabepufferFreigeben = nullptr;
    EricRueckgabepufferInhaltFun RueckgabepufferInhalt = nullptr;
    EricRueckgabepufferLaengeFun RueckgabepufferLaenge = nullptr;          // bound, not called
    EricHoleFinanzamtLandNummernFun HoleFinanzamtLandNummern = nullptr;
    EricHoleFinanzaemterFun HoleFinanzaemter = nullptr;
    EricPruefeSteuernummerFun PruefeSteuernummer = nullptr;
    EricChangePasswordFun ChangePassword = nullptr;                        // bound, not called
    EricCloseHandleToCertificateFun CloseHandleToCert = nullptr;
    EricCreateTHFun CreateTH = nullptr;
    EricGetHandleToCertificateFun GetHandleToCert = nullptr;
    EricGetPinStatusFun GetPinStatus = nullptr;                            // bound, not called
    EricGetPublicKeyFun GetPublicKey = nullptr;
    EricMakeElsterStnrFun MakeElsterStnr = nullptr;

    QString dateiName() const { return m_bibliothek.fileName(); }
    // True for the program's own stand-in, which never sends anything (it
    // alone has the marker function); false for the tax authority's library.
    bool istErsatzbibliothek() const { return m_ersatz && m_ersatz() != 0; }

private:
    explicit ElsterQO(const QString &pfad);
    void binden();

    QLibrary m_bibliothek;
    QvrEricErsatzbibliothekFun m_ersatz = nullptr;
};
