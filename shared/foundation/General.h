#pragma once
// The module General: settings getters, registry reads, texts for SQL, fonts, files and waits.
#include "GeneralFiles.h"
#include "GeneralFonts.h"
#include "GeneralRegistry.h"
#include "GeneralSettings.h"
#include "GeneralText.h"
