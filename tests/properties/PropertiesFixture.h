#pragma once
#include "OmbrixFixture.h"
#include "PropertiesOpener.h"
#include "VornSimProcess.h"
#include "frmProperties.h"
#include <QComboBox>
#include <QTemporaryDir>
#include <memory>

// The rows of a list.
inline QStringList items(const QComboBox *box)
{
    QStringList l;
    for (int i = 0; i < box->count(); ++i) l << box->itemText(i);
    return l;
}

// The opener and the prompts as a test sees them.
class TestOpener : public PropertiesOpener, public PropertiesPrompts {
public:
    bool connected = false;
    bool noActiveAlarms = true;
    int restored = 0, labelClears = 0, settingsClears = 0;
    QList<int> helps;
    QList<qint32> colourOffers; // the colours the colour dialog started from
    bool pickOk = true;
    qint32 pick = 0x0000FF;
    bool ConnectedNow() const override { return connected; }
    QString TagText() const override { return connected ? QStringLiteral("TankGraphics") : QString(); }
    void ClearSiteSettingsSaved() override { ++settingsClears; }
    void ClearSiteLabelChanged() override { ++labelClears; }
    void ShowCommWindow() override { ++restored; }
    bool NoActiveAlarms() const override { return noActiveAlarms; }
    bool PickColour(qint32 current, qint32 &picked) override
    {
        colourOffers << current;
        if (pickOk) picked = pick;
        return pickOk;
    }
    void ShowHelp(int context) override { helps << context; }
};

// A site in the database, the dialog opened on it offscreen and filled.
class PropertiesTest : public OmbrixTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void resetProgramState() override;
    void addSite(int id, const QString &label, const QString &assignments = QString(), const QVariantList &params = {});
    void addTanks(int site, int count);
    // Opens the dialog on a site and waits for its fill.
    frmProperties &open(int siteId, bool connected = false);
    void startVorn(const QStringList &behaviour = {});
    template <typename T> T *control(const QString &name) const
    {
        T *w = dlg->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QString errorLog(const QString &name) const;

    TestOpener opener;
    std::unique_ptr<frmProperties> dlg;
    QTemporaryDir dir;
    std::unique_ptr<VornSimProcess> vorn;
};
