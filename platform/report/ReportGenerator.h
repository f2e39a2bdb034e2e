#pragma once

#include "platform/report/Report.h"

#include <functional>
#include <unordered_map>
#include <vector>

// Lays out one pass of a report: walks the rows of the pipelines, prints the
// bands in their order and places them on pages. Bands of a group or
// sub-report that is kept together are collected first and moved as a whole
// to a new page when they do not fit on the rest of the current one.
class TReportGenerator
{
public:
    // What happens to a finished page: kept with its items; only counted (its
    // items dropped as they are laid out); or handed over to a sink (a device),
    // so that a long report never holds more than the pages the device has queued.
    enum class Pages { Keep, Count, Hand };
    using PageSink = std::function<bool(TReportPage &&page)>;

    explicit TReportGenerator(TReport &root, Pages pages = Pages::Keep, PageSink sink = {});
    // The pages; with Count and Hand without their items.
    std::vector<TReportPage> run();
    // False when the sink refused a page.
    bool sinkOk() const { return m_sinkOk; }

private:
    struct Flow
    {
        enum class Kind { Band, NewPage, SubReportEnd };
        Kind kind = Kind::Band;
        TBandOutput out;
        double subReportTopMM = -1;    // Band: where its sub-reports start
    };
    struct OpenBand
    {
        int pageIndex;
        double bottomMM;
    };

    void runReport(TReport &report);
    void startGroups(TReport &report, int fromLevel, bool firstRow);
    void endGroups(TReport &report, int fromLevel);
    int breakLevel(TReport &report, int row) const;

    void printBand(TReportBand &band);           // generates and emits, sub-reports included
    bool generateBand(TReportBand &band, TBandOutput &out);
    // The band's variables, its regions' included (found once a pass).
    const std::vector<TReportVariable *> &variablesOf(TReportBand &band);
    void pushFlow(Flow &&flow);
    void beginKeep();
    void endKeep();
    double simulatedHeight(const std::vector<Flow> &flows) const;

    void place(Flow &flow);
    void placeItems(TBandOutput &out, double topMM);
    void ensurePage();
    void newPage();
    void finishPage();
    bool hasPage() const { return m_pageIndex >= 0; }
    double footerHeightMM();
    // Room for bands on a following page, below its page header.
    double freshPageRoomMM();

    TReport &m_root;
    const TReportPageSetup &m_setup;
    Pages m_pagesMode;
    PageSink m_sink;
    bool m_sinkOk = true;
    size_t m_itemsPerPage = 256;       // items of the last page: room reserved on the next
    std::vector<TReportPage> m_pages;
    int m_pageIndex = -1;
    double m_y = 0;
    double m_contentBottom = 0;
    bool m_pageFresh = true;
    int m_keepDepth = 0;
    std::vector<Flow> m_kept;
    std::vector<OpenBand> m_openBands;
    std::unordered_map<const TReportBand *, std::vector<TReportVariable *>> m_variablesOf;
};
