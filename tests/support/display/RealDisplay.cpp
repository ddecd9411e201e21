/*
 * Drives an X screen from inside a Qt test: input goes out through xdotool processes, and window
 * state is read back over Qt's own xcb connection. setUp() must name the display before input is
 * sent. Positions start from the X server's geometry in client(), grow to frame() and titleBar(),
 * and end as screen pixels in clicks and drags. The window manager works in its own time, so
 * waitUntil() and windowManagerDone() belong between an action and the check of its effect.
 * answerBox() and when() return at once and work from timers, which also fire inside a modal loop.
 */
#include "RealDisplay.h"
#include "WindowPlacement.h"
#include "frmModelessMsgbox.h"
#include "modModelessMsgBox.h"
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>
#include <xcb/xcb.h>
#include <cstdlib>
#include <cstring>

namespace {
QString g_display, g_why;
bool g_up = false, g_absent = false;

// Blocks for up to 10 seconds without running the event loop, so the program reacts to the input
// only when its events are processed afterwards. True needs a normal exit with status 0.
bool xdotool(const QStringList &args)
{
    QProcess p;
    p.setProgram(QStringLiteral("xdotool"));
    p.setArguments(args);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), g_display);
    p.setProcessEnvironment(env);
    p.start();
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Null when Qt runs on another platform than xcb. The connection belongs to Qt and must not be
// closed here.
xcb_connection_t *connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    // The 0 lets the server create a name it does not know yet, so XCB_ATOM_NONE comes back only
    // when the request fails. Replies are allocated with malloc and freed by the caller; free()
    // accepts null.
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    std::free(r);
    return a;
}

// The 32-bit values of a property of the window.
QList<quint32> property(const QWidget *window, const char *name, xcb_atom_t type)
{
    QList<quint32> out;
    xcb_connection_t *c = connection();
    if (!c) return out;
    xcb_get_property_reply_t *r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(window->winId()), atom(c, name), type, 0, 64), nullptr);
    // The request asks for at most 64 units of four bytes, while the value length is in bytes,
    // hence the division. A missing property has format 0 and gives an empty list.
    if (r && r->format == 32) {
        const auto *v = static_cast<const quint32 *>(xcb_get_property_value(r));
        for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i) out << v[i];
    }
    std::free(r);
    return out;
}
}

namespace RealDisplay {
QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString screenText()
{
    const QSize s = QGuiApplication::primaryScreen()->size();
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

void setUp(const QString &display)
{
    g_display = display;
    g_up = true;
}

void setMissing(const QString &why, bool absent)
{
    g_why = why;
    g_absent = absent;
}

void useRealBoxes() { modModelessMsgBox::setHandler(nullptr); }

bool up() { return g_up; }
bool absent() { return g_absent; }
QString why() { return g_why; }

bool key(const QString &keysym) { return xdotool({QStringLiteral("key"), keysym}); }

bool click(const QWidget *widget) { return clickAt(widget, widget->rect().center()); }

bool clickAt(const QWidget *widget, const QPoint &local)
{
    const QWidget *window = widget->window();
    // With the client area at 100,50 and the point at 40,20 in the window, the pointer goes to
    // 140,70.
    const QPoint at = client(window).topLeft() + widget->mapTo(window, local);
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

void sync()
{
    // The server answers requests in order, so once this reply is here, the events it sent earlier
    // have been read too. The repeated passes below give events posted by the first handlers a
    // turn.
    if (xcb_connection_t *c = connection()) std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool drag(const QPoint &from, const QPoint &to, const std::function<bool()> &arrived, int ms)
{
    const auto at = [](const QPoint &p) { return QStringList{QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())}; };
    // Pressed, then moved in steps as a hand does (a window manager takes motions that come at once
    // as one).
    QStringList args = at(from) << QStringLiteral("mousedown") << QStringLiteral("1");
    // Multiplied before the division, so the eighth step lands exactly on `to`. For a way of
    // -150,90 the first step is -19,11, rounded from -18.75 and 11.25.
    for (int i = 1; i <= 8; ++i) args << at(from + (to - from) * i / 8) << QStringLiteral("sleep") << QStringLiteral("0.02");
    bool ok = xdotool(args);
    // Held at the end, moved by a pixel now and then, until the window manager has moved the window.
    if (ok && arrived) {
        int n = 0;
        ok = waitUntil([&] {
            if (arrived()) return true;
            // The offset alternates between 1 and 0, so each call is a real motion; the pointer is
            // put back on `to` after the wait.
            xdotool(at(to + QPoint(++n % 2, 0)));
            return false;
        }, ms);
        xdotool(at(to));
    }
    // The release stands before `ok` so that it is sent after a failure too; otherwise the button
    // would stay down for the steps that follow.
    return xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}) && ok;
}

QPoint titleBar(const QWidget *window)
{
    const QRect f = frame(window), c = client(window);
    // A frame top at 100 and a client top at 122 give 111. Without a frame this is the window's
    // own top row.
    return QPoint(f.center().x(), f.top() + (c.top() - f.top()) / 2);
}

bool windowManagerDone(int ms)
{
    // A window of the test's own, never mapped: the window manager answers a request for its frame
    // extents after all that came before.
    xcb_connection_t *c = connection();
    if (!c) return false;
    static xcb_window_t probe = 0;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Created once and kept for later calls.
    if (!probe) {
        probe = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    // Removed before the request, or the answer to an earlier call would end the wait at once.
    xcb_delete_property(c, probe, extents);
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = probe;
    request.type = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(c);
    return waitUntil([&] {
        xcb_get_property_reply_t *r = xcb_get_property_reply(c, xcb_get_property(c, 0, probe, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
        // Four values of 32 bits make 16 bytes.
        const bool set = r && r->format == 32 && xcb_get_property_value_length(r) == 16;
        std::free(r);
        return set;
    }, ms);
}

bool letGo(const QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c) return false;
    xcb_query_tree_reply_t *t = xcb_query_tree_reply(c, xcb_query_tree(c, xcb_window_t(window->winId())), nullptr);
    // A window manager that frames windows makes the client a child of its frame, so the parent
    // differs from the root while it holds the window.
    const bool atRoot = t && t->parent == t->root;
    std::free(t);
    return atRoot;
}

QRect placed(const QWidget *window)
{
    // Failures are recorded but do not stop the test, so the frame returned after one may not be
    // final.
    EXPECT_TRUE(waitUntil([window] { return shown(window) && !WindowPlacement::settling(window); }, 20000));
    EXPECT_TRUE(windowManagerDone());
    return frame(window);
}

void expectFixed(const QWidget *window, bool minimise, const QString &shot)
{
    SCOPED_TRACE(shot.toStdString());
    const QRect before = placed(window);
    const QStringList actions = allowedActions(window);
    // This also shows that the list was read: an empty one would pass the checks for denied
    // actions.
    EXPECT_TRUE(actions.contains("CLOSE")) << actions.join(' ').toStdString();
    for (const char *denied : {"MOVE", "RESIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"})
        EXPECT_FALSE(actions.contains(denied)) << denied << " in " << actions.join(' ').toStdString();
    EXPECT_EQ(actions.contains("MINIMIZE"), minimise) << actions.join(' ').toStdString();
    const QPoint title = titleBar(window);
    EXPECT_TRUE(drag(title, title + QPoint(-150, 90)));
    // A move still on its way would be missed if the frame were compared right after the drag.
    EXPECT_TRUE(windowManagerDone());
    EXPECT_EQ(frame(window), before) << rectText(frame(window)).toStdString() << " was " << rectText(before).toStdString();
    EXPECT_FALSE(screenshot(shot).isEmpty());
}

QStringList allowedActions(const QWidget *window)
{
    QStringList names;
    xcb_connection_t *c = connection();
    if (!c) return names;
    for (quint32 a : property(window, "_NET_WM_ALLOWED_ACTIONS", XCB_ATOM_ATOM)) {
        xcb_get_atom_name_reply_t *r = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, a), nullptr);
        if (!r) continue;
        // The name in the reply has no terminating null, so its length is passed; it is copied
        // before the reply is freed.
        const QString name = QString::fromLatin1(xcb_get_atom_name_name(r), xcb_get_atom_name_name_length(r));
        std::free(r);
        names << QString(name).remove(QStringLiteral("_NET_WM_ACTION_"));
    }
    return names;
}

QRect client(const QWidget *window)
{
    // Asked of the X server: Qt's own idea of a framed window's place can lag behind it.
    xcb_connection_t *c = connection();
    if (!c) return QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    const xcb_window_t id = xcb_window_t(window->winId());
    xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    if (!g) return QRect();
    const xcb_window_t root = g->root;
    const QSize size(g->width, g->height);
    std::free(g);
    // The geometry's own position is relative to the parent, which may be the frame, so the
    // window's corner 0,0 is translated to the root instead.
    xcb_translate_coordinates_reply_t *t =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr);
    if (!t) return QRect();
    const QRect r(QPoint(t->dst_x, t->dst_y), size);
    std::free(t);
    return r;
}

QRect frame(const QWidget *window)
{
    const QList<quint32> e = property(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL); // left, right, top, bottom
    const QRect r = client(window);
    if (e.size() != 4) return r;
    // The extents come as left, right, top, bottom, but adjusted() takes left, top, right, bottom.
    // A client at 101,122 of 300x200 with extents 1,1,22,1 gives 100,100 and 302x223.
    return r.adjusted(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
}

QString screenshot(const QString &name)
{
    const QString folder = QStringLiteral(OMBRIX_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    QCoreApplication::processEvents();
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen && screen->grabWindow(0).save(path, "PNG") ? path : QString();
}

void answerBox(std::function<void(frmModelessMsgbox *)> answer, const QString &shot, int ms)
{
    auto *poll = new QTimer;
    // Shared pointers, because the handler keeps copies and has to change the same timers on each
    // call.
    auto since = std::make_shared<QDeadlineTimer>(15000);
    auto focusWait = std::make_shared<QDeadlineTimer>();
    QObject::connect(poll, &QTimer::timeout, [=] {
        const QList<frmModelessMsgbox *> boxes = frmModelessMsgbox::openBoxes();
        if (boxes.isEmpty()) {
            if (since->hasExpired()) {
                poll->deleteLater();
                ADD_FAILURE() << "no message box opened";
            }
            return;
        }
        frmModelessMsgbox *box = boxes.last();
        QWindow *w = box->windowHandle();
        if (!w || !w->isExposed()) return;
        // It takes the focus as it opens; a key goes to the focused window.
        if (focusWait->remainingTime() == -1) *focusWait = QDeadlineTimer(3000);
        if (QGuiApplication::focusWindow() != w && !focusWait->hasExpired()) return;
        // Stopped before the screenshot and the answer, since both can process events and would
        // enter this handler again.
        poll->stop();
        poll->deleteLater();
        if (!shot.isEmpty()) EXPECT_FALSE(screenshot(shot).isEmpty()) << "no screenshot " << shot.toStdString();
        // Turns null when the box is deleted, so the late check below does not touch a box that is
        // gone.
        QPointer<frmModelessMsgbox> open = box;
        answer(box);
        QTimer::singleShot(ms, [open] {
            if (!open || open->Result != -1) return;
            ADD_FAILURE() << "the message box took no input: " << open->Prompt.toStdString();
            open->Buttons.first()->click();
        });
    });
    poll->start(10);
}

void when(std::function<bool()> condition, std::function<void()> action, int ms)
{
    auto *poll = new QTimer;
    auto deadline = std::make_shared<QDeadlineTimer>(ms);
    QObject::connect(poll, &QTimer::timeout, [=] {
        // The condition is asked before the deadline, so one that holds at the last moment still
        // counts. On a timeout `action` is not run.
        if (!condition()) {
            if (!deadline->hasExpired()) return;
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "a step of the test waited in vain";
            // A window left running modally would hold the test: it is closed.
            if (QWidget *modal = QApplication::activeModalWidget()) modal->close();
            return;
        }
        // Stopped first: an action that runs a loop of its own would otherwise be started again by
        // the next tick.
        poll->stop();
        poll->deleteLater();
        action();
    });
    poll->start(10);
}

bool shown(const QWidget *window, bool focused)
{
    const QWindow *w = window ? window->windowHandle() : nullptr;
    return w && w->isExposed() && (!focused || QGuiApplication::focusWindow() == w);
}

bool waitUntil(const std::function<bool()> &condition, int ms)
{
    const QDeadlineTimer deadline(ms);
    // Checked once even with `ms` 0, and without processing events when it already holds. Event
    // handlers run in between, so objects the condition uses may be destroyed while it waits.
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}
}
