#pragma once
// Comparisons that the property targets share: what "the same formula" and
// "the same frequencies" mean once a dataset went through its text form.

#include <list>
#include <string>
#include <vector>

#include "scale/CScaleDataset.h"
#include "scale/CTuningFormula.h"

namespace quenbar::fuzz
{
/// Equal doubles, where two NaNs count as equal and -0 equals +0.
bool SameDouble(double dA, double dB);
/// Every entry SameDouble; the first differing index in nIndex, or -1.
bool SameFrequencies(const std::vector<double>& vdA, const std::vector<double>& vdB, int& nIndex);
/// The same formula as far as its text and its effect go: fields that the text
/// cannot carry (the constant of a note parameter, a rescale frequency of 0 or
/// less) are left out.
bool SameFormula(const CTuningFormula& A, const CTuningFormula& B);
/// The same dataset, field for field, where frequencies compare as SameDouble:
/// a dataset abandoned at an error may hold not-a-number frequencies.
bool SameDataset(const CScaleDataset& A, const CScaleDataset& B);
/// SameDataset for every entry of two lists of the same length.
bool SameDatasetLists(const std::list<CScaleDataset>& lstA, const std::list<CScaleDataset>& lstB);
/// The formulas that the writer puts on a line: those with a non-empty text.
CFormulaList WrittenFormulas(const CFormulaList& lstFormulas);
/// SameFormula for every entry of two lists of the same length.
bool SameFormulaLists(const CFormulaList& lstA, const CFormulaList& lstB);
/// The number in front of "Line N: " in a reader's message, or -1 when the
/// message has none. Aborts on a "Line " prefix without "N: ".
long long MessageLineNumber(const std::string& strError);
/// Carriage returns, line feeds and NULs: every byte that ends a line.
long long CountLineEnds(const std::string& strText);
/// The beginning of a text, for messages about a broken property.
std::string Excerpt(const std::string& strText, std::size_t nMax = 400);
} // namespace quenbar::fuzz
