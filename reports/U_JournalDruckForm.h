#pragma once

#include "reports/U_CustomDruckHeadFootForm.h"

#include <functional>
#include <initializer_list>

class TReportDBCalc;
class TReportLabel;

// What the booking journals share: the query fragments of the booking
// filters, the period titles, captions in two rows and computed texts.
class TfrmJournalDruckForm : public TfrmCustomDruckHeadFootForm
{
    Q_OBJECT
public:
    using TfrmCustomDruckHeadFootForm::TfrmCustomDruckHeadFootForm;

    // Not an information booking: IS_INFO null or anything but 1.
    static QString keineInfo(const QString &aAlias = QStringLiteral("B"));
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
