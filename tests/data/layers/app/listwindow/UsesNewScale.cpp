#include "app/newscale/Maker.h"
