#pragma once
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <array>

class QFrame;
class QLabel;
class QPushButton;
class SetupContext;

// What the setup menus and the setup screens share: the window look (caption, lblHeader, the
// logo pair, Help), their place in the one chain of setup windows (the parent shown again when a
// window unloads) and the read and write batches run over a hidden window.
class SetupWindow : public QDialog {
    Q_OBJECT
public:
    enum class BatchOutcome { Done, CommError, Abandoned };

    ~SetupWindow() override;
    // "Ombrix [ site label ] [ title ]"
    static QString CaptionFor(int titleString);
    static QString CaptionFor(const QString &title);

    // The window's loading (captions, lists, fill); shown by the opener afterwards.
    virtual void Form_Load() = 0;
    // Unload: the close prompt of screens, then hidden, its parent shown again, deleted later.
    void unload();
    // Shown again (modeless) over the hidden chain; a menu then runs its activation rule.
    void showAgain();
    bool isUnloading() const { return m_unloading; }

    void setParentMenu(SetupWindow *menu) { m_parentMenu = menu; }
    SetupWindow *parentMenu() const { return m_parentMenu; }
    SetupContext &context() const { return m_context; }

    // Read-and-open steps 1 and 2: a new batch of the commands, the read progress window shown
    // modally while this window is hidden.
    BatchOutcome readBatch(const QStringList &commands);
    // SAVE's batch: the write progress window, which closes only when done or failed.
    BatchOutcome saveBatch(const QStringList &commands);
    // Read-and-open step 3 for the screen of that name: loaded as this window's child; shown in
    // place of this window unless it refused to open (testLoadComplete). False when no screen
    // shows (a name nobody registered shows this window again).
    bool openChild(const QString &name, bool testLoadComplete);

    // Set by a screen's Load: False when it refused to open (after telling why).
    bool bLoadScreenComplete = true;

    QLabel *lblHeader = nullptr;
    std::array<QLabel *, 2> JQXM1Logo{};
    QPushButton *cmdHelp = nullptr;

protected:
    SetupWindow(SetupContext &context, int titleString, const char *objectName);
    // Caption and lblHeader with the title string, the logo of the console type, Help's caption.
    void applyFrameCaptions();
    void applyLocalFont();
    // The area below the header band that holds the window's own controls.
    QFrame *panel() const { return m_panel; }
    int titleString() const { return m_title; }

    // The window leaves unseen: no close prompt, no parent shown again.
    void discard();
    // Before the window hides on unload (screens: the close prompt).
    virtual void queryUnload() {}
    // After it hid: the parent menu shown again, or the site window when there is none.
    virtual void Form_Unload();
    // Each time it is shown again.
    virtual void Form_Activate() {}
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void cmdHelp_Click();

    SetupContext &m_context;

private:
    BatchOutcome runBatch(bool saving);

    QPointer<SetupWindow> m_parentMenu;
    QFrame *m_panel = nullptr;
    int m_title;
    bool m_unloading = false;
};
