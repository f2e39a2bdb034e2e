/*
 * Measures whether the texts and controls of a window fit the room they have, and returns every
 * misfit as one line of text, so an empty list means nothing was found. Checker compares captions
 * with font metrics and widget geometry; the second half of the code clips controls against their
 * ancestors and looks at rows, cells and columns of grids. All of it reads the current geometry,
 * so the window has to be laid out first. Only captionProblemsAtDesignedAndMinimumSize and
 * smallScreenProblems call settle() for that; the other functions measure what they find.
 */
#include "CaptionCheck.h"

#include "common/ui/QVRButton.h"
#include "common/ui/QVRSpeedButton.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <tuple>

namespace {

// Falls back to the class name, so that a widget without an object name can still be told apart in
// a message.
QString nameOf(const QWidget *w)
{
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                   : w->objectName();
    return name;
}

// Writes line breaks as the visible marks \r and \n, which keeps each problem on one line.
QString quoted(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// Text without the "&" marks of an accelerator.
QString withoutMnemonics(const QString &text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // Skips the mark and copies the character after it, so "&Save" gives "Save" and "A&&B"
        // gives "A&B". A lone mark at the very end is dropped by the next branch.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        else if (text[i] == QLatin1Char('&'))
            continue;
        out += text[i];
    }
    return out;
}

// horizontalAdvance() knows no line breaks, so the text is split first and the longest line
// counts. An empty text gives 0.
int widestLine(const QFontMetrics &fm, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// Collects the problems of one pass over a window. run() appends to m_problems without clearing
// it, so each check needs a fresh Checker; the window is only borrowed.
class Checker
{
public:
    explicit Checker(QWidget *window) : m_window(window) {}

    QStringList run()
    {
        for (QWidget *w : m_window->findChildren<QWidget *>()) {
            // Controls on hidden pages have no valid claim to room, and child windows such as
            // dialogs are not laid out inside this one, so both are left out.
            if (!w->isVisibleTo(m_window) || w->isWindow())
                continue;
            // The order decides: a TQVR button is measured by its own shownFace(), even where a
            // later cast would match it too. Widgets that match no branch are not checked.
            if (auto *b = qobject_cast<TQVRButton *>(w))
                face(b, b->caption(), b->shownFace());
            else if (auto *s = qobject_cast<TQVRSpeedButton *>(w))
                face(s, s->caption(), s->shownFace());
            else if (auto *l = qobject_cast<QLabel *>(w))
                label(l);
            else if (auto *a = qobject_cast<QAbstractButton *>(w))
                button(a);
            else if (auto *g = qobject_cast<QGroupBox *>(w))
                groupBox(g);
            else if (auto *t = qobject_cast<QTableView *>(w))
                grid(t);
        }
        return m_problems;
    }

private:
    void report(const QWidget *w, const QString &text, const QString &what)
    {
        m_problems << nameOf(w) + QLatin1Char(' ') + quoted(text) + QStringLiteral(": ") + what;
    }

    // A control cut off by the edge of the widget it sits in.
    void insideParent(const QWidget *w, const QString &text)
    {
        // geometry() is in the parent's coordinates and so compares directly with its rect(). A
        // control flush with the edge still passes.
        const QWidget *parent = w->parentWidget();
        if (parent && !parent->rect().contains(w->geometry()))
            report(w, text, QStringLiteral("lies outside its parent %1 (%2,%3 %4x%5 in %6x%7)")
                                .arg(nameOf(parent))
                                .arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())
                                .arg(parent->width()).arg(parent->height()));
    }

    // Only a carriage return counts; a plain \n does break the line. True tells the caller to stop
    // there, so the control gets this one problem and no misleading size as well.
    bool lineBreakShown(const QWidget *w, const QString &text)
    {
        if (!text.contains(QLatin1Char('\r')))
            return false;
        report(w, text, QStringLiteral("shows a line break as a character"));
        return true;
    }

    void face(QWidget *w, const QString &caption, const QVRButtons::FaceLayout &l)
    {
        if (caption.isEmpty())
            return;
        // The text actually drawn is tested here, not the caption, since the two may differ.
        if (lineBreakShown(w, l.text))
            return;
        insideParent(w, caption);
        const int lines = int(l.text.count(QLatin1Char('\n'))) + 1;
        // One pixel must stay free on the left and right. At a width of 80 and textX 1, a text of
        // 78 ends at 79 and fits, one of 79 is reported. The glyph counts only if it has a width.
        const bool wide = l.textX < 1 || l.textX + l.textWidth > w->width() - 1
                          || (l.glyphWidth > 0 && (l.glyphX < 1 || l.glyphX + l.glyphWidth > w->width() - 1));
        // Vertically no pixel is kept free: the lines may fill the height exactly.
        const bool high = l.textY < 0 || l.textY + lines * l.textHeight > w->height();
        if (wide || high)
            report(w, caption, QStringLiteral("needs %1x%2, has %3x%4")
                                   .arg(l.textWidth + l.glyphWidth + 2).arg(lines * l.textHeight)
                                   .arg(w->width()).arg(w->height()));
    }

    void label(QLabel *l)
    {
        const QString text = l->text();
        // Rich text is skipped because plain font metrics would measure its tags as text.
        if (text.isEmpty() || Qt::mightBeRichText(text))
            return;
        if (lineBreakShown(l, text))
            return;
        insideParent(l, text);
        // margin() lies inside contentsRect(), so it is taken off on all four sides: 100 pixels
        // with a margin of 4 leave 92 for the text.
        const QRect cr = l->contentsRect().marginsRemoved(QMargins(l->margin(), l->margin(), l->margin(), l->margin()));
        const QString shown = l->textFormat() == Qt::PlainText ? text : withoutMnemonics(text);
        const QFontMetrics fm(l->font());
        if (l->wordWrap()) {
            // Wrapping happens between words, so the widest single word has to fit the width.
            // heightForWidth() already includes the margins and is therefore compared with the
            // full height, not with cr.
            int word = 0;
            for (const QString &w : shown.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                word = std::max(word, fm.horizontalAdvance(w));
            const int needed = l->heightForWidth(l->width());
            if (word > cr.width() || needed > l->height())
                report(l, text, QStringLiteral("needs a width of %1 and a height of %2, has %3x%4")
                                    .arg(word).arg(needed).arg(cr.width()).arg(l->height()));
            return;
        }
        // The huge rectangle keeps the text from being wrapped or limited, so the result is its
        // natural size, with explicit line breaks counted.
        const QRect needed = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, shown);
        if (needed.width() > cr.width() || needed.height() > cr.height())
            report(l, text, QStringLiteral("needs %1x%2, has %3x%4")
                                .arg(needed.width()).arg(needed.height()).arg(cr.width()).arg(cr.height()));
    }

    void button(QAbstractButton *b)
    {
        if (b->text().isEmpty() || lineBreakShown(b, b->text()))
            return;
        insideParent(b, b->text());
        // sizeHint() also covers what the style adds around the text, such as a check box's
        // indicator or an icon.
        const QSize needed = b->sizeHint();
        if (needed.width() > b->width() || needed.height() > b->height())
            report(b, b->text(), QStringLiteral("needs %1x%2, has %3x%4")
                                     .arg(needed.width()).arg(needed.height()).arg(b->width()).arg(b->height()));
    }

    void groupBox(QGroupBox *g)
    {
        if (g->title().isEmpty() || lineBreakShown(g, g->title()))
            return;
        // The title needs its widest line plus 16 pixels: a title of 84 requires a box of 100.
        // Only the width is checked.
        const int needed = widestLine(QFontMetrics(g->font()), withoutMnemonics(g->title())) + 16;
        if (needed > g->width())
            report(g, g->title(), QStringLiteral("needs a width of %1, has %2").arg(needed).arg(g->width()));
    }

    void grid(QTableView *t)
    {
        QHeaderView *header = t->horizontalHeader();
        if (!t->model() || header->isHidden())
            return;
        const QFontMetrics fm(header->font());
        const int margin = 2 * t->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const int viewport = t->viewport()->width();
        // Only the policy "always on" exempts a grid from the position check below; a bar that
        // appears as needed does not.
        const bool scrolls = t->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
        for (int logical = 0; logical < t->model()->columnCount(); ++logical) {
            if (header->isSectionHidden(logical))
                continue;
            const QString title = t->model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
            if (lineBreakShown(t, title))
                continue;
            const int size = header->sectionSize(logical);
            // The position is relative to the viewport and includes the scroll offset, so a grid
            // scrolled to the right gives negative values for its first columns.
            const int position = header->sectionViewportPosition(logical);
            const int lines = int(title.count(QLatin1Char('\n'))) + 1;
            if (!title.isEmpty() && (widestLine(fm, title) + margin > size || lines * fm.height() > header->height()))
                report(t, title, QStringLiteral("column title needs %1x%2, has %3x%4")
                                     .arg(widestLine(fm, title) + margin).arg(lines * fm.height())
                                     .arg(size).arg(header->height()));
            // a grid that always shows its horizontal scroll bar scrolls its columns by design
            if (!scrolls && (position < 0 || position + size > viewport))
                report(t, title, QStringLiteral("column lies at %1..%2 outside the grid's width %3")
                                     .arg(position).arg(position + size).arg(viewport));
        }
    }

    QWidget *m_window;
    QStringList m_problems;
};

// Brings the geometry up to date before measuring. Handling one event can post others, hence
// several rounds, and the layout is activated again for whatever they changed.
void settle(QWidget *window)
{
    if (QLayout *layout = window->layout())
        layout->activate();
    // posted layout requests and the polish of labels whose texts changed
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    if (QLayout *layout = window->layout())
        layout->activate();
    QApplication::processEvents();
}

QStringList prefixed(const QString &prefix, const QStringList &problems)
{
    QStringList out;
    for (const QString &p : problems)
        out << prefix + p;
    return out;
}

// Does nothing unless QVR_SCREENSHOT_DIR is set and a name is given.
void picture(QWidget *window, const QString &name, const char *size)
{
    const QString folder = qEnvironmentVariable("QVR_SCREENSHOT_DIR");
    if (folder.isEmpty() || name.isEmpty())
        return;
    QString file = name;
    // Each run of other characters becomes one underscore: "Konto / Neu" at minimum size is saved
    // as "Konto_Neu-minimum.png".
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9äöüÄÖÜß_-]+")), QStringLiteral("_"));
    window->grab().save(folder + QLatin1Char('/') + file + QLatin1Char('-') + QLatin1String(size)
                        + QStringLiteral(".png"));
}

} // namespace

// Does not settle the window itself; after a change of size or text the caller has to do that
// first.
QStringList captionProblems(QWidget *window)
{
    return Checker(window).run();
}

// Shows the window and checks it at up to three sizes, with a prefix naming the size in each
// problem. The window is left at its smallest size.
QStringList captionProblemsAtDesignedAndMinimumSize(QWidget *window, const QString &name)
{
    window->show();
    QStringList problems;
    // A window that is not exposed is noted as a problem, but the checks still run.
    if (!QTest::qWaitForWindowExposed(window))
        problems << QStringLiteral("%1: the window was not shown").arg(name);
    settle(window);
    problems << prefixed(QStringLiteral("designed: "), captionProblems(window));
    picture(window, name, "designed");

    // a small screen of 1024 x 768: a window that fills the screen gets
    // exactly that, a larger one is bounded by it
    const QSize klein(1024, 768);
    const QSize entworfen = window->size();
    const bool bildschirmfuellend = window->screen() && entworfen == window->screen()->size();
    // Width and height are bounded separately: 1400x700 becomes 1024x700. A window of 800x600
    // keeps its size, and the second pass is skipped.
    QSize ziel = bildschirmfuellend ? klein : entworfen.boundedTo(klein);
    if (window->minimumSize().width() > klein.width() || window->minimumSize().height() > klein.height())
        problems << QStringLiteral("1024 x 768: the window needs at least %1x%2")
                        .arg(window->minimumSize().width()).arg(window->minimumSize().height());
    // A window cannot be made smaller than its minimum, so the target is raised to it: 1024x768
    // with a minimum of 1100x600 gives 1100x768.
    ziel = ziel.expandedTo(window->minimumSize());
    if (ziel != entworfen) {
        window->resize(ziel);
        settle(window);
        problems << prefixed(QStringLiteral("1024 x 768: "), captionProblems(window));
        picture(window, name, "1024x768");
    }

    // the smallest size the user can drag the window to
    QSize smallest = window->minimumSize();
    // isEmpty() is true as soon as one side is 0, so a minimum of 300x0 is replaced by the hint as
    // a whole.
    if (smallest.isEmpty())
        smallest = window->minimumSizeHint();
    // Without a layout the hint can be invalid, with sides of -1; this raises it to at least 1x1.
    window->resize(smallest.expandedTo(QSize(1, 1)));
    settle(window);
    problems << prefixed(QStringLiteral("minimum: "), captionProblems(window));
    picture(window, name, "minimum");
    return problems;
}

namespace {

// The controls inside area a user works with (the inner parts of a grid, a
// button, a drop-down list or a spin box are the control's own business).
QList<QWidget *> controlsIn(QWidget *area)
{
    QList<QWidget *> controls;
    QWidget *window = area->window();
    for (QWidget *w : area->findChildren<QWidget *>()) {
        // Visibility is asked against the window, not the area, so nothing counts while the area
        // itself is hidden.
        if (!w->isVisibleTo(window) || w->isWindow())
            continue;
        // The walk stops below area: if area is itself a grid or combo box, its children are not
        // taken for inner parts on its account.
        bool innerPart = false;
        for (QWidget *p = w->parentWidget(); p && p != area; p = p->parentWidget())
            if (qobject_cast<QAbstractItemView *>(p) || qobject_cast<QAbstractButton *>(p)
                || qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p))
                innerPart = true;
        if (!innerPart && (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w)
                           || qobject_cast<QLabel *>(w) || qobject_cast<QComboBox *>(w)
                           || qobject_cast<QAbstractItemView *>(w) || qobject_cast<QGroupBox *>(w)))
            controls << w;
    }
    return controls;
}

// w's rectangle in its window, and what the user sees of it: clipped by
// every widget it lies in.
std::pair<QRect, QRect> wholeAndSeen(const QWidget *w)
{
    const QWidget *window = w->window();
    const QRect whole(w->mapTo(window, QPoint(0, 0)), w->size());
    QRect seen = whole;
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        // Everything is mapped to window coordinates before intersecting. A control at x 90, 40
        // wide, in a parent that ends at 100 keeps a seen width of 10; one entirely outside ends
        // up empty.
        seen &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
        if (p == window)
            break;
    }
    return {whole, seen};
}

QString shownOnly(const QWidget *w, const QRect &whole, const QRect &seen)
{
    return QStringLiteral("%1 at %2,%3 %4x%5 shows only %6x%7")
        .arg(nameOf(w)).arg(whole.x()).arg(whole.y()).arg(whole.width()).arg(whole.height())
        .arg(seen.width()).arg(seen.height());
}

} // namespace

// A control that is merely scrolled out of view is reported too; smallScreenProblems() is the
// check that scrolls to it first.
QStringList cutOffControls(QWidget *area)
{
    QStringList problems;
    for (QWidget *w : controlsIn(area)) {
        const auto [whole, seen] = wholeAndSeen(w);
        if (seen != whole)
            problems << shownOnly(w, whole, seen);
    }
    return problems;
}

QStringList smallScreenProblems(QWidget *window)
{
    QStringList problems;
    // This leaves 1016 x 704. The window's width() and height() do not include its frame.
    const QSize frei(1024 - 8, 768 - 32 - 32);
    if (window->width() > frei.width() || window->height() > frei.height())
        problems << QStringLiteral("the window (%1x%2) is larger than a 1024 x 768 screen leaves it (%3x%4)")
                        .arg(window->width()).arg(window->height()).arg(frei.width()).arg(frei.height());
    settle(window);
    for (QWidget *w : controlsIn(window)) {
        // a picture behind the controls needs no room of its own
        if (auto *l = qobject_cast<QLabel *>(w); l && l->text().isEmpty())
            continue;
        auto [whole, seen] = wholeAndSeen(w);
        if (seen == whole)
            continue;
        // within a scroll area: whole once scrolled to
        QScrollArea *area = nullptr;
        // Stops at the nearest enclosing scroll area; outer ones are not scrolled.
        for (QWidget *p = w->parentWidget(); p && !area; p = p->parentWidget())
            area = qobject_cast<QScrollArea *>(p);
        if (area) {
            // The scroll position is remembered and put back, so that every control is judged from
            // the same starting state.
            const int x = area->horizontalScrollBar()->value();
            const int y = area->verticalScrollBar()->value();
            area->ensureWidgetVisible(w, 0, 0);
            // Measured again against all ancestors, so a control larger than the viewport, or in a
            // scroll area that is cut off itself, is still reported, with the figures from the
            // scrolled state.
            std::tie(whole, seen) = wholeAndSeen(w);
            area->horizontalScrollBar()->setValue(x);
            area->verticalScrollBar()->setValue(y);
            if (seen == whole)
                continue;
        }
        problems << shownOnly(w, whole, seen);
    }
    return problems;
}

int wholeRowsShown(QTableView *grid)
{
    const QRect view = grid->viewport()->rect();
    // An empty grid has no rows to measure, so the answer is how many would fit: 210 pixels at 30
    // each give 7. The lower bound of 1 prevents a division by zero.
    if (!grid->model() || grid->model()->rowCount() == 0)
        return view.height() / std::max(1, grid->verticalHeader()->defaultSectionSize());
    int rows = 0;
    // The cell in column 0 stands for its row and must lie in the viewport completely, in width as
    // well as height; a row cut at the bottom does not count.
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (view.contains(grid->visualRect(grid->model()->index(r, 0))))
            ++rows;
    return rows;
}

QStringList cutCells(QTableView *grid)
{
    QStringList problems;
    QAbstractItemModel *model = grid->model();
    if (!model)
        return problems;
    // the item view draws a cell's text inside a margin on either side
    const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    const QFontMetrics fm(grid->font());
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const QString title = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString text = model->index(r, c).data(Qt::DisplayRole).toString();
            // With a style margin of 2 the allowance is 2 * (2 + 1) = 6, so a text of 95 needs 101
            // and is reported in a column of 100. Every such cell gives its own problem.
            if (fm.horizontalAdvance(text) + margin > grid->columnWidth(c))
                problems << QStringLiteral("%1: \"%2\" needs %3, has %4")
                                .arg(title, text).arg(fm.horizontalAdvance(text) + margin).arg(grid->columnWidth(c));
        }
    }
    return problems;
}

// Judges the columns at the current scroll position and, unlike Checker::grid(), makes no
// exception for grids that always show a scroll bar. Without a model the list is empty.
QStringList columnsBehindTheEdge(QTableView *grid)
{
    QStringList problems;
    QHeaderView *header = grid->horizontalHeader();
    for (int c = 0; grid->model() && c < grid->model()->columnCount(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const int end = header->sectionViewportPosition(c) + header->sectionSize(c);
        if (header->sectionViewportPosition(c) < 0 || end > grid->viewport()->width())
            problems << QStringLiteral("%1 ends at %2 of %3")
                            .arg(grid->model()->headerData(c, Qt::Horizontal).toString())
                            .arg(end).arg(grid->viewport()->width());
    }
    return problems;
}
