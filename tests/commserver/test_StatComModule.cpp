/*
 * Tests the behaviour that station modules inherit from TStatComModule, using a probe module
 * registered under the class name that stat type 0 leads to. The form's manager creates the module
 * and GCurrentComModule hands it to the tests. Connect statuses go back through the form to the
 * recording sink, and status lines end up in a log file that the tests read as text. The last test
 * turns to the base command set, which works on the same module.
 */
#include "ProbeComModule.h"
#include "ServerTestSupport.h"
#include "StringTable.h"
#include "uCmdCom.h"
#include "uComManager.h"
#include "unt_DateUtils.h"

namespace {
class StatComModuleTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // The class must be registered before the manager is asked for stat type 0, and the sink
        // must be in place before a status is reported, because the form's ConnectStatus raises an
        // error when no client answers.
        ProbeComModule::Register("TQVComModule");
        object->Advise(&sink);
        form->Manager->CreateComModuleByStatType(0, "Site B", nullptr, form->DataStore);
        m = qobject_cast<ProbeComModule *>(GCurrentComModule);
        m->OnConnectStatus = [this](TClientConnectStatus s) { form->ConnectStatus(s); };
        // With an empty connect step Connect needs no peer, so only the housekeeping before it can
        // fail.
        m->connectStep = [](ProbeComModule &) {};
    }
    void TearDown() override
    {
        // The module goes first, while the form that its status callback uses still exists. The
        // class name is global and has to be given back for the next test.
        form->Manager->DestroyComModule();
        ComModuleClasses::UnregisterClass("TQVComModule");
        ServerTest::TearDown();
    }
    // Reads the file afresh on each call. The name contains the site name passed to the manager in
    // SetUp.
    QString statusLog() { return readFile("Log/Site B ZtCom ComStatus.log"); }
    ProbeComModule *m = nullptr;
};
}

TEST_F(StatComModuleTest, HousekeepingTakesTheLinkSettingsByConnectionType)
{
    struct Case {
        quint8 type;
        QByteArray resource, phone;
        int failure; // 0: connects
        quint8 deviceKind;
    };
    // Type 0 wants the bare port number, so "1" connects and "COM1" fails with 115. Type 2 fails
    // with 115 without a phone number. Type 1 ignores the resource and uses the IP address and
    // port.
    const Case cases[] = {
        {0, "1", "", 0, 1},
        {0, "COM1", "", 115, 1},
        {2, "Modem", "", 115, 0},
        {1, "ignored", "", 0, 4},
    };
    for (const Case &c : cases) {
        TAddress a;
        a.ConnectionType = c.type;
        a.CommResource = c.resource;
        a.PhoneNumber = c.phone;
        a.IPAddress = {"127.0.0.1", "2043"};
        a.PostConnectPort = "3";
        TCommSettings s{19200, 1, 7, 2};
        try {
            m->Connect(a, s);
            // Reached only when Connect did not throw, so a row that was meant to fail is reported
            // here.
            EXPECT_EQ(c.failure, 0) << c.resource.constData();
            EXPECT_EQ(m->DeviceKind, c.deviceKind);
            EXPECT_EQ(m->PostConnectPort, "3");
            EXPECT_EQ(m->BaudRate, 19200);
            m->Disconnect(true);
        } catch (const Exception &e) {
            EXPECT_EQ(m->GetFailureValue(), c.failure) << c.resource.constData();
            EXPECT_TRUE(e.Message().contains("Error on connection housekeeping.  [TStatComModule.PreConnectHousekeeping]"));
            if (c.type == 2)
                EXPECT_TRUE(e.Message().contains(StringTable::text(65197)));
        }
    }
    // One module serves the whole loop, so these values come from the last row. A row added after
    // the TCP case would change them.
    EXPECT_EQ(m->ComPortNumber, 0) << "the TCP case clears the serial port";
    EXPECT_EQ(m->IPPort, "2043");
}

TEST_F(StatComModuleTest, UpdateStatusFlagsKeepsTheStepCountAhead)
{
    m->SetTaskStatus(tsFetchingData);
    m->SetTaskStepCount(3);
    // Reporting step 3 of 3 leaves both numbers at 4: the step moves on by one and the count is
    // raised with it.
    m->UpdateStatusFlags(m->ConnectStatus, tsFetchingData, "NC", stNormal, 3, 0);
    EXPECT_EQ(m->TaskStepCount, 4);
    EXPECT_EQ(m->TaskStepNo, 4);
    EXPECT_FALSE(statusLog().contains("AddStatus('NC'"));
    m->UpdateStatusFlags(csOnline, tsFetchingArchive, "NC", stNormal, 1, 0);
    EXPECT_EQ(m->TaskStatus, tsFetchingArchive);
    EXPECT_FALSE(statusLog().contains("AddStatus('NC'")) << "NC adds no line even when the statuses change";
    m->UpdateStatusFlags(csOnline, tsFetchingArchive, "Done", stNormal, 2, -1);
    EXPECT_EQ(m->TaskStepCount, 2) << "a negative count completes the task";
    EXPECT_GE(m->TaskStepNo, m->TaskStepCount);
    EXPECT_TRUE(statusLog().contains("UpdateStatusFlags(csOnline, tsFetchingArchive, 'Done', stNormal, 2, -1)"));
}

TEST_F(StatComModuleTest, ReportErrorBuildsTheText)
{
    const EFatalError inner("inner");
    // An empty text passes the inner message on alone. Otherwise unit and routine are added in
    // brackets, and the inner message follows on a new line if there is one.
    EXPECT_EQ(m->ReportError("", &inner, csOffline, tsIdle, stError, "VirtualConnect"), "inner");
    EXPECT_EQ(m->ReportError("Outer", &inner, csOffline, tsIdle, stError, "VirtualConnect"),
              "Outer  [uProbeCom.VirtualConnect]\r\ninner");
    EXPECT_EQ(m->ReportError("Outer", nullptr, csOffline, tsIdle, stError, "R"), "Outer  [uProbeCom.R]");
}

TEST_F(StatComModuleTest, ArchivesAndAbstractOperations)
{
    // A plain number is refused before the status line is written, which the log check proves. The
    // list below is accepted and gets as far as the operation that the base class leaves abstract.
    EXPECT_THROW(m->RetrieveArchives(QVariant(5)), EFatalError);
    EXPECT_FALSE(statusLog().contains("Retrieving archives..."));
    EXPECT_THROW(m->RetrieveArchives(QStringList{"Delivery"}), EAbstractError);
    m->ReportArchiveStart("Delivery");
    // A blank name is left out of the text, quotes included.
    m->ReportArchiveDone(" ");
    EXPECT_TRUE(statusLog().contains("Retrieving \"Delivery\" archives...', stBold"));
    EXPECT_TRUE(statusLog().contains("Completed retrieval of archives.', stNormal"));
    EXPECT_THROW(m->TankSnapshot(), EAbstractError);
    m->DirectAbort = true;
    TStatComModule &base = *m;
    // The qualified name switches off virtual dispatch, so this runs the version in TStatComModule
    // itself and not an override in the probe.
    base.TStatComModule::DirectSend("i20100"); // does nothing
    EXPECT_TRUE(sink.events.isEmpty());
}

TEST_F(StatComModuleTest, StationKeysLiveInTheClientsDataStore)
{
    QHash<QString, QString> store;
    // Plays the client's store. The first three arguments joined by slashes form the key, for
    // example Stations/0/LastCalled, and the fourth is the value.
    sink.handler = [&](int dispid, QVariantList &args) {
        const QString key = args.value(0).toString() + "/" + args.value(1).toString() + "/" + args.value(2).toString();
        if (dispid == evWriteConfigDataStore)
            store[key] = args.at(3).toString();
        else if (dispid == evReadConfigDataStore) {
            // The last argument is the return code. For a missing key GetLastCalled turns this
            // code into an empty date, while GetStoredVersion lets the error through.
            if (!store.contains(key))
                args.last() = 1169;
            args[3] = store.value(key);
        }
    };
    EXPECT_FALSE(m->GetLastCalled().isValid()) << "a missing key reads as 0";
    EXPECT_THROW(m->GetStoredVersion(), Exception) << "other reads fail";
    store["Stations/0/LastCalled"] = "";
    EXPECT_FALSE(m->GetLastCalled().isValid()) << "an empty value reads as 0";
    const QDateTime when(QDate(2026, 1, 2), QTime(3, 4, 5));
    m->SetLastCalled(when);
    EXPECT_EQ(store.value("Stations/0/LastCalled"), unt_DateUtils::FormatC(when));
    EXPECT_EQ(m->GetLastCalled(), when);
    m->SetStoredVersion("5000");
    EXPECT_EQ(m->GetStoredVersion(), "5000");
}

TEST_F(StatComModuleTest, BaseCommandSet)
{
    TCmdCom cmd(m, nullptr, nullptr);
    QString text;
    cmd.GetHeader2(text);
    EXPECT_EQ(text, "TCmdCom.GetHeader2 - Header 2");
    cmd.SendCommand("x", text);
    EXPECT_EQ(text, "In uCmdCom");
    cmd.CalculateCRC("x", text);
    EXPECT_EQ(text, "CalculateCRC In uCmdCom");
    EXPECT_EQ(cmd.UnnamedSlot(), 3);
    EXPECT_THROW(cmd.GetClock(), EAbstractError);
    EXPECT_THROW(cmd.GetTankDiameters(), Exception);
    cmd.DoAddStatus("nobody listens", stNormal); // nothing bound: nothing happens
    cmd.DoCheckAbort();

    cmd.ActionTaskStatus = tsFetchingConfig;
    const QStringList objects{"1", "2", "3", "4"};
    // Three entries for four objects are counted as 3 x 4 = 12 steps. The base class returns an
    // empty result and leaves the step number at 1.
    EXPECT_TRUE(cmd.PerformAction({"a", "b", "c"}, &objects).isEmpty());
    EXPECT_EQ(m->TaskStatus, tsFetchingConfig);
    EXPECT_EQ(m->TaskStepCount, 12);
    EXPECT_EQ(m->TaskStepNo, 1);
}
