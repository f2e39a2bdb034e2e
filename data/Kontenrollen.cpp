/*
 * Sorts account numbers into areas, groups and permitted tax accounts, and builds the matching SQL
 * conditions from the same range constants. The conditions are plain text with the column name
 * pasted in, so callers must pass a column name and not user input.
 */
#include "data/Kontenrollen.h"

#include <QStringList>

namespace Kontenrollen {

// The range {210, 214} gives "210, 211, 212, 213, 214"; a range with von above bis gives an empty
// text.
QString TKonten::liste() const
{
    QStringList l;
    for (int k = von; k <= bis; ++k)
        l << QString::number(k);
    return l.join(QStringLiteral(", "));
}

int bereich(int aNummer)
{
    for (size_t i = 0; i < kBereiche.size(); ++i)
        if (kBereiche[i].enthaelt(aNummer))
            return int(i);
    return -1;
}

// For 300, bereich gives 2 and the group becomes 2 + 2 = 4. Tax accounts such as 925, and also
// 999, fall through to -1.
int gruppe(int aNummer)
{
    if (aNummer == 0 || kKostenstellen.enthaelt(aNummer))
        return kGruppeKostenstellen;
    if (kFinanzkonten.enthaelt(aNummer))
        return kGruppeFinanzkonten;
    if (const int b = bereich(aNummer); b >= 0)
        return kGruppeBereiche + b;
    if (kAufzuteilen.enthaelt(aNummer))
        return kGruppeAufzuteilen;
    if (aNummer == kInvestition)
        return kGruppeInvestition;
    return -1;
}

bool istUStKontoBeimVerlassen(int k)
{
    return k == -1 || k == 0 || k == 909 || k == 912 || (k >= 915 && k <= 928) || k == 934 || k == 940
        || (k >= 945 && k <= 947) || (k >= 950 && k <= 952);
}

// Unlike on leaving the field, -1 and 934 are refused here, while 909 to 928 pass without gaps,
// including 910, 911, 913 and 914.
bool istUStKontoBeimSpeichern(int k)
{
    return k == 0 || (k >= 909 && k <= 928) || k == 940 || (k >= 945 && k <= 947) || (k >= 950 && k <= 952);
}

bool istVStKonto(int k)
{
    return k == -1 || k == 0 || (k >= 929 && k <= 933) || (k >= 935 && k <= 940);
}

QString sqlSachkontenGruppe(const QString &aSpalte)
{
    QStringList l;
    for (const int g : kSachkontenGruppen)
        l << QString::number(g);
    return aSpalte + QStringLiteral(" IN (") + l.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The outer brackets keep the range together when a caller joins it with OR.
QString sqlIn(const TKonten &aKonten, const QString &aSpalte)
{
    return QStringLiteral("(%1 >= %2 AND %1 <= %3)").arg(aSpalte).arg(aKonten.von).arg(aKonten.bis);
}

QString sqlSachkonto(const QString &aSpalte)
{
    return QStringLiteral("(%1 OR %2 = %3)").arg(sqlIn(kSachkonten, aSpalte), aSpalte).arg(kInvestition);
}

QString sqlFinanzkonto(const QString &aSpalte)
{
    return QStringLiteral("%1 > %2").arg(aSpalte).arg(kKostenstellen.bis);
}

// Has no outer brackets, so a caller joining it with OR must add them.
QString sqlGegenkonto(const QString &aSpalte)
{
    return sqlNachFinanzkonten(aSpalte) + QStringLiteral(" AND %1 <> %2").arg(aSpalte).arg(kEroeffnung);
}

QString sqlNachFinanzkonten(const QString &aSpalte)
{
    return QStringLiteral("%1 > %2").arg(aSpalte).arg(kFinanzkonten.bis);
}

QString sqlAbAufzuteilen(const QString &aSpalte)
{
    // With von at 600 the comparison is "> 599", which includes 600. There is no upper bound, so
    // tax accounts and 990 match too.
    return QStringLiteral("%1 > %2 AND %1 <> %3").arg(aSpalte).arg(kAufzuteilen.von - 1).arg(kEroeffnung);
}

} // namespace Kontenrollen
