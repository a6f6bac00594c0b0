#pragma once
#include "makescale/CScaleRecipe.h"
