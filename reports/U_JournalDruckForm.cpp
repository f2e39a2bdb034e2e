/*
 * Supplies the parts that journal reports are made of: SQL fragments for the query, the fields of
 * the dataset, two-line column heads and labels that compute their text. The order of calls
 * matters: the fields have to be in cdsDaten before the label helpers run, because these look a
 * field up once and keep its pointer. While printing, the labels read the dataset's current row
 * through those pointers. Amounts pass through TBetragFormat, which writes the common patterns
 * itself and leaves all others to QVRFormat.
 */
#include "reports/U_JournalDruckForm.h"

#include "data/Kontenrollen.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Field.h"
#include "platform/format/QVRFormat.h"

#include <QStringList>

#include <cmath>

namespace {
// The position in this list is the index of every array in TBereichsFelder and TBereiche. W has to
// stay last, because only the first three areas have an _ABZUGFAEHIG flag and the loops stop at 3
// for it.
const char *const kBereich[] = {"I", "V", "Z", "W"};
} // namespace

// The list is built on the first call and then shared. It holds 15 names: I_ANTEIL, V_ANTEIL,
// Z_ANTEIL, W_ANTEIL, the same four for _BETRAG and _STEUER, then the three flags.
const QStringList &TBereichsFelder::namen()
{
    static const QStringList n = [] {
        QStringList l;
        for (const char *art : {"_ANTEIL", "_BETRAG", "_STEUER"})
            for (const char *b : kBereich)
                l << QLatin1String(b) + QLatin1String(art);
        for (size_t i = 0; i < 3; ++i)
            l << QStringLiteral("IS_") + QLatin1String(kBereich[i]) + QStringLiteral("_ABZUGFAEHIG");
        return l;
    }();
    return n;
}

// With the alias "B" the result starts "B.I_ANTEIL, B.V_ANTEIL"; there is no comma at the end, so
// a caller adding more columns must write its own.
QString TBereichsFelder::spalten(const QString &aAlias)
{
    QStringList l;
    for (const QString &n : namen())
        l << aAlias + QLatin1Char('.') + n;
    return l.join(QStringLiteral(", "));
}

// Creates the fields in aDaten under the same names that spalten selects, then keeps their
// pointers. It must run before lesen, and aDaten must outlive the use of this object.
void TBereichsFelder::anlegen(TClientDataSet &aDaten)
{
    for (const QString &n : namen()) {
        if (n.startsWith(QLatin1String("IS_"))) {
            aDaten.addField(n, TFieldType::Integer);
        } else {
            aDaten.addField(n, TFieldType::BCD, 2)->setDisplayFormat(QStringLiteral("#,##0.00"));
        }
    }
    for (size_t i = 0; i < 4; ++i) {
        const QString b = QLatin1String(kBereich[i]);
        fBetrag[i] = aDaten.fieldByName(b + QStringLiteral("_BETRAG"));
        fSteuer[i] = aDaten.fieldByName(b + QStringLiteral("_STEUER"));
        fAnteil[i] = aDaten.fieldByName(b + QStringLiteral("_ANTEIL"));
        if (i < 3)
            fAbzug[i] = aDaten.fieldByName(QStringLiteral("IS_") + b + QStringLiteral("_ABZUGFAEHIG"));
    }
}

// Takes the values of the row the dataset stands on. Amounts become whole cents, so that sums and
// comparisons made with them are exact.
SteuerAufteilung::TBereiche TBereichsFelder::lesen() const
{
    const auto cent = [](const TField *f) { return QVRFormat::cents(f->asFloat()); };
    SteuerAufteilung::TBereiche b;
    for (size_t i = 0; i < 4; ++i) {
        b.betrag[i] = cent(fBetrag[i]);
        b.steuer[i] = cent(fSteuer[i]);
        b.anteil[i] = cent(fAnteil[i]);
        if (i < 3)
            b.abzug[i] = fAbzug[i]->asInteger();
    }
    return b;
}

// The NULL test is needed because in SQL a comparison with NULL is not true: "<> 1" alone would
// drop the rows without a value. The fragment begins with AND, so it has to follow an existing
// condition.
QString TfrmJournalDruckForm::keineInfo(const QString &aAlias)
{
    return QStringLiteral(" AND ((%1.IS_INFO IS NULL) OR (%1.IS_INFO <> 1)) ").arg(aAlias);
}

QString TfrmJournalDruckForm::kontenSql(const Kontenrollen::TKonten &aKonten, const QString &aAlias)
{
    return Kontenrollen::sqlIn(aKonten, aAlias + QStringLiteral(".S_KONTO_NR"));
}

// With '>' and the alias "B" the first part reads "(B.I_BETRAG > 0 AND ...)". One matching area is
// enough. W is left out, as it has no flag to test, and the outer brackets hold the ORs together
// when the caller adds an AND.
QString TfrmJournalDruckForm::bereichOhneAbzug(QChar aVergleich, const QString &aAlias)
{
    QStringList teile;
    for (const char *b : {"I", "V", "Z"})
        teile << QStringLiteral("(%1.%2_BETRAG %3 0 AND %4)")
                     .arg(aAlias, QLatin1String(b), aVergleich, SteuerAufteilung::sqlNichtAbzugsfaehig(QLatin1String(b), aAlias));
    return QLatin1Char('(') + teile.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QString TfrmJournalDruckForm::datumSql(const QDate &aDatum)
{
    return QLatin1Char('\'') + QVRFormat::sqlDate(aDatum) + QLatin1Char('\'');
}

// Row aZeitType - 1 of aBlanks gives the blanks before and after each of the two hyphens. Type 2
// with 1, 1, 1, 1 yields the prefix followed by " - vierteljährlich - ". Types outside 1 to 3 give
// an empty text.
QString TfrmJournalDruckForm::zeitTitel(const QString &aPrefix, int aZeitType, const int aBlanks[3][4])
{
    static const char *const kWort[] = {"monatlich", "vierteljährlich", "jährlich"};
    if (aZeitType < 1 || aZeitType > 3)
        return QString();
    const int *b = aBlanks[aZeitType - 1];
    const auto leer = [](int n) { return QString(n, QLatin1Char(' ')); };
    return aPrefix + leer(b[0]) + QLatin1Char('-') + leer(b[1]) + QString::fromUtf8(kWort[aZeitType - 1]) + leer(b[2])
           + QLatin1Char('-') + leer(b[3]);
}

qint64 TfrmJournalDruckForm::cent(double aWert) { return QVRFormat::cents(aWert); }

double TfrmJournalDruckForm::euro(qint64 aCent) { return QVRFormat::euros(aCent); }

QString TfrmJournalDruckForm::betragText(const QString &aFormat, double aWert)
{
    return TBetragFormat(aFormat).text(aWert);
}

// Splits the pattern into its sections for positive, negative and zero amounts. Any part it can't
// write itself ends the reading early and leaves fAbschnitte empty, which sends text() to
// QVRFormat for every value.
TBetragFormat::TBetragFormat(const QString &aPattern) : fMuster(aPattern)
{
    const QStringList abschnitte = aPattern.split(QLatin1Char(';'));
    if (aPattern.contains(QLatin1Char('"')) || aPattern.contains(QLatin1Char('\'')) || abschnitte.size() > 3)
        return;
    std::vector<TAbschnitt> gelesen;
    for (const QString &a : abschnitte) {
        TAbschnitt t;
        qsizetype i = 0;
        // Leading signs are kept as literal text: "+#,##0.00" gives the prefix "+" and thousands
        // separators.
        while (i < a.size() && (a[i] == QLatin1Char('+') || a[i] == QLatin1Char('-')))
            ++i;
        t.vor = a.left(i);
        const QStringView rest = QStringView(a).mid(i);
        if (rest == QLatin1String("#,##0.00"))
            t.tausender = true;
        else if (rest != QLatin1String("0.00"))
            return;
        gelesen.push_back(t);
    }
    // Handed over only after every section was understood, so a half-read pattern is never used.
    fAbschnitte = std::move(gelesen);
}

// Writes a number of cents that must not be negative; the sign is the caller's or the prefix's
// business. 123456 is filled in from the right as 65,432.1 and so reads "1.234,56". Below 10^13
// euros at most 20 of the 40 places are used.
QString TBetragFormat::abschnittText(const TAbschnitt &aAbschnitt, qint64 aCent) const
{
    // digits from the right: two decimals, then the whole euros
    char16_t puffer[40];
    char16_t *ende = puffer + 40;
    char16_t *p = ende;
    qint64 rest = aCent;
    *--p = char16_t(u'0' + rest % 10);
    rest /= 10;
    *--p = char16_t(u'0' + rest % 10);
    rest /= 10;
    *--p = u',';
    int stellen = 0;
    // Runs at least once, so 5 cents come out as "0,05" and not as ",05".
    do {
        if (aAbschnitt.tausender && stellen > 0 && stellen % 3 == 0)
            *--p = u'.';
        *--p = char16_t(u'0' + rest % 10);
        rest /= 10;
        ++stellen;
    } while (rest > 0);
    QString out;
    out.reserve(aAbschnitt.vor.size() + (ende - p));
    out += aAbschnitt.vor;
    out.append(reinterpret_cast<const QChar *>(p), ende - p);
    return out;
}

QString TBetragFormat::text(double aWert) const
{
    // the double nearest to a whole number of cents below 10^13 rounds to those cents
    if (fAbschnitte.empty() || !(std::fabs(aWert) < 1e13))
        return QVRFormat::formatFloat(fMuster, aWert);
    const double cents = std::nearbyint(aWert * 100.0);
    // Only values that are exactly a number of cents go on. 0.125 is rounded to 12 cents, 0.12 is
    // not the same value, and so QVRFormat does the rounding.
    if (cents / 100.0 != aWert)
        return QVRFormat::formatFloat(fMuster, aWert);
    const qint64 c = qint64(cents);
    // Zero uses the third section if there is one, otherwise the first.
    if (c == 0)
        return abschnittText(fAbschnitte.size() > 2 ? fAbschnitte[2] : fAbschnitte[0], 0);
    // A second section brings its own sign, so none is added; with a single section the minus is
    // put in front. For -5 and "0.00" that gives "-5,00". Turning c round keeps the digits
    // positive for abschnittText.
    if (c < 0)
        return fAbschnitte.size() > 1 ? abschnittText(fAbschnitte[1], -c)
                                      : QLatin1Char('-') + abschnittText(fAbschnitte[0], -c);
    return abschnittText(fAbschnitte[0], c);
}

void TfrmJournalDruckForm::felder(std::initializer_list<TFeld> aFelder)
{
    for (const TFeld &f : aFelder) {
        TField *feld = cdsDaten.addField(QLatin1String(f.name), f.typ, f.groesse);
        if (f.typ == TFieldType::BCD)
            feld->setDisplayFormat(QStringLiteral("#,##0.00"));
    }
}

// The shaded boxes start 2 units above the captions, so they end 4 units below the second line and
// leave 8 units of the band free.
void TfrmJournalDruckForm::kopfZweizeilig()
{
    ppbTitel->setHeight(kTitelSpalten + 2 * kKopfZeile + 12);
    ppbHeader->setHeight(kHeaderSpalten + 2 * kKopfZeile + 12);
    shpTitel->setHeight(2 * kKopfZeile + 6);
    shpHeader->setHeight(2 * kKopfZeile + 6);
}

void TfrmJournalDruckForm::kopf(int aZeile, const QString &aCaption, double aLinks, double aBreite,
                                Qt::Alignment aAusrichtung)
{
    for (TReportBand *band : {ppbTitel, ppbHeader}) {
        const bool titel = band == ppbTitel;
        auto *l = band->add<TReportLabel>(QStringLiteral("%1Kopf%2_%3").arg(titel ? QStringLiteral("lblTitel") : QStringLiteral("lbl")).arg(aZeile).arg(int(aLinks)));
        l->setCaption(aCaption);
        l->setGeometry(aLinks, (titel ? kTitelSpalten : kHeaderSpalten) + 1 + aZeile * kKopfZeile, aBreite, kKopfZeile);
        l->setFontSize(8);
        l->setBold(true);
        l->setAlignment(aAusrichtung | Qt::AlignTop);
    }
}

TReportLabel *TfrmJournalDruckForm::text(TReportComponentOwner *aBand, const QString &aName, double aLinks,
                                         double aOben, double aBreite, double aSchrift, Qt::Alignment aAusrichtung,
                                         std::function<QString()> aText, bool aFett)
{
    TReportLabel *l = beschriftung(aBand, aName, QString(), aLinks, aOben, aBreite, aSchrift, aAusrichtung, aFett);
    l->setComputedText(std::move(aText));
    return l;
}

TReportDBCalc *TfrmJournalDruckForm::summe(TReportComponentOwner *aBand, const QString &aName, const QString &aFeld,
                                           double aLinks, double aOben, double aBreite, const QString &aFormat,
                                           TReportGroup *aGruppe)
{
    auto *c = aBand->add<TReportDBCalc>(aName);
    c->setDataField(aFeld);
    c->setResetGroup(aGruppe);
    c->setDisplayFormat(aFormat);
    c->setGeometry(aLinks, aOben, aBreite, 16);
    c->setFontSize(8);
    c->setBold(true);
    c->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return c;
}

// The pattern is read once here and kept in the lambda, not parsed again for each row. A NULL
// prints nothing, whereas a zero amount prints as one.
TReportLabel *TfrmJournalDruckForm::betragFeld(TReportComponentOwner *aBand, const QString &aName, const QString &aFeld,
                                               double aLinks, double aOben, double aBreite, double aSchrift,
                                               Qt::Alignment aAusrichtung, const QString &aFormat)
{
    const TField *f = cdsDaten.fieldByName(aFeld);
    TReportLabel *l = beschriftung(aBand, aName, QString(), aLinks, aOben, aBreite, aSchrift, aAusrichtung);
    l->setComputedText([f, format = TBetragFormat(aFormat)] {
        const QVariant v = f->asVariant();
        return v.isNull() ? QString() : format.text(v.toDouble());
    });
    return l;
}

TReportLabel *TfrmJournalDruckForm::datumFeld(TReportComponentOwner *aBand, const QString &aName, const QString &aFeld,
                                              double aLinks, double aOben, double aBreite, double aSchrift)
{
    const TField *f = cdsDaten.fieldByName(aFeld);
    TReportLabel *l = beschriftung(aBand, aName, QString(), aLinks, aOben, aBreite, aSchrift);
    l->setComputedText([f] { return datumKurz(f->asDate()); });
    return l;
}

// Writes day, month and year with two digits each: 5 March 2024 becomes "05.03.24". The century is
// lost, so the text is for printing only. The eight places of t are all filled, with the dots at 2
// and 5.
QString TfrmJournalDruckForm::datumKurz(const QDate &aDatum)
{
    // the zero date (30.12.1899) stands for no date
    if (!aDatum.isValid() || aDatum == QDate(1899, 12, 30))
        return QString();
    const int teile[] = {aDatum.day(), aDatum.month(), aDatum.year() % 100};
    QChar t[8];
    for (int i = 0; i < 3; ++i) {
        t[i * 3] = QLatin1Char(char('0' + teile[i] / 10));
        t[i * 3 + 1] = QLatin1Char(char('0' + teile[i] % 10));
        if (i < 2)
            t[i * 3 + 2] = QLatin1Char('.');
    }
    return QString(t, 8);
}

// Prints the remark of the booking or, where that is empty, the account name from the field
// aKontoName. The choice is made anew for each row.
TReportLabel *TfrmJournalDruckForm::buchungstext(TReportComponentOwner *aBand, double aLinks, double aBreite,
                                                 const QString &aKontoName)
{
    const TField *bemerkung = cdsDaten.fieldByName(QStringLiteral("BEMERKUNG"));
    const TField *konto = cdsDaten.fieldByName(aKontoName);
    return text(aBand, QStringLiteral("varDBuchungstext"), aLinks, 1, aBreite, 8, Qt::AlignLeft, [bemerkung, konto] {
        const QString b = bemerkung->asString();
        return b.isEmpty() ? konto->asString() : b;
    });
}

// The slash is printed even when one of the two numbers is empty.
TReportLabel *TfrmJournalDruckForm::fgKonto(TReportComponentOwner *aBand, double aLinks, double aBreite)
{
    const TField *f = cdsDaten.fieldByName(QStringLiteral("F_KONTO_NR"));
    const TField *g = cdsDaten.fieldByName(QStringLiteral("G_KONTO_NR"));
    return text(aBand, QStringLiteral("varDFGKonto"), aLinks, 1, aBreite, 8, Qt::AlignHCenter,
                [f, g] { return f->asString() + QStringLiteral(" / ") + g->asString(); });
}

QVariant TfrmJournalDruckForm::wert(const QString &aFeld) const { return pppDaten.value(aFeld); }

// A NULL reads as 0 here and in ganz, and as an empty text in zeichen; use wert where NULL and 0
// have to be told apart.
double TfrmJournalDruckForm::zahl(const QString &aFeld) const { return pppDaten.value(aFeld).toDouble(); }

int TfrmJournalDruckForm::ganz(const QString &aFeld) const { return pppDaten.value(aFeld).toInt(); }

QString TfrmJournalDruckForm::zeichen(const QString &aFeld) const { return pppDaten.value(aFeld).toString(); }
