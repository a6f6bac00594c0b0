#include "tunfile/Reader.h"
