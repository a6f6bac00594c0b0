#include "text/Plain.h"
#include "tools/Options.h"
#include <QString>
