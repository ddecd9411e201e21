#pragma once
#include <QString>

// One field of a table description: its name and the type number the access layer reported.
struct clsFieldAttrib {
    QString Name;
    qint32 FieldType = 0;
};
