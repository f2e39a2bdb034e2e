#pragma once

// ISO-8859-15 (Latin-9), the encoding of the declarations, through iconv.
// Header-only: the program and the stand-in library both use it.

#include <QByteArray>
#include <QList>
#include <QString>

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace Iso885915 {

namespace detail {

class Iconv
{
public:
    Iconv(const char *to, const char *from) : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("Zeichensatz ISO-8859-15 ist nicht verfügbar.");
    }
    ~Iconv() { iconv_close(m_cd); }
    Iconv(const Iconv &) = delete;
    Iconv &operator=(const Iconv &) = delete;

    // Converts all of in; returns false at the first byte sequence that has no
    // counterpart (in and inLeft then point at it).
    bool convert(char *&in, size_t &inLeft, QByteArray &out)
    {
        char buffer[4096];
        while (inLeft > 0) {
            char *o = buffer;
            size_t oLeft = sizeof buffer;
            const size_t r = iconv(m_cd, &in, &inLeft, &o, &oLeft);
            out.append(buffer, static_cast<qsizetype>(o - buffer));
            if (r == static_cast<size_t>(-1) && errno != E2BIG)
                return false;
        }
        return true;
    }

private:
    iconv_t m_cd;
};

} // namespace detail

// Bytes of text in ISO-8859-15. A character the encoding lacks becomes an XML
// character reference ("&#x2013;"), which keeps an XML document intact.
inline QByteArray encodeXml(const QString &text)
{
    QByteArray utf8 = text.toUtf8();
    detail::Iconv cd("ISO-8859-15", "UTF-8");
    QByteArray out;
    out.reserve(utf8.size());
    char *in = utf8.data();
    size_t left = static_cast<size_t>(utf8.size());
    while (!cd.convert(in, left, out)) {
        // One UTF-8 character that Latin-9 lacks: write it as a reference.
        const QString rest = QString::fromUtf8(in, static_cast<qsizetype>(left));
        const char32_t code = rest.isEmpty() ? U'?' : rest.toUcs4().value(0);
        out.append("&#x" + QByteArray::number(static_cast<uint>(code), 16).toUpper() + ';');
        qsizetype len = 1;
        const auto lead = static_cast<unsigned char>(*in);
        if (lead >= 0xF0) len = 4;
        else if (lead >= 0xE0) len = 3;
        else if (lead >= 0xC0) len = 2;
        in += len;
        left -= static_cast<size_t>(len);
    }
    return out;
}

// Text of ISO-8859-15 bytes (every byte is a character there).
inline QString decode(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    detail::Iconv cd("UTF-8", "ISO-8859-15");
    QByteArray out;
    char *in = copy.data();
    size_t left = static_cast<size_t>(copy.size());
    cd.convert(in, left, out);
    return QString::fromUtf8(out);
}

// The encoding named in the XML declaration at the start of bytes, lower case; empty when none.
inline QByteArray declaredEncoding(const QByteArray &bytes)
{
    if (!bytes.startsWith("<?xml"))
        return {};
    const qsizetype end = bytes.indexOf("?>");
    const QByteArray decl = bytes.left(end < 0 ? 0 : end);
    const qsizetype at = decl.indexOf("encoding");
    if (at < 0)
        return {};
    qsizetype q = at + 8;
    while (q < decl.size() && decl[q] != '"' && decl[q] != '\'')
        ++q;
    if (q >= decl.size())
        return {};
    const char quote = decl[q];
    const qsizetype close = decl.indexOf(quote, q + 1);
    return close < 0 ? QByteArray() : decl.mid(q + 1, close - q - 1).toLower();
}

// Text of an XML document's bytes: ISO-8859-15 when the declaration says so, UTF-8 otherwise.
inline QString decodeXml(const QByteArray &bytes)
{
    const QByteArray enc = declaredEncoding(bytes);
    if (enc == "iso-8859-15" || enc == "latin-9" || enc == "latin9")
        return decode(bytes);
    return QString::fromUtf8(bytes);
}

} // namespace Iso885915
