#pragma once

// The calling contract of the tax authority's client library as this program
// uses it: record layouts, handle types, result codes and the fifteen
// functions, bound at run time by name. Both sides include this one header:
// the program's binding (tax/QO_Elster) and the local stand-in library built
// from platform/eric/lib/. The records have the natural layout of the build;
// their field order and meaning are the contract, not their byte sizes.
//
// A refused document: the first answer buffer of EricBearbeiteVorgang holds
// an XML answer whose Fehler elements name what was refused (the program
// shows them); EricCreateTH leaves its reason as plain text.
//
// Texts are NUL-terminated 8-bit strings. Declarations and transfer documents
// are bytes in the encoding their XML declaration names (ISO-8859-15); every
// other text, answers included, is UTF-8.

#include <cstdint>

extern "C" {

// Return buffer: created, read and freed only through the library.
typedef struct EricRueckgabepuffer *EricRueckgabepufferHandle;
// Certificate handle as the library hands it out; opaque to the program.
typedef std::uintptr_t EricZertifikatHandle;
// Transfer handle of a transmission.
typedef std::uint32_t EricTransferHandle;

// Print parameters of a declaration's printout.
typedef struct eric_druck_parameter_t {
    std::int32_t vorschau;     // 1 preview printout, 0 printout of a transmission
    std::int32_t ersteSeite;   // always 0
    const char *pdfName;       // full path of the PDF file the library writes
    const char *fussText;      // footer line of the printout
} eric_druck_parameter_t;

// Certificate and PIN of an authenticated transmission or of the PIN test.
typedef struct eric_verschluesselungs_parameter_t {
    EricZertifikatHandle zertifikatHandle;  // from EricGetHandleToCertificate
    const char *pin;                        // null when the certificate needs none
    const char *abrufCode;                  // always null
} eric_verschluesselungs_parameter_t;

// Flags of EricBearbeiteVorgang.
enum : std::uint32_t {
    ERIC_VALIDIERE = 0x02,
    ERIC_SENDE_AUTH = 0x04,
    ERIC_DRUCKE = 0x20,
    ERIC_FLAGS_VORSCHAU = ERIC_VALIDIERE | ERIC_DRUCKE,                      // 0x22
    ERIC_FLAGS_SENDEN = ERIC_VALIDIERE | ERIC_SENDE_AUTH | ERIC_DRUCKE,      // 0x26
};

// Result codes of the local stand-in; 0 is the only success. The tax
// authority's library has codes of its own: callers test for 0 only.
enum : std::int32_t {
    ERIC_OK = 0,
    ERIC_GLOBAL_NULL_PARAMETER = 101,
    ERIC_GLOBAL_UNGUELTIGER_PARAMETER = 102,
    ERIC_GLOBAL_XML_FEHLER = 110,          // no well-formed XML
    ERIC_GLOBAL_PRUEF_FEHLER = 111,        // a required element is missing or empty
    ERIC_GLOBAL_STEUERNUMMER_UNGUELTIG = 120,
    ERIC_GLOBAL_LAND_UNBEKANNT = 121,
    ERIC_GLOBAL_DRUCK_FEHLER = 130,        // the printout could not be written
    ERIC_GLOBAL_NICHT_GESENDET = 140,      // nothing was sent: the authority's library is not installed
    ERIC_GLOBAL_AUSGANG_FEHLER = 141,      // the outbox folder is not writable
    ERIC_GLOBAL_NICHT_UNTERSTUETZT = 150,
    ERIC_CRYPT_DATEI_FEHLT = 201,          // certificate file missing or unreadable
    ERIC_CRYPT_KEIN_ZERTIFIKAT = 202,      // the file is no PKCS#12 certificate
    ERIC_CRYPT_PIN_FALSCH = 203,
    ERIC_CRYPT_HANDLE_UNGUELTIG = 204,
};

int EricBearbeiteVorgang(const char *datenpuffer, const char *datenartVersion,
                         std::uint32_t bearbeitungsFlags, const eric_druck_parameter_t *druckParameter,
                         const eric_verschluesselungs_parameter_t *verschluesselungsParameter,
                         EricTransferHandle *transferHandle, EricRueckgabepufferHandle rueckgabePuffer,
                         EricRueckgabepufferHandle serverantwortPuffer);
EricRueckgabepufferHandle EricRueckgabepufferErzeugen(void);
int EricRueckgabepufferFreigeben(EricRueckgabepufferHandle puffer);
const char *EricRueckgabepufferInhalt(EricRueckgabepufferHandle puffer);
std::uint32_t EricRueckgabepufferLaenge(EricRueckgabepufferHandle puffer);
int EricHoleFinanzamtLandNummern(EricRueckgabepufferHandle puffer);
int EricHoleFinanzaemter(const char *finanzamtLandNummer, EricRueckgabepufferHandle puffer);
int EricPruefeSteuernummer(const char *steuernummer);
int EricChangePassword(const char *psePfad, const char *altePin, const char *neuePin,
                       EricRueckgabepufferHandle fehlertextPuffer);
int EricCloseHandleToCertificate(EricZertifikatHandle handle);
int EricCreateTH(const char *xml, const char *verfahren, const char *datenart, const char *vorgang,
                 const char *testmerker, const char *herstellerId, const char *datenLieferant,
                 const char *versionClient, const char *transportSchluessel,
                 EricRueckgabepufferHandle puffer);
int EricGetHandleToCertificate(EricZertifikatHandle *handle, std::uint32_t *pinBenoetigt,
                               const char *pfadZertifikat);
int EricGetPinStatus(EricZertifikatHandle handle, std::uint32_t *pinStatus, std::uint32_t schluesselTyp);
int EricGetPublicKey(const eric_verschluesselungs_parameter_t *verschluesselungsParameter,
                     EricRueckgabepufferHandle puffer);
int EricMakeElsterStnr(const char *steuernrBescheid, const char *landesnr, const char *bundesfinanzamtsnr,
                       EricRueckgabepufferHandle puffer);

// Only the local stand-in exports this one (it returns 1): it marks a library
// that never sends anything. The tax authority's library lacks it.
int QvrEricErsatzbibliothek(void);

} // extern "C"

// Pointer types of the entry points, as the binding keeps them.
using EricBearbeiteVorgangFun = decltype(&EricBearbeiteVorgang);
using EricRueckgabepufferErzeugenFun = decltype(&EricRueckgabepufferErzeugen);
using EricRueckgabepufferFreigebenFun = decltype(&EricRueckgabepufferFreigeben);
using EricRueckgabepufferInhaltFun = decltype(&EricRueckgabepufferInhalt);
using EricRueckgabepufferLaengeFun = decltype(&EricRueckgabepufferLaenge);
using EricHoleFinanzamtLandNummernFun = decltype(&EricHoleFinanzamtLandNummern);
using EricHoleFinanzaemterFun = decltype(&EricHoleFinanzaemter);
using EricPruefeSteuernummerFun = decltype(&EricPruefeSteuernummer);
using EricChangePasswordFun = decltype(&EricChangePassword);
using EricCloseHandleToCertificateFun = decltype(&EricCloseHandleToCertificate);
using EricCreateTHFun = decltype(&EricCreateTH);
using EricGetHandleToCertificateFun = decltype(&EricGetHandleToCertificate);
using EricGetPinStatusFun = decltype(&EricGetPinStatus);
using EricGetPublicKeyFun = decltype(&EricGetPublicKey);
using EricMakeElsterStnrFun = decltype(&EricMakeElsterStnr);
using QvrEricErsatzbibliothekFun = decltype(&QvrEricErsatzbibliothek);

// Namespaces of the list answers and of the declarations.
#define ERIC_NS_ELSTER "http://www.elster.de/2002/XMLSchema"
// The list answers' namespaces are the stand-in's own; the program reads the
// lists by element names only.
#define ERIC_NS_LANDNUMMERN "urn:qvr:eric:HoleFinanzamtLandNummern:1.0"
#define ERIC_NS_FINANZAEMTER "urn:qvr:eric:HoleFinanzaemter:1.0"
