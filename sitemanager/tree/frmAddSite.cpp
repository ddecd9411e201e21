/*
 * Copies an existing site under a new name into the group that was selected when Load() ran.
 * Load() must run before the dialog is used, because it fills the list and stores the group's tag.
 * The buttons, Enter in either field and the question asked on closing all lead to Save(), which
 * checks the name, has CopySite() do the work and then accepts the dialog. CopySite() stores the
 * rows first, then tells the web application, then updates the tree in memory; trouble after the
 * first step does not undo the stored site.
 */
#include "frmAddSite.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "GeneralText.h"
#include "SiteCopy.h"
#include "SiteManagerController.h"
#include "SiteManagerSettings.h"
#include "SiteManagerWindows.h"
#include "SiteRecords.h"
#include "SiteSEtupADOR.h"
#include "StringTable.h"
#include "TreeTags.h"
#include "Twips.h"
#include "frmSiteSelection.h"
#include "modErrorLog.h"
#include "modKelmo.h"
#include "modModelessMsgBox.h"
#include "modURL.h"
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {
QString T(int n) { return StringTable::text(n); }

QPushButton *button(const char *name, int text, QWidget *parent)
{
    auto *b = new QPushButton(T(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false); // Enter belongs to the name box and the list
    return b;
}

bool isEnter(const QKeyEvent *k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }
}

frmAddSite::frmAddSite(frmSiteSelection &main, SiteManagerController &controller, SiteManagerWindows &windows,
                       VornServlets *servlets, QWidget *parent)
    : QDialog(parent ? parent : &main, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , txtNewName(new QLineEdit(this))
    , cmbSites(new QComboBox(this))
    , cmdSave(button("cmdSave", 1007, this))
    , cmdSaveEdit(button("cmdSaveEdit", 4834, this))
    , cmdClose(button("cmdClose", 1004, this))
    , cmdHelp(button("cmdHelp", 1001, this))
    , lblName(new QLabel(this))
    , lblCopy(new QLabel(this))
    , inetXfer(this)
    , m_main(main)
    , m_controller(controller)
    , m_windows(windows)
    , m_servlets(servlets)
{
    setObjectName(QStringLiteral("frmAddSite"));
    txtNewName->setObjectName(QStringLiteral("txtNewName"));
    cmbSites->setObjectName(QStringLiteral("cmbSites"));
    lblName->setObjectName(QStringLiteral("lblName"));
    lblCopy->setObjectName(QStringLiteral("lblCopy"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    cmdSave->setEnabled(false);
    inetXfer.setBusyWait(30, 1000);
    auto *grid = new QGridLayout(this);
    grid->addWidget(lblName, 0, 0);
    grid->addWidget(txtNewName, 0, 1);
    grid->addWidget(lblCopy, 1, 0);
    grid->addWidget(cmbSites, 1, 1);
    auto *row = new QHBoxLayout;
    for (QPushButton *b : {cmdHelp, cmdSave, cmdClose, cmdSaveEdit})
        row->addWidget(b);
    grid->addLayout(row, 2, 0, 1, 2);
    txtNewName->installEventFilter(this);
    cmbSites->installEventFilter(this);
    // Any text enables the button, even blanks alone; refusing such a name is left to Save().
    connect(txtNewName, &QLineEdit::textChanged, this, [this](const QString &t) { cmdSave->setEnabled(!t.isEmpty()); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { Save(false); });
    connect(cmdSaveEdit, &QPushButton::clicked, this, [this] {
        Save(true);
        if (General::UseLocalFont)
            cmdSaveEdit->setFixedHeight(Twips::toPixels(450, this));
    });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

void frmAddSite::Load()
{
    bSavedSite = bSaveAndEdit = false;
    SiteSEtupADOR::SetSiteCharset();
    lblName->setText(T(301));
    lblCopy->setText(T(302));
    QTreeWidgetItem *selected = m_main.trvSite->currentItem();
    setWindowTitle(T(4817) + QStringLiteral(" '") + (selected ? selected->text(0) : QString()) + QLatin1Char('\''));
    selectedSiteIndex = qint16(m_main.selectedNodeIndex());
    // The tag is kept because the selection or the tree may change while the dialog is open;
    // CopySite() uses this stored value, not the current selection.
    m_groupTag = m_main.selectedNodeTag();
    cmbSites->clear();
    cmbSites->addItem(T(224));
    const SiteTree &tree = m_controller.tree;
    // Nodes are numbered from 1, so nodeCount() itself is included; the first node is passed over.
    // A name is listed once even if several sites bear it, since the source is later looked up by
    // its label alone.
    for (int i = 2; i <= tree.nodeCount(); ++i)
        if (General::IsSiteTag(tree.node(i).tag) && cmbSites->findText(tree.node(i).text, Qt::MatchExactly) < 0)
            cmbSites->addItem(tree.node(i).text);
    cmdSaveEdit->setFixedHeight(Twips::toPixels(375, this));
    cmbSites->setCurrentIndex(0);
    txtNewName->setFocus();
    if (General::UseLocalFont)
        General::ApplyLocalFont(this);
    // Done last, because the texts and the font set above change the size needed.
    adjustSize();
}

// Handles Enter for both fields. In the name box other keys go through, and Enter on a blank name
// is swallowed without a message. On the list every key press is swallowed, Tab and Escape
// included.
bool frmAddSite::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (watched == txtNewName && isEnter(key)) {
        if (!General::IsAllBlanks(txtNewName->text())) {
            cmdSave->setEnabled(true);
            Save(false);
        }
        return true;
    }
    if (watched == cmbSites) { // chosen from, never typed into
        if (isEnter(key))
            Save(false);
        return true;
    }
    return false;
}

bool frmAddSite::Save(bool andEdit)
{
    const QString name = txtNewName->text().trimmed();
    // The trimmed name goes back into the box because CopySite() reads it from there. If nothing
    // is left, the change also disables the Save button.
    txtNewName->setText(name);
    strSiteName = name;
    if (General::IsAllBlanks(strSiteName)) {
        modModelessMsgBox::ModelessMsgBox(T(4736), 0, T(1006));
        return false;
    }
    // Tested as it is stored: trimmed, its first 60 characters.
    if (SiteSEtupADOR::IsSiteLabelInUse(SiteCopy::StoredLabel(strSiteName), 0)) {
        modModelessMsgBox::ModelessMsgBox(T(4674), 0, T(1006));
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool copied = CopySite();
    // Override cursors are stacked, so this has to come before either return, or the wait cursor
    // would stay.
    QApplication::restoreOverrideCursor();
    if (!copied)
        return false;
    // The button and bSavedSite are set before accept(), so a close that arrives afterwards does
    // not ask about an unsaved name.
    cmdSave->setEnabled(false);
    bSavedSite = true;
    bSaveAndEdit = andEdit;
    accept();
    if (andEdit) {
        // CopySite() reports only success or failure, so the new id is found again through the
        // label, in the form in which it was stored.
        const qint32 id = ombrixdb::LookupSiteIdByLabel(SiteCopy::StoredLabel(strSiteName));
        m_windows.OpenProperties(id, QPoint(Twips::fromPixels(x(), this), Twips::fromPixels(y(), this)));
    }
    return true;
}

bool frmAddSite::CopySite()
{
    const QString name = txtNewName->text().trimmed();
    // A site added at the root goes into group 2; otherwise the number in the tag is the group's
    // id.
    const qint32 groupId = General::IsRootTag(m_groupTag) ? 2 : qint32(TreeTags::tagNumber(m_groupTag));
    const qint32 sourceId = ombrixdb::LookupSiteIdByLabel(cmbSites->currentText());
    const SiteCopy::Copy copy = SiteCopy::CopySiteRows(sourceId, groupId, name, CurrentSite().EquipmentType);
    // An id of zero or less means that no site was stored. The tree and the web application have
    // not been touched yet, so there is nothing to undo.
    if (copy.siteId <= 0) {
        const QString report = ErrorReport::ErrorReportText(copy.failure, QStringLiteral("frmAddSite"), QStringLiteral("CopySite"));
        modErrorLog::LogError(QString(), QStringLiteral("frmAddSite:CopySite"), report, QString());
        modModelessMsgBox::ModelessMsgBox(report, 0, T(1006));
        return false;
    }
    const SiteSetupRecord &r = copy.source;
    if (r.IsKelmoSite) {
        const QString prefix = r.DataDialPrefix.trimmed();
        // The prefix is set off by a comma only when there is one: prefix "9", number "5551234"
        // and postfix "#" give "9,5551234#", without a prefix "5551234#".
        const QString phone = (prefix.isEmpty() ? QString() : prefix + QLatin1Char(',')) + r.DataDialNumber.trimmed()
            + r.DataDialPostfix.trimmed();
        // An empty address is not copied, so it cannot overwrite the one already held.
        if (!m_controller.state.tLocalIP.isEmpty())
            modKelmo::vars().LocalIPText = m_controller.state.tLocalIP;
        const QString url = modURL::GetURL(modURL::UpdateSite, modURL::UrlArgs()
                                                                   .site(copy.siteId)
                                                                   .name(name.left(60).trimmed())
                                                                   .dial(phone)
                                                                   .address(r.TCPAddress.trimmed()));
        const QString reply = InetXferOpenURL(url);
        // "SUCCESS" anywhere in the reply, in upper or lower case, counts. Anything else, an empty
        // reply included, brings up a message, but the function goes on and returns true because
        // the site is already stored.
        if (!reply.toUpper().contains(QLatin1String("SUCCESS"))) {
            QString text = QStringLiteral("Error adding site to Vorn.");
            if (!modErrorLog::LogError(QStringLiteral("ombrix_s"), QStringLiteral("CopySite"), text,
                                       QStringLiteral("Returned: [") + reply + QLatin1Char(']')))
                text += QStringLiteral("\r\nSee ") + modErrorLog::GetLogFileName(QStringLiteral("ombrix_s")) + QStringLiteral(" for details.");
            modModelessMsgBox::ModelessMsgBox(text, 0, T(1006));
        }
    }
    // The node below the group selected at load (found again: the tick may have rebuilt the tree).
    SiteTree &tree = m_controller.tree;
    // Node numbers start at 1, so 0 means not found and also keeps the loop going.
    int parent = 0;
    for (int i = 2; i <= tree.nodeCount() && !parent; ++i)
        if (tree.node(i).tag == m_groupTag)
            parent = i;
    if (parent) {
        const int index = tree.AddNode(TreeTags::siteTag(copy.siteId), copy.siteId, name, 4, parent);
        if (QTreeWidgetItem *item = m_main.addNodeItem(index))
            m_main.trvSite->scrollToItem(item);
        tree.CountTreeSites();
    } else {
        // The group's node is gone, so the new one has nowhere to hang. A full rebuild is asked
        // for instead.
        m_controller.state.bTreeRebuildPending = true;
    }
    tree.UpdateSiteIndex();
    m_controller.queue.labelsChanged();
    return true;
}

QString frmAddSite::InetXferOpenURL(const QString &url)
{
    QString reply = inetXfer.OpenURL(url);
    return General::RemoveLineFeeds(reply);
}

bool frmAddSite::mayClose()
{
    // With an empty name, or with Save disabled after a successful save, there is nothing to lose
    // and no question is asked.
    if (txtNewName->text().isEmpty() || !cmdSave->isEnabled())
        return true;
    if (modModelessMsgBox::ModelessMsgBox(T(4818), 36, T(4819)) != modModelessMsgBox::vbYes)
        return true;
    Save(false);
    return !General::IsAllBlanks(txtNewName->text());
}

void frmAddSite::reject()
{
    // No question is asked when closeEvent has already put it or when the dialog was accepted.
    // Escape reaches this without a close event, so mayClose() is called here too.
    if (m_closing || result() == QDialog::Accepted || mayClose())
        QDialog::reject();
}

void frmAddSite::closeEvent(QCloseEvent *event)
{
    if (!isVisible() || bSavedSite) {
        event->accept();
        return;
    }
    if (!mayClose()) {
        event->ignore();
        return;
    }
    // QDialog::closeEvent() calls reject() on a visible dialog; the flag keeps that call from
    // asking the same question again.
    m_closing = true;
    QDialog::closeEvent(event);
    m_closing = false;
}
