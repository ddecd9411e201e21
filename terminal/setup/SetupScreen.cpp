/*
 * Gives setup screens their shared life: load, fill from the model, edit, save, and leave for the
 * menu or a sibling screen. Two flags tie these steps together: bIgnore silences edit signals
 * while the controls are filled, and bChangesMade decides whether closing asks to save. A save
 * checks the entries, sends set and read-back commands as one batch, then fills and shows the
 * screen again, unloads it, or leaves the edits standing. The base class hides the window for the
 * batch, so each path after it has to show or unload the screen.
 */
#include "SetupScreen.h"
#include "LoadJQXInfo.h"
#include "SetupContext.h"
#include "SetupScreens.h"
#include "StringTable.h"
#include "TankSetupArrays.h"
#include "modModelessMsgBox.h"
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>

namespace mb = modModelessMsgBox;

namespace {
const QString kOmbrix = QStringLiteral("Ombrix");
constexpr int kOkCancel = 1;
}

SetupScreen::SetupScreen(SetupContext &context, int titleString, const char *objectName, Kind kind)
    : SetupWindow(context, titleString, objectName), m_kind(kind)
{
    auto button = [this](const char *name, int y) {
        auto *b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(width() - 112, y, 96, 56);
        return b;
    };
    cmdBack = button("cmdBack", 96);
    connect(cmdBack, &QPushButton::clicked, this, &SetupScreen::cmdBack_Click);
    if (m_kind == Kind::Editing) {
        cmdSave = button("cmdSave", 160);
        cmdCancel = button("cmdCancel", 224);
        connect(cmdSave, &QPushButton::clicked, this, &SetupScreen::cmdSave_Click);
        connect(cmdCancel, &QPushButton::clicked, this, &SetupScreen::cmdCancel_Click);
    }
}

void SetupScreen::Form_Load()
{
    cmdBack->setText(LoadResString(BackString()));
    if (cmdSave) cmdSave->setText(LoadResString(4863));
    if (cmdCancel) cmdCancel->setText(LoadResString(4864));
    applyFrameCaptions();
    if (!LoadScreen()) {
        // The controls stay unfilled; openChild() reads this flag when its caller asked for the
        // test, and unloads the screen.
        bLoadScreenComplete = false;
        return;
    }
    fill();
    bLoadScreenComplete = true;
    applyLocalFont();
}

void SetupScreen::fill()
{
    // Setting a control's value emits the same signals as a user's edit, so without this flag a
    // mere fill would count as a change.
    bIgnore = true;
    FillScreen();
    bIgnore = false;
    bChangesMade = false;
}

void SetupScreen::cmdCancel_Click()
{
    fill();
    update();
}

void SetupScreen::markChanged()
{
    if (!bIgnore && m_kind == Kind::Editing) bChangesMade = true;
}

void SetupScreen::watchChanges(QWidget *control)
{
    // A control of a class not tested here is left unwatched, without any message.
    if (auto *e = qobject_cast<QLineEdit *>(control)) connect(e, &QLineEdit::textChanged, this, &SetupScreen::markChanged);
    else if (auto *t = qobject_cast<QTextEdit *>(control)) connect(t, &QTextEdit::textChanged, this, &SetupScreen::markChanged);
    else if (auto *c = qobject_cast<QComboBox *>(control)) {
        connect(c, &QComboBox::currentIndexChanged, this, &SetupScreen::markChanged);
        // A click on a list is an edit, even one that picks the entry already chosen.
        connect(c, &QComboBox::activated, this, &SetupScreen::markChanged);
    }
    else if (auto *k = qobject_cast<QCheckBox *>(control)) connect(k, &QCheckBox::toggled, this, &SetupScreen::markChanged);
    else if (auto *r = qobject_cast<QRadioButton *>(control))
        connect(r, &QRadioButton::toggled, this, &SetupScreen::markChanged);
    else if (auto *s = qobject_cast<QSpinBox *>(control)) connect(s, &QSpinBox::valueChanged, this, &SetupScreen::markChanged);
}

void SetupScreen::swallowTypedKeys(QComboBox *list)
{
    list->setEditable(false);
    list->installEventFilter(this);
}

bool SetupScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && qobject_cast<QComboBox *>(watched)) {
        const auto *k = static_cast<QKeyEvent *>(event);
        // Typed characters, the space included, stop here; arrow keys and Enter carry no printable
        // text and still work the list.
        if (!k->text().isEmpty() && k->text().at(0).isPrint()) return true; // the key code becomes 0
    }
    return SetupWindow::eventFilter(watched, event);
}

bool SetupScreen::Save()
{
    if (!CheckEntries()) return false;
    QStringList set, readBack;
    BuildSaveBatch(set, readBack);
    const BatchOutcome outcome = saveBatch(set + readBack);
    // A set command the console did not know is no save: as a failed link, back to the site window.
    if (SaveRefused() || (outcome == BatchOutcome::Done && SaveRefusedByConsole())) {
        // Cleared, and the link marked as failed, before unload(): queryUnload() would otherwise
        // offer to save again, and handOverTo() would take the batch for a good one.
        bChangesMade = false;
        m_context.bSetupBatchCommError() = true;
        mb::ModelessMsgBox(LoadResString(4896), kOkCancel, kOmbrix);
        unload();
        return false;
    }
    if (outcome == BatchOutcome::Done) {
        mb::ModelessMsgBox(LoadResString(SavedMessage()), 0, kOmbrix);
        fill();
        showAgain();
        return true;
    }
    if (outcome == BatchOutcome::CommError) {
        mb::ModelessMsgBox(LoadResString(4896), kOkCancel, kOmbrix);
        unload();
        return false;
    }
    // An abandoned batch: the controls are not filled again, so the edits and their flag survive
    // for another try.
    showAgain();
    return false;
}

bool SetupScreen::SaveRefused() const { return LoadJQXInfo::bSetCommandRefused(); }

void SetupScreen::queryUnload()
{
    if (m_kind != Kind::Editing || !bChangesMade || m_context.bSetupBatchCommError()) return;
    // unload() has already set its guard, so the unload() and showAgain() calls inside Save() do
    // nothing here and the closing goes on whatever the save gave.
    if (mb::ModelessMsgBox(LoadResString(849), 4 + 32, LoadResString(850)) == mb::vbYes) Save();
}

void SetupScreen::Form_Unload()
{
    if (!bHandOver) SetupWindow::Form_Unload();
}

bool SetupScreen::handOverTo(const QString &name)
{
    bHandOver = true;
    unload(); // the close prompt may save first
    // Only a screen whose last batch was done hands over: after a failed or refused save its menu
    // shows again, and the chain collapses from there.
    const bool saved = LoadJQXInfo::bSetupBatchDone() && !m_context.bSetupBatchCommError();
    SetupWindow *next = saved ? m_context.screens().create(name, m_context) : nullptr;
    if (!next) {
        // Called on the base class, because bHandOver makes this class's own version do nothing.
        SetupWindow::Form_Unload();
        return false;
    }
    next->setParentMenu(parentMenu());
    next->Form_Load();
    next->show();
    return true;
}

bool SetupScreen::replaceBy(const QString &name)
{
    SetupWindow *next = m_context.screens().create(name, m_context);
    if (!next) return false;
    next->setParentMenu(parentMenu());
    next->Form_Load();
    // Only once the new screen is loaded; discard() skips queryUnload(), so unsaved edits are
    // dropped.
    discard();
    next->show();
    return true;
}

int SetupScreen::showConfiguredTankButtons(const std::array<QPushButton *, 7> &cmdTank)
{
    int first = 0;
    // Counting down leaves the lowest configured tank in first: with tanks 2 and 5 it is 5, then
    // 2. Slot 0 is not touched.
    for (int t = 6; t >= 1; --t) {
        cmdTank[t]->setText(LoadResString(4995) + QStringLiteral(" ") + QString::number(t));
        const bool configured = TankSetupArrays().TankActiveFlag[t] == 2;
        cmdTank[t]->setVisible(configured);
        if (configured) first = t;
    }
    if (first == 0) mb::ModelessMsgBox(LoadResString(5086), 0, QStringLiteral("Ombrix"));
    return first;
}
