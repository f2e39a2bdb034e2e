#pragma once

#include "platform/report/Report.h"

#include <vector>

// Lays out one pass of a report: walks the rows of the pipelines, prints the
// bands in their order and places them on pages. Bands of a group or
// sub-report that is kept together are collected first and moved as a whole
// to a new page when they do not fit on the rest of the current one.
class TReportGenerator
{
public:
    explicit TReportGenerator(TReport &root);
    std::vector<TReportPage> run();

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

    TReport &m_root;
    const TReportPageSetup &m_setup;
    std::vector<TReportPage> m_pages;
    int m_pageIndex = -1;
    double m_y = 0;
    double m_contentBottom = 0;
    bool m_pageFresh = true;
    int m_keepDepth = 0;
    std::vector<Flow> m_kept;
    std::vector<OpenBand> m_openBands;
};
