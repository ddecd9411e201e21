#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct ConsoleSetupModel;

// One button of a setup menu: its place in the grid (column 0: the right-hand column of CLOSE
// and BACK), what it reads and which window it opens.
struct SetupMenuButton {
    enum class Action { Read, SubMenu, Close };
    QString control;
    QString caption;       // the design caption
    int captionString = 0; // replaces it at load
    int row = 1, col = 1;
    Action action = Action::Read;
    QStringList reads;
    QString target;
    bool testsLoadComplete = false;
    // Run before the read (a port set to 1); gives the commands in place of reads when set.
    std::function<QStringList(ConsoleSetupModel &)> prepare;
    // The target by the model after the read (the COMM button's port type).
    std::function<QString(const ConsoleSetupModel &)> chooseTarget;
    // Consoles other than type "C": hidden, or moved to another column with another caption.
    bool typeCOnly = false;
    int otherCol = 0;
    int otherCaptionString = 0;
};

struct SetupMenuTable {
    QString name;
    int titleString = 0;
    QList<SetupMenuButton> buttons;
};

namespace SetupMenuTables {
const SetupMenuTable &mainMenu();   // frmMenuMainSetup
const SetupMenuTable &systemMenu(); // frmMenuSystemSetup
const SetupMenuTable &tankMenu();   // frmMenuTankSetup
// A button that reads its batch and opens its target.
SetupMenuButton readButton(const char *control, const char *caption, int string, int row, int col, QStringList reads,
                           const char *target, bool testsLoadComplete = false);
// The command for a console port or tank, written with two digits ("i88A" + "01").
QString withPort(const QString &command, int port);
}
