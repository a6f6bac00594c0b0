#pragma once
// The tuning file layer for callers: the collection of a multiple-scale file,
// the line reader, the format's versions and fixed texts, and safe saving;
// reading and writing a single dataset are members of CScaleDataset. The
// layers below come with it.

#include "scale/Scale.h"
#include "tunfile/CLineReader.h"
#include "tunfile/CScaleCollection.h"
#include "tunfile/FormatRules.h"
#include "tunfile/SafeFile.h"
