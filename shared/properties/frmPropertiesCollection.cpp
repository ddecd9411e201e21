// The data-collection page: the collection-type list, the schedule editor and switching
// automatic collection off.
#include "CollectionTypeChoices.h"
#include "PollDB.h"
#include "StringTable.h"
#include "frmPollingType.h"
#include "frmProperties.h"
#include "modModelessMsgBox.h"
#include <QApplication>
#include <QComboBox>
#include <QPushButton>

namespace {
// The hourglass while a step works on the database.
struct BusyCursor {
    // Qt stacks override cursors, so each set needs exactly one restore; tying the pair to a scope
    // covers early returns too.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};
}

// Runs TypeClicked exactly once. Qt sends no signal when the index stays the same, so the signal
// is blocked and the handler called directly.
void frmProperties::chooseType(int index)
{
    {
        const QSignalBlocker quiet(cmbType);
        cmbType->setCurrentIndex(index);
    }
    TypeClicked();
}

// Rebuilds the list with bFormReady off, so the selections made here do not mark the settings as
// changed, and leaves it on at the end.
void frmProperties::FillCollectionTypeList()
{
    bFormReady = false;
    {
        const QSignalBlocker quiet(cmbType);
        cmbType->clear();
        cmbType->addItem(StringTable::text(938));
    }
    // Ids run parallel to the rows, with 0 for the fixed first row. Choices with ids 4 and 9 give
    // {0, 4, 9}, and a stored 9 selects row 2.
    anCollectionTypeIds = {0};
    chooseType(0);
    for (const CollectionTypeChoices::Choice &c : CollectionTypeChoices::Load()) {
        {
            const QSignalBlocker quiet(cmbType);
            cmbType->addItem(c.label);
        }
        anCollectionTypeIds.append(c.id);
        if (EditSite.CollectionTypeId != 0 && EditSite.CollectionTypeId == c.id) chooseType(cmbType->count() - 1);
    }
    bFormReady = true;
}

void frmProperties::TypeClicked()
{
    // A one-shot flag: it swallows a single call, button states included, and clears itself.
    if (bIgnoreTypeClick) {
        bIgnoreTypeClick = false;
        return;
    }
    const int entry = cmbType->currentIndex();
    cmdEditCurrentType->setEnabled(entry > 0);
    cmdRemoveCurrentType->setEnabled(entry > 0);
    if (bDialogFilled) {
        // Row 0 and an empty selection (-1) both store 0, meaning no collection type.
        EditSite.CollectionTypeId = entry > 0 ? anCollectionTypeIds.value(entry) : 0;
        bRebuildQueue = true;
    }
    if (bFormReady) bSettingsChanged = true;
}

bool frmProperties::pollInProcess()
{
    // A check that cannot be made counts as a running poll.
    bool ok = false;
    const bool running = PollDB::IsAnyPollInProcess(&ok);
    if (!running && ok) return false;
    modModelessMsgBox::ModelessMsgBox(StringTable::text(4737), 0, QStringLiteral("Ombrix"));
    return true;
}

// The editor has no parent and deletes itself on close. Its alarm callback captures this dialog,
// which must therefore outlive it.
frmPollingType *frmProperties::openEditor()
{
    auto *editor = new frmPollingType;
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setPropertiesDialog(this);
    editor->setNoConsoleAlarms([this] { return m_opener.NoActiveAlarms(); });
    editor->nCurrentSiteId = nCurrentSiteId;
    editor->bKelmoSite = HasDispenser();
    editor->bATGDataCollected = EditSite.SiteSetUpCollected != 0;
    editor->move(pos());
    m_editor = editor;
    return editor;
}

void frmProperties::CreateNewTypeClicked()
{
    bIgnoreTypeClick = true;
    setProperty("Tag", QStringLiteral("1"));
    frmPollingType *editor = openEditor();
    m_backFromEditor = true;
    hide();
    editor->ShowForm(this);
}

void frmProperties::EditCurrentTypeClicked()
{
    const int entry = cmbType->currentIndex();
    // Set before the editor opens, so that the next TypeClicked call is swallowed; the poll branch
    // takes it back.
    bIgnoreTypeClick = true;
    EditSite.CollectionTypeId = entry > 0 ? anCollectionTypeIds.value(entry) : 0;
    setProperty("Tag", QString::number(EditSite.CollectionTypeId));
    if (pollInProcess()) {
        // The dialog keeps the screen: the operator's next choice of a type counts.
        bIgnoreTypeClick = false;
    } else {
        frmPollingType *editor = openEditor();
        m_backFromEditor = true;
        hide();
        editor->ShowForm(nullptr);
    }
    // Puts the row back without a signal, so TypeClicked does not run and use up bIgnoreTypeClick.
    const QSignalBlocker quiet(cmbType);
    cmbType->setCurrentIndex(entry);
}

void frmProperties::RemoveCurrentTypeClicked()
{
    if (pollInProcess()) return;
    // Created after the poll check, so the hourglass does not cover its message.
    BusyCursor busy;
    const int entry = cmbType->currentIndex();
    const int type = entry > 0 ? anCollectionTypeIds.value(entry) : 0;
    EditSite.CollectionTypeId = type;
    CollectionTypeChoices::DisableForAllSites(type);
    // A flag left over from the editor would swallow the TypeClicked call in chooseType(0),
    // leaving the edit and remove buttons enabled.
    bIgnoreTypeClick = false;
    chooseType(0);
}
