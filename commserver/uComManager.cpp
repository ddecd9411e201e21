/*
 * Creates, swaps and destroys the communication module that GCurrentComModule points to. An
 * equipment type is mapped to a class name, and the factory registered under that name builds the
 * module, so the registration must have run first. The old module is destroyed before the new one
 * is built, so the two do not hold the same port or other resource together. Creation failures
 * reach the caller as EFatalError with the inner message appended, while failures in destruction
 * are logged.
 */
#include "uComManager.h"
#include "StringTable.h"
#include "uErrorLog.h"
#include "uExceptions.h"
#include "unt_ComModule.h"
#include <QHash>
#include <cerrno>
#include <cstring>

TComModule *GCurrentComModule = nullptr;
TComManager *ComManager = nullptr;

namespace {
QHash<QString, ComModuleClasses::Factory> &registry()
{
    // Built on first use, so registrations made by static initialisers of other units find it
    // ready whatever order those units start in.
    static QHash<QString, ComModuleClasses::Factory> r;
    return r;
}
}

namespace ComModuleClasses {
// Registering a name again replaces its earlier factory.
void RegisterClass(const QString &className, Factory factory) { registry().insert(className, std::move(factory)); }
void UnregisterClass(const QString &className) { registry().remove(className); }
bool IsRegistered(const QString &className) { return registry().contains(className); }

QString ClassNameForEquipmentType(int equipmentType)
{
    switch (equipmentType) {
    case 0: return QStringLiteral("TQVComModule");
    case 1: case 7: case 8: case 9: return QStringLiteral("TZtComModule");
    case 2: case 3: case 6: return QStringLiteral("TNRVComModule");
    case 5: return QStringLiteral("THalvixComModule");
    // Type 4 and types above 9 end here; the empty name becomes "Invalid equipment type." in
    // CreateComModuleByStatType.
    default: return QString();
    }
}
}

TComManager::TComManager(QObject *owner) : QObject(owner) {}

TComManager::~TComManager()
{
    // An exception leaving a destructor would end the process, so nothing may escape here.
    try {
        DestroyComModule();
    } catch (...) {
    }
    if (ComManager == this)
        ComManager = nullptr;
}

TComModule *TComManager::CreateComModuleByStatType(quint8 equipmentType, const QString &siteName, QObject *supervisor,
                                                   const TDataStore &dataStore)
{
    const QString className = ComModuleClasses::ClassNameForEquipmentType(equipmentType);
    if (className.isEmpty())
        throw EFatalError(QStringLiteral("Invalid equipment type."));
    try {
        // Tested before the call below, because that call destroys the current module before it
        // looks up the factory. An unregistered class therefore leaves the current module running.
        if (!ComModuleClasses::IsRegistered(className))
            throw Exception(QStringLiteral("Class %1 not found").arg(className));
        return CreateComModuleByClassType(className, equipmentType, siteName, supervisor, dataStore);
    } catch (...) {
        // A failure in CreateComModuleByClassType is already an EFatalError with its own heading,
        // so the final text holds both headings, separated by a carriage return.
        throw EFatalError(StringTable::text(65238) + uExceptions::tag(QStringLiteral("ComManager"), QStringLiteral("CreateComModuleByStatType"))
                          + QLatin1Char('\r') + uExceptions::currentMessage());
    }
}

TComModule *TComManager::CreateComModuleByClassType(const QString &className, quint8 equipmentType, const QString &siteName,
                                                    QObject *supervisor, const TDataStore &dataStore)
{
    try {
        // The null result means "keep the current module", not a failure. Types 1 and 7 share
        // TZtComModule, so a change from 1 to 7 ends here and the new type, site and data store
        // are not passed on.
        if (GCurrentComModule && GCurrentComModule->RegisteredName == className)
            return nullptr;
        DestroyComModule();
        const ComModuleClasses::Factory factory = registry().value(className);
        if (!factory)
            throw Exception(QStringLiteral("Class %1 not found").arg(className));
        TComModule *module = factory(this, equipmentType, siteName, supervisor, dataStore);
        // The comparison at the top of this method relies on this name, so it is set before the
        // module becomes current.
        module->RegisteredName = className;
        module->SetEquipmentType(equipmentType);
        GCurrentComModule = module;
        return module;
    } catch (...) {
        throw EFatalError(StringTable::text(65241) + uExceptions::tag(QStringLiteral("unt_ComManager"), QStringLiteral("CreateComModuleByClassType"))
                          + QLatin1Char('\r') + uExceptions::currentMessage());
    }
}

void TComManager::DestroyComModule()
{
    TComModule *module = GCurrentComModule;
    if (!module)
        return;
    try {
        module->AddStatus(StringTable::text(65242), stNormal);
        // Cleared before the delete, so code reached from the module's destructor finds no current
        // module and a nested DestroyComModule returns at once.
        GCurrentComModule = nullptr;
        delete module;
    } catch (...) {
        // AddStatus can throw before the pointer was cleared; clearing it here too means that no
        // module is current after any failure.
        GCurrentComModule = nullptr;
        const Exception e(uExceptions::currentMessage());
        uErrorLog::LogError(0, QStringLiteral("TComManager"), QStringLiteral("DestroyComModule"),
                            QString::fromLocal8Bit(std::strerror(errno)), &e);
    }
}
