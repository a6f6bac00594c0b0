/*
 * Gives CMaker's Make member an empty body that does nothing.
 */
#include "app/newscale/Maker.h"

void CMaker::Make() {}
