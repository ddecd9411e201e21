#pragma once
#include "ReplyCheck.h"
#include <QString>

// What the reply road reads of the current site.
namespace parser::sitelink {
QString unitsText();
ReplyEndStrings endStrings();
}
