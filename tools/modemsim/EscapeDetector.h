#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// The "+++" escape of an online modem: a guard time without data, three '+' each within the
// guard time of the one before, then a guard time without data. The '+' are held back until
// they are known not to be an escape, then passed on with the data.
class EscapeDetector : public QObject {
    Q_OBJECT
public:
    explicit EscapeDetector(QObject *parent = nullptr);
    void setGuardMs(int ms) { m_guardMs = ms; }
    int guardMs() const { return m_guardMs; }
    void restart(); // the line went online now
    void stop();
    // The bytes to pass on to the far end.
    QByteArray feed(const QByteArray &bytes);

signals:
    void escaped();

private:
    int m_guardMs = 500;
    int m_plusCount = 0;
    QElapsedTimer m_sinceLast;
    QTimer m_after;
};
