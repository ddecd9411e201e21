#pragma once
#include "uDataStore.h"
#include <QObject>
#include <QString>
#include <functional>

class TComModule;

// The process's current communication module, or nullptr.
extern TComModule *GCurrentComModule;

// The class registry: each module's unit registers its class name with a factory at start-up,
// so that the manager can create a module by name.
namespace ComModuleClasses {
using Factory = std::function<TComModule *(QObject *owner, quint8 equipmentType, const QString &siteName,
                                           QObject *supervisor, const TDataStore &dataStore)>;
void RegisterClass(const QString &className, Factory factory);
void UnregisterClass(const QString &className);
bool IsRegistered(const QString &className);
// The class name that the manager uses for an equipment type; empty for none.
QString ClassNameForEquipmentType(int equipmentType);
}

// The one place where modules are created, swapped and destroyed.
class TComManager : public QObject {
    Q_OBJECT
public:
    explicit TComManager(QObject *owner = nullptr);
    ~TComManager() override;
    // nullptr when the current module already has the class (the caller keeps GCurrentComModule).
    TComModule *CreateComModuleByStatType(quint8 equipmentType, const QString &siteName, QObject *supervisor,
                                          const TDataStore &dataStore);
    TComModule *CreateComModuleByClassType(const QString &className, quint8 equipmentType, const QString &siteName,
                                           QObject *supervisor, const TDataStore &dataStore);
    // Never throws: failures go to the error log.
    void DestroyComModule();
};

extern TComManager *ComManager;
