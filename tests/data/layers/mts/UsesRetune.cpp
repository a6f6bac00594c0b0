#include "retune/Engine.h"
