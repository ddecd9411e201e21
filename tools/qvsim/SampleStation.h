#pragma once
#include "QVStation.h"
#include <QByteArray>
#include <QHash>

// The sample QV station that the shipped definition rows describe: a configuration image of
// version 12 with four tanks, its table definitions, and the records of its station tables
// (live status, alarm history, deliveries, tank and line leak tests, reconciliation periods),
// all dated 17 Dec 2026.
namespace SampleStation {
// Fills the configuration, the table definitions and the archive tables of `options`.
void apply(QVStationOptions &options);
// The station memory it starts with, by address: time zone byte 82 and the fragment limits at 1301.
QHash<quint16, QByteArray> memory();
}
