/*
 * Builds the labels, check boxes, lists and text boxes of the setup screens and looks up the texts
 * of their value cells. The four builders share one template that fixes parent, object name and
 * position.
 */
#include "SystemSetupControls.h"
#include "StringTable.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace SystemSetupControls {

namespace {
template <typename W>
W *make(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    // The Qt parent owns the widget and deletes it with itself, so callers keep plain pointers.
    auto *widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}
}

QLabel *label(QWidget *parent, const char *name, int x, int y, int w, int h) { return make<QLabel>(parent, name, x, y, w, h); }
QCheckBox *checkBox(QWidget *parent, const char *name, int x, int y, int w, int h) { return make<QCheckBox>(parent, name, x, y, w, h); }
QComboBox *list(QWidget *parent, const char *name, int x, int y, int w, int h) { return make<QComboBox>(parent, name, x, y, w, h); }
QLineEdit *textBox(QWidget *parent, const char *name, int x, int y, int w, int h) { return make<QLineEdit>(parent, name, x, y, w, h); }

// A value of 3 with first 1064 loads string 1066. There is no upper limit here, which is why
// monthText checks for 12 itself.
QString nthText(int first, int v) { return v >= 1 ? LoadResString(first + v - 1) : QString(); }
QString ampmText(int v) { return v == 1 ? LoadResString(1012) : v == 2 ? LoadResString(1013) : QString(); }
QString monthText(int v) { return v >= 1 && v <= 12 ? nthText(1064, v) : QString(); }

}
