#include "reports/AmtlichesFormular.h"

#include "platform/format/QVRFormat.h"
#include "platform/report/ReportComponents.h"

#include <cstdlib>

namespace AmtlichesFormular {

TReportLabel *text(TReportComponentOwner *aBand, const QString &aName, const QString &aCaption, double aLinks,
                   double aOben, double aBreite, double aSchrift, bool aFett, Qt::Alignment aAusrichtung)
{
    auto *l = aBand->add<TReportLabel>(aName);
    l->setCaption(aCaption);
    l->setGeometry(aLinks, aOben, aBreite, aSchrift * 0.5);
    l->setFontSize(aSchrift);
    l->setBold(aFett);
    l->setAlignment(aAusrichtung | Qt::AlignTop);
    return l;
}

TReportLabel *beschreibung(TReportComponentOwner *aBand, const QString &aName, const QString &aCaption,
                           double aLinks, double aOben, double aBreite, double aHoehe, double aSchrift)
{
    TReportLabel *l = text(aBand, aName, aCaption, aLinks, aOben, aBreite, aSchrift);
    l->setHeight(aHoehe);
    l->setWordWrap(true);
    return l;
}

TReportLabel *kasten(TReportComponentOwner *aBand, const QString &aName, const QString &aKennzahl, double aLinks,
                     double aOben, double aBreite, double aHoehe)
{
    if (!aKennzahl.isEmpty())
        text(aBand, aName + QStringLiteral("Kz"), aKennzahl, aLinks - 9, aOben + 0.8, 8.5, 6.5, true, Qt::AlignRight);
    rahmen(aBand, aLinks, aOben, aBreite, aHoehe, 0.4);
    auto *l = aBand->add<TReportLabel>(aName);
    l->setGeometry(aLinks + 0.5, aOben + 0.6, aBreite - 1.2, aHoehe - 0.8);
    l->setFont(QFont(QStringLiteral("Arial"), 8));
    l->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return l;
}

void rahmen(TReportComponentOwner *aBand, double aLinks, double aOben, double aBreite, double aHoehe, double aStrich)
{
    static int n = 0;
    auto *s = aBand->add<TReportShape>(QStringLiteral("shpFormular%1").arg(++n));
    s->setGeometry(aLinks, aOben, aBreite, aHoehe);
    s->setPenWidth(aStrich);
}

void linie(TReportComponentOwner *aBand, double aLinks, double aOben, double aBreite, double aStaerke)
{
    static int n = 0;
    auto *l = aBand->add<TReportLine>(QStringLiteral("linFormular%1").arg(++n));
    l->setGeometry(aLinks, aOben, aBreite, 0.5);
    l->setPosition(TLinePosition::Top);
    l->setWeight(aStaerke);
}

QString euroText(qint64 pCent)
{
    const qint64 euro = pCent / 100;   // toward zero
    const QString t = ganzzahlText(euro);
    return pCent < 0 && euro == 0 ? QStringLiteral("-") + t : t;
}

QString centText(qint64 pCent)
{
    const qint64 c = std::llabs(pCent) % 100;
    return c < 10 ? QStringLiteral("0") + QString::number(c) : QString::number(c);
}

QString ganzzahlText(qint64 pZahl)
{
    return QVRFormat::formatFloat(QStringLiteral("#,##0"), static_cast<double>(pZahl));
}

QString betragText(double pBetrag)
{
    return QVRFormat::formatFloat(QStringLiteral("#,##0.00"), QVRFormat::roundCents(pBetrag));
}

QString zeile(std::initializer_list<QString> pTeile, const QString &pTrenner)
{
    QStringList t;
    for (const QString &s : pTeile)
        if (!s.trimmed().isEmpty())
            t << s.trimmed();
    return t.join(pTrenner);
}

} // namespace AmtlichesFormular
