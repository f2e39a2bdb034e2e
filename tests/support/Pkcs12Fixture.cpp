#include "Pkcs12Fixture.h"

#include <QFile>

#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <memory>

bool schreibePkcs12(const QString &pfad, const QString &pin)
{
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"),
                                                            &EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
    if (!key || !cert)
        return false;
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 60L * 60 * 24 * 365);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME *name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("Testverein"), -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0)
        return false;
    const QByteArray pass = pin.toUtf8();
    PKCS12 *p12 = pin.isEmpty()
                      ? PKCS12_create(nullptr, "Testverein", key.get(), cert.get(), nullptr, -1, -1, 0, -1, 0)
                      : PKCS12_create(pass.constData(), "Testverein", key.get(), cert.get(), nullptr, 0, 0, 0, 0, 0);
    if (!p12)
        return false;
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> halter(p12, &PKCS12_free);
    unsigned char *der = nullptr;
    const int laenge = i2d_PKCS12(p12, &der);
    if (laenge <= 0)
        return false;
    const QByteArray bytes(reinterpret_cast<const char *>(der), laenge);
    OPENSSL_free(der);
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
