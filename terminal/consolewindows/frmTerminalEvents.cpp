/*
 * Prints the reply list and turns filtered key and focus events into lookups, sends, selections
 * and copies before the widgets act on them. The combo box and the command line share
 * bCommandTyped, which records which of them was used last. Closing sets m_unloaded first, so that
 * later activation no longer runs Form_Activate and a second close event skips the unloading
 * steps.
 */
#include "FrontPanelDisplay.h"
#include "RequestEngine.h"
#include "RequestType.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "TerminalListText.h"
#include "frmTerminal.h"
#include "modModelessMsgBox.h"
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>

// The raw terminal's keys, printing, activation and closing.

void frmTerminal::cmdPrint_Click()
{
    // An unset printer function and one that returns null end the same way, in message 4750.
    std::unique_ptr<QPrinter> p = printer ? printer() : nullptr;
    if (!p) {
        modModelessMsgBox::ModelessMsgBox(LoadResString(4750), 0, LoadResString(1006));
        return;
    }
    QStringList lines;
    for (int i = 0; i < lstTerminal->count(); ++i) lines << lstTerminal->item(i)->text();
    if (TerminalListText::PrintLines(*p, lines, lstTerminal->font()) < 0)
        modModelessMsgBox::ModelessMsgBox(LoadResString(4750), 0, LoadResString(1006));
}

bool frmTerminal::listKeyPress(int key)
{
    if (key == 1) { // Ctrl+A
        if (lstTerminal->count() == 0) return false;
        lstTerminal->selectAll();
        return true;
    }
    if (key == 3) { // Ctrl+C
        // With no current row the key still counts as handled, and the clipboard keeps its
        // content.
        if (!lstTerminal->currentItem()) return true;
        QStringList lines;
        // Walking the rows keeps the copied lines in list order, whatever order they were selected
        // in.
        for (int i = 0; i < lstTerminal->count(); ++i)
            if (lstTerminal->item(i)->isSelected()) lines << lstTerminal->item(i)->text();
        QGuiApplication::clipboard()->clear();
        QGuiApplication::clipboard()->setText(TerminalListText::ClipboardText(lines));
        return true;
    }
    return false;
}

bool frmTerminal::eventFilter(QObject *watched, QEvent *event)
{
    // An editable combo box gets its keys and focus through its inner line edit, so both objects
    // are tested.
    const bool combo = watched == cmbCommand || watched == cmbCommand->lineEdit();
    if (combo && event->type() == QEvent::FocusIn) {
        LookupCommand(cmbCommand->currentText());
    } else if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString typed = key->text();
        // Keys that carry text are swallowed, so nothing can be typed into the combo box; arrow
        // keys have no text and still move through its entries.
        if (combo && !typed.isEmpty()) {
            bCommandTyped = false;
            return true;
        }
        // The flag is set before the Enter test, because Enter carries text too and cmdSend_Click
        // must find it already set.
        if (watched == txtCommand && !typed.isEmpty()) {
            bCommandTyped = true;
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                cmdSend_Click();
                return true;
            }
        }
        if (watched == lstTerminal && (key->modifiers() & Qt::ControlModifier)) {
            const int code = key->key() == Qt::Key_A ? 1 : key->key() == Qt::Key_C ? 3 : 0;
            if (code && listKeyPress(code)) return true;
            if (code == 3) return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmTerminal::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Qt sends ActivationChange on losing activation as well, hence the isActiveWindow test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_unloaded) Form_Activate();
}

void frmTerminal::closeEvent(QCloseEvent *event)
{
    if (!m_unloaded) {
        m_unloaded = true;
        tmrOneSecond.stop();
        // Terminal requests are cancelled only while one of them is current; the closing batch is
        // added after that.
        if (m_engine.state().CurrentRequestType == RequestType::Terminal) m_engine.cancelRequests(RequestType::Terminal);
        m_engine.state().bOtherWindowShown = false;
        if (showCommWindow) showCommWindow();
        const SiteSetupRecord &site = CurrentSite();
        m_engine.addRequests(RequestType::Setup, ConsoleCloseBatch::For(site.EquipmentType, site.SoftwareVersion, true));
    }
    QWidget::closeEvent(event);
}
