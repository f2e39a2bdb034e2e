#include "platform/dataset/FirebirdVorstart.h"

#include "platform/dataset/FirebirdParameter.h"
#include "platform/dataset/FirebirdZahlen.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <system_error>
#include <vector>

namespace {

void anhaengen(QByteArray &pDpb, char pKennung, const QByteArray &pWert)
{
    // a parameter of the version-1 block holds at most 255 bytes
    const QByteArray wert = pWert.left(255);
    pDpb += pKennung;
    pDpb += char(wert.size());
    pDpb += wert;
}

// The columns of a prepared statement with buffers to fetch into.
class Ergebnis
{
public:
    // false when the engine cannot describe them
    bool beschreiben(isc_stmt_handle &pStatement)
    {
        ISC_STATUS_ARRAY status = {};
        anlegen(8);
        if (isc_dsql_describe(status, &pStatement, SQL_DIALECT_V6, fSqlda))
            return false;
        if (fSqlda->sqld > fSqlda->sqln) {
            anlegen(fSqlda->sqld);
            if (isc_dsql_describe(status, &pStatement, SQL_DIALECT_V6, fSqlda))
                return false;
        }
        fPuffer.resize(fSqlda->sqld);
        fAnzeiger.resize(fSqlda->sqld);
        for (int i = 0; i < fSqlda->sqld; ++i) {
            XSQLVAR &var = fSqlda->sqlvar[i];
            const bool varying = (var.sqltype & ~1) == SQL_VARYING;
            fPuffer[i].assign(std::size_t(var.sqllen) + (varying ? sizeof(short) : 0) + 1, 0);
            var.sqldata = fPuffer[i].data();
            var.sqlind = &fAnzeiger[i];
            var.sqltype |= 1;
        }
        return true;
    }
    XSQLDA *sqlda() const { return fSqlda; }

    // The first column of the row fetched last; nullopt for a type other than a number.
    std::optional<QVariant> ersterWert() const
    {
        if (fSqlda->sqld < 1)
            return std::nullopt;
        const XSQLVAR &var = fSqlda->sqlvar[0];
        if (*var.sqlind < 0)
            return QVariant();
        switch (var.sqltype & ~1) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            const qint64 x = FirebirdZahlen::ganzzahl(var, var.sqldata);
            // a scaled one multiplied by 10^scale, as the program's connection gives it
            return var.sqlscale < 0 ? QVariant(double(x) * std::pow(10.0, double(var.sqlscale))) : QVariant(x);
        }
        case SQL_DOUBLE: {
            double x;
            std::memcpy(&x, var.sqldata, sizeof x);
            return QVariant(x);
        }
        default:
            return std::nullopt;
        }
    }

private:
    void anlegen(int pAnzahl)
    {
        fSpeicher.assign(XSQLDA_LENGTH(pAnzahl), 0);
        fSqlda = reinterpret_cast<XSQLDA *>(fSpeicher.data());
        fSqlda->version = SQLDA_VERSION1;
        fSqlda->sqln = short(pAnzahl);
    }

    std::vector<char> fSpeicher;
    XSQLDA *fSqlda = nullptr;
    std::vector<std::vector<char>> fPuffer;
    std::vector<short> fAnzeiger;
};

} // namespace

TFirebirdVorstart::TFirebirdVorstart(const QString &pDatei, const QString &pBenutzer, const QString &pPasswort)
{
    QByteArray dpb(1, char(isc_dpb_version1));
    anhaengen(dpb, isc_dpb_user_name, pBenutzer.toUtf8());
    anhaengen(dpb, isc_dpb_password, pPasswort.toUtf8());
    anhaengen(dpb, isc_dpb_lc_ctype, QByteArrayLiteral("UTF8"));
    try {
        fThread = std::thread(&TFirebirdVorstart::laufen, this, pDatei.toLocal8Bit(), dpb);
    } catch (const std::system_error &) {
        // no thread to be had: the program's connection starts the engine itself
        fZustand = Zustand::Beendet;
    }
}

TFirebirdVorstart::~TFirebirdVorstart()
{
    {
        std::lock_guard lock(fMutex);
        fAbbrechen = true;
        fAuftrag = true;
        if (fZustand == Zustand::Lesen) {
            // the engine ends the statement at its next check, or the next call when none runs
            ISC_STATUS_ARRAY status = {};
            fb_cancel_operation(status, &fHandle, fb_cancel_raise);
        }
    }
    fSignal.notify_all();
    if (fThread.joinable())
        fThread.join();
}

bool TFirebirdVorstart::abwarten()
{
    std::unique_lock lock(fMutex);
    fSignal.wait(lock, [this] { return fZustand != Zustand::Anmelden; });
    return fZustand != Zustand::Beendet;
}

void TFirebirdVorstart::vorlesen(const QString &pSelect, const QVariantList &pWerte, std::function<void()> pGelesen)
{
    bool ohneAnmeldung = false;
    {
        std::lock_guard lock(fMutex);
        if (fAuftrag)
            return;
        fAuftrag = true;
        ohneAnmeldung = fZustand == Zustand::Beendet;
        if (!ohneAnmeldung) {
            fSelect = pSelect.toUtf8();
            fWerte = pWerte;
            fGelesen = std::move(pGelesen);
        }
    }
    fSignal.notify_all();
    if (ohneAnmeldung && pGelesen)
        pGelesen();
}

void TFirebirdVorstart::beendetAbwarten()
{
    std::unique_lock lock(fMutex);
    fSignal.wait(lock, [this] { return fZustand == Zustand::Beendet || (!fAuftrag && fZustand != Zustand::Anmelden); });
}

std::optional<QVariant> TFirebirdVorstart::ersterWert()
{
    beendetAbwarten();
    std::lock_guard lock(fMutex);
    return fErsterWert;
}

void TFirebirdVorstart::laufen(const QByteArray &pDatei, const QByteArray &pDpb)
{
    ISC_STATUS_ARRAY status = {};
    isc_db_handle handle = 0;
    const bool angemeldet =
        isc_attach_database(status, 0, pDatei.constData(), &handle, short(pDpb.size()), pDpb.constData()) == 0;
    std::function<void()> gelesen;
    {
        std::lock_guard lock(fMutex);
        fHandle = handle;
        fZustand = angemeldet ? Zustand::Angemeldet : Zustand::Beendet;
        if (!angemeldet)
            gelesen = std::move(fGelesen);
    }
    fSignal.notify_all();
    if (!angemeldet) {
        // a read asked for already ends here
        if (gelesen)
            gelesen();
        return;
    }

    QByteArray select;
    QVariantList werte;
    {
        std::unique_lock lock(fMutex);
        fSignal.wait(lock, [this] { return fAuftrag; });
        if (!fAbbrechen && !fSelect.isEmpty()) {
            select = fSelect;
            werte = fWerte;
            fZustand = Zustand::Lesen;
        }
    }
    if (!select.isEmpty()) {
        lesen(select, werte);
        {
            // no break-off once the read is over: the handle is detached next
            std::lock_guard lock(fMutex);
            fZustand = Zustand::Angemeldet;
            if (!fAbbrechen)
                gelesen = std::move(fGelesen);
        }
        fSignal.notify_all();
        if (gelesen)
            gelesen();
    }
    isc_detach_database(status, &handle);
    {
        std::lock_guard lock(fMutex);
        fHandle = 0;
        fZustand = Zustand::Beendet;
    }
    fSignal.notify_all();
}

void TFirebirdVorstart::lesen(const QByteArray &pSelect, const QVariantList &pWerte)
{
    ISC_STATUS_ARRAY status = {};
    isc_tr_handle transaktion = 0;
    static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                               isc_tpb_nowait};
    if (isc_start_transaction(status, &transaktion, 1, &fHandle, short(sizeof tpb), tpb))
        return;
    isc_stmt_handle anweisung = 0;
    if (isc_dsql_allocate_statement(status, &fHandle, &anweisung) == 0) {
        Ergebnis ergebnis;
        try {
            if (isc_dsql_prepare(status, &transaktion, &anweisung, 0, pSelect.constData(), SQL_DIALECT_V6, nullptr) == 0
                && ergebnis.beschreiben(anweisung)) {
                std::unique_ptr<TFirebirdParameter> parameter = TFirebirdParameter::beschreiben(anweisung);
                TFirebirdParameter::Zeile zeile;
                XSQLDA *eingabe = nullptr;
                if (parameter && parameter->anzahl() == pWerte.size()) {
                    zeile = parameter->neueZeile();
                    for (int i = 0; i < pWerte.size(); ++i)
                        parameter->setValue(zeile, i, pWerte.at(i));
                    eingabe = parameter->anzahl() > 0 ? parameter->binden(zeile) : nullptr;
                    if (isc_dsql_execute(status, &transaktion, &anweisung, SQL_DIALECT_V6, eingabe) == 0) {
                        bool erste = true;
                        while (!fAbbrechen && isc_dsql_fetch(status, &anweisung, SQL_DIALECT_V6, ergebnis.sqlda()) == 0) {
                            if (erste)
                                fErsterWert = ergebnis.ersterWert();
                            erste = false;
                        }
                    }
                }
            }
        } catch (const std::exception &) {
            // a value the statement's parameter cannot take: nothing read
        }
        isc_dsql_free_statement(status, &anweisung, DSQL_drop);
    }
    // it wrote nothing
    isc_rollback_transaction(status, &transaktion);
}
