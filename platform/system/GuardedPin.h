#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <functional>
#include <memory>
#include <span>

// A certificate PIN in memory: its UTF-8 bytes in libsodium's guarded
// allocation (locked in memory, marked not to be dumped, between guard
// pages), nowhere else. Copies share the one allocation; release() wipes it
// for every copy, the last copy frees it.
class GuardedPin
{
public:
    GuardedPin() = default;
    // Copies the text into guarded memory. Throws std::runtime_error (German
    // text) when none can be had.
    explicit GuardedPin(QStringView pText);

    // pLaenge bytes filled in place by pFuellen, which writes at most pLaenge
    // bytes and returns the number written, or -1 for none (the bytes are
    // wiped and the PIN is empty). For texts that are opened straight into
    // guarded memory.
    static GuardedPin fill(std::size_t pLaenge, const std::function<long(unsigned char *)> &pFuellen);

    bool isEmpty() const { return size() == 0; }
    // Bytes of the UTF-8 text.
    std::size_t size() const;
    // The UTF-8 text, NUL-terminated, "" when empty; valid until release().
    const char *utf8() const;

    // The PIN as a QString that is wiped when it goes: for comparisons.
    class Text
    {
    public:
        explicit Text(QString pText) : fText(std::move(pText)) {}
        ~Text();
        Text(const Text &) = delete;
        Text &operator=(const Text &) = delete;
        const QString &str() const { return fText; }

    private:
        QString fText;
    };
    Text text() const;
    // A plain copy for a widget that shows the PIN; the widget's text is
    // wiped again with wipe().
    QString plainCopy() const;

    // Wipes the PIN for every copy.
    void release();

    // The whole guarded allocation, wiped or not: for checks that nothing is
    // left in it after release(). Empty when the PIN never had one.
    std::span<const unsigned char> memory() const;

    friend bool operator==(const GuardedPin &a, QStringView b);
    friend bool operator==(const GuardedPin &a, const char *b);

    // Wipes the characters of pText where they lie, also for every QString
    // sharing them (a line edit's own text, when pText came from it), and
    // empties it.
    static void wipe(QString &pText);

private:
    struct Block;
    std::shared_ptr<Block> fBlock;
};
