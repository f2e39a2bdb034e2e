#include "platform/format/QVRFormat.h"

#include "platform/system/Uhr.h"

#include <QHash>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace QVRFormat {

namespace {

// A non-negative decimal number: value = 0.digits × 10^point.
// digits has no leading or trailing zeros; empty means zero.
struct Decimal
{
    std::string digits;
    int point = 0;

    bool isZero() const { return digits.empty(); }
};

void trimZeros(Decimal &d)
{
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0')
        ++lead;
    if (lead > 0) {
        d.digits.erase(0, lead);
        d.point -= int(lead);
    }
    if (d.digits.empty())
        d.point = 0;
}

// The exact decimal expansion of |value| (glibc prints doubles exactly).
Decimal exactDecimal(double value)
{
    Decimal d;
    value = std::fabs(value);
    if (value == 0.0 || !std::isfinite(value))
        return d;
    // to_chars is exact and, unlike printf, ignores the desktop's locale.
    char buf[1200];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific, 770);
    *r.ptr = '\0';
    // the digits in one piece, without the many trailing zeros of the fixed precision
    const char *p = buf;
    const char *first = p++;
    const char *end = p;
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        end = p;
        while (end > first + 2 && end[-1] == '0')
            --end;
    }
    d.digits.reserve(size_t(end - first));
    d.digits.push_back(*first);
    if (end > first + 2)
        d.digits.append(first + 2, end);
    if (*p == 'e')
        d.point = std::atoi(p + 1) + 1;
    trimZeros(d);
    return d;
}

// Keeps the first keep digits, rounding half away from zero on the rest.
Decimal roundDigits(Decimal d, int keep)
{
    if (d.isZero() || int(d.digits.size()) <= keep)
        return d;
    if (keep < 0)
        return Decimal{};
    const bool up = d.digits[size_t(keep)] >= '5';
    d.digits.resize(size_t(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[size_t(i)] == '9') {
            d.digits[size_t(i)] = '0';
            --i;
        }
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.point += 1;
        } else {
            d.digits[size_t(i)] += 1;
        }
    }
    trimZeros(d);
    return d;
}

Decimal roundToDecimals(const Decimal &d, int decimals)
{
    return roundDigits(d, d.point + decimals);
}

// Digits of the integer part ("" when below 1).
std::string integerDigits(const Decimal &d)
{
    std::string out;
    for (int i = 0; i < d.point; ++i)
        out.push_back(i < int(d.digits.size()) ? d.digits[size_t(i)] : '0');
    return out;
}

// Exactly count fraction digits (the value must already be rounded to them).
std::string fractionDigits(const Decimal &d, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        const int idx = d.point + i;
        out.push_back(idx >= 0 && idx < int(d.digits.size()) ? d.digits[size_t(idx)] : '0');
    }
    return out;
}

// The general form of a value that is the double nearest to a whole number
// of cents below 10^13; a null string for any other value. Below 10^13 half
// a unit in the last place stays under half a cent, so rounding the exact
// value to 15 digits gives these digits too.
QString centsForm(double value, QChar decimalSep)
{
    if (!(std::fabs(value) < 1e13))
        return QString();
    const double cents = std::nearbyint(value * 100.0);
    if (cents / 100.0 != value)
        return QString();
    if (cents == 0.0)
        return QStringLiteral("0");
    const qint64 c = qint64(std::fabs(cents));
    QString out;
    if (cents < 0)
        out += QLatin1Char('-');
    out += QString::number(c / 100);
    const int frac = int(c % 100);
    if (frac != 0) {
        out += decimalSep;
        out += QLatin1Char(char('0' + frac / 10));
        if (frac % 10 != 0)
            out += QLatin1Char(char('0' + frac % 10));
    }
    return out;
}

QString generalForm(double value, QChar decimalSep)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (const QString cents = centsForm(value, decimalSep); !cents.isNull())
        return cents;
    const Decimal d = roundDigits(exactDecimal(value), 15);
    if (d.isZero())
        return QStringLiteral("0");
    QString out;
    if (value < 0)
        out += QLatin1Char('-');
    // exponent form above 15 integer digits and below 0,00001
    if (d.point > 15 || d.point < -4) {
        out += QLatin1Char(d.digits[0]);
        if (d.digits.size() > 1) {
            out += decimalSep;
            out += QString::fromLatin1(d.digits.data() + 1, int(d.digits.size() - 1));
        }
        out += QLatin1Char('E');
        out += QString::number(d.point - 1);
        return out;
    }
    const std::string ip = integerDigits(d);
    out += ip.empty() ? QStringLiteral("0") : QString::fromStdString(ip);
    const int fracCount = int(d.digits.size()) - d.point;
    if (fracCount > 0) {
        out += decimalSep;
        out += QString::fromStdString(fractionDigits(d, fracCount));
    }
    return out;
}

// ---- FormatFloat patterns ----

enum class Tok { Zero, Hash, Point, Literal, Exponent };

struct Token
{
    Tok kind;
    QString text;         // literal text
    bool expPlus = false; // "E+" shows the plus sign
    int expDigits = 0;    // minimum exponent digits
};

struct Section
{
    std::vector<Token> tokens;
    int intPlaceholders = 0;
    int minInt = 0;
    int decPlaceholders = 0;
    int minDec = 0;
    bool thousands = false;
    bool scientific = false;
    int exponent = -1; // index of the exponent token
};

QStringList splitSections(const QString &pattern)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            cur += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            cur += c;
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

Section parseSection(const QString &s)
{
    Section sec;
    bool afterPoint = false;
    bool seenZeroInt = false;
    int i = 0;
    const int n = int(s.size());
    auto addLiteral = [&sec](const QString &t) {
        if (!sec.tokens.empty() && sec.tokens.back().kind == Tok::Literal)
            sec.tokens.back().text += t;
        else
            sec.tokens.push_back({Tok::Literal, t});
    };
    while (i < n) {
        const QChar c = s[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = int(s.indexOf(c, i + 1));
            const int stop = end < 0 ? n : end;
            addLiteral(s.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && !sec.scientific && i + 1 < n
            && (s[i + 1] == QLatin1Char('+') || s[i + 1] == QLatin1Char('-'))) {
            Token t{Tok::Exponent, QString(c)};
            t.expPlus = s[i + 1] == QLatin1Char('+');
            i += 2;
            while (i < n && s[i] == QLatin1Char('0')) {
                if (t.expDigits < 4)
                    ++t.expDigits;
                ++i;
            }
            sec.tokens.push_back(t);
            sec.scientific = true;
            continue;
        }
        if (sec.scientific && (c == QLatin1Char('0') || c == QLatin1Char('#'))) {
            // digit placeholders after the exponent are not used
            ++i;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            const bool zero = c == QLatin1Char('0');
            sec.tokens.push_back({zero ? Tok::Zero : Tok::Hash, QString()});
            if (afterPoint) {
                ++sec.decPlaceholders;
                if (zero)
                    sec.minDec = sec.decPlaceholders;
            } else {
                ++sec.intPlaceholders;
                if (zero)
                    seenZeroInt = true;
                if (seenZeroInt)
                    ++sec.minInt;
            }
        } else if (c == QLatin1Char('.')) {
            if (!afterPoint) {
                afterPoint = true;
                sec.tokens.push_back({Tok::Point, QString()});
            }
        } else if (c == QLatin1Char(',')) {
            sec.thousands = true;
        } else {
            addLiteral(QString(c));
        }
        ++i;
    }
    for (size_t t = 0; t < sec.tokens.size(); ++t)
        if (sec.tokens[t].kind == Tok::Exponent)
            sec.exponent = int(t);
    return sec;
}

// Writes the tokens with the given integer and fraction digits.
QString render(const Section &sec, const std::string &intDigits, const std::string &fracDigits,
               const QString &exponentText)
{
    QString out;
    const int k = sec.intPlaceholders;
    const int n = int(intDigits.size());
    int intIndex = 0;
    int fracIndex = 0;
    auto emitDigit = [&](int posFromRight) {
        out += QLatin1Char(intDigits[size_t(n - 1 - posFromRight)]);
        if (sec.thousands && !sec.scientific && posFromRight > 0 && posFromRight % 3 == 0)
            out += QLatin1Char('.');
    };
    for (const Token &t : sec.tokens) {
        switch (t.kind) {
        case Tok::Zero:
        case Tok::Hash:
            if (intIndex < k) {
                const int pos = k - 1 - intIndex;
                if (intIndex == 0) {
                    for (int p = n - 1; p > pos; --p)
                        emitDigit(p);
                }
                if (pos < n)
                    emitDigit(pos);
                ++intIndex;
            } else {
                if (fracIndex < int(fracDigits.size()))
                    out += QLatin1Char(fracDigits[size_t(fracIndex)]);
                ++fracIndex;
            }
            break;
        case Tok::Point:
            if (k == 0) {
                // no integer placeholders: integer digits go before the point
                for (int p = n - 1; p >= 0; --p)
                    emitDigit(p);
            }
            if (!fracDigits.empty())
                out += QLatin1Char(',');
            break;
        case Tok::Literal:
            out += t.text;
            break;
        case Tok::Exponent:
            out += exponentText;
            break;
        }
    }
    return out;
}

struct Formatted
{
    QString text;
    bool zero = false;
};

// The decimal of |value| rounded to cents when value is the double nearest
// to a whole number of cents below 10^13: half a unit in the last place stays
// under half a cent there, so these are also the exact value's cents.
bool centsDecimal(double value, Decimal &d)
{
    value = std::fabs(value);
    if (!(value < 1e13))
        return false;
    const double cents = std::nearbyint(value * 100.0);
    if (cents / 100.0 != value)
        return false;
    d.digits = std::to_string(qint64(cents));
    d.point = int(d.digits.size()) - 2;
    trimZeros(d);
    return true;
}

// The exact decimal of |value|, whole numbers below 2^53 without printing all digits.
Decimal exactDecimalOf(double value)
{
    const double a = std::fabs(value);
    if (a < 9007199254740992.0 && a == std::trunc(a)) {
        Decimal d;
        d.digits = std::to_string(qint64(a));
        d.point = int(d.digits.size());
        trimZeros(d);
        return d;
    }
    return exactDecimal(value);
}

Formatted formatSection(const Section &sec, double value)
{
    Decimal d;
    if (sec.scientific || sec.decPlaceholders != 2 || !centsDecimal(value, d))
        d = exactDecimalOf(value);
    if (sec.intPlaceholders + sec.decPlaceholders == 0)
        return {render(sec, {}, {}, {}), roundToDecimals(d, 0).isZero()};

    if (sec.scientific) {
        const int intCount = std::max(1, sec.intPlaceholders);
        d = roundDigits(d, intCount + sec.decPlaceholders);
        int exp = 0;
        std::string ip;
        std::string fp;
        if (!d.isZero()) {
            exp = d.point - intCount;
            Decimal m = d;
            m.point = intCount;
            ip = integerDigits(m);
            fp = fractionDigits(m, sec.decPlaceholders);
        } else {
            ip = std::string(size_t(intCount), '0');
            fp = std::string(size_t(sec.decPlaceholders), '0');
        }
        while (int(fp.size()) > sec.minDec && fp.back() == '0')
            fp.pop_back();
        while (int(ip.size()) > std::max(1, sec.minInt) && ip.front() == '0')
            ip.erase(0, 1);
        const Token &expTok = sec.tokens[size_t(sec.exponent)];
        QString expText = expTok.text;
        if (exp < 0)
            expText += QLatin1Char('-');
        else if (expTok.expPlus)
            expText += QLatin1Char('+');
        QString num = QString::number(std::abs(exp));
        while (num.size() < expTok.expDigits)
            num.prepend(QLatin1Char('0'));
        expText += num;
        return {render(sec, ip, fp, expText), d.isZero()};
    }

    d = roundToDecimals(d, sec.decPlaceholders);
    std::string ip = integerDigits(d);
    std::string fp = fractionDigits(d, sec.decPlaceholders);
    while (int(fp.size()) > sec.minDec && fp.back() == '0')
        fp.pop_back();
    while (int(ip.size()) < sec.minInt)
        ip.insert(ip.begin(), '0');
    return {render(sec, ip, fp, {}), d.isZero()};
}

// A pattern's sections: the first, and which one prints negative values and
// zero (0 = the first; an empty section counts as missing).
struct Pattern
{
    std::vector<Section> sections;
    size_t negative = 0;
    size_t zero = 0;
};

// Patterns parsed once per thread; reports format every row with the same few.
const Pattern &parsedPattern(const QString &text)
{
    thread_local QHash<QString, Pattern> cache;
    if (auto it = cache.constFind(text); it != cache.constEnd())
        return *it;
    if (cache.size() >= 256)
        cache.clear();
    const QStringList parts = splitSections(text);
    Pattern p;
    p.sections.push_back(parseSection(parts.at(0)));
    for (const qsizetype i : {qsizetype(1), qsizetype(2)}) {
        if (i >= parts.size() || parts.at(i).isEmpty())
            continue;
        p.sections.push_back(parseSection(parts.at(i)));
        (i == 1 ? p.negative : p.zero) = p.sections.size() - 1;
    }
    return *cache.insert(text, std::move(p));
}

} // namespace

QString formatFloat(const QString &pattern, double value)
{
    if (pattern.isEmpty())
        return floatToStr(value);
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    const Pattern &p = parsedPattern(pattern);
    const Formatted main = formatSection(p.sections[0], value);
    if (main.zero)
        return formatSection(p.sections[p.zero], 0.0).text;
    if (value < 0) {
        if (p.negative > 0)
            return formatSection(p.sections[p.negative], value).text;
        return QLatin1Char('-') + main.text;
    }
    return main.text;
}

QString floatToStr(double value)
{
    return generalForm(value, QLatin1Char(','));
}

double strToFloat(const QString &text, bool *ok)
{
    // Optional blanks, [+-], digits with one optional decimal comma (at least
    // one digit), an optional exponent, optional blanks.
    const int n = int(text.size());
    int i = 0;
    while (i < n && text[i].isSpace())
        ++i;
    std::string c;
    c.reserve(size_t(n));
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        c.push_back(char(text[i++].unicode()));
    auto isDigit = [&](int k) { return k < n && text[k] >= QLatin1Char('0') && text[k] <= QLatin1Char('9'); };
    int digits = 0;
    while (isDigit(i)) {
        c.push_back(char(text[i++].unicode()));
        ++digits;
    }
    if (i < n && text[i] == QLatin1Char(',')) {
        c.push_back('.');
        ++i;
        while (isDigit(i)) {
            c.push_back(char(text[i++].unicode()));
            ++digits;
        }
    }
    bool good = digits > 0;
    if (good && i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        c.push_back('e');
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            c.push_back(char(text[i++].unicode()));
        good = isDigit(i);
        while (isDigit(i))
            c.push_back(char(text[i++].unicode()));
    }
    while (i < n && text[i].isSpace())
        ++i;
    good = good && i == n;
    double result = 0.0;
    if (good) {
        // strtod in the C locale: the desktop's locale must not change the
        // decimal separator it expects.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        char *end = nullptr;
        errno = 0;
        const double v = strtod_l(c.c_str(), &end, cLocale);
        good = end && *end == '\0' && std::isfinite(v) && (errno != ERANGE || std::fabs(v) < 1.0);
        result = v;
    }
    if (ok)
        *ok = good;
    return good ? result : 0.0;
}

namespace {

const QDate kEpoch(1899, 12, 30);
constexpr qint64 kMsPerDay = 86400000;

// Whole days and milliseconds of the time of day, the way TDateTime splits.
void split(TDateTime value, qint64 &days, qint64 &ms)
{
    days = qint64(std::trunc(value));
    const double frac = std::fabs(value - std::trunc(value));
    ms = qint64(std::llround(frac * double(kMsPerDay)));
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        days += value < 0 ? -1 : 1;
    }
}

} // namespace

QDateTime toQDateTime(TDateTime value)
{
    if (!std::isfinite(value))
        return {};
    qint64 days = 0;
    qint64 ms = 0;
    split(value, days, ms);
    return QDateTime(kEpoch.addDays(days), QTime(0, 0).addMSecs(int(ms)));
}

QTime toQTime(TDateTime value)
{
    if (!std::isfinite(value))
        return {};
    qint64 days = 0;
    qint64 ms = 0;
    split(value, days, ms);
    return QTime(0, 0).addMSecs(int(ms));
}

QDate toQDate(TDateTime value)
{
    // Without a QDateTime: local-time rules play no part in a calendar day.
    if (!std::isfinite(value))
        return {};
    qint64 days = 0;
    qint64 ms = 0;
    split(value, days, ms);
    return kEpoch.addDays(days);
}

TDateTime fromQDate(const QDate &value)
{
    if (!value.isValid())
        return 0.0;
    return double(kEpoch.daysTo(value));
}

TDateTime fromQDateTime(const QDateTime &value)
{
    if (!value.isValid())
        return 0.0;
    const double days = fromQDate(value.date());
    const double frac = double(value.time().msecsSinceStartOfDay()) / double(kMsPerDay);
    // Before the epoch the time of day still counts forward from midnight.
    return days < 0 ? days - frac : days + frac;
}

TDateTime now()
{
    return fromQDateTime(Uhr::jetzt());
}

TDateTime date()
{
    // Asking the system for the local date reads the time-zone rules each
    // time; list writes stamp every row, so the day is kept for a second.
    using Clock = std::chrono::steady_clock;
    thread_local Clock::time_point stand;
    thread_local TDateTime heute = 0.0;
    thread_local int stellung = -1;
    const Clock::time_point jetzt = Clock::now();
    if (heute == 0.0 || jetzt - stand > std::chrono::seconds(1) || stellung != Uhr::stellung()) {
        stellung = Uhr::stellung();
        heute = fromQDate(Uhr::heute());
        stand = jetzt;
    }
    return heute;
}

namespace {

void appendTwoDigits(QString &out, int value)
{
    out += QLatin1Char(char('0' + value / 10));
    out += QLatin1Char(char('0' + value % 10));
}

// dd.MM.yyyy (years outside 1..9999 through QDate's own form).
QString germanDate(const QDate &d)
{
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return d.toString(QStringLiteral("dd.MM.yyyy"));
    QString out;
    out.reserve(10);
    appendTwoDigits(out, d.day());
    out += QLatin1Char('.');
    appendTwoDigits(out, d.month());
    out += QLatin1Char('.');
    appendTwoDigits(out, d.year() / 100);
    appendTwoDigits(out, d.year() % 100);
    return out;
}

} // namespace

QString dateToStr(TDateTime value)
{
    return germanDate(toQDate(value));
}

QString dateTimeToStr(TDateTime value)
{
    if (value == 0.0)
        return QStringLiteral("00:00:00");
    if (!std::isfinite(value))
        return QString();
    qint64 days = 0;
    qint64 ms = 0;
    split(value, days, ms);
    QString out = germanDate(kEpoch.addDays(days));
    if (ms != 0) {
        const int seconds = int(ms / 1000);
        out += QLatin1Char(' ');
        appendTwoDigits(out, seconds / 3600);
        out += QLatin1Char(':');
        appendTwoDigits(out, seconds / 60 % 60);
        out += QLatin1Char(':');
        appendTwoDigits(out, seconds % 60);
    }
    return out;
}

TDateTime strToDateTime(const QString &text, bool *ok)
{
    static const QRegularExpression form(QStringLiteral(
        "^\\s*(?:(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4}))?\\s*"
        "(?:(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    auto fail = [ok]() {
        if (ok)
            *ok = false;
        return 0.0;
    };
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(4).isEmpty()))
        return fail();
    double result = 0.0;
    if (!m.captured(1).isEmpty()) {
        int year = m.captured(3).toInt();
        if (m.captured(3).size() == 2)
            year += year < 50 ? 2000 : 1900;
        const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
        if (!d.isValid())
            return fail();
        result = fromQDate(d);
    }
    if (!m.captured(4).isEmpty()) {
        const QTime t(m.captured(4).toInt(), m.captured(5).toInt(),
                      m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
        if (!t.isValid())
            return fail();
        const double frac = double(t.msecsSinceStartOfDay()) / double(kMsPerDay);
        result = result < 0 ? result - frac : result + frac;
    }
    if (ok)
        *ok = true;
    return result;
}

QString sqlDate(TDateTime value)
{
    return dateToStr(value);
}

QString sqlDate(const QDate &value)
{
    return value.toString(QStringLiteral("dd.MM.yyyy"));
}

QString sqlFloat(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    return generalForm(value, QLatin1Char('.'));
}

qint64 roundHalfEven(double value)
{
    // the default floating-point mode rounds ties to even
    return qint64(std::llrint(value));
}

namespace {

constexpr qint64 kPotenzen[] = {1LL,
                                10LL,
                                100LL,
                                1000LL,
                                10000LL,
                                100000LL,
                                1000000LL,
                                10000000LL,
                                100000000LL,
                                1000000000LL,
                                10000000000LL,
                                100000000000LL,
                                1000000000000LL,
                                10000000000000LL,
                                100000000000000LL,
                                1000000000000000LL};

} // namespace

qint64 roundScaledHalfEven(double value, int decimals)
{
    if (!std::isfinite(value) || value == 0.0)
        return 0;
    const double factor = decimals >= 0 && decimals <= kExactDigits ? double(kPotenzen[decimals])
                                                                     : std::pow(10.0, decimals);
    const double scaled = value * factor;
    if (decimals < 0 || std::abs(scaled) >= 1e15)
        return roundHalfEven(scaled);
    // Far from a tie the binary value rounds as its decimal form does.
    const double rest = std::abs(scaled - std::trunc(scaled));
    if (std::abs(rest - 0.5) > 1e-13 * std::max(1.0, std::abs(scaled)))
        return roundHalfEven(scaled);
    // d.dddddddddddddde±x: the 15 significant digits of the decimal form
    char text[40];
    std::snprintf(text, sizeof text, "%.*e", kExactDigits - 1, std::abs(value));
    qint64 digits = 0;
    const char *p = text;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits = digits * 10 + (*p - '0');
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    // value = digits * 10^(exponent - 14); scaled = digits * 10^shift
    const int shift = exponent - (kExactDigits - 1) + decimals;
    qint64 n = 0;
    if (shift >= 0) {
        n = digits * kPotenzen[shift]; // shift is small: the scaled value is below 10^15
    } else if (-shift <= kExactDigits) {
        const qint64 teiler = kPotenzen[-shift];
        n = digits / teiler;
        const qint64 rest = digits % teiler;
        const qint64 halb = teiler / 2;
        if (rest > halb || (rest == halb && (n % 2) != 0))
            ++n;
    }
    return value < 0 ? -n : n;
}

qint64 cents(double value)
{
    return roundScaledHalfEven(value, 2);
}

double roundCents(double value)
{
    return euros(cents(value));
}

double euros(qint64 c)
{
    return double(c) / 100.0;
}

int compareCents(double a, double b)
{
    const qint64 ca = cents(a), cb = cents(b);
    return ca < cb ? -1 : (ca > cb ? 1 : 0);
}

bool sameCents(double a, double b)
{
    return cents(a) == cents(b);
}

double roundTo(double value, int decimals)
{
    const double factor = std::pow(10.0, decimals);
    if (decimals < 0)
        return double(roundHalfEven(value * factor)) / factor;
    return double(roundScaledHalfEven(value, decimals)) / factor;
}

bool fitsExactDigits(double value, int decimals)
{
    if (!std::isfinite(value))
        return false;
    if (decimals < 0 || decimals > kExactDigits)
        return std::abs(value) < 1e15;
    return std::abs(value) * double(kPotenzen[decimals]) < 1e15
           && std::abs(roundScaledHalfEven(value, decimals)) < kPotenzen[kExactDigits];
}

QString tooManyDigitsText(const QString &value, const QString &field)
{
    return QStringLiteral("Der Wert %1 im Feld \"%2\" hat mehr als %3 Stellen und lässt sich nicht genau speichern. "
                          "Bitte geben Sie einen kleineren Betrag ein.")
        .arg(value, field)
        .arg(kExactDigits);
}

qint64 roundHalfAway(double value)
{
    return qint64(std::llround(value));
}

} // namespace QVRFormat
