#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <poll.h>

// A small window manager (openbox) on an X server, started before the
// program connects. It is ready once it has taken the screen (the root
// window names its check window, and that window names itself:
// _NET_SUPPORTING_WM_CHECK) and has framed a first window.
class Fenstermanager
{
public:
    explicit Fenstermanager(const QString &display)
    {
        const QByteArray name = display.toLocal8Bit();
        xcb_connection_t *c = xcb_connect(name.constData(), nullptr);
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return;
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        // a change of the root's properties wakes the wait below
        const uint32_t maske = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &maske);
        const xcb_atom_t pruefung = atom(c, "_NET_SUPPORTING_WM_CHECK");

        wm.setStandardOutputFile(QProcess::nullDevice());
        wm.setStandardErrorFile(QProcess::nullDevice());
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("DISPLAY"), display);
        wm.setProcessEnvironment(umgebung);
        wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!wm.waitForStarted(-1))
            return;
        warten(c, [&](const xcb_generic_event_t *) { return hatGenommen(c, root, pruefung); });
        // A window mapped while it is still starting waits until a later
        // request: it is ready once it has framed a window of ours, asked
        // again now and then.
        const xcb_window_t probe = xcb_generate_id(c);
        const uint32_t struktur = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &struktur);
        bereit = warten(c, [&](const xcb_generic_event_t *e) {
            if (!e) {
                // still unmapped: asked again
                xcb_map_window(c, probe);
                xcb_flush(c);
                return false;
            }
            return (e->response_type & 0x7f) == XCB_REPARENT_NOTIFY
                   && reinterpret_cast<const xcb_reparent_notify_event_t *>(e)->window == probe;
        });
        xcb_destroy_window(c, probe);
        xcb_flush(c);
        xcb_disconnect(c);
    }
    ~Fenstermanager()
    {
        if (wm.state() != QProcess::NotRunning) {
            ::kill(pid_t(wm.processId()), SIGTERM);
            wm.waitForFinished(-1);
        }
    }
    Fenstermanager(const Fenstermanager &) = delete;
    Fenstermanager &operator=(const Fenstermanager &) = delete;

    bool laeuft() const { return bereit && wm.state() == QProcess::Running; }

private:
    // Until erreicht holds, on each event of c and now and then in between
    // (nullptr); false when the window manager ended first.
    bool warten(xcb_connection_t *c, const std::function<bool(const xcb_generic_event_t *)> &erreicht)
    {
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        bool ja = erreicht(nullptr);
        while (!ja && wm.state() == QProcess::Running && !xcb_connection_has_error(c)) {
            // an event, or a look whether it ended
            ::poll(&fd, 1, 50);
            while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
                ja = ja || erreicht(e);
                std::free(e);
            }
            ja = ja || erreicht(nullptr);
            wm.waitForFinished(0);
        }
        return ja;
    }

    static xcb_atom_t atom(xcb_connection_t *c, const char *name)
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr), &std::free);
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    static xcb_window_t fensterEigenschaft(xcb_connection_t *c, xcb_window_t w, xcb_atom_t a)
    {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, a, XCB_ATOM_WINDOW, 0, 1), nullptr), &std::free);
        if (!r || r->type != XCB_ATOM_WINDOW || xcb_get_property_value_length(r.get()) < int(sizeof(xcb_window_t)))
            return XCB_NONE;
        return *static_cast<const xcb_window_t *>(xcb_get_property_value(r.get()));
    }

    static bool hatGenommen(xcb_connection_t *c, xcb_window_t root, xcb_atom_t pruefung)
    {
        const xcb_window_t w = fensterEigenschaft(c, root, pruefung);
        return w != XCB_NONE && fensterEigenschaft(c, w, pruefung) == w;
    }

    QProcess wm;
    bool bereit = false;
};
