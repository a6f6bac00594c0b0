#include "app/listwindow/CMain.h"
#include "app/scalewindow/CWindow.h"
