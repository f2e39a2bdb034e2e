#pragma once

// The seed files' variants of the fuzz driver that take the readers' rarer
// ways, and a device that reads like a pipe.

#include "data/Windows1252.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <vector>

namespace FuzzVorlagen {

// The sections of an older file: a 4-byte length before each text.
inline bool abschnitte(const QByteArray &d, std::vector<QByteArray> &pTeile)
{
    qsizetype i = 0;
    while (i + 4 <= d.size()) {
        const auto *b = reinterpret_cast<const uchar *>(d.constData() + i);
        const qint64 l = qint64(quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24);
        if (l > d.size() - i - 4)
            return false;
        pTeile.push_back(d.mid(i + 4, l));
        i += 4 + l;
    }
    return i == d.size();
}

// The sections as an older file again.
inline QByteArray zusammen(const std::vector<QByteArray> &pTeile)
{
    QByteArray d;
    for (const QByteArray &t : pTeile) {
        const quint32 l = quint32(t.size());
        const char kopf[4] = {char(l), char(l >> 8), char(l >> 16), char(l >> 24)};
        d.append(kopf, 4).append(t);
    }
    return d;
}

// The sections of an older file with pVersion in the header's second line;
// false when it has no such header.
inline bool kopfVersion(std::vector<QByteArray> &pTeile, int pVersion)
{
    if (pTeile.empty())
        return false;
    QList<QByteArray> kopf = pTeile[0].split('\n');
    if (kopf.size() < 2)
        return false;
    kopf[1] = QByteArray::number(pVersion) + '\r';
    pTeile[0] = kopf.join('\n');
    return true;
}

// The older file with its text sections after a byte-order mark, in UTF-8
// (pArt 0), UTF-16LE (1) or UTF-16BE (2); the XML part stays as it is.
inline QByteArray mitBom(std::vector<QByteArray> pTeile, int pArt)
{
    for (std::size_t i = 0; i < pTeile.size() && i < 11; ++i) {
        if (pTeile[i].isEmpty())
            continue;
        const QString text = decodeWindows1252(pTeile[i]);
        if (pArt == 0) {
            pTeile[i] = "\xEF\xBB\xBF" + text.toUtf8();
        } else {
            QStringEncoder kodieren(pArt == 1 ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
            pTeile[i] = (pArt == 1 ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF")) + QByteArray(kodieren(text));
        }
    }
    return zusammen(pTeile);
}

// The backup with its "DateiVersion" behind the lists, before the root's end
// tag; empty when it has none.
inline QByteArray versionHinten(const QByteArray &pDatei)
{
    const qsizetype a = pDatei.indexOf("<DateiVersion>");
    const qsizetype e = pDatei.indexOf("</DateiVersion>", a);
    if (a < 0 || e < 0)
        return {};
    const qsizetype laenge = e + qsizetype(std::strlen("</DateiVersion>")) - a;
    const QByteArray element = pDatei.mid(a, laenge);
    QByteArray d = pDatei;
    d.remove(a, laenge);
    const qsizetype ende = d.lastIndexOf("</");
    return ende < 0 ? QByteArray() : d.insert(ende, element);
}

// The backup with pVersion as its "DateiVersion"; empty when it has none.
inline QByteArray mitVersion(const QByteArray &pDatei, int pVersion)
{
    const QByteArray anfang = "<DateiVersion>";
    const qsizetype a = pDatei.indexOf(anfang);
    const qsizetype e = pDatei.indexOf("</DateiVersion>", a);
    if (a < 0 || e < 0)
        return {};
    QByteArray d = pDatei;
    return d.replace(a + anfang.size(), e - a - anfang.size(), QByteArray::number(pVersion));
}

// A device that gives its bytes only in order and a piece at a time, as a
// pipe does: its size is not known beforehand.
class FolgeGeraet : public QIODevice
{
public:
    FolgeGeraet(const QByteArray &pDaten, qint64 pStueck) : fDaten(pDaten), fStueck(std::max<qint64>(1, pStueck))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return fDaten.size() - fStelle + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *pZiel, qint64 pHoechstens) override
    {
        const qint64 n = std::min({pHoechstens, fStueck, qint64(fDaten.size()) - fStelle});
        std::memcpy(pZiel, fDaten.constData() + fStelle, std::size_t(n));
        fStelle += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const QByteArray fDaten;
    const qint64 fStueck;
    qint64 fStelle = 0;
};

} // namespace FuzzVorlagen
