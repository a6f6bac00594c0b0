#include "document/CList.h"
