#pragma once
// The tuning file layer for callers: reading and writing a single dataset, the
// collection of a multiple-scale file, the line reader, the format's versions
// and fixed texts, and safe saving. The layers below come with it.

#include "scale/Scale.h"
#include "tunfile/CLineReader.h"
#include "tunfile/CScaleCollection.h"
#include "tunfile/DatasetFile.h"
#include "tunfile/FormatRules.h"
#include "tunfile/SafeFile.h"
