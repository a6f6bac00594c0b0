#pragma once
// The scale file layer for callers: the kind of a file from its name, reading
// any file of scales and writing scales as any kind of file; the core and the
// MIDI tuning messages below.

#include "scalefile/CScaleFileReadResult.h"
#include "scalefile/CScaleFileWriteOptions.h"
#include "scalefile/CScaleFileWriteResult.h"
#include "scalefile/ScaleFileKind.h"
