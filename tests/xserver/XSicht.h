#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

// What the X server knows of the program's windows, asked over Qt's own
// connection (so it has seen every request Qt sent before). With a window
// manager a window is framed: the root's children are the frames, each
// holding a window of the program.
class XSicht
{
public:
    XSicht()
        : c(qApp->nativeInterface<QNativeInterface::QX11Application>()->connection())
        , root(xcb_setup_roots_iterator(xcb_get_setup(c)).data->root)
    {
    }

    // A window manager has taken the screen.
    bool mitFenstermanager() const
    {
        const xcb_window_t w = fensterEigenschaft(root, atom("_NET_SUPPORTING_WM_CHECK"));
        return w != XCB_NONE && fensterEigenschaft(w, atom("_NET_SUPPORTING_WM_CHECK")) == w;
    }

    // The screen as the X server has it.
    QRect bildschirm() const
    {
        const xcb_screen_t *s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        return {0, 0, s->width_in_pixels, s->height_in_pixels};
    }

    // The window is shown and the window manager has framed it.
    bool umrahmt(const QWidget *w) const
    {
        const xcb_window_t aussen = aeusseres(w->winId());
        return aussen != XCB_NONE && aussen != w->winId() && sichtbar(aussen);
    }

    // Where the outermost window around w lies on the screen, its border
    // included: the frame with a window manager, else the window itself.
    QRect rahmen(const QWidget *w) const { return geometrie(aeusseres(w->winId())); }

    // The window (its frame) is the top one of all shown.
    bool oben(const QWidget *w) const
    {
        const QList<xcb_window_t> s = stapel();
        return !s.isEmpty() && s.last() == aeusseres(w->winId());
    }

    // The same, and it has the keyboard.
    bool obenMitTastatur(const QWidget *w) const { return oben(w) && fokus() == w->winId(); }

    // A left click in the middle of w where the X server sends it: to the
    // window on top at that place. The place on the screen comes from the
    // X server, which knows where a window manager put the window before Qt
    // hears of it.
    void klicken(const QWidget *w) const
    {
        const QPoint imFenster = w->mapTo(w->window(), w->rect().center());
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> t(
            xcb_translate_coordinates_reply(c,
                                            xcb_translate_coordinates(c, w->window()->winId(), root,
                                                                      qint16(imFenster.x()), qint16(imFenster.y())),
                                            nullptr),
            &std::free);
        const QPoint p = t ? QPoint(t->dst_x, t->dst_y) : w->mapToGlobal(w->rect().center());
        xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, qint16(p.x()), qint16(p.y()), 0);
        xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, root, 0, 0, 0);
        xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, root, 0, 0, 0);
        xcb_flush(c);
    }

    // Names the windows from the bottom up and the one with the keyboard.
    QString beschreibung(const std::initializer_list<std::pair<const QWidget *, const char *>> &namen) const
    {
        const auto name = [&](xcb_window_t id) {
            for (const auto &[w, n] : namen)
                if (w->winId() == id || aeusseres(w->winId()) == id)
                    return QString::fromLatin1(n);
            return QStringLiteral("0x%1").arg(id, 0, 16);
        };
        QStringList teile;
        for (xcb_window_t id : stapel())
            teile << name(id);
        return teile.join(QStringLiteral(" < ")) + QStringLiteral(", keyboard: ") + name(fokus());
    }

private:
    // The shown children of the root on the screen, bottom to top (a window
    // manager keeps a window of its own off the screen).
    QList<xcb_window_t> stapel() const
    {
        QList<xcb_window_t> liste;
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> baum(
            xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &std::free);
        if (!baum)
            return liste;
        const xcb_window_t *kinder = xcb_query_tree_children(baum.get());
        for (int i = 0; i < xcb_query_tree_children_length(baum.get()); ++i)
            if (sichtbar(kinder[i]) && geometrie(kinder[i]).intersects(bildschirm()))
                liste << kinder[i];
        return liste;
    }

    // A child of the root with its border.
    QRect geometrie(xcb_window_t w) const
    {
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> g(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr), &std::free);
        if (!g)
            return {};
        return {g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width};
    }

    bool sichtbar(xcb_window_t w) const
    {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> a(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr), &std::free);
        return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // The child of the root that holds w (w itself when nobody framed it).
    xcb_window_t aeusseres(xcb_window_t w) const
    {
        for (;;) {
            std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> baum(
                xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr), &std::free);
            if (!baum)
                return XCB_NONE;
            if (baum->parent == root || baum->parent == XCB_NONE)
                return w;
            w = baum->parent;
        }
    }

    xcb_window_t fokus() const
    {
        std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> r(
            xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
        return r ? r->focus : XCB_NONE;
    }

    xcb_atom_t atom(const char *name) const
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr), &std::free);
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    xcb_window_t fensterEigenschaft(xcb_window_t w, xcb_atom_t a) const
    {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, a, XCB_ATOM_WINDOW, 0, 1), nullptr), &std::free);
        if (!r || r->type != XCB_ATOM_WINDOW || xcb_get_property_value_length(r.get()) < int(sizeof(xcb_window_t)))
            return XCB_NONE;
        return *static_cast<const xcb_window_t *>(xcb_get_property_value(r.get()));
    }

    xcb_connection_t *c;
    xcb_window_t root;
};

inline bool wartenBis(const std::function<bool()> &bedingung)
{
    return QTest::qWaitFor(bedingung, 10000);
}

// Once a modal dialog for which knopf names a button is on top, clicks that
// button through the X server. A click needs no keyboard, which
// a busy window manager may give to the dialog late or not at all. While the
// dialog stays open it clicks again every two seconds (a click before the
// window manager has placed the dialog misses it); a dialog still open after
// twenty seconds is closed unanswered and the test fails instead of waiting.
inline void klickenSobaldOben(const XSicht &x, std::function<QWidget *(QWidget *)> knopf)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    auto uhr = std::make_shared<QElapsedTimer>();
    uhr->start();
    auto letzterKlick = std::make_shared<qint64>(-1);
    QObject::connect(timer, &QTimer::timeout, [timer, &x, knopf, uhr, letzterKlick] {
        QWidget *dialog = QApplication::activeModalWidget();
        QWidget *k = dialog ? knopf(dialog) : nullptr;
        if (!k) {
            if (*letzterKlick >= 0) {   // answered
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        if (uhr->elapsed() > 20000) {
            ADD_FAILURE() << "the dialog did not take the click";
            timer->stop();
            timer->deleteLater();
            dialog->close();
            return;
        }
        if (!x.oben(dialog) || (*letzterKlick >= 0 && uhr->elapsed() - *letzterKlick < 2000))
            return;
        *letzterKlick = uhr->elapsed();
        x.klicken(k);
    });
    timer->start();
}
