#include "common/BetragInWorten.h"

#include "platform/format/QVRFormat.h"

#include <cstdlib>

namespace BetragInWorten {

namespace {

const char *const kEiner[] = {"",       "ein",    "zwei",     "drei",     "vier",     "fünf",    "sechs",
                              "sieben", "acht",   "neun",     "zehn",     "elf",      "zwölf",   "dreizehn",
                              "vierzehn", "fünfzehn", "sechzehn", "siebzehn", "achtzehn", "neunzehn"};
const char *const kZehner[] = {"", "", "zwanzig", "dreißig", "vierzig", "fünfzig", "sechzig", "siebzig", "achtzig",
                               "neunzig"};

// 1 to 999; "ein" for a one at the end (the caller decides on "eins").
QString unterTausend(int n)
{
    QString s;
    if (n >= 100) {
        s += QString::fromUtf8(kEiner[n / 100]) + QStringLiteral("hundert");
        n %= 100;
    }
    if (n >= 20) {
        if (n % 10)
            s += QString::fromUtf8(kEiner[n % 10]) + QStringLiteral("und");
        s += QString::fromUtf8(kZehner[n / 10]);
    } else if (n > 0) {
        s += QString::fromUtf8(kEiner[n]);
    }
    return s;
}

} // namespace

QString zahl(qint64 aZahl)
{
    if (aZahl < 0 || aZahl >= 1000000000)
        return QString();
    if (aZahl == 0)
        return QStringLiteral("null");
    const int millionen = int(aZahl / 1000000);
    const int tausend = int(aZahl / 1000 % 1000);
    const int rest = int(aZahl % 1000);
    QString s;
    if (millionen == 1)
        s += QStringLiteral("eine Million ");
    else if (millionen > 1)
        s += unterTausend(millionen) + QStringLiteral(" Millionen ");
    if (tausend > 0)
        s += unterTausend(tausend) + QStringLiteral("tausend");
    s += unterTausend(rest);
    // a one at the very end is "eins" (einundzwanzig stays)
    if (rest % 100 == 1)
        s += QLatin1Char('s');
    return s.trimmed();
}

QString text(double aBetrag)
{
    const qint64 cent = std::llabs(QVRFormat::cents(aBetrag));
    const qint64 euro = cent / 100;
    const QString worte = zahl(euro);
    if (worte.isEmpty())
        return QString();
    QString s = (euro == 1 ? QStringLiteral("ein") : worte) + QStringLiteral(" Euro");
    if (cent % 100)
        s += QStringLiteral(" und ") + (cent % 100 == 1 ? QStringLiteral("ein") : zahl(cent % 100))
             + QStringLiteral(" Cent");
    return s;
}

QString aufQuittung(const QString &aGespeichert, double aBetrag)
{
    return aGespeichert.trimmed().isEmpty() ? text(aBetrag) : aGespeichert;
}

} // namespace BetragInWorten
