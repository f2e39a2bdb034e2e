#pragma once

#include "platform/report/PdfPage.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <vector>

class QIODevice;

// Bytes of a document as they come: large pieces (page content) are kept as
// they were handed over instead of being copied into one growing block.
class TPdfBytes
{
public:
    TPdfBytes &operator+=(const QByteArray &bytes);
    TPdfBytes &operator+=(const char *text);
    void take(QByteArray &&bytes);
    qsizetype size() const { return m_size; }
    // False when the device took less than all.
    bool writeTo(QIODevice &device);

private:
    std::vector<QByteArray> m_pieces;
    QByteArray m_tail;          // small pieces since the last large one
    qsizetype m_size = 0;
};

// A PDF document put together from finished pages in their order: each page
// is written as it comes and nothing of it is kept but its place; images are
// written once however many pages show them, the fonts at the end with the
// glyphs all pages showed.
class TPdfDocument
{
public:
    TPdfDocument(TPdfFonts &fonts, const QString &title, const QString &author, const QString &creator);
    TPdfDocument(const TPdfDocument &) = delete;
    TPdfDocument &operator=(const TPdfDocument &) = delete;

    void addPage(TPdfPage &&page);
    // Ends the document (an empty one has one blank A4 page), made at
    // created, and writes it to device. Font: a font's objects could not be
    // made (zlib found no memory); nothing reached the device.
    enum class Finish { Written, Device, Font };
    Finish finish(const QDateTime &created, QIODevice &device);

private:
    int reserve(int count = 1);
    void beginObject(int number);
    int imageObject(const QImage &image);
    QByteArray info(const QDateTime &created) const;

    TPdfFonts &m_fonts;
    const QString m_title;
    const QString m_author;
    const QString m_creator;
    TPdfBytes m_bytes;
    std::vector<qsizetype> m_offsets;       // by object number, 0 for object 0
    std::vector<int> m_pages;               // page objects in order
    std::vector<int> m_faceObjects;         // first object of each face's font, 0 while unused
    QHash<qint64, int> m_images;            // image key -> object
};
