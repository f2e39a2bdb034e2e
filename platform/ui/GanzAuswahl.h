#pragma once

#include <QObject>

#include <functional>

class QLineEdit;

// Selects the whole text of an amount or date field when it takes the focus
// (by a click, the keyboard or the program), so that typing replaces the
// value instead of adding to it ("0,00" then "420,00"), also when the first
// click comes after the field got the focus. A click selects on its
// release, so that dragging still selects a part; coming back from another
// window or a menu keeps the cursor where it was.
class TGanzAuswahl : public QObject
{
public:
    // gilt: whether the field selects when it takes the focus (always when not given).
    explicit TGanzAuswahl(QLineEdit *edit, std::function<bool()> gilt = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit;
    std::function<bool()> m_gilt;
    bool m_fensterVerlassen = false;   // the focus went to another window or a menu
    bool m_mausFokus = false;          // nothing typed since the focus came: a click selects on its release
};
