#pragma once
// An LQT station module of the test's own world: its data store is Kestore's for one site, its
// tables the real data sources "Trellon2", "Trellon2LQT" and "Trellon2Archives".
#include "DataStore.h"
#include "LqtTables.h"
#include "QvDataStore.h"
#include "uComManager.h"
#include "uLQTCom.h"
#include <memory>

struct LqtStation {
    LqtStation(DataStore &store, int site, const QString &version)
        : module(std::make_unique<TLQTComModule>(&manager, 4, QStringLiteral("Site %1").arg(site), nullptr, QvDataStore::over(store, site)))
    {
        module->SetStoredVersion(version);
    }
    TComManager manager;
    std::unique_ptr<TLQTComModule> module;
};

