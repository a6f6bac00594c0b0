#include "app/scalewindow/CWindow.h"
