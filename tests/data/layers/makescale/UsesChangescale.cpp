#include "changescale/ScaleChanges.h"
