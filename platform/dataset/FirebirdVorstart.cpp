#include "platform/dataset/FirebirdVorstart.h"

#include <QByteArray>

namespace {

void anhaengen(QByteArray &pDpb, char pKennung, const QByteArray &pWert)
{
    // a parameter of the version-1 block holds at most 255 bytes
    const QByteArray wert = pWert.left(255);
    pDpb += pKennung;
    pDpb += char(wert.size());
    pDpb += wert;
}

} // namespace

TFirebirdVorstart::TFirebirdVorstart(const QString &pDatei, const QString &pBenutzer, const QString &pPasswort)
{
    QByteArray dpb(1, char(isc_dpb_version1));
    anhaengen(dpb, isc_dpb_user_name, pBenutzer.toUtf8());
    anhaengen(dpb, isc_dpb_password, pPasswort.toUtf8());
    anhaengen(dpb, isc_dpb_lc_ctype, QByteArrayLiteral("UTF8"));
    fThread = std::thread([this, datei = pDatei.toLocal8Bit(), dpb] {
        ISC_STATUS_ARRAY status = {};
        isc_db_handle handle = 0;
        if (isc_attach_database(status, 0, datei.constData(), &handle, short(dpb.size()), dpb.constData()) == 0)
            fHandle = handle;
    });
}

TFirebirdVorstart::~TFirebirdVorstart()
{
    if (!abwarten())
        return;
    ISC_STATUS_ARRAY status = {};
    isc_detach_database(status, &fHandle);
}

bool TFirebirdVorstart::abwarten()
{
    if (fThread.joinable())
        fThread.join();
    return fHandle != 0;
}
