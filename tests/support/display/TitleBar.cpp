/*
 * Finds the close button in the title bar of a window known only by its X id, which may belong to
 * another process, and clicks it through xdotool. windowsOf() turns a process id and a title
 * pattern into such ids. closeBox() computes the button's place from the server's geometry, the
 * frame extents and the theme's lengths, because the window manager draws the button and no widget
 * can be asked. When the extents cannot be read it gives a null point, and clickCloseBox() then
 * sends nothing.
 */
#include "TitleBar.h"
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QProcess>
#include <QRegularExpression>
#include <xcb/xcb.h>
#include <cstdlib>
#include <cstring>

namespace {
// The theme's lengths: the frame's border, and the room between the title bar's edge and its buttons.
constexpr int kBorder = 1, kPaddingWidth = 3, kPaddingHeight = 2;

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

QList<quint32> cardinals(xcb_connection_t *c, xcb_window_t window, const char *name)
{
    QList<quint32> out;
    xcb_intern_atom_reply_t *a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    if (!a) return out;
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, a->atom, XCB_ATOM_CARDINAL, 0, 16), nullptr);
    std::free(a);
    // The length comes in bytes, four to a value; a property that is not set has format 0 and
    // leaves the list empty.
    if (r && r->format == 32) {
        const auto *v = static_cast<const quint32 *>(xcb_get_property_value(r));
        for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i) out << v[i];
    }
    std::free(r);
    return out;
}

// The window's title (_NET_WM_NAME).
QString name(xcb_window_t window)
{
    xcb_connection_t *c = connection();
    if (!c) return QString();
    const auto intern = [c](const char *n) {
        xcb_intern_atom_reply_t *a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(n), n), nullptr);
        const xcb_atom_t atom = a ? a->atom : XCB_ATOM_NONE;
        std::free(a);
        return atom;
    };
    xcb_get_property_reply_t *r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, intern("_NET_WM_NAME"), intern("UTF8_STRING"), 0, 1024), nullptr);
    const QString text = r && r->format == 8
        ? QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(r)), xcb_get_property_value_length(r))
        : QString();
    std::free(r);
    return text;
}

bool xdotool(const QStringList &args, QByteArray *out = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit) return false;
    // Read before the exit code is judged, so a caller that accepts a nonzero status still gets
    // the output.
    if (out) *out = p.readAllStandardOutput();
    return p.exitCode() == 0;
}
}

namespace TitleBar {
QRect frame(quint32 window)
{
    xcb_connection_t *c = connection();
    if (!c) return QRect();
    xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!g) return QRect();
    const xcb_window_t root = g->root;
    const QSize size(g->width, g->height);
    std::free(g);
    xcb_translate_coordinates_reply_t *t =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr);
    if (!t) return QRect();
    const QRect client(QPoint(t->dst_x, t->dst_y), size);
    std::free(t);
    const QList<quint32> e = cardinals(c, window, "_NET_FRAME_EXTENTS"); // left, right, top, bottom
    if (e.size() != 4) return client;
    return client.adjusted(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
}

QPoint closeBox(quint32 window)
{
    xcb_connection_t *c = connection();
    const QList<quint32> e = c ? cardinals(c, window, "_NET_FRAME_EXTENTS") : QList<quint32>();
    const QRect f = frame(window);
    // A lower title bar leaves no usable button: a top extent of 7 would make it 7 - 2 - 4 = 1
    // pixel high.
    if (e.size() != 4 || f.isEmpty() || e[2] < 8) return QPoint();
    // The title bar lies between the outer border and the border above the client; its buttons are
    // squares as high as it less its padding.
    const int title = int(e[2]) - 2 * kBorder;
    const int button = title - 2 * kPaddingHeight;
    // With a top extent of 22 the title bar is 20 high and the button 16, so the point lies 12
    // pixels left of the frame's right edge and 11 below its top.
    return QPoint(f.right() - kBorder - kPaddingWidth - button / 2, f.top() + kBorder + title / 2);
}

bool clickCloseBox(quint32 window, int clicks, int gapMs)
{
    const QPoint at = closeBox(window);
    if (at.isNull()) return false;
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                    QStringLiteral("--repeat"), QString::number(clicks), QStringLiteral("--delay"), QString::number(gapMs),
                    QStringLiteral("1")});
}

bool painted(quint32 window)
{
    QRect client = frame(window);
    xcb_connection_t *c = connection();
    // Takes off again what frame() added, so that the title bar and border do not count as painted
    // content.
    if (const QList<quint32> e = c ? cardinals(c, window, "_NET_FRAME_EXTENTS") : QList<quint32>(); e.size() == 4)
        client.adjust(int(e[0]), int(e[2]), -int(e[1]), -int(e[3]));
    QScreen *screen = QGuiApplication::primaryScreen();
    if (client.isEmpty() || !screen) return false;
    const QImage image = screen->grabWindow(0, client.x(), client.y(), client.width(), client.height()).toImage();
    // Every second pixel of every second row is compared with the top left one; a client area of a
    // single colour therefore counts as not painted.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) != image.pixel(0, 0)) return true;
    return false;
}

QList<quint32> windowsOf(qint64 pid, const QString &title)
{
    QByteArray out;
    // Status 1 when nothing matches. The title is matched here: xdotool takes a window of either.
    xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)}, &out);
    const QRegularExpression pattern(title);
    QList<quint32> ids;
    for (const QByteArray &line : out.split('\n')) {
        const quint32 id = line.trimmed().toUInt();
        // Blank or non-numeric lines convert to 0 and are dropped. The title is a regular
        // expression matched anywhere in the name, so "Site" also accepts "Site list", and special
        // characters need escaping by the caller; an empty title accepts every window found.
        if (id != 0 && (title.isEmpty() || pattern.match(name(id)).hasMatch())) ids << id;
    }
    return ids;
}
}
