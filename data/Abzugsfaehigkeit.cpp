#include "data/Abzugsfaehigkeit.h"

namespace Abzugsfaehigkeit {

namespace {
QString spalte(const QString &aBereich, const QString &aAlias)
{
    return aAlias + QStringLiteral(".IS_") + aBereich + QStringLiteral("_ABZUGFAEHIG");
}
} // namespace

QString sqlFaktor(const QString &aBereich, const QString &aAlias)
{
    return QStringLiteral("(CASE WHEN ") + sqlAbzugsfaehig(aBereich, aAlias) + QStringLiteral(" THEN 1 ELSE 0 END)");
}

QString sqlAbzugsfaehig(const QString &aBereich, const QString &aAlias)
{
    return spalte(aBereich, aAlias) + QStringLiteral(" = 1");
}

QString sqlNichtAbzugsfaehig(const QString &aBereich, const QString &aAlias)
{
    const QString s = spalte(aBereich, aAlias);
    return QStringLiteral("(") + s + QStringLiteral(" IS NULL OR ") + s + QStringLiteral(" <> 1)");
}

} // namespace Abzugsfaehigkeit
