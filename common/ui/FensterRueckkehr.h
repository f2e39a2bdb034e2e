#pragma once

#include <QPointer>
#include <QWidget>

// The window that opened a dialog is on top and active again when the
// dialog closes. Without a window manager nobody else sees to it: the
// window below came up over it, and keys and clicks went to different
// windows. Made when the dialog opens (the opener is the window active
// then, or the one a dialog just closed is returning to), ended when it has
// closed; the opener comes back once the event loop runs again.
class TFensterRueckkehr
{
public:
    explicit TFensterRueckkehr(QWidget *pDialog = nullptr);
    ~TFensterRueckkehr();
    TFensterRueckkehr(const TFensterRueckkehr &) = delete;
    TFensterRueckkehr &operator=(const TFensterRueckkehr &) = delete;

    QWidget *oeffner() const { return m_oeffner; }

private:
    QPointer<QWidget> m_dialog;
    QPointer<QWidget> m_oeffner;
};
