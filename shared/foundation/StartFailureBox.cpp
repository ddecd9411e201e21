/*
 * Shows why a program cannot start and which commands mend it. The constructor splits the text
 * into reason and commands, measures both against the screen, and only then lays out the widgets
 * and centres the box. install() registers a presenter that builds such a box for each failure and
 * waits in its own event loop until the user or a stop signal closes it.
 */
#include "StartFailureBox.h"
#include "StartFailure.h"
#include "StopSignal.h"
#include "modModelessMsgBox.h"
#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// The reason may hold paths longer than a line: they may break after each '/'.
QString breakablePaths(QString text) { return text.replace(QLatin1Char('/'), QStringLiteral("/\u200B")); }
}

StartFailureBox::StartFailureBox(const QString &text, const QString &title, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("StartFailureBox"));
    setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    QStringList reason, commands;
    for (const QString &line : QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'))) {
        // The four blanks only mark a command and are cut off, so "    ombrix_setupdb" is shown
        // and copied as "ombrix_setupdb"; deeper indentation keeps its remaining blanks.
        if (line.startsWith(QLatin1String("    ")))
            commands << line.mid(4);
        else
            reason << line;
    }
    // Blank lines that separated the reason from the commands would otherwise show as a gap at the
    // foot of the label.
    while (!reason.isEmpty() && reason.last().trimmed().isEmpty())
        reason.removeLast();

    const QRect screen = (parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // A screen 1920 wide allows 1280; one 450 wide would give 300 and is raised to 320.
    const int widest = qMax(320, screen.width() * 2 / 3);

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    picIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(iconSize, iconSize));
    picIcon->setAlignment(Qt::AlignTop);
    lblReason = new QLabel(breakablePaths(reason.join(QLatin1Char('\n'))), this);
    lblReason->setObjectName(QStringLiteral("lblReason"));
    // Without this, QLabel could take a text with angle brackets for rich text and hide parts of
    // it.
    lblReason->setTextFormat(Qt::PlainText);
    lblReason->setWordWrap(true);
    txtCommands = new QPlainTextEdit(commands.join(QLatin1Char('\n')), this);
    txtCommands->setObjectName(QStringLiteral("txtCommands"));
    txtCommands->setReadOnly(true);
    txtCommands->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtCommands->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txtCommands->setVisible(!commands.isEmpty());
    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    const int lineHeight = txtCommands->fontMetrics().lineSpacing();
    // Up to six commands are visible at once, more are scrolled. As lines do not wrap, the height
    // includes room for the horizontal scroll bar, which would otherwise cover the last line.
    txtCommands->setFixedHeight(lineHeight * int(qMin<qsizetype>(commands.size(), 6)) + 2 * txtCommands->frameWidth() + 12
                                + (commands.isEmpty() ? 0 : txtCommands->horizontalScrollBar()->sizeHint().height()));
    // The oversized rectangle measures the text unwrapped, which gives its longest line. With
    // widest 1280 and an icon of 48 the limit is 1172: a line of 500 gives 508, one of 3000 gives
    // 1172 and wraps.
    const int textWidth = qMin(widest - iconSize - 60, lblReason->fontMetrics().boundingRect(QRect(0, 0, 100000, 100000),
                                                                                           0, lblReason->text()).width() + 8);
    lblReason->setFixedWidth(qMax(240, textWidth));
    int commandsWidth = 0;
    for (const QString &line : commands)
        commandsWidth = qMax(commandsWidth, txtCommands->fontMetrics().horizontalAdvance(line));
    // The field is at least as wide as the reason, so that their edges line up, and grows with the
    // longest command up to the same limit.
    txtCommands->setFixedWidth(qBound(lblReason->width(), commandsWidth + 2 * txtCommands->frameWidth() + 16,
                                      widest - iconSize - 60));

    auto *row = new QHBoxLayout;
    row->addWidget(picIcon, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->addWidget(lblReason);
    column->addWidget(txtCommands);
    row->addLayout(column, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    // The dialog keeps the size its contents ask for, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    // Needs the final size from adjustSize(), since rect() supplies the half width and height to
    // subtract.
    move(screen.center() - rect().center());
}

void StartFailureBox::install()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    StartFailure::setPresenter([](const QString &text, const QString &title) {
        // SIGTERM or SIGINT ends the box (and the program, which cannot start, then ends).
        if (StopSignal::requested()) {
            // With a stop already requested there is no point in waiting for the user; the reason
            // still reaches standard error.
            modModelessMsgBox::writeToStandardError(text, title);
            return;
        }
        StartFailureBox box(text, title);
        // Tied to the box as context, so a signal that comes after it has closed does not call
        // into a destroyed object.
        StopSignal::onRequestAnswer(&box, [&box] { box.reject(); });
        box.exec();
    });
}
