// The one reader of the values of whole-scale changes: each field's text to its
// value or the exact sentence the Change scale window shows.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "changescale/CChangeArguments.h"
#include "tests/support/ChangeArgumentCases.h"

namespace quenbar::test
{
namespace
{
// A field reader with its value as a double, so that one table holds them all.
using FnField = std::function<std::optional<double>(std::string_view, std::string&)>;

// AsDouble lets a reader that returns std::optional<TValue> fit the FnField signature. The reader
// writes its error into strError itself, and a refusal stays std::nullopt instead of turning into
// 0.0.
template <typename TValue, typename TReader> FnField AsDouble(TReader fnRead)
{
    return [fnRead](std::string_view strText, std::string& strError) -> std::optional<double>
    {
        const std::optional<TValue> Value = fnRead(strText, strError);
        if (!Value)
            return std::nullopt;
        // For int the cast is exact. For the std::int64_t extremes it rounds to the nearest
        // double, the same way the table's double literals round, so EXPECT_EQ still compares
        // equal values.
        return static_cast<double>(*Value);
    };
}

// INTERVAL cannot go through AsDouble because ReadChangeInterval returns a CInterval. It yields
// m_dCents instead, so " 700.0 " and "+7\\12" both come out as 700 cents.
const FnField INTERVAL = [](std::string_view strText,
                            std::string& strError) -> std::optional<double>
{
    const std::optional<CInterval> Interval = ReadChangeInterval(strText, strError);
    if (!Interval)
        return std::nullopt;
    return Interval->m_dCents;
};
const FnField KEY = AsDouble<int>(ReadChangeKey);
const FnField FREQUENCY = AsDouble<double>(ReadChangeFrequency);
const FnField DEGREE = AsDouble<std::int64_t>(ReadChangeDegree);
const FnField TOLERANCE = AsDouble<double>(ReadChangeTolerance);
const FnField ODD_LIMIT = AsDouble<std::int64_t>(ReadChangeOddLimit);
const FnField STEPS = AsDouble<int>(ReadChangeSteps);

// One row of the table: a field reader, the text to feed it, and either the value it must give or
// the exact sentence it must refuse with.
struct SFieldCase
{
    // A pointer to one of the const readers above, so many rows share a single std::function.
    const FnField* m_pfnField;
    const char* m_pszText;
    double m_dValue;          // when the text is taken
    const char* m_pszMessage; // "" when the text is taken
};

// Whitespace, signs, exponents, overflow and out-of-range values are covered for every field,
// through one shared reader signature.
TEST(ChangeArgumentsTest, EachFieldGivesItsValueOrItsSentence)
{
    const SFieldCase CASES[] = {
        {&INTERVAL, " 700.0 ", 700.0, ""},
        {&INTERVAL, "+7\\12", 700.0, ""},
        {&INTERVAL, "", 0.0,
         "An interval is empty: write cents with a dot (701.955), a ratio (3/2), an integer "
         "(2) or steps of an equal division (7\\12, 1\\13<3>)."},
        {&KEY, "0", 0.0, ""},
        {&KEY, "\t127\n", 127.0, ""},
        {&KEY, "+69", 69.0, ""},
        {&KEY, "-0", 0.0, ""},
        {&KEY, "", 0.0, KEY_MESSAGE},
        {&KEY, "+", 0.0, KEY_MESSAGE},
        {&KEY, "69.0", 0.0, KEY_MESSAGE},
        {&KEY, "0x45", 0.0, KEY_MESSAGE},
        {&KEY, "4294967365", 0.0, KEY_MESSAGE}, // 69 above 2^32: no wrapping round
        {&FREQUENCY, "440", 440.0, ""},
        {&FREQUENCY, " +415.3 ", 415.3, ""},
        {&FREQUENCY, "4.4e2", 440.0, ""},
        {&FREQUENCY, ".5", 0.5, ""},
        {&FREQUENCY, "440,5", 0.0, HZ_MESSAGE},
        {&FREQUENCY, "440 Hz", 0.0, HZ_MESSAGE},
        {&FREQUENCY, "nan", 0.0, HZ_MESSAGE},
        {&FREQUENCY, "-0", 0.0, HZ_MESSAGE},
        {&FREQUENCY, "1e-400", 0.0, HZ_MESSAGE},
        {&FREQUENCY, "4e-320", 0.0,
         "A frequency must be a number of Hz above 0 that a tuning file can hold."},
        {&DEGREE, "-9223372036854775808", -9223372036854775807.0 - 1.0, ""},
        {&DEGREE, "+9223372036854775807", 9223372036854775807.0, ""},
        {&DEGREE, "9223372036854775808", 0.0, DEGREE_MESSAGE},
        {&DEGREE, "1e3", 0.0, DEGREE_MESSAGE},
        {&TOLERANCE, "2.5", 2.5, ""},
        {&TOLERANCE, "1e-310", 1e-310, ""},
        {&TOLERANCE, "-2.5", 0.0, "The tolerance must be a number of cents above 0."},
        {&TOLERANCE, "inf", 0.0, "The tolerance must be a number of cents above 0."},
        {&ODD_LIMIT, "0", 0.0, ""},
        {&ODD_LIMIT, "999", 999.0, ""},
        {&ODD_LIMIT, "+7", 7.0, ""},
        {&ODD_LIMIT, "1000", 0.0, ODD_LIMIT_MESSAGE},
        {&ODD_LIMIT, "", 0.0, ODD_LIMIT_MESSAGE},
        {&STEPS, "1", 1.0, ""},
        {&STEPS, "2147483647", 2147483647.0, ""},
        {&STEPS, "-12", 0.0, STEPS_MESSAGE},
        {&STEPS, "12.", 0.0, STEPS_MESSAGE},
    };
    for (const SFieldCase& Case : CASES)
    {
        // A failure report shows the text of the row that failed; empty-text rows show an empty
        // trace.
        SCOPED_TRACE(Case.m_pszText);
        std::string strError;
        // strError is fresh for each row, so a message left over from an earlier row cannot make a
        // refusal look right.
        const std::optional<double> Value = (*Case.m_pfnField)(Case.m_pszText, strError);
        // A row is taken exactly when its message is empty. A reader that returns a value together
        // with a sentence, or refuses a row with no sentence, fails here.
        EXPECT_EQ(Value.has_value(), *Case.m_pszMessage == '\0');
        // value_or(0.0) gives 0.0 for a refusal, which is why every refused row lists 0.0 as its
        // value.
        EXPECT_EQ(Value.value_or(0.0), Case.m_dValue);
        if (!Value)
        {
            // The sentence is compared only on refusal; what a reader leaves in strError on
            // success is not checked by this test.
            EXPECT_EQ(strError, Case.m_pszMessage);
        }
    }
}

// The cases come from ChangeArgumentCases. strError is compared in every case, so a taken request
// must leave it empty, matching the empty message.
TEST(ChangeArgumentsTest, TheWindowsFieldsGiveTheChangeOrTheFirstFault)
{
    for (const SChangeArgumentCase& Case : ChangeArgumentCases())
    {
        // The trace joins both fields with " | " so a failure shows the whole window input.
        SCOPED_TRACE(std::string(Case.m_pszFirst) + " | " + Case.m_pszSecond);
        std::string strError;
        const std::optional<CChangeRequest> Request =
            ParseChangeArguments(Case.m_eChange, Case.m_pszFirst, Case.m_pszSecond, strError);
        EXPECT_EQ(Request.has_value(), *Case.m_pszMessage == '\0');
        EXPECT_EQ(strError, Case.m_pszMessage);
        if (Request)
        {
            // A request carries the same change kind it was parsed for.
            EXPECT_EQ(Request->m_eChange, Case.m_eChange);
        }
    }
}

TEST(ChangeArgumentsTest, EachValueGoesToItsPlaceInTheRequest)
{
    std::string strError;
    // Spaces and a plus sign around either field are accepted: " 69" becomes key 69 and "+432 "
    // becomes 432 Hz.
    const std::optional<CChangeRequest> Retune =
        ParseChangeArguments(EScaleChange::RETUNE, " 69", "+432 ", strError);
    ASSERT_TRUE(Retune) << strError;
    EXPECT_EQ(Retune->m_nKey, 69);
    EXPECT_EQ(Retune->m_dFreq, 432.0);

    // The tolerance first, the odd limit second; an empty odd limit is none.
    const std::optional<CChangeRequest> Approximate =
        ParseChangeArguments(EScaleChange::APPROXIMATE, "2.5", "7", strError);
    ASSERT_TRUE(Approximate) << strError;
    EXPECT_EQ(Approximate->m_dToleranceCents, 2.5);
    EXPECT_EQ(Approximate->m_nOddLimit, 7);
    const std::optional<CChangeRequest> NoLimit =
        ParseChangeArguments(EScaleChange::APPROXIMATE, "2.5", " ", strError);
    ASSERT_TRUE(NoLimit) << strError;
    EXPECT_EQ(NoLimit->m_nOddLimit, 0);

    // The first fault is named: the key's before the frequency's.
    EXPECT_FALSE(ParseChangeArguments(EScaleChange::RETUNE, "x", "y", strError));
    EXPECT_EQ(strError, KEY_MESSAGE);

    // A change of one value ignores the second field.
    const std::optional<CChangeRequest> Stretch =
        ParseChangeArguments(EScaleChange::STRETCH, "3/1", "junk", strError);
    ASSERT_TRUE(Stretch) << strError;
    // "3/1" must equal CInterval::FromRatio(3, 1) exactly, not just in cents.
    EXPECT_EQ(Stretch->m_Interval, CInterval::FromRatio(3, 1));
    const std::optional<CChangeRequest> Rotate =
        ParseChangeArguments(EScaleChange::ROTATE, "-3", "junk", strError);
    ASSERT_TRUE(Rotate) << strError;
    // A rotation may be negative: "-3" gives degree -3.
    EXPECT_EQ(Rotate->m_nDegree, -3);
    const std::optional<CChangeRequest> Equalize =
        ParseChangeArguments(EScaleChange::EQUALIZE, "19", "", strError);
    ASSERT_TRUE(Equalize) << strError;
    // EQUALIZE takes an empty second field as well as one holding junk.
    EXPECT_EQ(Equalize->m_nSteps, 19);
}
} // namespace
} // namespace quenbar::test
