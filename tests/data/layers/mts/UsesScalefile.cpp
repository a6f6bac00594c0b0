#include "scalefile/Kind.h"
