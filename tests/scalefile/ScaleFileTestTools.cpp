/*
 * Builds paths under the test data folder named by QUENBAR_TEST_DATA_DIR.
 */
#include "ScaleFileTestTools.h"

namespace quenbar::test
{
std::string DataPath(const std::string& strName)
{
    return std::string(QUENBAR_TEST_DATA_DIR) + "/" + strName;
}

} // namespace quenbar::test
