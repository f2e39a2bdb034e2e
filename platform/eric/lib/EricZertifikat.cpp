#include "platform/eric/lib/EricZertifikat.h"

#include "platform/system/ZertifikatDatei.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

#include <map>
#include <memory>

namespace EricZertifikat {

namespace {

struct P12Frei { void operator()(PKCS12 *p) const { PKCS12_free(p); } };
struct KeyFrei { void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); } };
struct X509Frei { void operator()(X509 *x) const { X509_free(x); } };
struct BioFrei { void operator()(BIO *b) const { BIO_free(b); } };

struct Zertifikat
{
    std::unique_ptr<PKCS12, P12Frei> p12;
    bool brauchtPin = true;
};

std::map<EricZertifikatHandle, Zertifikat> &offene()
{
    static std::map<EricZertifikatHandle, Zertifikat> handles;
    return handles;
}

// Older certificate files use ciphers that OpenSSL 3 keeps in its legacy provider.
void legacyLaden()
{
    static const bool geladen = [] {
        OSSL_PROVIDER_try_load(nullptr, "legacy", 1);
        return true;
    }();
    (void)geladen;
}

} // namespace

int oeffnen(const QString &pfad, EricZertifikatHandle &handle, std::uint32_t &pinBenoetigt)
{
    legacyLaden();
    QByteArray inhalt;
    QString fehler;
    if (!ZertifikatDatei::lesen(pfad, inhalt, fehler))
        return ERIC_CRYPT_DATEI_FEHLT;
    const auto *p = reinterpret_cast<const unsigned char *>(inhalt.constData());
    std::unique_ptr<PKCS12, P12Frei> p12(d2i_PKCS12(nullptr, &p, static_cast<long>(inhalt.size())));
    if (!p12)
        return ERIC_CRYPT_KEIN_ZERTIFIKAT;
    Zertifikat z;
    // A file sealed without a password opens with the empty one.
    z.brauchtPin = !(PKCS12_mac_present(p12.get()) == 0 || PKCS12_verify_mac(p12.get(), nullptr, 0) == 1
                     || PKCS12_verify_mac(p12.get(), "", 0) == 1);
    z.p12 = std::move(p12);
    static EricZertifikatHandle naechster = 0x1000;
    handle = ++naechster;
    pinBenoetigt = z.brauchtPin ? 1 : 0;
    offene().emplace(handle, std::move(z));
    return ERIC_OK;
}

int schliessen(EricZertifikatHandle handle)
{
    return offene().erase(handle) == 1 ? ERIC_OK : ERIC_CRYPT_HANDLE_UNGUELTIG;
}

bool gueltig(EricZertifikatHandle handle)
{
    return offene().count(handle) == 1;
}

bool brauchtPin(EricZertifikatHandle handle)
{
    const auto it = offene().find(handle);
    return it == offene().end() || it->second.brauchtPin;
}

int pruefePin(EricZertifikatHandle handle, const char *pin, QByteArray &oeffentlicherSchluessel,
              QString &meldung)
{
    const auto it = offene().find(handle);
    if (it == offene().end()) {
        meldung = QStringLiteral("Das Zertifikat ist nicht geöffnet.");
        return ERIC_CRYPT_HANDLE_UNGUELTIG;
    }
    Zertifikat &z = it->second;
    if (z.brauchtPin && (!pin || !*pin)) {
        meldung = QStringLiteral("Das Zertifikat braucht eine PIN.");
        return ERIC_CRYPT_PIN_FALSCH;
    }
    if (z.brauchtPin && PKCS12_verify_mac(z.p12.get(), pin, -1) != 1) {
        meldung = QStringLiteral("Die PIN des Zertifikats ist nicht richtig.");
        return ERIC_CRYPT_PIN_FALSCH;
    }
    EVP_PKEY *key = nullptr;
    X509 *cert = nullptr;
    if (PKCS12_parse(z.p12.get(), z.brauchtPin ? pin : "", &key, &cert, nullptr) != 1) {
        meldung = QStringLiteral("Das Zertifikat lässt sich mit dieser PIN nicht öffnen.");
        return ERIC_CRYPT_PIN_FALSCH;
    }
    std::unique_ptr<EVP_PKEY, KeyFrei> keyHalter(key);
    std::unique_ptr<X509, X509Frei> certHalter(cert);
    if (!key) {
        meldung = QStringLiteral("Das Zertifikat enthält keinen Schlüssel.");
        return ERIC_CRYPT_KEIN_ZERTIFIKAT;
    }
    std::unique_ptr<BIO, BioFrei> bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_PUBKEY(bio.get(), key);
    char *daten = nullptr;
    const long laenge = BIO_get_mem_data(bio.get(), &daten);
    oeffentlicherSchluessel = QByteArray(daten, static_cast<qsizetype>(laenge));
    return ERIC_OK;
}

} // namespace EricZertifikat
