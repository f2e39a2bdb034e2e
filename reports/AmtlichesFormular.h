#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

class TReportComponentOwner;
class TReportLabel;

// Drawing of the official form pages (millimetres on A4) and the texts of
// their figures: framed boxes that carry a Kennzahl, headings, rules.
namespace AmtlichesFormular {

// A fixed text.
TReportLabel *text(TReportComponentOwner *aBand, const QString &aName, const QString &aCaption, double aLinks,
                   double aOben, double aBreite, double aSchrift = 7, bool aFett = false,
                   Qt::Alignment aAusrichtung = Qt::AlignLeft);
// A caption that wraps over at most two lines of aBreite.
TReportLabel *beschreibung(TReportComponentOwner *aBand, const QString &aName, const QString &aCaption, double aLinks,
                           double aOben, double aBreite, double aHoehe, double aSchrift = 6.5);
// A framed field whose value is set later (right-aligned, Arial 8 point);
// aKennzahl, when given, is printed in small bold print before the frame.
TReportLabel *kasten(TReportComponentOwner *aBand, const QString &aName, const QString &aKennzahl, double aLinks,
                     double aOben, double aBreite, double aHoehe = 4.6);
void rahmen(TReportComponentOwner *aBand, double aLinks, double aOben, double aBreite, double aHoehe,
            double aStrich = 0.5);
void linie(TReportComponentOwner *aBand, double aLinks, double aOben, double aBreite, double aStaerke = 0.5);

// Whole euros of an amount in cents, cut toward zero, with thousands
// separators; an amount between -1 and 0 keeps its minus ("-0").
QString euroText(qint64 pCent);
// The two-digit cent part of an amount in cents, without sign.
QString centText(qint64 pCent);
// A whole number with thousands separators ("1.234", "-87").
QString ganzzahlText(qint64 pZahl);
// An amount with thousands separators and two decimals ("1.234,50", "-87,00").
QString betragText(double pBetrag);
// The parts that are not empty (NULL read as empty), trimmed, joined by pTrenner.
QString zeile(std::initializer_list<QString> pTeile, const QString &pTrenner = QStringLiteral(" "));

} // namespace AmtlichesFormular
