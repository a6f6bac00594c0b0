/*
 * Gives CDataset a ReadFromFile member returning 1 for a non-null path, else 0.
 */
#include "scale/CDataset.h"

class CDataset;

int CDataset::ReadFromFile(const char* pszPath)
{
    return pszPath != nullptr;
}
