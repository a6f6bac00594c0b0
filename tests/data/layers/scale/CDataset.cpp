/*
 * Gives CDataset's Reset member, declared in scale/CDataset.h, an empty body.
 */
#include "scale/CDataset.h"

void CDataset::Reset() {}
