#include "platform/system/GuardedPin.h"

#include <QStringEncoder>

#include <sodium.h>

#include <cstring>
#include <stdexcept>

// sodium_malloc locks the pages and marks them not to be dumped
// (MADV_DONTDUMP); sodium_free wipes them before it gives them back.
struct GuardedPin::Block
{
    explicit Block(std::size_t pKapazitaet) : kapazitaet(pKapazitaet)
    {
        if (sodium_init() < 0)
            throw std::runtime_error("Die Verschlüsselungsbibliothek konnte nicht gestartet werden.");
        daten = static_cast<unsigned char *>(sodium_malloc(kapazitaet));
        if (!daten)
            throw std::runtime_error("Für die PIN ist kein geschützter Speicher zu haben.");
        sodium_memzero(daten, kapazitaet);
    }
    ~Block() { sodium_free(daten); }
    Block(const Block &) = delete;
    Block &operator=(const Block &) = delete;

    void wipe()
    {
        sodium_memzero(daten, kapazitaet);
        laenge = 0;
    }

    unsigned char *daten = nullptr;
    std::size_t kapazitaet = 0;
    std::size_t laenge = 0;
};

GuardedPin::GuardedPin(QStringView pText)
{
    if (pText.isEmpty())
        return;
    QStringEncoder utf8(QStringEncoder::Utf8);
    const auto platz = static_cast<std::size_t>(utf8.requiredSpace(pText.size()));
    fBlock = std::make_shared<Block>(platz + 1);
    char *anfang = reinterpret_cast<char *>(fBlock->daten);
    char *ende = utf8.appendToBuffer(anfang, pText);
    fBlock->laenge = static_cast<std::size_t>(ende - anfang);
}

GuardedPin GuardedPin::fill(std::size_t pLaenge, const std::function<long(unsigned char *)> &pFuellen)
{
    GuardedPin pin;
    if (pLaenge == 0)
        return pin;
    pin.fBlock = std::make_shared<Block>(pLaenge + 1);
    const long n = pFuellen(pin.fBlock->daten);
    if (n <= 0 || static_cast<std::size_t>(n) > pLaenge) {
        pin.fBlock->wipe();
        return pin;
    }
    pin.fBlock->laenge = static_cast<std::size_t>(n);
    return pin;
}

std::size_t GuardedPin::size() const
{
    return fBlock ? fBlock->laenge : 0;
}

const char *GuardedPin::utf8() const
{
    return fBlock ? reinterpret_cast<const char *>(fBlock->daten) : "";
}

GuardedPin::Text::~Text()
{
    wipe(fText);
}

GuardedPin::Text GuardedPin::text() const
{
    return Text(plainCopy());
}

QString GuardedPin::plainCopy() const
{
    return QString::fromUtf8(utf8(), static_cast<qsizetype>(size()));
}

void GuardedPin::release()
{
    if (fBlock)
        fBlock->wipe();
}

std::span<const unsigned char> GuardedPin::memory() const
{
    if (!fBlock)
        return {};
    return {fBlock->daten, fBlock->kapazitaet};
}

bool operator==(const GuardedPin &a, QStringView b)
{
    const GuardedPin andere(b);
    return a.size() == andere.size() && sodium_memcmp(a.utf8(), andere.utf8(), a.size()) == 0;
}

bool operator==(const GuardedPin &a, const char *b)
{
    const std::size_t n = b ? std::strlen(b) : 0;
    return a.size() == n && (n == 0 || sodium_memcmp(a.utf8(), b, n) == 0);
}

void GuardedPin::wipe(QString &pText)
{
    QString::DataPointer &d = pText.data_ptr();
    // Static text (a literal) has no allocation of its own and is read-only.
    if (d.isMutable()) {
        // The whole allocation: characters deleted from a line edit's text
        // lie behind its end.
        char16_t *anfang = d.data() - d.freeSpaceAtBegin();
        sodium_memzero(anfang, static_cast<std::size_t>(d.constAllocatedCapacity()) * sizeof(char16_t));
    }
    pText = QString();
}
