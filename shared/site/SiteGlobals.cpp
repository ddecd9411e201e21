/*
 * Keeps the site layer's shared tables and character set as function-local statics, built on first
 * call.
 */
#include "CustomAlarmLabels.h"
#include "TankSetupArrays.h"

TankSetupArrayTable &TankSetupArrays()
{
    static TankSetupArrayTable table;
    return table;
}

CustomAlarmLabelTable &CustomAlarmLabels()
{
    static CustomAlarmLabelTable table;
    return table;
}

int &SiteCharset()
{
    static int charset = 0;
    return charset;
}
