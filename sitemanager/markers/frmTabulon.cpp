/*
 * Shows one site's result files as a single read-only report and, when the window closes, moves
 * them to backup if the user ticked the box. The caller sets nCurrentSiteId and then calls Load,
 * which lists the files, builds the report from that list and puts it in the text box. The closing
 * work in closeEvent is done once per Load and ends with the two optional callbacks.
 */
#include "frmTabulon.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "SiteTree.h"
#include "StringTable.h"
#include "TabulonReport.h"
#include "Twips.h"
#include "WindowDesign.h"
#include "modTabulonSupport.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {
using WindowDesign::arial;
using WindowDesign::placed;
}

frmTabulon::frmTabulon(const SiteTree &tree, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_tree(tree)
{
    setObjectName(QStringLiteral("frmTabulon"));
    setFont(arial(9.75));
    txtOutput = placed(new QTextEdit(this), "txtOutput", 60, 60, 7275, 6195, this);
    txtOutput->setReadOnly(true);
    txtOutput->setLineWrapMode(QTextEdit::NoWrap);
    chkErrors = placed(new QCheckBox(QStringLiteral("Confirm Errors"), this), "chkErrors", 7470, 180, 1935, 495, this);
    lblHaveBeenViewedAlarms = placed(new QLabel(QStringLiteral("Have Been Viewed"), this), "lblHaveBeenViewedAlarms", 7710,
                                    780, 1695, 255, this);
    cmdHelp = placed(new QPushButton(QStringLiteral("Help"), this), "cmdHelp", 6840, 6360, 1215, 375, this);
    cmdClose = placed(new QPushButton(QStringLiteral("Close"), this), "cmdClose", 8160, 6360, 1215, 375, this);
    for (QWidget *w : std::initializer_list<QWidget *>{chkErrors, lblHaveBeenViewedAlarms, cmdHelp, cmdClose})
        w->setFont(arial(9));
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { WindowDesign::sendHelpKey(this); });
}

void frmTabulon::Load()
{
    // Sizes are in twips, 1440 to the inch: at 96 dpi 9600 x 7200 comes to 640 x 480 pixels.
    resize(Twips::toPixels(QSize(9600, 7200), this));
    setFixedSize(size());
    cmdHelp->setText(StringTable::text(1001));
    cmdClose->setText(StringTable::text(1004));
    QString caption = QStringLiteral("Ombrix");
    if (nCurrentSiteId != 0)
        caption += QStringLiteral(" [ ") + m_tree.FindSiteLabel(nCurrentSiteId) + QStringLiteral(" ] ");
    setWindowTitle(caption);
    chkErrors->setChecked(false);
    // Arms closeEvent again; left true from an earlier close, the flag would make it skip the move
    // and the callbacks.
    m_unloaded = false;
    colResultFiles.clear();
    show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LoadFileList();
    ShowResultFiles();
    QApplication::restoreOverrideCursor();
    raise();
    if (General::UseLocalFont)
        General::ApplyLocalFont(this);
}

void frmTabulon::setOutput(const QString &text)
{
    // Works on a copy, so reportText keeps its CR LF while the text box gets plain LF.
    txtOutput->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void frmTabulon::LoadFileList()
{
    setOutput(QStringLiteral("\r\nGetting File Lists...\r\n"));
    colResultFiles = TabulonReport::LoadFileList(modTabulonSupport::GetTabulonTxtFilesPath(), nCurrentSiteId);
}

void frmTabulon::ShowResultFiles()
{
    if (!colResultFiles.isEmpty())
        txtOutput->append(QStringLiteral("Reading files"));
    reportText = TabulonReport::ShowResultFiles(modTabulonSupport::GetTabulonTxtFilesPath(), colResultFiles);
    setOutput(reportText);
}

void frmTabulon::closeEvent(QCloseEvent *event)
{
    // Qt sends a close event even to a window that is already hidden, so a second close must not
    // repeat this work.
    if (!m_unloaded) {
        m_unloaded = true;
        if (chkErrors->isChecked()) {
            // The move goes by site id and kind, not by colResultFiles, so nCurrentSiteId must not
            // change between Load and the close.
            const QString folder = modTabulonSupport::GetTabulonTxtFilesPath();
            for (const char *kind : {"ERR", "HST", "DGN"})
                TabulonReport::MoveToBackup(folder, nCurrentSiteId, QString::fromLatin1(kind));
        }
        // Calling an empty std::function throws, so each callback is tested first.
        if (checkForAlarmsAndWarnings)
            checkForAlarmsAndWarnings();
        if (showCommWindow)
            showCommWindow();
        colResultFiles.clear();
    }
    event->accept();
}
