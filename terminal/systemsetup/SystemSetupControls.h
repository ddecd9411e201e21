#pragma once
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

// Controls of the system set-up screens, named as the windows name them.
namespace SystemSetupControls {
QLabel *label(QWidget *parent, const char *name, int x, int y, int w, int h = 22);
QCheckBox *checkBox(QWidget *parent, const char *name, int x, int y, int w, int h = 22);
QComboBox *list(QWidget *parent, const char *name, int x, int y, int w, int h = 22);
QLineEdit *textBox(QWidget *parent, const char *name, int x, int y, int w, int h = 22);

// Texts of the value cells from the string table: the v-th of `first` onwards (v from 1).
QString nthText(int first, int v);
QString ampmText(int v);  // 1012 AM, 1013 PM
QString monthText(int v); // 1064 January .. 1075 December
}
