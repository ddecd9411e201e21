#pragma once
#include <QString>
#include <QStringList>

class QWidget;

// What an e-mail set-up window tells its user, once, about what its load could not take: stored
// rows it skipped (they stay as they are, its save does not touch them), or a table it could not
// read (its Save then stays off, with the reason as Save's tool tip).
class LoadNotice {
public:
    // After the window's load: the descriptions of the rows skipped, and whether a read failed.
    void set(const QStringList &skipped, bool readFailed);
    bool savingAllowed() const { return !m_readFailed; }
    // Empty, or why Save stays off.
    QString saveToolTip() const;
    // The message, or none when the load took everything.
    QString text() const;
    // From the window's show: shows the message once, just after the window came up.
    void tellOnce(QWidget *window);

private:
    QStringList m_skipped;
    bool m_readFailed = false;
    bool m_told = false;
};
