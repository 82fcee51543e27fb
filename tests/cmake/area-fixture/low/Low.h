#pragma once

// A low area that reaches up into the high one: the include check must refuse this.
#include "high/High.h"
