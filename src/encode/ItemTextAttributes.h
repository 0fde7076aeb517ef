#pragma once

#include "text/TextAttributes.h"

class ProgramItem;

// The effect of the item and the rest from its text detail (defaults for other items).
TextAttributes textAttributesOf(const ProgramItem& item);
