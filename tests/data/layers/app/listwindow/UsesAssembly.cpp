#include "app/assembly/Assembly.h"
