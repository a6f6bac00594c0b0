// The cached equal-temperament table must be the dataset's own, bit for bit:
// the reader fills with it and the writer predicts the reader with it.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "scale/CScaleDataset.h"
#include "scale/EqualTemperamentTable.h"

namespace quenbar
{
namespace
{
TEST(EqualTemperamentTableTest, SameAsTheDatasetFill)
{
    const int MAX_INT = std::numeric_limits<int>::max();
    const int MIN_INT = std::numeric_limits<int>::min();
    for (const int nBaseNote :
         {0, 69, 127, 129, -1, -384, -385, 511, 512, 640, -5000, 100000, MAX_INT, MIN_INT})
    {
        for (const double dBaseFreq : {440.0, 8.175798915643707, 261.6255653, 1e-300, 0.0})
        {
            CScaleDataset Dataset;
            Dataset.InitEqualTemperament(nBaseNote, dBaseFreq);
            std::vector<double> vdFreq;
            FillEqualTemperament(vdFreq, nBaseNote, dBaseFreq);
            ASSERT_EQ(vdFreq.size(), Dataset.m_vdFreq.size());
            for (std::size_t n = 0; n < vdFreq.size(); ++n)
                EXPECT_EQ(std::memcmp(&vdFreq[n], &Dataset.m_vdFreq[n], sizeof(double)), 0)
                    << nBaseNote << " " << dBaseFreq << " note " << n;
        }
    }
}
} // namespace
} // namespace quenbar
