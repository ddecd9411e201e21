#pragma once
#include "OmbrixFixture.h"
#include "PropertiesOpener.h"
#include "VornSimProcess.h"
#include "frmProperties.h"
#include <QComboBox>
#include <QTemporaryDir>
#include <functional>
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
    QStringList events; // the flags an accepted save raised, in order
    std::function<void()> onSaved;
    QList<qint32> colourOffers; // the colours the colour dialog started from
    bool pickOk = true;
    qint32 pick = 0x0000FF;
    bool ConnectedNow() const override { return connected; }
    QString TagText() const override { return connected ? QStringLiteral("TankGraphics") : QString(); }
    void ClearSiteSettingsSaved() override { ++settingsClears; }
    void ClearSiteLabelChanged() override { ++labelClears; }
    void ShowCommWindow() override { ++restored; }
    void SiteSettingsSaved() override
    {
        events << QStringLiteral("saved");
        if (onSaved) onSaved();
    }
    void SiteLabelChanged(const QString &label) override { events << QStringLiteral("label ") + label; }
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
    // One schedule row of a collection type; its [ID] is returned.
    struct Schedule {
        const char *period, *dataType;
        const char *minutesPast = "00", *timeOfDay = "", *dayOfWeek = "0";
        int dayOfMonth = 0;
    };
    qint64 addSchedule(int typeId, const QString &label, const Schedule &row);
    // Picks a collection type by its label on the data-collection page.
    void chooseType(const QString &label);

    TestOpener opener;
    std::unique_ptr<frmProperties> dlg;
    QTemporaryDir dir;
    std::unique_ptr<VornSimProcess> vorn;
};
