#pragma once
// The scale layer for callers: the tuning dataset with its records (channel
// ranges, formulas, error text), its descriptive fields, the format's section
// and key numbers, tuning arithmetic, the note table and names and the channel
// rule; the text layer below.

#include "scale/CChannelRange.h"
#include "scale/CDescriptiveField.h"
#include "scale/CErrorInfo.h"
#include "scale/CFormulaList.h"
#include "scale/CFormulaParam.h"
#include "scale/CNoteTable.h"
#include "scale/CScaleDataset.h"
#include "scale/CTuningFormula.h"
#include "scale/ChannelRule.h"
#include "scale/FormatKeys.h"
#include "scale/KeyFrequency.h"
#include "scale/NoteName.h"
#include "scale/TuningMath.h"
#include "text/Text.h"
