#pragma once

#include <QEvent>
#include <QScrollArea>

// A scroll area that asks for the whole size of its contents, so it scrolls
// only where the window has less room than that. When the contents grow or
// shrink (a group shown or hidden), the window's layout asks again.
class TGanzerBereich : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        const int rand = 2 * frameWidth();
        return widget()->sizeHint() + QSize(rand, rand);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
};
