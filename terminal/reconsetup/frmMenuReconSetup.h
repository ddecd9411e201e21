#pragma once
#include "SetupMenu.h"

// The reconciliation set-up menu: the report set-up and the meter map, each after its read.
class frmMenuReconSetup : public SetupMenu {
    Q_OBJECT
public:
    explicit frmMenuReconSetup(SetupContext &context);
    void Form_Load() override;
    static const SetupMenuTable &table();
};
