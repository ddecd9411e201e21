/*
 * Lets the operator edit contacts in four boxes above a sorted list, with a model holding the
 * working copy and doing the saving. Choosing a row copies it into the boxes and switches to
 * update mode; adding, updating or removing changes the model first, after which the list is
 * rebuilt from it. Nothing reaches the tables until Save. The buttons follow the address box and
 * the selection, and m_quiet keeps the window's own list changes from being taken for a choice by
 * the operator. Closing brings back the window that opened this one.
 */
#include "frmAddressBook.h"
#include "EmailEngine.h"
#include "EmailOverviewLink.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "StringTable.h"
#include "frmEmailGroups.h"
#include "modModelessMsgBox.h"
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
QString T(int n) { return StringTable::text(n); }
constexpr int kAskYes = 4 + 32; // Yes/No, question
enum Column { AddressColumn, NameColumn, CompanyColumn, PhoneColumn };

// Returns the widget it was given, so that creating, naming and storing fit in one expression.
template <typename W> W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}
}

frmAddressBook::frmAddressBook(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAddressBook"));
    setWindowTitle(QStringLiteral("Address Book"));
    build();
    wire();
    load();
}

frmAddressBook *frmAddressBook::Open(QWidget *opener, const QString &formName)
{
    auto *book = new frmAddressBook;
    book->setAttribute(Qt::WA_DeleteOnClose);
    if (opener) {
        // The position is taken over while the opener is still showing; the opener is only hidden,
        // not closed, because handBack shows it again.
        book->move(opener->pos());
        opener->hide();
    }
    // handBack reads this name on closing to decide which window returns.
    book->FormName = formName;
    book->show();
    return book;
}

void frmAddressBook::build()
{
    auto line = [this](const char *name, int maxLength) {
        auto *e = named(new QLineEdit(this), name);
        e->setMaxLength(maxLength);
        return e;
    };
    fraContact = named(new QGroupBox(this), "fraContact");
    auto *boxes = new QGridLayout(fraContact);
    lblEmailAddress = named(new QLabel(QStringLiteral("E-mail Address"), fraContact), "lblEmailAddress");
    lblName = named(new QLabel(QStringLiteral("Full Name"), fraContact), "lblName");
    lblCompanyName = named(new QLabel(QStringLiteral("Company Name"), fraContact), "lblCompanyName");
    lblPhoneNumber = named(new QLabel(QStringLiteral("Phone Number"), fraContact), "lblPhoneNumber");
    txtEmailAddress = line("txtEmailAddress", 255);
    txtName = line("txtName", 50);
    txtCompanyName = line("txtCompanyName", 50);
    txtPhoneNumber = line("txtPhoneNumber", 48);
    const std::pair<QLabel *, QLineEdit *> rows[] = {
        {lblEmailAddress, txtEmailAddress}, {lblName, txtName}, {lblCompanyName, txtCompanyName}, {lblPhoneNumber, txtPhoneNumber}};
    int row = 0;
    for (const auto &[label, edit] : rows) {
        label->setBuddy(edit);
        boxes->addWidget(label, row, 0);
        boxes->addWidget(edit, row++, 1);
    }

    fraActions = named(new QGroupBox(this), "fraActions");
    auto *actions = new QVBoxLayout(fraActions);
    cmdAddorUpdate = named(new QPushButton(QStringLiteral("Add"), fraActions), "cmdAddorUpdate");
    cmdRemove = named(new QPushButton(QStringLiteral("Remove"), fraActions), "cmdRemove");
    cmdClear = named(new QPushButton(QStringLiteral("Clear"), fraActions), "cmdClear");
    for (QPushButton *b : {cmdAddorUpdate, cmdRemove, cmdClear})
        actions->addWidget(b);
    actions->addStretch();

    lvwAddressBook = named(new QTreeWidget(this), "lvwAddressBook");
    lvwAddressBook->setRootIsDecorated(false);
    lvwAddressBook->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwAddressBook->setMinimumSize(640, 260);
    lvwAddressBook->header()->setSectionResizeMode(QHeaderView::Stretch); // a quarter each
    // The selection is not shown while the list has no focus.
    QPalette palette = lvwAddressBook->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Inactive, QPalette::Base));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Inactive, QPalette::Text));
    lvwAddressBook->setPalette(palette);

    cmdHelp = named(new QPushButton(QStringLiteral("Help"), this), "cmdHelp");
    cmdSave = named(new QPushButton(QStringLiteral("Save"), this), "cmdSave");
    cmdClose = named(new QPushButton(QStringLiteral("Close"), this), "cmdClose");

    auto *top = new QHBoxLayout;
    top->addWidget(fraContact, 1);
    top->addWidget(fraActions);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    for (QPushButton *b : {cmdHelp, cmdSave, cmdClose})
        bottom->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lvwAddressBook, 1);
    layout->addLayout(bottom);
    // Ties the window to the size its layout asks for, so the operator cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Nothing can be done on an empty form. A change of the address enables Add, Clear and Save;
    // Remove waits for a row to be selected.
    for (QPushButton *b : {cmdAddorUpdate, cmdRemove, cmdClear, cmdSave})
        b->setEnabled(false);
    // The filter is needed because a click into the box changes no text and so raises no
    // textChanged.
    txtEmailAddress->installEventFilter(this);
}

void frmAddressBook::wire()
{
    // textChanged also comes when the program sets the text, so copying a row into the boxes or
    // clearing a filled address box enables these buttons as well.
    connect(txtEmailAddress, &QLineEdit::textChanged, this, [this] {
        for (QPushButton *b : {cmdClear, cmdAddorUpdate, cmdSave})
            b->setEnabled(true);
    });
    // Rebuilding the list drops the selection and raises this signal too; the flag keeps that from
    // refilling the boxes.
    connect(lvwAddressBook, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_quiet)
            itemSelected();
    });
    connect(cmdAddorUpdate, &QPushButton::clicked, this, &frmAddressBook::AddOrUpdate);
    connect(cmdRemove, &QPushButton::clicked, this, &frmAddressBook::Remove);
    connect(cmdClear, &QPushButton::clicked, this, &frmAddressBook::Clear);
    connect(cmdSave, &QPushButton::clicked, this, &frmAddressBook::Save);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // Help goes the same way as the F1 key. sendEvent delivers before it returns, so the event may
    // live on the stack.
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(this, &f1);
    });
}

void frmAddressBook::load()
{
    setWindowTitle(T(2611));
    lblEmailAddress->setText(T(2503));
    lblName->setText(T(2504));
    lblCompanyName->setText(T(2505));
    lblPhoneNumber->setText(T(2506));
    cmdRemove->setText(T(1008));
    cmdClear->setText(T(3300));
    cmdHelp->setText(T(1001));
    cmdSave->setText(T(1007));
    cmdClose->setText(T(1004));
    lvwAddressBook->clear();
    lvwAddressBook->setColumnCount(4);
    lvwAddressBook->setHeaderLabels({T(2503), T(2504), T(2505), T(2506)});
    // The model must be read before the refresh, which fills the list from the model alone.
    m_model.load();
    RefreshAddressBookLView();
    if (General::UseLocalFont)
        General::ApplyLocalFont(this);
}

void frmAddressBook::RefreshAddressBookLView()
{
    m_quiet = true;
    // Sorting stays off while rows are added, otherwise the view would re-sort as they arrive; it
    // is switched on again once the list is complete.
    lvwAddressBook->setSortingEnabled(false);
    lvwAddressBook->clear();
    for (const clsAddressBookEntry &e : m_model.bookEntries())
        lvwAddressBook->addTopLevelItem(
            new QTreeWidgetItem(QStringList{e.EmailAddress(), e.ContactName(), e.CompanyName(), e.PhoneNumber()}));
    // The rebuilt list has no selected row, so there is nothing to update or remove.
    setMode(false);
    cmdRemove->setEnabled(false);
    lvwAddressBook->setSortingEnabled(true);
    lvwAddressBook->sortItems(AddressColumn, Qt::AscendingOrder);
    m_quiet = false;
}

void frmAddressBook::itemSelected()
{
    const QList<QTreeWidgetItem *> selected = lvwAddressBook->selectedItems();
    // Also reached when a selection is taken away; the boxes then keep what they show.
    if (selected.isEmpty())
        return;
    const QTreeWidgetItem *item = selected.first();
    txtEmailAddress->setText(item->text(AddressColumn));
    txtName->setText(item->text(NameColumn));
    txtCompanyName->setText(item->text(CompanyColumn));
    txtPhoneNumber->setText(item->text(PhoneColumn));
    setMode(true);
    cmdRemove->setEnabled(true);
}

// `old` names the contact as the list still shows it, and the boxes hold the new values. With Ann
// selected and the name changed to Anna, the model gets Ann in `old` and Anna in the entry, and so
// can tell a change from an addition.
void frmAddressBook::AddOrUpdate()
{
    std::optional<AddressBookModel::Pair> old;
    const QList<QTreeWidgetItem *> selected = lvwAddressBook->selectedItems();
    // Without update mode, a selected row and both required texts, no old contact is passed on.
    if (m_update && !selected.isEmpty() && !txtEmailAddress->text().isEmpty() && !txtName->text().isEmpty())
        old = AddressBookModel::Pair{selected.first()->text(AddressColumn), selected.first()->text(NameColumn)};
    const AddressBookModel::Change change = m_model.addOrUpdate(
        {txtEmailAddress->text(), txtName->text(), txtCompanyName->text(), txtPhoneNumber->text()}, old);
    // A refused entry leaves the boxes as typed, so the operator can correct it without starting
    // again.
    if (change == AddressBookModel::Change::Done) {
        RefreshAddressBookLView();
        Clear();
    }
    txtEmailAddress->setFocus();
}

void frmAddressBook::Remove()
{
    // The selected contact goes, with its memberships, so that the list and the working copy agree.
    const QList<QTreeWidgetItem *> selected = lvwAddressBook->selectedItems();
    if (txtEmailAddress->text().isEmpty() || selected.isEmpty())
        return;
    // The pair comes from the row, not from the boxes, whose text may have been edited since the
    // row was chosen.
    m_model.remove({selected.first()->text(AddressColumn), selected.first()->text(NameColumn)});
    RefreshAddressBookLView();
    Clear();
}

// The row may stay selected here. Leaving update mode makes the next Add pass no old contact, and
// Remove does nothing while the address box is empty.
void frmAddressBook::Clear()
{
    for (QLineEdit *e : {txtEmailAddress, txtName, txtCompanyName, txtPhoneNumber})
        e->clear();
    setMode(false);
}

void frmAddressBook::Save()
{
    // Cancelled, rolled back or not reached: the changes stay to be saved.
    if (m_model.save(EmailEngine::object()) == AddressBookStore::SaveOutcome::Saved)
        cmdSave->setEnabled(false);
}

// The flag and the button's caption change together, because AddOrUpdate relies on the flag to do
// what the caption says.
void frmAddressBook::setMode(bool update)
{
    m_update = update;
    cmdAddorUpdate->setText(T(update ? 2502 : 1009));
}

bool frmAddressBook::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtEmailAddress && event->type() == QEvent::MouseButtonPress)
        cmdAddorUpdate->setEnabled(true);
    // The click is passed on, so the box still takes the focus and places its cursor.
    return QWidget::eventFilter(watched, event);
}

void frmAddressBook::closeEvent(QCloseEvent *event)
{
    // The question comes only while the model holds unsaved changes, and the window closes
    // whatever the answer.
    if (m_model.changesPending() && modModelessMsgBox::ModelessMsgBox(T(4818), kAskYes, T(4819)) == modModelessMsgBox::vbYes)
        Save();
    event->accept();
    emit unloaded();
    handBack();
}

// The opener shows again: the e-mail groups window reloaded from the tables, else the overview.
void frmAddressBook::handBack()
{
    if (FormName == QLatin1String("frmEmailGroups")) {
        // The opener was hidden, not destroyed, so it is still among the top-level windows. If no
        // groups window is found, the overview is shown instead.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *groups = qobject_cast<frmEmailGroups *>(w); groups && groups->objectName() == FormName) {
                groups->GetAddressBookData();
                groups->show();
                return;
            }
    }
    EmailOverviewLink::showAgain();
}
