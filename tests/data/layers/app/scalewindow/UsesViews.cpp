#include "app/scaleviews/CPlot.h"
