#pragma once

#include "reports/U_CustomDruckHeadFootForm.h"
#include "tax/SteuerAufteilung.h"

#include <functional>
#include <initializer_list>
#include <vector>

class TField;
class TReportDBCalc;
class TReportLabel;

// A display pattern for amounts, read once. Patterns of up to three sections
// of an optional sign and "#,##0.00" or "0.00" (such as "#,##0.00;#,##0.00"
// or "+#,##0.00;-#,##0.00;0.00") print an amount of whole cents straight
// from its cents, as the general formatter would; any other pattern or
// value goes to the general formatter.
class TBetragFormat
{
public:
    explicit TBetragFormat(const QString &aPattern);
    QString text(double aWert) const;

private:
    struct TAbschnitt
    {
        QString vor;               // the sign before the digits
        bool tausender = false;    // "." between groups of three digits
    };
    QString abschnittText(const TAbschnitt &aAbschnitt, qint64 aCent) const;

    QString fMuster;
    std::vector<TAbschnitt> fAbschnitte;   // empty: the general formatter
};

class TClientDataSet;

// The 15 area columns of a booking, declared once for every form and query
// that reads them: the shares I_ANTEIL .. W_ANTEIL, the amounts I_BETRAG ..
// W_BETRAG, the taxes I_STEUER .. W_STEUER and the deduction flags
// IS_I_ABZUGFAEHIG .. IS_Z_ABZUGFAEHIG. A form declares them with anlegen
// and selects spalten(); a column its query leaves out fails the open of
// the dataset, so no area silently counts 0.
class TBereichsFelder
{
public:
    // The names of the 15 columns.
    static const QStringList &namen();
    // "B.I_ANTEIL, B.V_ANTEIL, ..., B.IS_Z_ABZUGFAEHIG" for a SELECT list.
    static QString spalten(const QString &aAlias = QStringLiteral("B"));
    // Declares the columns as data fields of aDaten (before it opens) and keeps them.
    void anlegen(TClientDataSet &aDaten);
    // The current row's areas for the tax split.
    SteuerAufteilung::TBereiche lesen() const;

private:
    std::array<const TField *, 4> fBetrag{}, fSteuer{}, fAnteil{};
    std::array<const TField *, 3> fAbzug{};
};

// What the booking journals share: the query fragments of the booking
// filters, the period titles, captions in two rows and computed texts.
class TfrmJournalDruckForm : public TfrmCustomDruckHeadFootForm
{
    Q_OBJECT
public:
    using TfrmCustomDruckHeadFootForm::TfrmCustomDruckHeadFootForm;

    // Not an information booking: IS_INFO null or anything but 1.
    static QString keineInfo(const QString &aAlias = QStringLiteral("B"));
    // "(B.S_KONTO_NR >= von AND B.S_KONTO_NR <= bis)" of a range of tax accounts.
    static QString kontenSql(const Kontenrollen::TKonten &aKonten, const QString &aAlias = QStringLiteral("B"));
    // "((B.I_BETRAG > 0 AND <I not deductible>) OR ... Z)" for aVergleich '>':
    // an area I, V or Z without deduction with an amount on that side of 0.
    static QString bereichOhneAbzug(QChar aVergleich, const QString &aAlias = QStringLiteral("B"));
    // A date as a quoted SQL literal "'dd.mm.yyyy'".
    static QString datumSql(const QDate &aDatum);
    // aPrefix, then blanks, "-", blanks, the period's word, blanks, "-",
    // blanks with the four run lengths of the kind (1 month, 2 quarter,
    // 3 year); empty for any other kind.
    static QString zeitTitel(const QString &aPrefix, int aZeitType, const int aBlanks[3][4]);
    // Amounts in cents (half to even) and back.
    static qint64 cent(double aWert);
    static double euro(qint64 aCent);
    static QString betragText(const QString &aFormat, double aWert);

    // A data field of cdsDaten: name, type, size.
    struct TFeld
    {
        const char *name;
        TFieldType typ;
        int groesse = 0;
    };

protected:
    // Declares the fields cdsDaten keeps (the query selects exactly these).
    void felder(std::initializer_list<TFeld> aFelder);
    // Captions in two rows in the title band and in the page header, the
    // shaded boxes made high enough for both.
    void kopfZweizeilig();
    void kopf(int aZeile, const QString &aCaption, double aLinks, double aBreite,
              Qt::Alignment aAusrichtung = Qt::AlignLeft);
    // A text computed when its band prints.
    static TReportLabel *text(TReportComponentOwner *aBand, const QString &aName, double aLinks, double aOben,
                              double aBreite, double aSchrift, Qt::Alignment aAusrichtung,
                              std::function<QString()> aText, bool aFett = false);
    // A bold, right-aligned sum of a field in 8 point, per group (or over the report without one).
    static TReportDBCalc *summe(TReportComponentOwner *aBand, const QString &aName, const QString &aFeld, double aLinks,
                                double aOben, double aBreite, const QString &aFormat, TReportGroup *aGruppe);
    // A number field of cdsDaten printed in aFormat, read through the field
    // (no lookup by name per row) and formatted by TBetragFormat; empty when null.
    TReportLabel *betragFeld(TReportComponentOwner *aBand, const QString &aName, const QString &aFeld, double aLinks,
                             double aOben, double aBreite, double aSchrift, Qt::Alignment aAusrichtung,
                             const QString &aFormat);
    // A date field of cdsDaten as "dd.mm.yy"; empty when null.
    TReportLabel *datumFeld(TReportComponentOwner *aBand, const QString &aName, const QString &aFeld, double aLinks,
                            double aOben, double aBreite, double aSchrift);
    static QString datumKurz(const QDate &aDatum);
    // The booking text: BEMERKUNG, or the account name aKontoName when it is empty.
    TReportLabel *buchungstext(TReportComponentOwner *aBand, double aLinks, double aBreite, const QString &aKontoName);
    // "F_KONTO_NR / G_KONTO_NR" of the row.
    TReportLabel *fgKonto(TReportComponentOwner *aBand, double aLinks, double aBreite);
    // The current row's value of a field of the main pipeline.
    QVariant wert(const QString &aFeld) const;
    double zahl(const QString &aFeld) const;
    int ganz(const QString &aFeld) const;
    QString zeichen(const QString &aFeld) const;

    static constexpr double kKopfZeile = 12;
};
