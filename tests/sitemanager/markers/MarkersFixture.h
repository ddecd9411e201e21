#pragma once
#include "OmbrixFixture.h"
#include "SiteManagerState.h"
#include "SiteTree.h"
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
