#pragma once

// What a report recorded on its pages, for checks by component name.

#include "platform/report/Report.h"

#include <QStringList>

namespace BerichtSeiten {

// The texts one component printed over all pages, in order; generates the report first if needed.
inline QStringList gedruckt(TReport &aReport, const QString &aName)
{
    if (!aReport.generated())
        aReport.generate();
    QStringList r;
    for (const TReportPage &p : aReport.pages())
        r << p.textsOf(aName);
    return r;
}

} // namespace BerichtSeiten
