#pragma once
#include "SetupWindow.h"
#include <array>

class QComboBox;

// The frame of every setup screen opened from a setup menu.
//
// A screen derives from SetupScreen, builds its controls on panel() in its constructor (object
// names as the window's controls are named) and overrides:
//   - FillScreen(): copies ConsoleSetupModel (context().model()) into the controls; it sends
//     nothing. The frame runs it with change marking off and clears the changes flag after it,
//     at load, on CANCEL and after a done save.
//   - LoadScreen() (optional): captions of its labels, list choices; return false to refuse to
//     open (after its own message, e.g. string 5086); the menu then shows itself again when the
//     screen's row tests bLoadScreenComplete.
//   - BuildSaveBatch(set, readBack) (editing screens): copies the controls into the model and
//     gives the set commands and the read commands of what they write.
//   - CheckEntries() (optional): refuses a SAVE after its own message; nothing is sent.
//   - SavedMessage() (optional): the message after a done save (string 4899).
//   - SaveRefused() (optional): the save counts as a link failure (default: a set command was
//     answered with the console's unknown-command reply).
// Change handlers call markChanged(); watchChanges() connects the usual edit signals of a control
// to it, and swallowTypedKeys() makes a drop-down list take only its choices. A screen that
// replaces itself by another screen of the same menu calls handOverTo(name) or replaceBy(name).
// A screen that only shows or acts (Kind::ShowOnly) has BACK and Help only: no SAVE, CANCEL,
// changes flag or close prompt.
class SetupScreen : public SetupWindow {
    Q_OBJECT
public:
    enum class Kind { Editing, ShowOnly };

    void Form_Load() override;
    // The fill routine with change marking off; clears the changes flag.
    void fill();
    // SAVE: true when the batch was done and the screen filled again.
    bool Save();

    void cmdBack_Click() { unload(); }
    void cmdCancel_Click();
    void cmdSave_Click() { Save(); }

    // The screen holds edits not yet written to the console.
    bool bChangesMade = false;
    // While set, change handlers do not mark a change.
    bool bIgnore = false;

    QPushButton *cmdBack = nullptr, *cmdSave = nullptr, *cmdCancel = nullptr;

protected:
    SetupScreen(SetupContext &context, int titleString, const char *objectName, Kind kind = Kind::Editing);

    virtual bool LoadScreen() { return true; }
    virtual void FillScreen() = 0;
    virtual void BuildSaveBatch(QStringList &setCommands, QStringList &readBack)
    {
        Q_UNUSED(setCommands);
        Q_UNUSED(readBack);
    }
    virtual bool CheckEntries() { return true; }
    virtual int SavedMessage() { return 4899; }
    // The console refused the save (a set command answered with its unknown-command reply).
    virtual bool SaveRefused() const;
    // After the save batch: the console's answers make it a failed save (besides a refused set command).
    virtual bool SaveRefusedByConsole() const { return false; }
    // The caption string of BACK (4862 on editing screens, 4856 on the others).
    virtual int BackString() const { return m_kind == Kind::Editing ? 4862 : 4856; }

    void markChanged();
    void watchChanges(QWidget *control);
    void swallowTypedKeys(QComboBox *list);
    // Hand-over: this screen unloads (its close prompt included) without showing its menu; the
    // named screen of the same menu then opens when the last batch was done. Otherwise, or when
    // no such screen exists, the menu shows again (false).
    bool handOverTo(const QString &name);
    // The named screen of the same menu opens in place of this one, which leaves unseen and asks
    // nothing; false (this screen stays) when there is none.
    bool replaceBy(const QString &name);
    // Captions the tank buttons 1 to 6 and shows those of configured tanks; gives the first
    // configured tank, or 0 after string 5086 when there is none.
    int showConfiguredTankButtons(const std::array<QPushButton *, 7> &cmdTank);

    void queryUnload() override;
    void Form_Unload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    Kind kind() const { return m_kind; }
    // The hand-over flag: while set, the unload does not show the menu.
    bool bHandOver = false;

private:
    Kind m_kind;
};
