#include "text/Plain.h"
