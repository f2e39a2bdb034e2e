#include "bookkeeping/BuchungCsvExport.h"

#include "bookkeeping/BO_Buchung.h"
#include "common/QVRFormat.h"
#include "data/DTO_Buchung.h"

#include <QSaveFile>

#include <cstdlib>

namespace {

const QString kTrenner = QStringLiteral(";;;");
constexpr int kAbrechnungKonto = 88;

// Unicode of the bytes 0x80 to 0x9F; 0 where the code page has no character
// (those bytes stand for the control character of the same number).
constexpr char16_t kSonderzeichen[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char kodieren(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        if (kSonderzeichen[i] == c)
            return static_cast<char>(0x80 + i);
        if (kSonderzeichen[i] == 0 && c == 0x80 + i)
            return static_cast<char>(c);
    }
    return '?';
}

QString ganz(int n) { return QString::number(n); }

} // namespace

QByteArray BuchungCsvExport::windows1252(const QString &pText)
{
    QByteArray out;
    out.reserve(pText.size());
    for (qsizetype i = 0; i < pText.size(); ++i) {
        const QChar c = pText.at(i);
        if (c.isHighSurrogate() && i + 1 < pText.size() && pText.at(i + 1).isLowSurrogate()) {
            out.append('?');
            ++i;
            continue;
        }
        out.append(kodieren(c.unicode()));
    }
    return out;
}

QString BuchungCsvExport::betrag(double pWert)
{
    const qint64 zehntausendstel = QVRFormat::roundHalfEven(pWert * 10000.0);
    const quint64 betragAbs = static_cast<quint64>(std::llabs(zehntausendstel));
    QString text = QString::number(betragAbs / 10000);
    const quint64 rest = betragAbs % 10000;
    if (rest != 0) {
        QString nachkomma = QStringLiteral("%1").arg(rest, 4, 10, QLatin1Char('0'));
        while (nachkomma.endsWith(QLatin1Char('0')))
            nachkomma.chop(1);
        text += QLatin1Char(',') + nachkomma;
    }
    return zehntausendstel < 0 ? QLatin1Char('-') + text : text;
}

QString BuchungCsvExport::textMaskieren(const QString &pText)
{
    QString out;
    out.reserve(pText.size());
    for (const QChar c : pText) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u';': out += QStringLiteral("\\s"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        default: out += c;
        }
    }
    return out;
}

QString BuchungCsvExport::kopfZeile()
{
    return QStringLiteral("laufende nr.;;;Belegnummer;;;Datum;;;Gegenkonto;;;Finanzkonto;;;Betrag ideell;;;"
                          "Verm. Ideell;;;wirt. Betrag;;;zweckbetrieb;;;% Ideell;;;% Vermögen;;;"
                          "% Wirtschafts;;;% Zweck;;;Text;;;Ust Konto;;;UStSatz;;;Ust gesamt;;;Ust Ideell;;;"
                          "Ust Verm;;;Ust Wirtsch;;;Ust Zweck;;;Betrag");
}

QString BuchungCsvExport::zeile(const BuchungDTO &b)
{
    const QStringList felder{
        ganz(b.ID),           ganz(b.BelegNr),           QVRFormat::dateToStr(b.Datum), ganz(b.GKontoNr),
        ganz(b.FKontoNr),     betrag(b.IBetrag),         betrag(b.VBetrag),             betrag(b.WBetrag),
        betrag(b.ZBetrag),    betrag(b.IAnteil),         betrag(b.VAnteil),             betrag(b.WAnteil),
        betrag(b.ZAnteil),    textMaskieren(b.Bemerkung), ganz(b.SKontoNR),             betrag(b.SProzent),
        betrag(b.SBetrag),    betrag(b.ISteuer),         betrag(b.VSteuer),             betrag(b.WSteuer),
        betrag(b.ZSteuer),    betrag(b.Betrag)};
    return felder.join(kTrenner);
}

QStringList BuchungCsvExport::zeilen(int pVereinID)
{
    QStringList result{kopfZeile()};
    const TDTOList<BuchungDTO> liste = BuchungBO::getInstance()->getBuchungList(pVereinID);
    for (const auto &[k, b] : liste) {
        if (b->FKontoNr != kAbrechnungKonto)
            result << zeile(*b);
    }
    return result;
}

QString BuchungCsvExport::schreiben(const QStringList &pZeilen, const QString &pFilename)
{
    QSaveFile file(pFilename);
    if (!file.open(QIODevice::WriteOnly)) {
        return QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
            .arg(pFilename, file.errorString());
    }
    for (const QString &z : pZeilen) {
        file.write(windows1252(z));
        file.write("\r\n", 2);
    }
    if (!file.commit()) {
        return QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
            .arg(pFilename, file.errorString());
    }
    return QString();
}
