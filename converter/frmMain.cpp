/*
 * Lays out the converter's window and links it to ConversionDriver in both directions. Choosing a
 * conversion type presets the new path and the dialogs' start folder, browsing fills the path
 * boxes, and Convert reads the boxes and hands type and paths to the driver. While it works, the
 * driver can call back through the ConversionView methods for status, progress and modem
 * questions. The conversion call runs inside the button's click handler, so the window handles no
 * ordinary events until the call returns, unless something beneath it runs an event loop.
 */
#include "frmMain.h"
#include "GeneralFontWidgets.h"
#include "DatabasePath.h"
#include "General.h"
#include "Paths.h"
#include "StringTable.h"
#include "VornConversion.h"
#include "cmbDialsel.h"
#include "frmModem.h"
#include "modModelessMsgBox.h"
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Hands back the same pointer with its own type, so that a widget can be created and named within
// the constructor's initialiser list.
template <typename T> T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}
}

frmMain::frmMain(QWidget *parent)
    : QWidget(parent)
    , frameDBConversionType(named(new QGroupBox(this), "frameDBConversionType"))
    , optDBSelect{named(new QRadioButton(frameDBConversionType), "optDBSelect0"),
                  named(new QRadioButton(frameDBConversionType), "optDBSelect1")}
    , Label1(named(new QLabel(LoadResString(4791), this), "Label1"))
    , txtOldDBPath(named(new QLineEdit(this), "txtOldDBPath"))
    , cmdBrowseOldDB(named(new QPushButton(LoadResString(6003), this), "cmdBrowseOldDB"))
    , Label2(named(new QLabel(LoadResString(4792), this), "Label2"))
    , txtNewDBPath(named(new QLineEdit(this), "txtNewDBPath"))
    , cmdBrowseNewDB(named(new QPushButton(LoadResString(6003), this), "cmdBrowseNewDB"))
    , lblStatus(named(new QLabel(this), "lblStatus"))
    , ProgressBar1(named(new QProgressBar(this), "ProgressBar1"))
    , cmdConvert(named(new QPushButton(LoadResString(4793), this), "cmdConvert"))
    , cmdExit(named(new QPushButton(LoadResString(1004), this), "cmdExit"))
    , ctlModem(named(new cmbDialsel(this), "ctlModem"))
    , m_driver(*this)
{
    // Both Browse buttons go through this member, so assigning another function replaces the
    // dialog for both.
    openFileName = [](QWidget *owner, const QString &title, const QString &folder) {
        return QFileDialog::getOpenFileName(owner, title, folder, QStringLiteral("Databases (*.db *.mdb);;All files (*)"));
    };
    setWindowTitle(QStringLiteral("Ombrix ") + LoadResString(4790));
    frameDBConversionType->setTitle(LoadResString(6112));
    optDBSelect[0]->setText(LoadResString(6113));
    optDBSelect[1]->setText(LoadResString(6114));
    auto *options = new QVBoxLayout(frameDBConversionType);
    options->addWidget(optDBSelect[0]);
    options->addWidget(optDBSelect[1]);
    // Never shown to the user; it is here only so that installedModems can ask it for its modem
    // settings.
    ctlModem->hide();
    ProgressBar1->setMinimum(0);
    ProgressBar1->setTextVisible(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(frameDBConversionType, 0, 0, 1, 2);
    grid->addWidget(Label1, 1, 0, 1, 2);
    grid->addWidget(txtOldDBPath, 2, 0);
    grid->addWidget(cmdBrowseOldDB, 2, 1);
    grid->addWidget(Label2, 3, 0, 1, 2);
    grid->addWidget(txtNewDBPath, 4, 0);
    grid->addWidget(cmdBrowseNewDB, 4, 1);
    grid->addWidget(lblStatus, 5, 0, 1, 2);
    grid->addWidget(ProgressBar1, 6, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdConvert);
    buttons->addWidget(cmdExit);
    grid->addLayout(buttons, 7, 0, 1, 2);
    txtOldDBPath->setMinimumWidth(360);

    for (int i = 0; i < 2; ++i)
        connect(optDBSelect[i], &QRadioButton::clicked, this, [this, i] { optDBSelect_Click(i); });
    connect(cmdBrowseOldDB, &QPushButton::clicked, this, &frmMain::cmdBrowseOldDB_Click);
    connect(cmdBrowseNewDB, &QPushButton::clicked, this, &frmMain::cmdBrowseNewDB_Click);
    connect(cmdConvert, &QPushButton::clicked, this, &frmMain::cmdConvert_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);

    // setChecked does not emit clicked, so the handler is called by hand; without that the paths
    // and the start folder would be empty at first.
    optDBSelect[0]->setChecked(true);
    optDBSelect_Click(0);
    // The language of the settings only: the converter opens no data source.
    General::LoadDefaultCharset(false);
    if (General::UseLocalFont)
        General::ApplyLocalFont(this);
}

frmMain::~frmMain() = default;

// A change of type starts afresh: the new path returns to the preset of that type, and the old
// path and the progress are cleared. Clicking the type already chosen does the same.
void frmMain::optDBSelect_Click(int index)
{
    nConversionType = index;
    if (index == 0) {
        txtNewDBPath->setText(QDir(Paths::baseFolder()).filePath(QStringLiteral("data/Ombrix.db")));
        m_dialogFolder = QDir(Paths::baseFolder()).filePath(QStringLiteral("data"));
    } else {
        txtNewDBPath->setText(VornConversion::vornDatabase());
        m_dialogFolder = VornConversion::vornFolder() + QStringLiteral("veskdatabase");
    }
    strNewDBPath = txtNewDBPath->text();
    txtOldDBPath->clear();
    strOldDBPath.clear();
    setProgressValue(0);
    // The preset new database is named when it cannot be converted into yet.
    QString status;
    // Type 0 names a missing file, or else shows the first line of the driver's refusal. Type 1
    // leaves the text empty, which also wipes the message of an earlier choice.
    if (index == 0 && !QFileInfo::exists(strNewDBPath))
        status = QStringLiteral("%1 does not exist yet: ombrix_setupdb creates it (or name another new database).").arg(strNewDBPath);
    else if (index == 0)
        status = ConversionDriver::liveDatabaseRefusal(strNewDBPath).section(QLatin1Char('\n'), 0, 0);
    showStatus(status);
}

QString frmMain::statusText() const { return lblStatus->text(); }

void frmMain::cmdBrowseOldDB_Click()
{
    strOldDBPath = openFileName(this, LoadResString(4791), m_dialogFolder);
    txtOldDBPath->setText(strOldDBPath);
    // Set here so that the notice appears as soon as the file is picked; cmdConvert_Click works
    // the flag out again, since the path may be edited by hand afterwards.
    bPcEditionDB = DatabasePath::isPcEditionPath(strOldDBPath);
    if (bPcEditionDB)
        modModelessMsgBox::ModelessMsgBox(LoadResString(6035), 64, ConversionDriver::title(4797));
}

void frmMain::cmdBrowseNewDB_Click()
{
    const QString name = openFileName(this, LoadResString(4792), m_dialogFolder);
    // A cancelled dialog gives an empty name and leaves the present path alone. Only the box
    // changes here; strNewDBPath follows when ReadPaths runs.
    if (!name.isEmpty())
        txtNewDBPath->setText(name);
}

// The boxes hold the paths that count. Typing does not touch the two strings, so this has to run
// before they are used.
void frmMain::ReadPaths()
{
    strOldDBPath = txtOldDBPath->text();
    strNewDBPath = txtNewDBPath->text();
}

void frmMain::cmdConvert_Click()
{
    ReadPaths();
    // The edition follows the path of this run, typed or browsed.
    bPcEditionDB = DatabasePath::isPcEditionPath(strOldDBPath);
    // Only the two invalid-path outcomes need something from the window, which puts the cursor in
    // the box to correct; the others end here without further action.
    switch (m_driver.Convert(nConversionType, strOldDBPath, strNewDBPath)) {
    case ConversionDriver::Outcome::NewPathInvalid:
        txtNewDBPath->setFocus();
        break;
    case ConversionDriver::Outcome::OldPathInvalid:
        txtOldDBPath->setFocus();
        break;
    default:
        break;
    }
}

void frmMain::showStatus(const QString &text)
{
    lblStatus->setText(text);
    // setText alone only schedules a paint, which would wait for the event loop; repaint draws the
    // text at once, even in the middle of a conversion.
    lblStatus->repaint();
}

// At least 1, because a QProgressBar whose minimum and maximum are both 0 turns into a busy
// indicator. An empty table list would otherwise cause that.
void frmMain::setProgressMaximum(int maximum) { ProgressBar1->setMaximum(qMax(1, maximum)); }
// QProgressBar ignores a value above its maximum, so it is cut down first: 5 with a maximum of 3
// shows a full bar instead of leaving the old value.
void frmMain::setProgressValue(int value) { ProgressBar1->setValue(qMin(value, ProgressBar1->maximum())); }
// QProgressBar reports -1 before any value is set, and again after a reset, such as when the
// maximum drops below the value. Taken as 0, it lets callers that add 1 begin at 1.
int frmMain::progressValue() const { return ProgressBar1->value() < 0 ? 0 : ProgressBar1->value(); }
int frmMain::progressMaximum() const { return ProgressBar1->maximum(); }

// lCOM must be set before exec, because the dialog builds its prompt from it when shown. exec
// returns once the dialog has closed, and the answer is empty unless a modem was saved.
QString frmMain::askModem(int lCOM)
{
    frmModem question(this);
    question.setWindowTitle(windowTitle());
    question.lCOM = lCOM;
    question.exec();
    return question.strModem;
}

QList<clsModemSettings> frmMain::installedModems() const { return ctlModem->ModemSettingsCollection(); }
