#include "audio/Output.h"
