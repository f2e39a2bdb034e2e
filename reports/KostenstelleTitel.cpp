/*
 * Puts together the heading of a cost centre report, taking the name from the business layer.
 */
#include "reports/KostenstelleTitel.h"

#include "bookkeeping/BO_BetriebWirtschaft.h"
#include "common/QVRVariable.h"
#include "data/DTO_Kostenstelle.h"
#include "data/DTO_Verein.h"

namespace KostenstelleTitel {

QString titel(int aKostenstelle, const QString &aPrefix, const QString &aAlle)
{
    if (aKostenstelle == 0)
        return QString();
    if (aKostenstelle == -1)
        return aAlle;
    const auto ks = BetriebWirtschaftBO::getInstance()->getKostenstelleByNummer(QVRVerein ? QVRVerein->ID : -1,
                                                                               aKostenstelle);
    // Only the number is padded: prefix "KST " with cost centre 7 named "Jugend" gives "KST 07
    // Jugend", while 12 stays "12".
    return aPrefix + (aKostenstelle < 10 ? QStringLiteral("0") : QString()) + QString::number(aKostenstelle)
           + QLatin1Char(' ') + (ks ? ks->Bezeichnung : QString());
}

} // namespace KostenstelleTitel
