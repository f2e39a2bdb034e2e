#pragma once

#include "platform/dataset/ClientDataSet.h"
#include "platform/report/Report.h"

#include <QStringList>
#include <QVariantList>

#include <initializer_list>
#include <utility>

// Rows in memory behind a report pipeline, for reports in tests.
class TestRows
{
public:
    explicit TestRows(std::initializer_list<std::pair<QString, TFieldType>> fields,
                      const QString &pipelineName = QStringLiteral("pppDaten"))
        : source(&cds), pipeline(&source, pipelineName)
    {
        for (const auto &[name, type] : fields)
            cds.addField(name, type, type == TFieldType::String ? 50 : 0);
        cds.createDataSet();
    }

    void add(const QVariantList &values)
    {
        cds.append();
        for (int i = 0; i < values.size(); ++i)
            cds.field(i)->setAsVariant(values.at(i));
        cds.post();
    }

    TClientDataSet cds;
    TDataSource source;
    TReportPipeline pipeline;
};

// Texts of all pages, one list per page.
inline std::vector<QStringList> pageTexts(const TReport &report)
{
    std::vector<QStringList> out;
    for (const TReportPage &page : report.pages())
        out.push_back(page.texts());
    return out;
}

inline TReportLabel *addLabel(TReportBand *band, const QString &name, const QString &caption, double left,
                              double top, double width = 40, double height = 5)
{
    auto *label = band->add<TReportLabel>(name);
    label->setCaption(caption);
    label->setGeometry(left, top, width, height);
    return label;
}

inline TReportDBText *addDBText(TReportBand *band, const QString &name, const QString &field, double left,
                                double top, double width = 40, double height = 5)
{
    auto *text = band->add<TReportDBText>(name);
    text->setDataField(field);
    text->setGeometry(left, top, width, height);
    return text;
}
