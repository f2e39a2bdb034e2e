/*
 * Walks the rows of a report's pipeline, turns each band into items and puts them on pages.
 * runReport drives the order of bands, groups and calculations; printBand generates a band and
 * calls runReport again for its sub-reports. What results goes as a Flow through pushFlow, which
 * either places it at once or, inside a kept block, holds it until endKeep knows the block's
 * height. place, newPage and finishPage share the page index, the position m_y and the fresh flag.
 * The page header and footer are those of the root report and bypass the flow.
 */
#include "platform/report/ReportGenerator.h"

#include "platform/dataset/ClientDataSet.h"

#include <algorithm>

namespace {

// Slack for sums of doubles: a band that ends exactly at the content bottom must not move to a new
// page because of a rounding error.
constexpr double kEpsilonMM = 1e-6;

// Depth first, the holder before what it holds. The held components are asked for after fn has run
// on their holder.
template <class F>
void forEachComponent(const TReportComponentOwner &owner, const F &fn)
{
    for (const auto &component : owner.components()) {
        fn(*component);
        if (const TReportComponentOwner *held = component->heldComponents())
            forEachComponent(*held, fn);
    }
}

// The bands of a report in the order in which they print.
std::vector<TReportBand *> bandsInOrder(TReport &report)
{
    std::vector<TReportBand *> bands{report.titleBand(), report.headerBand()};
    for (const auto &group : report.groups())
        bands.push_back(group->header());
    bands.push_back(report.detailBand());
    // Footers close from the innermost group outwards. With groups A and B the order is header A,
    // header B, detail, footer B, footer A.
    for (auto it = report.groups().rbegin(); it != report.groups().rend(); ++it)
        bands.push_back((*it)->footer());
    bands.push_back(report.summaryBand());
    bands.push_back(report.footerBand());
    return bands;
}

// Variables sorted by their calculation order, stable in the order added.
std::vector<TReportVariable *> sortedByCalcOrder(std::vector<TReportVariable *> variables)
{
    std::stable_sort(variables.begin(), variables.end(),
                     [](const TReportVariable *a, const TReportVariable *b) { return a->calcOrder() < b->calcOrder(); });
    return variables;
}

// What one report (or sub-report) calculates while its rows are traversed.
struct Calculations
{
    std::vector<TReportVariable *> variables;     // all, for resets
    std::vector<TReportDBCalc *> dbCalcs;         // all, for resets
    std::vector<TReportDBCalc *> traversed;       // follow the rows
    std::vector<TReportVariable *> perRow;        // calculate on every row, in order

    explicit Calculations(TReport &report)
    {
        std::vector<TReportVariable *> rowVariables;
        // Page header and footer are searched too, although runReport does not print them, so that
        // their variables are reset and follow the rows as well.
        for (TReportBand *band : bandsInOrder(report)) {
            std::vector<TReportVariable *> bandRowVariables;
            forEachComponent(*band, [&](TReportComponent &c) {
                if (auto *v = dynamic_cast<TReportVariable *>(&c)) {
                    variables.push_back(v);
                    if (v->calcOn() == TVariableCalcOn::Row)
                        bandRowVariables.push_back(v);
                } else if (auto *d = dynamic_cast<TReportDBCalc *>(&c)) {
                    dbCalcs.push_back(d);
                    // A calculation on another pipeline is still reset with the rest, but does not
                    // accumulate with these rows.
                    if (d->pipeline() == report.pipeline())
                        traversed.push_back(d);
                }
            });
            // The calculation order counts within one band only: a variable in the title comes
            // before one in the detail, whatever their numbers.
            for (TReportVariable *v : sortedByCalcOrder(bandRowVariables))
                perRow.push_back(v);
        }
    }

    void resetAll()
    {
        for (TReportVariable *v : variables)
            v->reset();
        for (TReportDBCalc *d : dbCalcs)
            d->reset();
    }

    // Called just before a group's header, thus after the footer of the group that ended has
    // printed its totals. The first row opens every group, so OnGroupBreak fires there too.
    void resetGroup(const TReportGroup *group)
    {
        for (TReportVariable *v : variables)
            if (v->resetOn() == TVariableResetOn::Group && v->resetGroup() == group)
                v->reset();
        for (TReportDBCalc *d : dbCalcs)
            if (d->resetGroup() == group) {
                d->reset();
                if (d->OnGroupBreak)
                    d->OnGroupBreak(*d);
            }
    }
};

} // namespace

// Friends of the components: calculation and accumulation are private to them.
class TReportCalcAccess
{
public:
    static void calculate(TReportVariable &v) { v.calculate(); }
    static void accumulate(TReportDBCalc &d) { d.accumulate(); }
};

TReportGenerator::TReportGenerator(TReport &root, Pages pages, PageSink sink)
    : m_root(root), m_setup(root.pageSetup()), m_pagesMode(pages), m_sink(std::move(sink))
{
}

// Meant for one call per generator: the pages are moved out, while the page index and the position
// are not set back. The result is empty when no band was placed.
std::vector<TReportPage> TReportGenerator::run()
{
    m_root.m_currentPage = 0;
    runReport(m_root);
    // newPage finishes only the page before it, so the last one is finished here.
    if (hasPage())
        finishPage();
    m_root.m_currentPage = int(m_pages.size());
    return std::move(m_pages);
}

// Runs once for the root and again each time a band with this sub-report prints, with its
// calculations starting from zero each time. Begun and ended keeps must balance over the rows, or
// the flows of the caller would stay collected.
void TReportGenerator::runReport(TReport &report)
{
    Calculations calcs(report);
    calcs.resetAll();

    TReportPipeline *pipeline = report.pipeline();
    if (pipeline)
        pipeline->open();

    printBand(*report.titleBand());

    const auto &groups = report.groups();
    const int levels = int(groups.size());
    TClientDataSet *dataSet = pipeline ? pipeline->dataSet() : nullptr;
    // A report without a pipeline prints its detail once; a pipeline without a data set counts as
    // empty.
    const int rows = dataSet ? dataSet->recordCount() : (pipeline ? 0 : 1);
    if (rows == 0) {
        // no rows: no details or groups, and the summary only when asked for
        if (report.summaryWithoutRows())
            printBand(*report.summaryBand());
        return;
    }

    std::vector<int> breakFields;
    for (const auto &group : groups) {
        TField *f = dataSet ? dataSet->findField(group->breakField()) : nullptr;
        // A group whose field is not found gets -1 and causes no break itself; it still closes
        // when an outer group breaks or the rows end.
        breakFields.push_back(f ? f->index() : -1);
    }
    // Gives the outermost group that ends after this row, or levels when none does. With groups
    // country and city, a new city gives 1 and closes only the city; a new country gives 0 and
    // closes both, even if the city's name is the same. The last row gives 0, so all groups close.
    auto breakLevelAfter = [&](int row) {
        if (row + 1 >= rows)
            return 0;
        for (int g = 0; g < levels; ++g) {
            if (breakFields[size_t(g)] < 0)
                continue;
            if (dataSet->valueAt(row, breakFields[size_t(g)]) != dataSet->valueAt(row + 1, breakFields[size_t(g)]))
                return g;
        }
        return levels;
    };

    if (dataSet)
        dataSet->first();
    int startLevel = 0;
    for (int row = 0; row < rows; ++row) {
        for (int g = startLevel; g < levels; ++g) {
            TReportGroup *group = groups[size_t(g)].get();
            calcs.resetGroup(group);
            // Pushed before the group's own keep begins, so the page change is not part of the
            // block it precedes, unless an outer keep is open.
            if (group->newPage() && row > 0)
                pushFlow(Flow{Flow::Kind::NewPage, {}, -1});
            if (group->keepTogether())
                beginKeep();
            printBand(*group->header());
        }

        // The order matters: row variables are reset, then the totals take in the row, then the
        // per-row variables calculate and can use those totals. Group headers were printed before
        // this and so do not yet include the row.
        for (TReportVariable *v : calcs.variables)
            if (v->resetOn() == TVariableResetOn::Row)
                v->reset();
        for (TReportDBCalc *d : calcs.traversed)
            TReportCalcAccess::accumulate(*d);
        for (TReportVariable *v : calcs.perRow)
            TReportCalcAccess::calculate(*v);

        printBand(*report.detailBand());

        // Must be asked before next(), while the data set still stands on the row just printed.
        const int level = breakLevelAfter(dataSet ? dataSet->currentRow() : row);
        for (int g = levels - 1; g >= level; --g) {
            TReportGroup *group = groups[size_t(g)].get();
            // The footer goes out before endKeep, so that it is measured and moved with its group.
            printBand(*group->footer());
            if (group->keepTogether())
                endKeep();
        }
        // Only the groups just closed open again; with level equal to levels the next row prints
        // no header.
        startLevel = level;
        if (dataSet)
            dataSet->next();
    }

    printBand(*report.summaryBand());
}

void TReportGenerator::printBand(TReportBand &band)
{
    Flow flow;
    if (!generateBand(band, flow.out))
        return;
    // Copied because the flow, output included, is moved away before the sub-reports run.
    const auto subReports = flow.out.subReports;
    if (!subReports.empty())
        flow.subReportTopMM = subReports.front().topMM;
    pushFlow(std::move(flow));
    if (subReports.empty())
        return;
    for (const TBandOutput::SubReport &sub : subReports) {
        // Remembered, so that the begin and end calls match even if the property changes while the
        // child report runs.
        const bool keep = sub.component->keepTogether();
        if (keep)
            beginKeep();
        runReport(*sub.component->childReport());
        if (keep)
            endKeep();
    }
    pushFlow(Flow{Flow::Kind::SubReportEnd, {}, -1});
}

bool TReportGenerator::generateBand(TReportBand &band, TBandOutput &out)
{
    if (band.BeforeGenerate)
        band.BeforeGenerate(band);
    // Each way out passes through here, so AfterGenerate also fires for a band that did not print.
    auto finish = [&band](bool printed) {
        if (band.AfterGenerate)
            band.AfterGenerate(band);
        return printed;
    };
    // Asked only after BeforeGenerate, which may hide or show the band.
    if (!band.visible())
        return finish(false);

    std::vector<TReportVariable *> bandVariables;
    for (TReportVariable *v : variablesOf(band))
        if (v->calcOn() == TVariableCalcOn::Band)
            bandVariables.push_back(v);
    for (TReportVariable *v : sortedByCalcOrder(bandVariables)) {
        if (v->resetOn() == TVariableResetOn::Band)
            v->reset();
        TReportCalcAccess::calculate(*v);
    }

    // Texts first (their handlers may move, hide or resize anything in the
    // band) ... A pass that only counts pages leaves out the texts that
    // change nothing of the layout: none of them is kept.
    const bool counting = m_pagesMode == Pages::Count;
    forEachComponent(band, [counting](TReportComponent &c) {
        if (c.OnPrint)
            c.OnPrint(c);
        if (!counting || c.preparedWhenCounting())
            c.prepare();
    });

    // ... then the band as the handlers left it.
    const TReportUnits units = band.report()->units();
    double height = ReportUnits::toMM(band.height(), units);
    if (height <= 0)
        return finish(false);
    // Only a component that needs more than its own height stretches the band. One at 10 mm, 5 mm
    // high, that needs 12 mm makes an 18 mm band 22 mm high; a 30 mm band stays as it is.
    for (const auto &c : band.components()) {
        if (!c->visible())
            continue;
        const double needed = TReportComponent::neededHeightOf(*c);
        if (needed > ReportUnits::toMM(c->height(), units) + kEpsilonMM)
            height = std::max(height, ReportUnits::toMM(c->top(), units) + needed);
    }
    out.heightMM = height;
    out.widthMM = m_setup.printableWidthMM();
    // Sub-reports are still recorded, since printBand runs them from this list and their bands
    // take up room on the pages.
    if (m_pagesMode == Pages::Count) {
        // the pages are only counted: their items would be dropped
        for (const auto &c : band.components())
            if (c->visible())
                TReportComponent::placeSubReportsOf(*c, out, QPointF(0, 0));
        return finish(true);
    }
    out.items.reserve(band.components().size() + 2);
    // Positions are relative to the band, as its place on the page is not known yet; placeItems
    // shifts them later.
    for (const auto &c : band.components())
        if (c->visible())
            TReportComponent::renderComponent(*c, out, QPointF(0, 0), height);
    return finish(true);
}

// The list is kept for the whole pass, so a variable added to a band after its first generation is
// not found.
const std::vector<TReportVariable *> &TReportGenerator::variablesOf(TReportBand &band)
{
    auto it = m_variablesOf.find(&band);
    if (it == m_variablesOf.end()) {
        std::vector<TReportVariable *> variables;
        forEachComponent(band, [&](TReportComponent &c) {
            if (auto *v = dynamic_cast<TReportVariable *>(&c))
                variables.push_back(v);
        });
        it = m_variablesOf.emplace(&band, std::move(variables)).first;
    }
    return it->second;
}

// While a keep is open nothing is placed, so the current page number does not advance as the
// block's bands are generated.
void TReportGenerator::pushFlow(Flow &&flow)
{
    if (m_keepDepth > 0)
        m_kept.push_back(std::move(flow));
    else
        place(flow);
}

// Keeps may nest; the inner ones only count, and the outermost block moves as a whole.
void TReportGenerator::beginKeep()
{
    ++m_keepDepth;
}

void TReportGenerator::endKeep()
{
    if (m_keepDepth == 0 || --m_keepDepth > 0)
        return;
    std::vector<Flow> flows = std::move(m_kept);
    m_kept.clear();
    size_t first = 0;
    // Leading page changes are carried out first, so that the block is measured against the page
    // it will really start on.
    while (first < flows.size() && flows[first].kind == Flow::Kind::NewPage)
        place(flows[first++]);
    std::vector<Flow> rest(std::make_move_iterator(flows.begin() + long(first)),
                           std::make_move_iterator(flows.end()));
    // A block that fits on no page starts where it is: moving it would leave
    // a page with nothing but its headers.
    const double hoehe = simulatedHeight(rest);
    // With the content bottom at 270, m_y at 200 and 240 mm of room on a fresh page, a 90 mm block
    // moves, while a 300 mm block starts here and breaks between its bands.
    if (hasPage() && !m_pageFresh && m_y + hoehe > m_contentBottom + kEpsilonMM
        && hoehe <= freshPageRoomMM() + kEpsilonMM)
        newPage();
    for (Flow &flow : rest)
        place(flow);
}

// Must advance as place does, without pages. A 30 mm band with sub-reports from 20 mm and 25 mm of
// child bands gives 45; with only 5 mm of child bands, the band's own bottom gives 30. The stack
// serves sub-reports within sub-reports.
double TReportGenerator::simulatedHeight(const std::vector<Flow> &flows) const
{
    double y = 0;
    std::vector<double> bottoms;
    for (const Flow &flow : flows) {
        switch (flow.kind) {
        case Flow::Kind::Band:
            if (flow.subReportTopMM >= 0) {
                bottoms.push_back(y + flow.out.heightMM);
                y += flow.subReportTopMM;
            } else {
                y += flow.out.heightMM;
            }
            break;
        case Flow::Kind::SubReportEnd:
            if (!bottoms.empty()) {
                y = std::max(y, bottoms.back());
                bottoms.pop_back();
            }
            break;
        case Flow::Kind::NewPage:
            break;
        }
    }
    return y;
}

void TReportGenerator::place(Flow &flow)
{
    switch (flow.kind) {
    case Flow::Kind::NewPage:
        // On a fresh page nothing happens, so that two requests in a row leave no blank page.
        if (hasPage() && !m_pageFresh)
            newPage();
        return;
    case Flow::Kind::SubReportEnd:
        if (!m_openBands.empty()) {
            const OpenBand open = m_openBands.back();
            m_openBands.pop_back();
            // The band's bottom means something only on the page that holds the band. If its
            // sub-reports ran on to another page, printing continues right below them.
            if (open.pageIndex == m_pageIndex)
                m_y = std::max(m_y, open.bottomMM);
        }
        return;
    case Flow::Kind::Band:
        break;
    }
    ensurePage();
    const double height = flow.out.heightMM;
    // On a fresh page a band is placed even if it is too high, as another page would offer no more
    // room.
    if (!m_pageFresh && m_y + height > m_contentBottom + kEpsilonMM)
        newPage();
    placeItems(flow.out, m_y);
    if (flow.subReportTopMM >= 0) {
        m_openBands.push_back({m_pageIndex, m_y + height});
        // Advances only to the top of the sub-reports, whose bands print over the rest of this
        // band; the bottom saved above is made good at SubReportEnd.
        m_y += flow.subReportTopMM;
    } else {
        m_y += height;
    }
    m_pageFresh = false;
}

void TReportGenerator::placeItems(TBandOutput &out, double topMM)
{
    if (m_pagesMode == Pages::Count) {
        out.items.clear();
        return;
    }
    TReportPage &page = m_pages[size_t(m_pageIndex)];
    const QPointF offset(m_setup.marginLeft, topMM);
    for (TReportPageItem &item : out.items) {
        item.rect.translate(offset);
        item.line.translate(offset);
        page.addItem(std::move(item));
    }
    out.items.clear();
}

void TReportGenerator::ensurePage()
{
    if (!hasPage())
        newPage();
}

// Uses the declared height, because the footer itself is generated only when its page is finished.
double TReportGenerator::footerHeightMM()
{
    TReportBand *footer = m_root.footerBand();
    return footer->visible() ? ReportUnits::toMM(footer->height(), m_root.units()) : 0.0;
}

double TReportGenerator::freshPageRoomMM()
{
    TReportBand *header = m_root.headerBand();
    const double kopf = header->visible() ? ReportUnits::toMM(header->height(), m_root.units()) : 0.0;
    // For example 297 mm of paper, margins of 10, a footer of 15 and a header of 20 leave 242 mm.
    return m_setup.paperSizeMM().height() - m_setup.marginBottom - footerHeightMM() - m_setup.marginTop - kopf;
}

void TReportGenerator::newPage()
{
    // Has to come first: the footer needs the old page index and the old page number.
    if (hasPage())
        finishPage();
    const QSizeF paper = m_setup.paperSizeMM();
    const int pageNo = int(m_pages.size()) + 1;
    m_pages.emplace_back(pageNo, paper);
    if (m_pagesMode != Pages::Count)
        m_pages.back().reserveItems(m_itemsPerPage + m_itemsPerPage / 4);
    m_pageIndex = int(m_pages.size()) - 1;
    // Set before the header is generated, so that the header sees the number of its own page.
    m_root.m_currentPage = pageNo;
    m_y = m_setup.marginTop;
    m_contentBottom = paper.height() - m_setup.marginBottom - footerHeightMM();
    // Stays true after the header, which does not pass through place: a page with only its header
    // still counts as fresh.
    m_pageFresh = true;

    TReportBand *header = m_root.headerBand();
    if (pageNo > 1 || header->printOnFirstPage()) {
        TBandOutput out;
        if (generateBand(*header, out)) {
            placeItems(out, m_y);
            m_y += out.heightMM;
        }
    }
}

void TReportGenerator::finishPage()
{
    TBandOutput out;
    if (generateBand(*m_root.footerBand(), out)) {
        // Set from the bottom margin upwards by the generated height.
        const double top = m_setup.paperSizeMM().height() - m_setup.marginBottom - out.heightMM;
        placeItems(out, top);
    }
    TReportPage &page = m_pages[size_t(m_pageIndex)];
    if (m_pagesMode == Pages::Count)
        return;
    // Read before the page is moved to the sink.
    m_itemsPerPage = page.items().size();
    if (m_pagesMode == Pages::Hand) {
        // An empty page of the same number and size takes its place, since page numbers come from
        // the size of m_pages. After the first refusal no further page is handed over, but the
        // layout runs to its end.
        TReportPage kept(page.pageNo(), page.paperSize());
        if (m_sinkOk && m_sink)
            m_sinkOk = m_sink(std::move(page));
        page = std::move(kept);
    }
}
