/*
 * Aborts the fuzz run when a property fails, after printing which one.
 */
#include <cstdio>
#include <cstdlib>

#include "FuzzTarget.h"

namespace quenbar::fuzz
{
void CheckProperty(bool bHolds, const char* pszWhat)
{
    if (bHolds)
        return;
    std::fprintf(stderr, "property broken: %s\n", pszWhat);
    // std::abort does not flush stdio streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

void CheckProperty(bool bHolds, const std::string& strWhat)
{
    CheckProperty(bHolds, strWhat.c_str());
}
} // namespace quenbar::fuzz
