#pragma once

#include <QStatusBar>

class QLabel;
class QProgressBar;

// Status bar of two panels: the status text, and a progress gauge filling panel 1.
class TStatusLeiste : public QStatusBar
{
    Q_OBJECT
public:
    TStatusLeiste(const QString &gaugeName, QWidget *parent);

    QString text() const;
    // Sets panel 0 and repaints the bar at once.
    void setText(const QString &text);
    QProgressBar *gauge() const { return m_gauge; }

private:
    QLabel *m_panel0;
    QProgressBar *m_gauge;
};
