// A formula text read where it stands (ParseInPlace) must give the formula that
// the general way, a copy without blanks (ParseWithoutBlanks), gives: every
// number the same double to the bit, the same refusals.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "scale/CTuningFormula.h"

namespace quenbar
{
namespace
{
// Every field of the formula, the doubles by their bits: 0 and -0 differ here.
std::string FieldsOf(const CTuningFormula& Formula)
{
    std::ostringstream Out;
    const auto Bits = [&Out](double d)
    { Out << std::hex << std::bit_cast<std::uint64_t>(d) << ' '; };
    Out << Formula.m_nNote << ' ' << Formula.m_nCount << ' ' << Formula.m_Param1.m_nKind << ' '
        << Formula.m_Param1.m_nNote << ' ' << Formula.m_Param2.m_nKind << ' '
        << Formula.m_Param2.m_nNote << ' ';
    for (const double d : {Formula.m_dFreq, Formula.m_dMul, Formula.m_dDiv, Formula.m_dCents,
                           Formula.m_Param1.m_dValue, Formula.m_Param2.m_dValue})
        Bits(d);
    return Out.str();
}

struct CReadings
{
    bool bInPlace = false;
    bool bWithoutBlanks = false;
    bool bParse = false;
    std::string strInPlace;
    std::string strWithoutBlanks;
    std::string strParse;
};

CReadings ReadAllWays(int nNote, const std::string& strText)
{
    CReadings Readings;
    CTuningFormula Formula;
    Formula.m_nNote = nNote;
    Readings.bInPlace = Formula.ParseInPlace(strText);
    Readings.strInPlace = FieldsOf(Formula);
    Formula.m_nNote = nNote;
    Readings.bWithoutBlanks = Formula.ParseWithoutBlanks(strText);
    Readings.strWithoutBlanks = FieldsOf(Formula);
    Formula.m_nNote = nNote;
    Readings.bParse = Formula.Parse(strText);
    Readings.strParse = FieldsOf(Formula);
    return Readings;
}

// Parse agrees with the general way always; what the in-place way takes, the
// general way takes as the same formula.
::testing::AssertionResult AgreesWithTheGeneralWay(int nNote, const std::string& strText,
                                                   const CReadings& Readings)
{
    if (Readings.bParse != Readings.bWithoutBlanks ||
        (Readings.bParse && Readings.strParse != Readings.strWithoutBlanks))
        return ::testing::AssertionFailure()
               << "'" << strText << "' at " << nNote << ": Parse " << Readings.bParse << " "
               << Readings.strParse << ", without blanks " << Readings.bWithoutBlanks << " "
               << Readings.strWithoutBlanks;
    if (Readings.bInPlace &&
        (!Readings.bWithoutBlanks || Readings.strInPlace != Readings.strWithoutBlanks))
        return ::testing::AssertionFailure()
               << "'" << strText << "' at " << nNote << ": in place " << Readings.strInPlace
               << ", without blanks " << Readings.bWithoutBlanks << " "
               << Readings.strWithoutBlanks;
    return ::testing::AssertionSuccess();
}

TEST(FormulaInPlaceTest, TakesWritersTextsAndLeavesBlanksInsideOperandsToTheGeneralWay)
{
    struct SCase
    {
        int nNote;
        const char* pszText;
        bool bInPlace; // whether the in-place way takes the text
    };
    const SCase aCases[] = {
        // As the writers write them.
        {127, "#=0 %7261.0325245698914", true},
        {0, "#=0 %-30.105822184123099", true},
        {5, "#=1 *3 /2 %1200 +=60", true},
        {60, "#>-1 *1.5 ~5", true},
        {60, "/-0", true},
        {60, "*1.e-002 +-0.", true},
        {60, "", true},
        // Blanks at the ends, several between items, other white space.
        {60, "  %100  ", true},
        {60, "\t%100\v*2\f/3\r+4", true},
        {60, "% 100", true},
        {60, "% -100", true},
        {60, "#= 5", true},
        {60, "#> -1 ~ 3", true},
        {60, "+ 5", true},
        // A blank inside an operand joins its pieces in the general way.
        {60, "%1 2", false},
        {60, "%12 .5", false},
        {60, "%1 e5", false},
        {60, "%1e 5", false},
        {60, "%1e +3", false},
        {60, "%1e+ 3", false},
        {60, "%- 5", false},
        {60, "~1 2", false},
        {60, "#=1 2", false},
        {60, "# =5", false},
        {60, "+ =5", false},
        {60, "+ >-1", false},
        // Exponents and the numbers at the edges of the range.
        {60, "%1e5 +3", true},
        {60, "%1E5+3", true},
        {60, "*1e400", false},
        {60, "*1e-400", true},
        {60, "*4.9406564584124654e-324", true},
        {60, "*1.7976931348623157e308", true},
        {60, "%.5", true},
        {60, "%5.", true},
        {60, "%5 .", false},
        {60, "%123456789012345678901234567890", true},
        {60, "~2147483648", true},
        {60, "~-99999999999", true},
        // The writer's table of cents, and texts near it.
        {0, "#=0 %5", true},
        {0, "#=127 %-1e3", true},
        {0, "#=007 %5", true},
        {0, "#=0127 %5", true},
        {0, "#=0 %5 ", true},
        {0, "#=0  %5", true},
        {0, "#=0 % 5", true},
        {0, "#=0 %+.5e-3", true},
        {0, "#=128 %5", false},
        {0, "#=-1 %5", false},
        {0, "#= %5", false},
        {0, "#=0 %", false},
        {0, "#=0 %5x", false},
        {0, "#=0 %1 2", false},
        {0, "#=0 %1e400", false},
        // The rescale form always goes the general way.
        {69, "!440", false},
        {69, "!4 40", false},
        {69, "#=1 !440 x", false},
        // Refused either way.
        {60, "%", false},
        {60, "%x", false},
        {60, "x", false},
        {60, "%inf", false},
        {60, "%nan", false},
        {60, "%0x10", false},
        {60, "#=128", false},
        {127, "#>1", false},
        {0, "#>-1", false},
        {0, "~", false},
    };
    for (const SCase& Case : aCases)
    {
        const CReadings Readings = ReadAllWays(Case.nNote, Case.pszText);
        EXPECT_TRUE(AgreesWithTheGeneralWay(Case.nNote, Case.pszText, Readings));
        EXPECT_EQ(Readings.bInPlace, Case.bInPlace) << "'" << Case.pszText << "'";
    }
}

TEST(FormulaInPlaceTest, RandomTextsReadAsTheGeneralWayReadsThem)
{
    // Texts of the bytes that matter to the scanners: operators, signs, digits,
    // points, exponents, note operands and blanks.
    const std::string strAlphabet = "!#+*/%~=>-.eE0123456789   \t";
    std::mt19937 Random(20261217);
    std::uniform_int_distribution<std::size_t> Byte(0, strAlphabet.size() - 1);
    std::uniform_int_distribution<int> Length(0, 16);
    std::uniform_int_distribution<int> Note(0, 127);
    int nTakenInPlace = 0;
    for (int i = 0; i < 100000; ++i)
    {
        std::string strText;
        const int nLength = Length(Random);
        for (int k = 0; k < nLength; ++k)
            strText += strAlphabet[Byte(Random)];
        const int nNote = Note(Random);
        const CReadings Readings = ReadAllWays(nNote, strText);
        ASSERT_TRUE(AgreesWithTheGeneralWay(nNote, strText, Readings));
        nTakenInPlace += Readings.bInPlace ? 1 : 0;
    }
    // The comparison above means something only for texts the in-place way took.
    EXPECT_GT(nTakenInPlace, 1000);
}

TEST(FormulaInPlaceTest, TextsNearTheTableOfCentsReadAsTheGeneralWayReadsThem)
{
    // "#=N %C" with every part varied: the note's digits, the blanks around
    // the '%', the number, and what may follow it.
    std::mt19937 Random(1217);
    const auto Pick = [&Random](const std::vector<std::string>& vstrChoices)
    {
        std::uniform_int_distribution<std::size_t> Index(0, vstrChoices.size() - 1);
        return vstrChoices[Index(Random)];
    };
    const auto Digits = [&Random](int nMax)
    {
        std::uniform_int_distribution<int> Count(0, nMax);
        std::uniform_int_distribution<int> Digit(0, 9);
        std::string strDigits;
        for (int n = Count(Random); n > 0; --n)
            strDigits += static_cast<char>('0' + Digit(Random));
        return strDigits;
    };
    int nTakenInPlace = 0;
    for (int i = 0; i < 50000; ++i)
    {
        const std::string strText =
            Pick({"#=", "#=", "#=", "#>", "# =", "#"}) + Pick({"", "", "+", "-", " "}) + Digits(4) +
            Pick({" %", " %", " %", "%", "  %", "\t%", " % ", " ", " *"}) +
            Pick({"", "", "-", "+", " "}) + Digits(20) + Pick({"", ".", "."}) + Digits(20) +
            Pick({"", "", "e", "E"}) + Pick({"", "+", "-"}) + Digits(4) +
            Pick({"", "", "", " ", "x", " ~2", " 5", "e", " +3"});
        std::uniform_int_distribution<int> Note(0, 127);
        const int nNote = Note(Random);
        const CReadings Readings = ReadAllWays(nNote, strText);
        ASSERT_TRUE(AgreesWithTheGeneralWay(nNote, strText, Readings));
        nTakenInPlace += Readings.bInPlace ? 1 : 0;
    }
    EXPECT_GT(nTakenInPlace, 1000);
}
} // namespace
} // namespace quenbar
