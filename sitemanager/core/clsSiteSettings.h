#pragma once
#include <QHash>
#include <QString>
#include <QVariantList>
#include <QtGlobal>

// A read-only snapshot of each active site's link type and serial port; a launch re-reads the
// row of its own site. A site the snapshot does not hold (removed, or the read failed) gives type
// 0, port 0.
class clsSiteSettings {
public:
    clsSiteSettings() = default; // empty until the first Refresh

    // The last read succeeded.
    bool SettingsAvailable() const { return m_available; }
    // 1 serial, 2 modem, 3 TCP/IP as stored; 0 when the site is not in the snapshot.
    qint16 GetConnectionType(qint32 siteId) const;
    // The serial port of a type 1 site or the modem port of a type 2 site, counted from 1; else 0.
    qint32 GetCommPortNumber(qint32 siteId) const;
    // Reads the snapshot again; a failed read leaves it empty (and is tried again next time).
    void Refresh();
    // Reads one site's row again, and only it: what a launch asks of the snapshot, without
    // reading the whole fleet.
    void Refresh(qint32 siteId);

private:
    void read(const QString &sql, const QVariantList &params);
    struct Row {
        qint16 type = 0;
        qint32 port = 0;
    };
    QHash<qint32, Row> m_rows;
    bool m_available = false;
};
