#pragma once
#include "DeliveryRecords.h"
#include "DeviceRecords.h"
#include <QString>
#include <QVariant>

// Products, tanker loads and labelled sensors, and the names of data kinds and custom commands.
namespace dbutil {
// One [Product Setup Information] row (label cut to 24 characters); no existence test.
void SaveProductSetup(qint32 siteId, int productNumber, const QString &label);
// Capture line (modes 2, 3), then a [Tanker Load Data] row keyed by tank and start minute (1, 3).
void SaveTankerLoadData(const TankerLoadRecord &r);
// The sensor's row with its label, and the site's flag of its type (modes 1, 3).
void SaveSensorSetupWithLabel(const DeviceRecord &r);
// The label of a data kind; a custom command's name for kinds that are not built in.
QString GetDataTypeLabel(const QVariant &dataKind);
// The DataType of the custom command of that name (0 when there is none).
int GetCustomCommandDataType(const QString &name);
// The name of the custom command of that data kind (empty when there is none).
QString GetCustomCommandName(int dataKind);
}
