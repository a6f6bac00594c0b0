// The packed list of formulas: every field of every formula comes back bit
// for bit, in order, and the list compares, copies and clears as a list of
// formulas does.

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <limits>
#include <vector>

#include "scale/CFormulaList.h"

namespace quenbar
{
namespace
{
CTuningFormula MakeFormula(int nNote)
{
    CTuningFormula Formula;
    Formula.m_nNote = nNote;
    return Formula;
}

// One formula of each shape a list must keep: the identity, the forms a file
// gives, and values no file gives but a caller can set.
std::vector<CTuningFormula> Shapes()
{
    std::vector<CTuningFormula> vShapes;
    vShapes.push_back(MakeFormula(0));

    CTuningFormula Cents = MakeFormula(127);
    Cents.m_Param1 = CFormulaParam(PARAM_ABS_NOTE, 0, 0.0);
    Cents.m_dCents = 12700.000000000002;
    vShapes.push_back(Cents);

    CTuningFormula Rescale = MakeFormula(69);
    Rescale.m_dFreq = 440.0;
    vShapes.push_back(Rescale);

    CTuningFormula Everything = MakeFormula(12);
    Everything.m_dFreq = 0.5;
    Everything.m_Param1 = CFormulaParam(PARAM_REL_NOTE, -12, 3.25);
    Everything.m_dMul = 5.0;
    Everything.m_dDiv = 4.0;
    Everything.m_dCents = -3.5;
    Everything.m_Param2 = CFormulaParam(PARAM_ABS_NOTE, 60, -1.0);
    Everything.m_nCount = -999;
    vShapes.push_back(Everything);

    CTuningFormula Added = MakeFormula(5);
    Added.m_Param2 = CFormulaParam(PARAM_VALUE, 0, 1.25);
    Added.m_nCount = 20;
    vShapes.push_back(Added);

    // Negative zero and not-a-number differ from the identity's fields only in
    // their bits; extreme notes, counts and kinds only outside the usual range.
    CTuningFormula Odd = MakeFormula(INT_MIN);
    Odd.m_dCents = -0.0;
    Odd.m_dMul = std::numeric_limits<double>::quiet_NaN();
    Odd.m_Param1 = CFormulaParam(INT_MAX, INT_MIN, 0.0);
    Odd.m_Param2 = CFormulaParam(-7, INT_MAX, std::numeric_limits<double>::infinity());
    Odd.m_nCount = INT_MAX;
    vShapes.push_back(Odd);

    // Operands at the edges of what fits beside the note, and just beyond.
    CTuningFormula Edges = MakeFormula(64);
    Edges.m_Param1 = CFormulaParam(PARAM_REL_NOTE, -128, 0.0);
    Edges.m_Param2 = CFormulaParam(3, 127, 0.0);
    vShapes.push_back(Edges);
    CTuningFormula Beyond = MakeFormula(64);
    Beyond.m_Param1 = CFormulaParam(4, 0, 0.0);
    Beyond.m_Param2 = CFormulaParam(PARAM_ABS_NOTE, 128, 0.0);
    vShapes.push_back(Beyond);
    CTuningFormula Below = MakeFormula(64);
    Below.m_Param1 = CFormulaParam(PARAM_REL_NOTE, -129, 2.0);
    vShapes.push_back(Below);

    vShapes.push_back(MakeFormula(INT_MAX));
    return vShapes;
}

std::uint64_t Bits(double d)
{
    return std::bit_cast<std::uint64_t>(d);
}

::testing::AssertionResult SameBits(const CTuningFormula& A, const CTuningFormula& B)
{
    const auto SameParam = [](const CFormulaParam& P, const CFormulaParam& Q)
    {
        return P.m_nKind == Q.m_nKind && P.m_nNote == Q.m_nNote &&
               Bits(P.m_dValue) == Bits(Q.m_dValue);
    };
    if (A.m_nNote == B.m_nNote && Bits(A.m_dFreq) == Bits(B.m_dFreq) &&
        SameParam(A.m_Param1, B.m_Param1) && Bits(A.m_dMul) == Bits(B.m_dMul) &&
        Bits(A.m_dDiv) == Bits(B.m_dDiv) && Bits(A.m_dCents) == Bits(B.m_dCents) &&
        SameParam(A.m_Param2, B.m_Param2) && A.m_nCount == B.m_nCount)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "'" << A.ToText() << "' at " << A.m_nNote
                                         << " came back as '" << B.ToText() << "' at " << B.m_nNote;
}

TEST(CFormulaListTest, KeepsEveryFieldOfEveryFormulaInOrder)
{
    const std::vector<CTuningFormula> vShapes = Shapes();
    CFormulaList List;
    EXPECT_TRUE(List.empty());
    EXPECT_EQ(List.begin(), List.end());
    for (const CTuningFormula& Formula : vShapes)
        List.push_back(Formula);

    ASSERT_EQ(List.size(), vShapes.size());
    EXPECT_FALSE(List.empty());
    std::size_t i = 0;
    for (const CTuningFormula& Formula : List)
        EXPECT_TRUE(SameBits(vShapes.at(i++), Formula)) << "formula " << i;
    EXPECT_EQ(i, vShapes.size());
    EXPECT_TRUE(SameBits(List.front(), vShapes.front()));
    EXPECT_TRUE(SameBits(List.back(), vShapes.back()));
    EXPECT_EQ(List.begin()->m_nNote, 0);
    EXPECT_EQ(std::next(List.begin())->m_nNote, 127);
}

TEST(CFormulaListTest, ComparesCopiesAndClearsAsAListOfFormulas)
{
    CTuningFormula Zero = MakeFormula(3);
    CTuningFormula NegativeZero = MakeFormula(3);
    NegativeZero.m_dCents = -0.0;
    CTuningFormula NotANumber = MakeFormula(3);
    NotANumber.m_dDiv = std::numeric_limits<double>::quiet_NaN();

    // Formulas compare by value: -0.0 equals 0.0, and not-a-number equals nothing.
    EXPECT_EQ(CFormulaList({Zero}), CFormulaList({NegativeZero}));
    EXPECT_NE(CFormulaList({NotANumber}), CFormulaList({NotANumber}));
    EXPECT_NE(CFormulaList({Zero}), CFormulaList({Zero, Zero}));
    EXPECT_NE(CFormulaList({Zero, NegativeZero}), CFormulaList({Zero, MakeFormula(4)}));

    CFormulaList Original = {Zero, NegativeZero};
    CFormulaList Copy = Original;
    Original.push_back(MakeFormula(9));
    EXPECT_EQ(Copy.size(), 2u);
    EXPECT_EQ(Original.back().m_nNote, 9);
    EXPECT_EQ(Copy.back().m_nNote, 3);

    Original.clear();
    EXPECT_TRUE(Original.empty());
    EXPECT_EQ(Original.begin(), Original.end());
    Original = {MakeFormula(42)};
    ASSERT_EQ(Original.size(), 1u);
    EXPECT_EQ(Original.front().m_nNote, 42);
    EXPECT_EQ(Original.back().m_nNote, 42);
}
CTuningFormula FromNote0(int nNote, double dCents, int nOperandNote = 0)
{
    CTuningFormula Formula = MakeFormula(nNote);
    Formula.m_Param1 = CFormulaParam(PARAM_ABS_NOTE, nOperandNote, 0.0);
    Formula.m_dCents = dCents;
    return Formula;
}

// Formulas from one operand note with cents, a note below each other, share a
// head; any other neighbour starts a record of its own. Whatever the records,
// the formulas come back in order, each with its own fields.
TEST(CFormulaListTest, RunsOfATableOfCentsKeepEveryFormula)
{
    std::vector<CTuningFormula> vFormulas;
    for (int n = 127; n >= 0; --n)
        vFormulas.push_back(FromNote0(n, 100.0 * n + 0.25));
    // Up again, another operand, another field, the same note twice.
    vFormulas.push_back(FromNote0(1, -0.0));
    vFormulas.push_back(FromNote0(2, 7.0));
    vFormulas.push_back(FromNote0(1, 8.0, 12));
    vFormulas.push_back(FromNote0(0, 9.0, 12));
    CTuningFormula Counted = FromNote0(-1, 10.0, 12);
    Counted.m_nCount = 3;
    vFormulas.push_back(Counted);
    vFormulas.push_back(FromNote0(-2, 11.0, 12));
    vFormulas.push_back(FromNote0(-2, 12.0, 12));
    // Longer than one head can count, down through the lowest note there is.
    for (int i = 1500; i >= 0; --i)
        vFormulas.push_back(FromNote0(INT_MIN + i, static_cast<double>(i)));

    for (const std::size_t nPrefix : {std::size_t{1}, std::size_t{2}, std::size_t{128},
                                      std::size_t{129}, std::size_t{133}, vFormulas.size()})
    {
        CFormulaList List;
        for (std::size_t i = 0; i < nPrefix; ++i)
            List.push_back(vFormulas[i]);
        ASSERT_EQ(List.size(), nPrefix);
        std::size_t i = 0;
        for (const CTuningFormula& Formula : List)
        {
            ASSERT_LT(i, nPrefix);
            EXPECT_TRUE(SameBits(vFormulas[i], Formula)) << "formula " << i << " of " << nPrefix;
            ++i;
        }
        EXPECT_EQ(i, nPrefix);
        EXPECT_TRUE(SameBits(List.front(), vFormulas.front()));
        EXPECT_TRUE(SameBits(List.back(), vFormulas[nPrefix - 1])) << nPrefix;
    }

    CFormulaList Table;
    for (std::size_t i = 0; i < 128; ++i)
        Table.push_back(vFormulas[i]);
    Table.shrink_to_fit();
    EXPECT_EQ(Table.MemoryBytes(), (1 + 128) * sizeof(std::uint64_t));
}
// A formula that continues a run in note and operand but differs from the run
// shape in one field's bits only must not join the run: each comes back with
// its own fields, and the run goes on after it.
TEST(CFormulaListTest, AFormulaNearTheRunShapeKeepsItsFields)
{
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    struct SCase
    {
        const char* pszWhat;
        void (*pChange)(CTuningFormula&);
    };
    const SCase aCases[] = {
        {"cents of +0.0", [](CTuningFormula& F) { F.m_dCents = 0.0; }},
        {"cents of -0.0", [](CTuningFormula& F) { F.m_dCents = -0.0; }},
        {"no first operand", [](CTuningFormula& F) { F.m_Param1 = CFormulaParam(); }},
        {"a large operand note",
         [](CTuningFormula& F) { F.m_Param1 = CFormulaParam(PARAM_ABS_NOTE, 128, 0.0); }},
        {"a large operand kind", [](CTuningFormula& F) { F.m_Param1.m_nKind = 4; }},
        {"a first value", [](CTuningFormula& F) { F.m_Param1.m_dValue = -0.0; }},
        {"a frequency", [](CTuningFormula& F) { F.m_dFreq = 440.0; }},
        {"a factor", [](CTuningFormula& F) { F.m_dMul = 1.0000000000000002; }},
        {"a divisor", [](CTuningFormula& F) { F.m_dDiv = -1.0; }},
        {"a second operand",
         [](CTuningFormula& F) { F.m_Param2 = CFormulaParam(PARAM_ABS_NOTE, 0, 0.0); }},
        {"a second value", [](CTuningFormula& F) { F.m_Param2.m_dValue = 1e-300; }},
        {"a count", [](CTuningFormula& F) { F.m_nCount = -1; }},
    };
    for (const SCase& Case : aCases)
    {
        std::vector<CTuningFormula> vFormulas;
        for (int n = 127; n >= 120; --n)
            vFormulas.push_back(FromNote0(n, 100.0 * n + 0.5));
        CTuningFormula Near = FromNote0(119, 11900.5);
        Case.pChange(Near);
        vFormulas.push_back(Near);
        vFormulas.push_back(FromNote0(118, dNaN));
        vFormulas.push_back(FromNote0(117, 11700.5));

        CFormulaList List;
        for (const CTuningFormula& Formula : vFormulas)
            List.push_back(Formula);
        ASSERT_EQ(List.size(), vFormulas.size()) << Case.pszWhat;
        std::size_t i = 0;
        for (const CTuningFormula& Formula : List)
            EXPECT_TRUE(SameBits(vFormulas[i++], Formula)) << Case.pszWhat;
        EXPECT_TRUE(SameBits(List.back(), vFormulas.back())) << Case.pszWhat;
    }
}
} // namespace
} // namespace quenbar
