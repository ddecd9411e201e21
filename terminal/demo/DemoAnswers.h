#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// The answers of demo mode: each request of the site window answered from stored replies (the
// demo reply file and one file per display command in the demo folder) instead of a console.
class DemoAnswers {
public:
    struct DemoReply {
        quint8 Key1 = 0;
        qint16 Key2 = 0, Key3 = 0;
        QByteArray ReplyText;
    };
    static constexpr int kMaxReplies = 250, kMaxPanelReplies = 50;

    // The demo folder (the program's folder + "demo" by default).
    explicit DemoAnswers(QString demoFolder);

    // Fills both tables from the demo reply file; the stored replies end with etx. A file that
    // cannot be opened changes nothing.
    void LoadDemoData(const QByteArray &etx);
    // The answer to one request as the engine sends it; etx is the end string now expected.
    QByteArray ProcessDemoCommand(const QByteArray &request, bool securityEnabled, const QByteArray &etx,
                                  const QDateTime &now) const;
    QByteArray LocateDisplayCommandData(QByteArray command, const QByteArray &etx) const;
    static bool IsM2Command(const QByteArray &text) { return text.contains("0@3"); }

    const QList<DemoReply> &DemoReplies() const { return m_replies; }
    const QList<DemoReply> &DemoPanelReplies() const { return m_panel; }

private:
    QByteArray LocateComputerCommandData(const QByteArray &key, const QByteArray &etx, const QDateTime &now) const;
    bool LocatePanelCommandData(const QByteArray &key, QByteArray &reply, const QByteArray &etx,
                                const QDateTime &now) const;

    QString m_folder;
    QList<DemoReply> m_replies, m_panel;
};
