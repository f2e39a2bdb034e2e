/*
 * Holds an attachment on a background thread, reads at most one SELECT through it, and detaches.
 * laufen is the whole life of the thread: it attaches, waits on fSignal until vorlesen or the
 * destructor sets fAuftrag, reads through lesen and lets go. fZustand goes from Anmelden to
 * Angemeldet, through Lesen and back when there is a read, and ends at Beendet; a failed attach
 * leads to Beendet directly. Callers follow these steps by waiting on fSignal under fMutex.
 */
#include "platform/dataset/FirebirdVorstart.h"

#include "platform/dataset/Field.h"
#include "platform/dataset/FirebirdStatement.h"

#include <system_error>

namespace {

void anhaengen(QByteArray &pDpb, char pKennung, const QByteArray &pWert)
{
    // a parameter of the version-1 block holds at most 255 bytes
    const QByteArray wert = pWert.left(255);
    // Tag, one length byte, value: UTF8 becomes its tag, the byte 4 and the four letters.
    pDpb += pKennung;
    pDpb += char(wert.size());
    pDpb += wert;
}

// The first column of the row fetched last; nullopt for a type other than a number.
std::optional<QVariant> ersterWertVon(const TFirebirdStatement &pAnweisung)
{
    using Kind = TFirebirdStatement::Kind;
    if (pAnweisung.columnCount() < 1)
        return std::nullopt;
    if (pAnweisung.isNull(0))
        return QVariant();
    switch (pAnweisung.kind(0)) {
    case Kind::Integer:
        return QVariant(pAnweisung.integer(0));
    case Kind::Decimal:
    case Kind::Float:
        return QVariant(pAnweisung.number(0));
    default:
        return std::nullopt;
    }
}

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
        // laufen leaves Lesen under fMutex before it detaches, so fHandle is still attached here.
        // A thread that is still attaching is not broken off; the join waits for it, and it then
        // finds fAbbrechen set.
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
    // pGelesen was not moved away in this case. It is called after the lock is released, so it may
    // call back into this object.
    if (ohneAnmeldung && pGelesen)
        pGelesen();
}

void TFirebirdVorstart::beendetAbwarten()
{
    std::unique_lock lock(fMutex);
    // The second half lets the caller go when no read was asked for, although the attachment is
    // still held; otherwise it would wait for an end that only vorlesen or the destructor sets
    // off.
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
        // Taken under the lock that sets Beendet: an earlier vorlesen has stored its callback,
        // which is called below, while a later one sees Beendet and calls its own. None is lost or
        // called twice.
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
        // fAbbrechen is tested and Lesen set under one lock: the destructor either comes first and
        // no read starts, or it finds Lesen and cancels.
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
        // Called with no lock held and before the detach. Beendet is set only after it returns, so
        // the callback must not call ersterWert or beendetAbwarten here: they would wait for this
        // very thread.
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
    TFirebirdReadTransaction transaktion(fHandle, TFirebirdReadTransaction::View::ReadCommitted);
    if (!transaktion)
        return;
    try {
        TFirebirdStatement anweisung(fHandle, transaktion.handle(), pSelect);
        const std::optional<TFirebirdParameter::Row> zeile = anweisung.row(pWerte);
        if (!zeile)
            return;   // a value the statement's parameter cannot take: nothing read
        anweisung.execute(transaktion.handle(), &*zeile);
        bool erste = true;
        // The rows after the first are fetched only for the pages they visit. fAbbrechen is atomic
        // because it is read here without fMutex.
        while (!fAbbrechen && anweisung.fetch()) {
            if (erste)
                fErsterWert = ersterWertVon(anweisung);
            erste = false;
        }
    } catch (const EDatabaseError &) {
        // refused or broken off: the read ends unreported
    }
}
