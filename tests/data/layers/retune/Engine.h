#pragma once
#include "mts/Messages.h"
