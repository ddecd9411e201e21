#pragma once
#include <QHash>
#include <QString>
#include <functional>

class SetupContext;
class SetupWindow;

// The setup windows by name ("frmMenuSystemSetup", "frmAbout", ...), as the menus open them.
// Each area of setup windows adds its own from its own file, through one function:
//     void registerXxxScreens(SetupScreens &screens)
//     { screens.add("frmXxx", [](SetupContext &c) { return new frmXxx(c); }); }
// listed once in registerSetupScreenAreas (SetupScreenAreas.cpp). A name nobody added opens
// nothing: the menu comes back.
class SetupScreens {
public:
    using Factory = std::function<SetupWindow *(SetupContext &)>;
    void add(const QString &name, Factory factory) { m_factories.insert(name, std::move(factory)); }
    bool has(const QString &name) const { return m_factories.contains(name); }
    // A new window of that name (not loaded yet); null when none is registered.
    SetupWindow *create(const QString &name, SetupContext &context) const;

private:
    QHash<QString, Factory> m_factories;
};

// Every area's setup windows: the menus and the screens of each area.
void registerSetupScreenAreas(SetupScreens &screens);
