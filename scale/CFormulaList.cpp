#include "scale/CFormulaList.h"

#include <bit>

namespace quenbar
{
namespace
{
// A formula is one head word, then one word for each field that the head's
// flags name, in the order of the flags. The head holds the note in its low
// half, the flags above it, and an operand's kind and note when they are small,
// as nearly all are. A field is left out when its bits equal those of the
// identity formula, so -0.0 and every NaN come back exactly as they went in.
//
// Formulas of the run shape (a small first operand and cents, nothing else)
// that follow each other with the same operand, each a note below the one
// before, share one head: a run. Its head has the first note, the run flag and
// the count of formulas; their cents follow, a word each.
constexpr std::uint64_t FLAG_FREQ = 1u << 0;
constexpr std::uint64_t FLAG_PARAM1_HEAD = 1u << 1; // kind and note in a word
constexpr std::uint64_t FLAG_PARAM1_VALUE = 1u << 2;
constexpr std::uint64_t FLAG_MUL = 1u << 3;
constexpr std::uint64_t FLAG_DIV = 1u << 4;
constexpr std::uint64_t FLAG_CENTS = 1u << 5;
constexpr std::uint64_t FLAG_PARAM2_HEAD = 1u << 6;
constexpr std::uint64_t FLAG_PARAM2_VALUE = 1u << 7;
constexpr std::uint64_t FLAG_COUNT = 1u << 8;
constexpr std::uint64_t FLAG_PARAM1_IN_HEAD = 1u << 9; // kind and note in the head
constexpr std::uint64_t FLAG_PARAM2_IN_HEAD = 1u << 10;
constexpr std::uint64_t FLAG_RUN = 1u << 11;
constexpr std::uint64_t WORD_FLAGS = (1u << 9) - 1;
constexpr std::uint64_t RUN_SHAPE = FLAG_PARAM1_IN_HEAD | FLAG_CENTS;
constexpr int FLAGS_SHIFT = 32;
constexpr std::uint64_t FLAGS_MASK = 0xFFF;
// An operand in the head: a kind of 0..3 and a note of -128..127 in ten bits.
constexpr int PARAM1_SHIFT = 44;
constexpr int PARAM2_SHIFT = 54;
constexpr std::uint64_t SMALL_PARAM_MASK = 0x3FF;
// A run has no second operand: its count takes those bits.
constexpr int RUN_COUNT_SHIFT = PARAM2_SHIFT;
constexpr std::size_t RUN_COUNT_MAX = SMALL_PARAM_MASK;
constexpr std::uint64_t LOW_HALF = 0xFFFFFFFFu;

std::uint64_t Bits(double d)
{
    return std::bit_cast<std::uint64_t>(d);
}

std::uint64_t Bits(int n)
{
    return static_cast<std::uint32_t>(n);
}

std::uint64_t HeadBits(const CFormulaParam& Param)
{
    return Bits(Param.m_nKind) | Bits(Param.m_nNote) << 32;
}

bool IsSmall(const CFormulaParam& Param)
{
    return Param.m_nKind >= 0 && Param.m_nKind <= 3 && Param.m_nNote >= INT8_MIN &&
           Param.m_nNote <= INT8_MAX;
}

std::uint64_t SmallBits(const CFormulaParam& Param)
{
    return static_cast<std::uint64_t>(Param.m_nKind) |
           static_cast<std::uint64_t>(static_cast<std::uint8_t>(Param.m_nNote)) << 2;
}

int IntAt(std::uint64_t nWord)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(nWord & LOW_HALF));
}

void SetHead(CFormulaParam& Param, std::uint64_t nWord)
{
    Param.m_nKind = IntAt(nWord);
    Param.m_nNote = IntAt(nWord >> 32);
}

void SetSmall(CFormulaParam& Param, std::uint64_t nBits)
{
    Param.m_nKind = static_cast<int>(nBits & 3);
    Param.m_nNote = static_cast<std::int8_t>(static_cast<std::uint8_t>(nBits >> 2));
}

std::uint64_t FlagsOf(std::uint64_t nHead)
{
    return (nHead >> FLAGS_SHIFT) & FLAGS_MASK;
}

bool IsRun(std::uint64_t nHead)
{
    return (FlagsOf(nHead) & FLAG_RUN) != 0;
}

std::size_t RunCount(std::uint64_t nHead)
{
    return static_cast<std::size_t>(nHead >> RUN_COUNT_SHIFT);
}

std::size_t RecordWords(std::uint64_t nHead)
{
    if (IsRun(nHead))
        return 1 + RunCount(nHead);
    return 1 + static_cast<std::size_t>(std::popcount(FlagsOf(nHead) & WORD_FLAGS));
}

const CTuningFormula& Identity()
{
    static const CTuningFormula s_Identity;
    return s_Identity;
}
} // namespace

CTuningFormula CFormulaList::const_iterator::operator*() const
{
    const std::uint64_t* pWord = m_pWord;
    const std::uint64_t nHead = *pWord++;
    const std::uint64_t nFlags = FlagsOf(nHead);
    const auto Next = [&pWord]() { return *pWord++; };

    CTuningFormula Formula;
    Formula.m_nNote = IntAt(nHead);
    if (nFlags & FLAG_RUN)
    {
        Formula.m_nNote -= static_cast<int>(m_nInRun);
        SetSmall(Formula.m_Param1, nHead >> PARAM1_SHIFT);
        Formula.m_dCents = std::bit_cast<double>(pWord[m_nInRun]);
        return Formula;
    }
    if (nFlags & FLAG_PARAM1_IN_HEAD)
        SetSmall(Formula.m_Param1, nHead >> PARAM1_SHIFT);
    if (nFlags & FLAG_PARAM2_IN_HEAD)
        SetSmall(Formula.m_Param2, nHead >> PARAM2_SHIFT);
    if (nFlags & FLAG_FREQ)
        Formula.m_dFreq = std::bit_cast<double>(Next());
    if (nFlags & FLAG_PARAM1_HEAD)
        SetHead(Formula.m_Param1, Next());
    if (nFlags & FLAG_PARAM1_VALUE)
        Formula.m_Param1.m_dValue = std::bit_cast<double>(Next());
    if (nFlags & FLAG_MUL)
        Formula.m_dMul = std::bit_cast<double>(Next());
    if (nFlags & FLAG_DIV)
        Formula.m_dDiv = std::bit_cast<double>(Next());
    if (nFlags & FLAG_CENTS)
        Formula.m_dCents = std::bit_cast<double>(Next());
    if (nFlags & FLAG_PARAM2_HEAD)
        SetHead(Formula.m_Param2, Next());
    if (nFlags & FLAG_PARAM2_VALUE)
        Formula.m_Param2.m_dValue = std::bit_cast<double>(Next());
    if (nFlags & FLAG_COUNT)
        Formula.m_nCount = IntAt(Next());
    return Formula;
}

CFormulaList::const_iterator& CFormulaList::const_iterator::operator++()
{
    const std::uint64_t nHead = *m_pWord;
    if (IsRun(nHead) && ++m_nInRun < RunCount(nHead))
        return *this;
    m_nInRun = 0;
    m_pWord += RecordWords(nHead);
    return *this;
}

CTuningFormula CFormulaList::back() const
{
    const std::uint64_t* const pBack = m_vnWords.data() + m_nBackWord;
    return *const_iterator(pBack, IsRun(*pBack) ? RunCount(*pBack) - 1 : 0);
}

// Leaves the growth of the words to the caller, so that this test stays small
// enough to be inlined into the append of every formula of a table of cents.
bool CFormulaList::ExtendRun(std::uint64_t nHead)
{
    if (m_nCount == 0 || FlagsOf(nHead) != RUN_SHAPE)
        return false;
    std::uint64_t& nBack = m_vnWords[m_nBackWord];
    const bool bRun = IsRun(nBack);
    if (!bRun && FlagsOf(nBack) != RUN_SHAPE)
        return false;
    const std::size_t nCount = bRun ? RunCount(nBack) : 1;
    const std::int64_t nLastNote =
        static_cast<std::int64_t>(IntAt(nBack)) - static_cast<std::int64_t>(nCount) + 1;
    if (nCount == RUN_COUNT_MAX || IntAt(nHead) != nLastNote - 1 ||
        ((nHead ^ nBack) >> PARAM1_SHIFT & SMALL_PARAM_MASK) != 0)
        return false;
    const std::uint64_t nKeep = nBack & ~(SMALL_PARAM_MASK << RUN_COUNT_SHIFT);
    nBack =
        nKeep | FLAG_RUN << FLAGS_SHIFT | static_cast<std::uint64_t>(nCount + 1) << RUN_COUNT_SHIFT;
    ++m_nCount;
    return true;
}

CFormulaList::CFormulaList(std::initializer_list<CTuningFormula> Formulas)
{
    *this = Formulas;
}

CFormulaList& CFormulaList::operator=(std::initializer_list<CTuningFormula> Formulas)
{
    clear();
    for (const CTuningFormula& Formula : Formulas)
        push_back(Formula);
    return *this;
}

namespace
{
// True when the formula has the run shape: a small first operand and cents
// whose bits differ from the identity's, every other field's bits those of the
// identity. These are exactly the formulas for which the field by field
// encoding below gives the head flags RUN_SHAPE, so a head made from them
// directly is the same head.
bool HasRunShape(const CTuningFormula& Formula, const CTuningFormula& Id)
{
    return Bits(Formula.m_dCents) != Bits(Id.m_dCents) &&
           HeadBits(Formula.m_Param1) != HeadBits(Id.m_Param1) && IsSmall(Formula.m_Param1) &&
           HeadBits(Formula.m_Param2) == HeadBits(Id.m_Param2) &&
           Bits(Formula.m_dFreq) == Bits(Id.m_dFreq) &&
           Bits(Formula.m_Param1.m_dValue) == Bits(Id.m_Param1.m_dValue) &&
           Bits(Formula.m_dMul) == Bits(Id.m_dMul) && Bits(Formula.m_dDiv) == Bits(Id.m_dDiv) &&
           Bits(Formula.m_Param2.m_dValue) == Bits(Id.m_Param2.m_dValue) &&
           Formula.m_nCount == Id.m_nCount;
}
} // namespace

void CFormulaList::push_back(const CTuningFormula& Formula)
{
    const CTuningFormula& Id = Identity();
    // A table of cents is nearly all formulas of the run shape continuing the
    // run before them: their head is made at once and only their cents stored.
    // Only these can join a run, so the encoding below need not try again.
    if (HasRunShape(Formula, Id))
    {
        const std::uint64_t nHead = Bits(Formula.m_nNote) | RUN_SHAPE << FLAGS_SHIFT |
                                    SmallBits(Formula.m_Param1) << PARAM1_SHIFT;
        if (ExtendRun(nHead))
        {
            m_vnWords.push_back(Bits(Formula.m_dCents));
            return;
        }
    }
    std::uint64_t nHead = Bits(Formula.m_nNote);
    std::uint64_t anFields[9];
    std::size_t nFields = 0;
    const auto Field = [&](std::uint64_t nFlag, std::uint64_t nBits, std::uint64_t nIdentityBits)
    {
        if (nBits == nIdentityBits)
            return;
        nHead |= nFlag << FLAGS_SHIFT;
        anFields[nFields++] = nBits;
    };
    const auto Operand = [&](const CFormulaParam& Param, const CFormulaParam& IdParam,
                             std::uint64_t nWordFlag, std::uint64_t nInHeadFlag, int nShift)
    {
        if (HeadBits(Param) == HeadBits(IdParam))
            return;
        if (IsSmall(Param))
            nHead |= nInHeadFlag << FLAGS_SHIFT | SmallBits(Param) << nShift;
        else
            Field(nWordFlag, HeadBits(Param), HeadBits(IdParam));
    };
    Field(FLAG_FREQ, Bits(Formula.m_dFreq), Bits(Id.m_dFreq));
    Operand(Formula.m_Param1, Id.m_Param1, FLAG_PARAM1_HEAD, FLAG_PARAM1_IN_HEAD, PARAM1_SHIFT);
    Field(FLAG_PARAM1_VALUE, Bits(Formula.m_Param1.m_dValue), Bits(Id.m_Param1.m_dValue));
    Field(FLAG_MUL, Bits(Formula.m_dMul), Bits(Id.m_dMul));
    Field(FLAG_DIV, Bits(Formula.m_dDiv), Bits(Id.m_dDiv));
    Field(FLAG_CENTS, Bits(Formula.m_dCents), Bits(Id.m_dCents));
    Operand(Formula.m_Param2, Id.m_Param2, FLAG_PARAM2_HEAD, FLAG_PARAM2_IN_HEAD, PARAM2_SHIFT);
    Field(FLAG_PARAM2_VALUE, Bits(Formula.m_Param2.m_dValue), Bits(Id.m_Param2.m_dValue));
    Field(FLAG_COUNT, Bits(Formula.m_nCount), Bits(Id.m_nCount));

    m_nBackWord = m_vnWords.size();
    m_vnWords.push_back(nHead);
    m_vnWords.insert(m_vnWords.end(), anFields, anFields + nFields);
    ++m_nCount;
}

void CFormulaList::clear()
{
    m_vnWords.clear();
    m_nCount = 0;
    m_nBackWord = 0;
}

void CFormulaList::Compact()
{
    if (m_vnWords.capacity() - m_vnWords.size() > m_vnWords.capacity() / 4)
        m_vnWords.shrink_to_fit();
}

bool CFormulaList::operator==(const CFormulaList& Other) const
{
    if (m_nCount != Other.m_nCount)
        return false;
    for (const_iterator itA = begin(), itB = Other.begin(); itA != end(); ++itA, ++itB)
    {
        if (!(*itA == *itB))
            return false;
    }
    return true;
}
} // namespace quenbar
