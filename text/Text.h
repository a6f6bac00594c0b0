#pragma once
// The text layer for callers: byte-string utilities, number text in the "C"
// locale's form, and the decoding of file texts to UTF-8.

#include "text/IntToString.h"
#include "text/NumberText.h"
#include "text/TextDecoding.h"
#include "text/TextUtil.h"
