#pragma once
#include "OmbrixFixture.h"
#include "SiteManagerFakes.h"
#include "SiteManagerState.h"
#include "SiteTree.h"
#include "TreeMarkers.h"
#include "VornSimProcess.h"
#include <QTemporaryDir>
#include <memory>

// A small fleet for the markers and the windows that show them: groups 10 > 11 > 12 three levels
// deep with site 12 in group 12, site 13 in group 10, site 14 at the root; alarm types with level 2
// ('02','05'), level 1 ('03','01') and the communication alarm ('99','01', level 2). The web
// application's stand-in on demand; the calibration processor's folder in the base folder.
class MarkersTest : public OmbrixTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void group(qint32 id, qint32 parent, const QString &label);
    void site(qint32 id, qint32 groupId, const QString &label, int dispType = 0);
    void alarm(qint32 siteId, const QString &category, const QString &type, qint32 device = 0,
               const QString &priority = QStringLiteral("3"), int viewed = 0);
    // Starts vornsim with these lines of its behaviour file.
    void startVorn(const QStringList &behaviour, const QStringList &extraArgs = {});
    // The txtfiles folder (created), with a file of this name and content.
    QString txtFiles();
    void calibrationFile(const QString &name, const QByteArray &content = "x\n");
    int nodeOf(const QString &tag) const;
    int image(const QString &tag) const { return tree.node(nodeOf(tag)).image; }

    SiteManagerState state;
    SiteTree tree;
    QTemporaryDir dir;
    std::unique_ptr<VornSimProcess> vorn;
};

// The marker pass on the fixture fleet: the unviewed rows, the web application's answers and the
// calibration files.
class TreeMarkersTest : public MarkersTest {
protected:
    void SetUp() override
    {
        MarkersTest::SetUp();
        markers = std::make_unique<TreeMarkers>(tree, state, [this] { ++shows; });
        markers->web().setTimeout(1500);
    }
    void pass()
    {
        markers->CheckForAlarmsAndWarnings();
        ASSERT_TRUE(SiteManagerFakes::waitUntil([this] { return !markers->busy(); }, 20000));
    }
    // Images of D1, R2, G10, G11, G12, S12, S13, S14.
    QList<int> images()
    {
        QList<int> out;
        for (const char *t : {"D1", "R2", "G10", "G11", "G12", "S12", "S13", "S14"})
            out << image(QString::fromLatin1(t));
        return out;
    }
    std::unique_ptr<TreeMarkers> markers;
    int shows = 0;
};
