/*
 * Puts the reply state back by calling the storage reset first, then overwriting or clearing each
 * piece of decoding state, the dispatcher last.
 */
#include "RepliesState.h"
#include "ConsoleSetupModel.h"
#include "StorageState.h"
#include "decoders/InventoryDecoders.h"
#include "decoders/LastCommandSent.h"
#include "parser.h"

namespace replies {
void ResetState()
{
    storage::ResetState();
    consoleSetupModel() = ConsoleSetupModel{};
    decoders::tank::LiveTankValues() = decoders::tank::LiveTankValueTable{};
    decoders::tank::ResetMassDensityReadings();
    LastCommandSent().clear();
    parser::resetDispatcher();
}
}
