#include "app/listwindow/CMain.h"
