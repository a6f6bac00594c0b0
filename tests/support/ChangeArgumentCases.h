/*
 * Lists whole-scale change cases and turns each into command-line arguments, so that tests can
 * feed the same texts to the Change scale window and to "quenbar-tool modify". Each case holds the
 * kind of change, the texts of two fields and the sentence the window is expected to show, where
 * an empty sentence means the change is taken. ChangeArgumentCases builds the table once.
 * ModifyArguments maps one case onto the tool's option for that change.
 */
#pragma once
// The values of whole-scale changes that the Change scale window and
// "quenbar-tool modify" must both take or both refuse, with the window's
// sentence for each refusal. Every accepted case makes a change that both the
// twelve-tone equal scale and a just major scale can take.

#include <string>
#include <vector>

#include "changescale/CChangeArguments.h"

namespace quenbar::test
{
// For transpose, stretch, rotate and equalize the table leaves m_pszSecond empty. For approximate,
// the first field is the tolerance in cents and the second is the odd limit, as the refusal
// sentences of those cases show.
struct SChangeArgumentCase
{
    EScaleChange m_eChange;
    /// The texts of the window's two fields.
    const char* m_pszFirst;
    const char* m_pszSecond;
    /// The window's sentence; "" when the change is taken.
    const char* m_pszMessage;
};

// These sentences are named because several cases share them; a sentence that only one case uses
// is written out in the table.
inline constexpr char KEY_MESSAGE[] = "The key must be a whole number from 0 to 127.";
inline constexpr char HZ_MESSAGE[] = "The frequency must be a number of Hz above 0.";
inline constexpr char DEGREE_MESSAGE[] = "The degree must be a whole number.";
inline constexpr char ODD_LIMIT_MESSAGE[] =
    "The odd limit must be a whole number from 0 (none) to 999.";
inline constexpr char STEPS_MESSAGE[] = "The number of steps must be a whole number above 0.";

// The function-local static is built on the first call and lives to the end of the program, so the
// returned reference stays valid. The accepted cases show that blanks around a value and a leading
// plus must both be taken (" 69 ", "+432", " +3e1 ").
inline const std::vector<SChangeArgumentCase>& ChangeArgumentCases()
{
    // Each refused key tests one way of failing: too high (128), negative (-1), a doubled sign
    // (+-5), an inner blank (6 9) and a number too large for an integer.
    static const std::vector<SChangeArgumentCase> CASES = {
        {EScaleChange::TRANSPOSE, " 3/2 ", "", ""},
        {EScaleChange::TRANSPOSE, "+100.0", "", ""},
        {EScaleChange::TRANSPOSE, "abc", "",
         "\"abc\" is not an interval: write cents with a dot (701.955), a ratio (3/2), an "
         "integer (2) or steps of an equal division (7\\12, 1\\13<3>)."},
        {EScaleChange::STRETCH, "1202.0", "", ""},
        {EScaleChange::STRETCH, "1/1", "",
         "The new period is 0.000 cents: a period must lie above or below the unison."},
        {EScaleChange::STRETCH, "0\\12", "",
         "The new period is 0.000 cents: a period must lie above or below the unison."},
        {EScaleChange::RETUNE, " 69 ", "+432", ""},
        {EScaleChange::RETUNE, "+60", "2.616e2", ""},
        {EScaleChange::RETUNE, "128", "440", KEY_MESSAGE},
        {EScaleChange::RETUNE, "-1", "440", KEY_MESSAGE},
        {EScaleChange::RETUNE, "+-5", "440", KEY_MESSAGE},
        {EScaleChange::RETUNE, "6 9", "440", KEY_MESSAGE},
        {EScaleChange::RETUNE, "99999999999", "440", KEY_MESSAGE},
        {EScaleChange::RETUNE, "69", "1,000", HZ_MESSAGE},
        {EScaleChange::RETUNE, "69", "0", HZ_MESSAGE},
        {EScaleChange::RETUNE, "69", "-440", HZ_MESSAGE},
        {EScaleChange::RETUNE, "69", "inf", HZ_MESSAGE},
        {EScaleChange::RETUNE, "69", "1e999", HZ_MESSAGE},
        {EScaleChange::RETUNE, "69", "", HZ_MESSAGE},
        {EScaleChange::RETUNE, "69", "1e-310",
         "A frequency must be a number of Hz above 0 that a tuning file can hold."},
        {EScaleChange::ROTATE, "+2", "", ""},
        {EScaleChange::ROTATE, " -1 ", "", ""},
        {EScaleChange::ROTATE, "1.5", "", DEGREE_MESSAGE},
        {EScaleChange::ROTATE, "one", "", DEGREE_MESSAGE},
        {EScaleChange::ROTATE, "99999999999999999999", "", DEGREE_MESSAGE},
        {EScaleChange::APPROXIMATE, "30", "0", ""},
        {EScaleChange::APPROXIMATE, " +3e1 ", " +0 ", ""},
        {EScaleChange::APPROXIMATE, "0", "5", "The tolerance must be a number of cents above 0."},
        {EScaleChange::APPROXIMATE, "nan", "5", "The tolerance must be a number of cents above 0."},
        {EScaleChange::APPROXIMATE, "5", "1000", ODD_LIMIT_MESSAGE},
        {EScaleChange::APPROXIMATE, "5", "-1", ODD_LIMIT_MESSAGE},
        {EScaleChange::APPROXIMATE, "5", "7.0", ODD_LIMIT_MESSAGE},
        {EScaleChange::EQUALIZE, " +12 ", "", ""},
        {EScaleChange::EQUALIZE, "0", "", STEPS_MESSAGE},
        {EScaleChange::EQUALIZE, "2147483648", "", STEPS_MESSAGE},
        {EScaleChange::EQUALIZE, "12 steps", "", STEPS_MESSAGE},
    };
    return CASES;
}

/// The arguments of "quenbar-tool modify" that ask for the case's change:
/// "--retune KEY=HZ", "--approximate LIMIT,CENTS", the others their one value.
inline std::vector<std::string> ModifyArguments(const SChangeArgumentCase& Case)
{
    // The texts are copied into strings so that retune and approximate can join their two fields
    // with the + operator.
    const std::string strFirst = Case.m_pszFirst;
    const std::string strSecond = Case.m_pszSecond;
    switch (Case.m_eChange)
    {
    case EScaleChange::TRANSPOSE:
        return {"--transpose", strFirst};
    case EScaleChange::RETUNE:
        // The blanks are passed through unchanged, so " 69 " and "+432" give "--retune" " 69
        // =+432", and the tool must trim them as the window does.
        return {"--retune", strFirst + "=" + strSecond};
    case EScaleChange::STRETCH:
        return {"--stretch", strFirst};
    case EScaleChange::ROTATE:
        return {"--rotate", strFirst};
    case EScaleChange::APPROXIMATE:
        // The fields go in the reverse order of the window: the case {"30", "0"} gives
        // "--approximate" "0,30", odd limit first.
        return {"--approximate", strSecond + "," + strFirst};
    case EScaleChange::EQUALIZE:
        return {"--equalize", strFirst};
    }
    // An m_eChange that none of the cases above handles gives no arguments at all.
    return {};
}
} // namespace quenbar::test
