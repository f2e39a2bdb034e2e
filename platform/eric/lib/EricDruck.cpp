#include "platform/eric/lib/EricDruck.h"

#include "platform/system/QVRSaveFile.h"

#include <vector>

namespace EricDruck {

namespace {

constexpr int kZeilenJeSeite = 48;

// The byte of a character in the PDF's WinAnsi encoding, '?' when it has none.
// Covers every character of ISO-8859-15 (Š š Ž ž Œ œ Ÿ € lie in 0x80-0x9F).
char winAnsi(char16_t u)
{
    static constexpr char16_t kOben[32] = {
        u'€', 0,      u'‚', u'ƒ', u'„', u'…', u'†', u'‡', u'ˆ', u'‰', u'Š', u'‹', u'Œ', 0,      u'Ž', 0,
        0,    u'‘', u'’', u'“', u'”', u'•', u'–', u'—', u'˜', u'™', u'š', u'›', u'œ', 0,      u'ž', u'Ÿ'};
    if (u < 0x20)
        return ' ';
    if (u < 0x80 || (u >= 0xA0 && u < 0x100))
        return static_cast<char>(u);
    for (int i = 0; i < 32; ++i)
        if (kOben[i] == u)
            return static_cast<char>(0x80 + i);
    return '?';
}

// A text in the PDF's WinAnsi encoding, as a literal string with escapes.
QByteArray pdfText(const QString &text)
{
    QByteArray out("(");
    for (const QChar c : text) {
        const char b = winAnsi(c.unicode());
        if (b == '(' || b == ')' || b == '\\')
            out.append('\\');
        out.append(b);
    }
    out.append(')');
    return out;
}

QByteArray seitenInhalt(const QString &titel, const QStringList &zeilen, const QString &fuss,
                        int seite, int seiten)
{
    QByteArray s;
    s += "BT /F2 14 Tf 56 800 Td " + pdfText(titel) + " Tj ET\n";
    s += "BT /F1 10 Tf 56 770 Td 14 TL\n";
    for (const QString &z : zeilen)
        s += pdfText(z) + " Tj T*\n";
    s += "ET\n";
    const QString unten = fuss + QStringLiteral("    Seite ") + QString::number(seite)
                          + QStringLiteral(" von ") + QString::number(seiten);
    s += "BT /F1 8 Tf 56 30 Td " + pdfText(unten) + " Tj ET\n";
    return s;
}

} // namespace

bool schreibePdf(const QString &pfad, const QString &titel, const QStringList &zeilen,
                 const QString &fussText, QString &fehler)
{
    std::vector<QStringList> seiten;
    for (qsizetype i = 0; i < zeilen.size(); i += kZeilenJeSeite)
        seiten.push_back(zeilen.mid(i, kZeilenJeSeite));
    if (seiten.empty())
        seiten.emplace_back();
    const int anzahl = static_cast<int>(seiten.size());

    // Objects: 1 catalog, 2 pages, 3 and 4 fonts, then page and content per page.
    std::vector<QByteArray> objekte;
    objekte.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    QByteArray kids;
    for (int i = 0; i < anzahl; ++i)
        kids += QByteArray::number(5 + 2 * i) + " 0 R ";
    objekte.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(anzahl) + " >>");
    objekte.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    objekte.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
    for (int i = 0; i < anzahl; ++i) {
        objekte.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> /Contents "
                          + QByteArray::number(6 + 2 * i) + " 0 R >>");
        const QByteArray inhalt = seitenInhalt(titel, seiten[static_cast<size_t>(i)], fussText, i + 1, anzahl);
        objekte.push_back("<< /Length " + QByteArray::number(inhalt.size()) + " >>\nstream\n" + inhalt + "endstream");
    }

    QByteArray pdf("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    std::vector<qsizetype> lagen;
    for (size_t i = 0; i < objekte.size(); ++i) {
        lagen.push_back(pdf.size());
        pdf += QByteArray::number(static_cast<qulonglong>(i + 1)) + " 0 obj\n" + objekte[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(static_cast<qulonglong>(objekte.size() + 1)) + "\n0000000000 65535 f \n";
    for (const qsizetype lage : lagen)
        pdf += QByteArray::number(static_cast<qlonglong>(lage)).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(static_cast<qulonglong>(objekte.size() + 1))
           + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(static_cast<qlonglong>(xref)) + "\n%%EOF\n";

    if (const QString grund = QVRSaveFile::schreiben(pfad, pdf); !grund.isEmpty()) {
        fehler = QStringLiteral("Der Ausdruck kann nicht nach ") + pfad + QStringLiteral(" geschrieben werden: ") + grund;
        return false;
    }
    return true;
}

} // namespace EricDruck
