/*
 * Filters the events of one line edit and passes some to the field itself, so that its selection
 * comes after the field's own handling. FocusOut records in m_fensterVerlassen whether the next
 * FocusIn may be a return. FocusIn arms m_mausFokus; a key press, a focus loss or the first
 * release disarms it.
 */
#include "platform/ui/GanzAuswahl.h"

#include <QFocusEvent>
#include <QLineEdit>

TGanzAuswahl::TGanzAuswahl(QLineEdit *edit, std::function<bool()> gilt)
    : QObject(edit), m_edit(edit), m_gilt(std::move(gilt))
{
    edit->installEventFilter(this);
}

bool TGanzAuswahl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn: {
        const Qt::FocusReason grund = static_cast<QFocusEvent *>(event)->reason();
        // Window activation counts as a return only after a matching loss, so a field focused by
        // its window's first activation still selects.
        const bool zurueck = grund == Qt::PopupFocusReason
                             || (grund == Qt::ActiveWindowFocusReason && m_fensterVerlassen);
        m_fensterVerlassen = false;
        // The field shows its value first (a data-aware field shows its edit
        // text), then the whole value is selected.
        static_cast<QObject *>(m_edit)->event(event);
        if (!zurueck && (!m_gilt || m_gilt())) {
            if (grund != Qt::MouseFocusReason)
                m_edit->selectAll();
            // also the first click into a field the program or Tab focused
            m_mausFokus = true;
        }
        // The field has already had this event; returning false would deliver it twice.
        return true;
    }
    case QEvent::KeyPress:
        m_mausFokus = false;
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason grund = static_cast<QFocusEvent *>(event)->reason();
        m_fensterVerlassen = grund == Qt::ActiveWindowFocusReason || grund == Qt::PopupFocusReason;
        m_mausFokus = false;
        break;
    }
    case QEvent::MouseButtonRelease:
        if (m_mausFokus) {
            m_mausFokus = false;
            static_cast<QObject *>(m_edit)->event(event);
            // A selection made by dragging stays.
            if (!m_edit->hasSelectedText())
                m_edit->selectAll();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}
