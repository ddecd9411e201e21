/*
 * Defines the operations through which an equipment family's commands are run, together with
 * optional callbacks for status, progress and abort. A derived class overrides the virtual
 * operations and reports through the Do methods, which do nothing while their callback is unset.
 * Results come back either as return values or through reference parameters. The owning module is
 * reachable through Module for work that the callbacks do not cover.
 */
#pragma once
#include "uServConnectionDefs.h"
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <functional>

// A forward declaration is enough for the pointers used here; code that calls the module needs
// unt_ComModule.h.
class TComModule;

// The common base of the command sets: which commands to send for each task of an equipment
// family and how to read their replies. Unfilled operations throw EAbstractError.
class TCmdCom : public QObject {
    Q_OBJECT
public:
    // owner must be a TComModule; the base keeps neither of the last two arguments.
    TCmdCom(TComModule *owner, QObject *textInterface, QObject *stationData);
    ~TCmdCom() override;

    std::function<void(const QString &text, TStatusType type)> OnAddStatus;
    // No Do method wraps this callback, so a caller has to test it first: calling an empty
    // std::function throws std::bad_function_call.
    std::function<void(const QString &format, const QVariantList &args, TStatusType type)> OnAddStatusFmt;
    std::function<void()> OnCheckAbort;
    std::function<void()> OnIncTaskStepNo;
    // PerformAction does not go through this callback; it sets the status on the module itself.
    std::function<void(TTaskStatus)> OnSetTaskStatus;
    std::function<void(bool)> OnRequestAbort;
    // The status that PerformAction reports, so it has to be set before that call; otherwise the
    // task shows as tsIdle.
    TTaskStatus ActionTaskStatus = tsIdle;

    virtual QDateTime GetClock();
    virtual void SetClock(const QDateTime &value);
    virtual int UnnamedSlot() { return 3; }
    virtual void GetVersion(QString &version);
    virtual void GetConfig();
    virtual void SendConfig();
    virtual void FetchArchives(const QStringList &archives);
    // Does nothing by default, whereas FetchArchives throws, so a family without an override gets
    // no error here.
    virtual void FetchArchivesByEntry(const QStringList &archives) { Q_UNUSED(archives); }
    virtual void TankSnapshot();
    virtual int GetNumTanks();
    virtual void GetCallbackID(QString &id);
    virtual void SendCommand(const QString &command, QString &reply);
    virtual void CalculateCRC(const QString &text, QString &crc);
    virtual void GetActionCommand602(QString &reply);
    virtual QStringList GetTankProductLabels();
    // The four header defaults return a text naming the method instead of throwing, so a header
    // without an override shows up in the output.
    virtual void GetHeader1(QString &text) { text = QStringLiteral("TCmdCom.GetHeader1 - Header 1"); }
    virtual void GetHeader2(QString &text) { text = QStringLiteral("TCmdCom.GetHeader2 - Header 2"); }
    virtual void GetHeader3(QString &text) { text = QStringLiteral("TCmdCom.GetHeader3 - Header 3"); }
    virtual void GetHeader4(QString &text) { text = QStringLiteral("TCmdCom.GetHeader4 - Header 4"); }
    virtual QStringList GetTankDiameters();
    // objects: nullptr for none.
    virtual QStringList PerformAction(const QStringList &commands, const QStringList *objects);
    virtual void GetActionCommands(const QString &task, QStringList &commands);
    virtual void RetryCommand(const QString &prefix, const QString &command, const QString &description, QString &reply);

    void DoAddStatus(const QString &text, TStatusType type) { if (OnAddStatus) OnAddStatus(text, type); }
    // Returns nothing, so code that calls this gets no result to test for an abort.
    void DoCheckAbort() { if (OnCheckAbort) OnCheckAbort(); }
    void DoIncTaskStepNo() { if (OnIncTaskStepNo) OnIncTaskStepNo(); }
    void DoSetTaskStatus(TTaskStatus s) { if (OnSetTaskStatus) OnSetTaskStatus(s); }
    void DoRequestAbort(bool value) { if (OnRequestAbort) OnRequestAbort(value); }

protected:
    TComModule *Module() const { return m_module; }

private:
    // Not owned by this object. The constructor refuses null and nothing reassigns the pointer, so
    // Module needs no null check.
    TComModule *m_module;
};
