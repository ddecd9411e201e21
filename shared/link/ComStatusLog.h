#pragma once
#include "clsLogFile.h"
#include <QString>

// The status log of a native link: "log/<label> ComStatus.log" below the base folder, one line
// per step with its tag ("OpenPort:", "ConnectWithWinsock:", ...). It holds no console data.
class ComStatusLog {
public:
    // Without `append` the file starts empty.
    void open(const QString &siteLabel, bool append = true);
    bool isOpen() const { return m_log.isUsable(); }
    QString fileName() const { return m_log.FileName(); }
    void write(const QString &tag, const QString &text);

private:
    clsLogFile m_log;
};
