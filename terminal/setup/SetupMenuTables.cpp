/*
 * Builds the button tables of three setup menus: captions, grid places, console reads and target
 * screens. readButton makes an entry that reads and then opens a screen, and the small helpers
 * change its action, limit it to one console type or give it a second place. Each table is built
 * on first use and then shared, so the functions stored in its entries keep no state of their own
 * and work on the model passed to them. SetupMenu interprets the entries.
 */
#include "SetupMenuTables.h"
#include "ConsoleSetupModel.h"

namespace {
using SetupMenuTables::readButton;

using A = SetupMenuButton::Action;

// The read list is empty because a sub-menu is opened directly, without a batch.
SetupMenuButton open(const char *control, const char *caption, int string, int row, int col, const char *target)
{
    SetupMenuButton b = readButton(control, caption, string, row, col, {}, target);
    b.action = A::SubMenu;
    return b;
}

// Row 1, column 0 puts the button at the top of the panel's right edge. The target is empty
// because the Close action only unloads the menu.
SetupMenuButton closing(const char *control, const char *caption, int string)
{
    SetupMenuButton b = readButton(control, caption, string, 1, 0, {}, "");
    b.action = A::Close;
    return b;
}

// SetupMenu::Form_Load hides such a button on other consoles. Its place stays empty unless another
// entry is moved there with otherwise.
SetupMenuButton typeCOnly(SetupMenuButton b)
{
    b.typeCOnly = true;
    return b;
}

// Gives the column, and optionally the caption, used on consoles that are not type C. The caption
// is looked at only when the column is not 0, so a caption cannot be changed without naming a
// column, even if it is the same one.
SetupMenuButton otherwise(SetupMenuButton b, int col, int captionString = 0)
{
    b.otherCol = col;
    b.otherCaptionString = captionString;
    return b;
}

SetupMenuTable buildMain()
{
    // Both entries of column 3 are for type C alone, so on other consoles the whole column
    // disappears and nothing has to be moved.
    return {QStringLiteral("frmMenuMainSetup"), 4836,
            {open("cmdSystemSetUp", "SYSTEM SETUP", 4837, 1, 1, "frmMenuSystemSetup"),
             open("cmdTankSetUp", "TANK SETUP", 4838, 1, 2, "frmMenuTankSetup"),
             typeCOnly(open("cmdRecon", "DPX SETUP", 5220, 1, 3, "frmMenuReconSetup")),
             closing("cmdClose", "CLOSE", 4842),
             readButton("cmdManualTest", "MANUAL TEST", 4839, 2, 1, {"i60100", "iA0100", "i20100"}, "frmManualTankTest", true),
             readButton("cmdDiagnostics", "DIAGNOSTICS", 4840, 2, 2, {"i60100", "iA0100", "iA0200", "iA1200"}, "frmDiagnostics",
                  true),
             typeCOnly(readButton("cmdReconDiags", "DPX DIAGNOSTICS", 5223, 2, 3, {"I@A200"}, "frmJQXM1MeterEvents", true)),
             readButton("cmdAbout", "ABOUT", 4841, 3, 2, {"i90200"}, "frmAbout")}};
}

SetupMenuTable buildSystem()
{
    SetupMenuButton comm = readButton("cmdCOM", "COMM", 4850, 1, 3, {}, "");
    // Runs just before the batch is sent. It resets the model to port 1 and builds the commands
    // from that port, so model and reads agree: i88A01, i88B01, i88101, i88401, i88501 and then
    // i50C00, which takes no port.
    comm.prepare = [](ConsoleSetupModel &m) {
        m.jqxm1.ConsoleCommPort = 1;
        QStringList c;
        for (const char *r : {"i88A", "i88B", "i881", "i884", "i885"})
            c << SetupMenuTables::withPort(QLatin1String(r), m.jqxm1.ConsoleCommPort);
        return c << QStringLiteral("i50C00");
    };
    // Called after the reads are done, so it decides by the CommType the model holds then. Any
    // value other than 0 or 1 opens the general screen.
    comm.chooseTarget = [](const ConsoleSetupModel &m) {
        const qint16 t = m.jqxm1.CommType;
        return QString::fromLatin1(t == 0 ? "frmSetupCommPrinter" : t == 1 ? "frmSetupCommModem" : "frmSetUpComm");
    };
    SetupMenuButton dialing = readButton("cmdDialingSetUp", "DIALING SETUP", 4851, 2, 3, {}, "frmAutoDialSetup");
    // Works like the function above with its own port field. The first command is fixed and the
    // other three carry the port, giving i52100, i52301, i52601 and i52701.
    dialing.prepare = [](ConsoleSetupModel &m) {
        m.jqxm1.AutoDialPort = 1;
        QStringList c{QStringLiteral("i52100")};
        for (const char *r : {"i523", "i526", "i527"})
            c << SetupMenuTables::withPort(QLatin1String(r), m.jqxm1.AutoDialPort);
        return c;
    };
    // On consoles that are not type C, row 3 closes its gap: the button in column 3 is hidden,
    // cmdDialTankAlarms takes its place with string 4852, and cmdEuroProtocol moves from column 5
    // to 4. In row 1 the hidden cmdPrint is in the last column, so nothing has to follow. A new
    // entry in either row must keep both layouts free of overlaps.
    return {QStringLiteral("frmMenuSystemSetup"), 4843,
            {readButton("cmdLanguage", "LANGUAGE", 4844, 1, 1, {"i51700", "i88300"}, "frmSystemSetupLangugage"),
             readButton("cmdCurrentTime", "CURRENT TIME", 4847, 1, 2, {"i50F00", "i50100"}, "frmSystemSetupTimeDate"),
             comm,
             readButton("cmdAlarmRelay", "ALARM RELAY ", 4853, 1, 4, {"i55C00"}, "frmSetUpAlarmRelay"),
             typeCOnly(readButton("cmdPrint", "PRINT", 5111, 1, 5, {"i51100", "i51200"}, "frmSetupAutoPrint")),
             closing("cmdBack", "BACK", 4856),
             readButton("cmdHeader", "HEADER", 4845, 2, 1, {"i50301", "i50302", "i50303", "i50304"}, "frmSystemSetupHeader"),
             readButton("cmdShiftTime", "SHIFT TIME", 4848, 2, 2, {"i50F00", "i50201", "i50202", "i50203", "i50204", "i79300"},
                  "frmSystemSetupShiftTime"),
             dialing,
             readButton("cmdTemp", "TEMP", 4854, 2, 4, {"i50D00", "i50E00", "i51700"}, "frmSystemSetupTemp"),
             readButton("cmdSecurity", "SECURITY", 4846, 3, 1, {"i53601", "i53602"}, "frmSystemSetupSecurity"),
             readButton("cmdDayLightSavings", "DAYLIGHT SAVINGS", 4849, 3, 2, {"i50F00", "i51A00", "i51B01", "i51B02"},
                  "frmSystemSetupTime"),
             typeCOnly(readButton("cmdDialHvbAlarms", "DIAL HVB ALARMS", 5201, 3, 3, {"i52C01"}, "frmAutodialHVBAlarmSetup", true)),
             otherwise(readButton("cmdDialTankAlarms", "DIAL TANK ALARMS", 5202, 3, 4, {"i52C01"}, "frmAutodialAlarmSetup", true),
                       3, 4852),
             otherwise(readButton("cmdEuroProtocol", "EURO PROTOCOL", 5203, 3, 5, {"i51400", "i51F00", "i63300", "i60B00"},
                            "frmSystemSetupEuroProto"),
                       4)}};
}

SetupMenuTable buildTank()
{
    // Built ahead of the table because the middle reads are numbered: i61101 to i61106 stand
    // between the three opening commands and i61A00, ten in all.
    QStringList tankTest{QStringLiteral("i60100"), QStringLiteral("i50F00"), QStringLiteral("i50100")};
    for (int t = 1; t <= 6; ++t) tankTest << SetupMenuTables::withPort(QStringLiteral("i611"), t);
    tankTest << QStringLiteral("i61A00");
    return {QStringLiteral("frmMenuTankSetup"), 5029,
            {readButton("cmdTankSetUp", "TANK SETUP", 5031, 1, 1,
                  {"i60100", "i60200", "i60700", "iA3000", "i60400", "i61200", "i60900", "i60800", "i60B00", "i60C00",
                   "i62F00", "i51700", "i60D00", "i61500", "i60600"},
                  "frmTankSetUp"),
             readButton("cmdTankAlarmLimits", "TANK ALARM LIMITS", 5032, 1, 2,
                  {"i60100", "i62800", "i62900", "i62100", "i62400", "i62D00", "i61000", "i60400", "i63800", "i62A00",
                   "i63600"},
                  "frmTankLimits", true),
             closing("cmdBack", "BACK", 4856),
             readButton("cmdTankTestSetUp", "TANK TEST SETUP", 5030, 2, 1, tankTest, "frmSetupTankTest", true)}};
}
}

namespace SetupMenuTables {
// Fills the common part of an entry. The action, the two functions and the console-type fields
// keep the defaults of SetupMenuButton, so those defaults must describe a plain read; the helpers
// above rely on this and change only what differs.
SetupMenuButton readButton(const char *control, const char *caption, int string, int row, int col, QStringList reads,
                           const char *target, bool testsLoadComplete)
{
    SetupMenuButton b;
    b.control = QLatin1String(control);
    // Serves until SetupMenu::Form_Load replaces it with the string numbered captionString.
    b.caption = QLatin1String(caption);
    b.captionString = string;
    b.row = row;
    b.col = col;
    b.reads = std::move(reads);
    b.target = QLatin1String(target);
    b.testsLoadComplete = testsLoadComplete;
    return b;
}

// The local static is built on the first call and keeps its address, which the references and
// pointers held by menus and factories need.
const SetupMenuTable &mainMenu()
{
    static const SetupMenuTable t = buildMain();
    return t;
}

const SetupMenuTable &systemMenu()
{
    static const SetupMenuTable t = buildSystem();
    return t;
}

const SetupMenuTable &tankMenu()
{
    static const SetupMenuTable t = buildTank();
    return t;
}

// Appends the number padded with zeros to two digits: "i88A" with 1 gives "i88A01". Two is a
// minimum width, so a number of 100 or more would lengthen the command.
QString withPort(const QString &command, int port) { return command + QStringLiteral("%1").arg(port, 2, 10, QLatin1Char('0')); }
}
