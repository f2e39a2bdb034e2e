/*
 * Supplies SQL text for queries over cost-centre shares; finanzkonto relies on the alias B that
 * tabellen sets up.
 */
#include "data/AbrechnungZeilen.h"

#include "data/Kontenrollen.h"

QStringList AbrechnungZeilen::tabellen(int pVereinID)
{
    const QString v = QString::number(pVereinID);
    // The booking join is an inner one, so a share without a booking in this club drops out.
    return {QStringLiteral(" FROM ABRECHNUNG A "),
            QStringLiteral(" JOIN BUCHUNG B ON A.BUCHUNG_ID = B.ID AND B.VEREIN_ID = ") + v,
            QStringLiteral(" LEFT JOIN KONTO GK ON GK.NUMMER = B.G_KONTO_NR AND GK.VEREIN_ID = ") + v,
            QStringLiteral(" LEFT JOIN KONTO FK ON FK.NUMMER = B.F_KONTO_NR AND FK.VEREIN_ID = ") + v,
            QStringLiteral(" LEFT JOIN KOSTENSTELLE K ON K.NUMMER = A.KOSTENSTELLE_NUMMER AND K.VEREIN_ID = ") + v};
}

QString AbrechnungZeilen::finanzkonto()
{
    // BETWEEN includes both ends; without an ELSE, other accounts give NULL.
    return QStringLiteral("CASE WHEN B.F_KONTO_NR BETWEEN %1 AND %2 THEN B.F_KONTO_NR END AS F_KONTO_NR")
        .arg(Kontenrollen::kFinanzkonten.von)
        .arg(Kontenrollen::kFinanzkonten.bis);
}
