/*
 * Builds nlohmann ordered_json objects from the analysis results, with keys kept in insertion
 * order so the output reads in the same order as the tables. An analysis with a non-empty note
 * becomes just {"note": ...} instead of its data. Each interval goes through IntervalToJson, so
 * cents are a number and a ratio appears only when the interval has one. Optional values in a
 * comparison are left out rather than written as null.
 */
#include "analysis/AnalysisJson.h"

#include "analysis/CIntervalMatrix.h"
#include "analysis/CScaleComparison.h"
#include "analysis/CScaleLattice.h"
#include "analysis/CScaleModes.h"

namespace quenbar
{
namespace
{
using Json = nlohmann::ordered_json;

// The whole output for an analysis that was not made, such as one over MAX_ANALYSED_DEGREES
// degrees.
Json NoteOnly(const std::string& strNote)
{
    Json Object = Json::object();
    Object["note"] = strNote;
    return Object;
}
} // namespace

Json IntervalToJson(const CInterval& Interval)
{
    Json Object = Json::object();
    Object["cents"] = Interval.m_dCents;
    if (Interval.HasRatio())
        Object["ratio"] = Interval.ToText();
    return Object;
}

Json MatrixToJson(const CIntervalMatrix& Matrix)
{
    // A note means Make set m_nDegrees to 0 and left the rows empty, so no partial data is
    // written.
    if (!Matrix.m_strNote.empty())
        return NoteOnly(Matrix.m_strNote);
    Json Object = Json::object();
    Object["degrees"] = Matrix.m_nDegrees;
    Object["tolerance"] = Matrix.m_dToleranceCents;
    Json Rows = Json::array();
    for (const std::vector<CMatrixEntry>& vRow : Matrix.m_vvRows)
    {
        Json Row = Json::array();
        for (const CMatrixEntry& Entry : vRow)
        {
            Json Cell = IntervalToJson(Entry.m_Interval);
            // Only entries without an exact ratio can have a nearest ratio; the error is the
            // entry's cents minus the nearest ratio's cents, so 300 cents near 19/16 (297.513)
            // gives +2.487.
            if (Entry.m_Nearest)
            {
                Cell["nearest"] = Entry.m_Nearest->ToText();
                Cell["error"] = Entry.m_dError;
            }
            Row.push_back(std::move(Cell));
        }
        Rows.push_back(std::move(Row));
    }
    Object["rows"] = std::move(Rows);
    return Object;
}

Json ModesToJson(const CScaleModes& Modes)
{
    if (!Modes.m_strNote.empty())
        return NoteOnly(Modes.m_strNote);
    Json Object = Json::object();
    Json Steps = Json::array();
    for (const CInterval& Step : Modes.m_vSteps)
        Steps.push_back(IntervalToJson(Step));
    Object["steps"] = std::move(Steps);
    // Written straight from the vector of doubles, largest first; the per-size counts are not
    // written.
    Object["step_sizes"] = Modes.m_vdStepSizes;
    Object["pattern"] = Modes.m_strPattern;
    Object["signature"] = Modes.m_strSignature;
    Json List = Json::array();
    for (const CScaleMode& Mode : Modes.m_vModes)
    {
        Json Item = Json::object();
        Item["degree"] = Mode.m_nDegree;
        Item["pattern"] = Mode.m_strPattern;
        Json Degrees = Json::array();
        for (const CInterval& Degree : Mode.m_vDegrees)
            Degrees.push_back(IntervalToJson(Degree));
        Item["degrees"] = std::move(Degrees);
        List.push_back(std::move(Item));
    }
    Object["modes"] = std::move(List);
    return Object;
}

Json LatticeToJson(const CScaleLattice& Lattice)
{
    if (!Lattice.m_strNote.empty())
        return NoteOnly(Lattice.m_strNote);
    Json Object = Json::object();
    Object["primes"] = Lattice.m_vnPrimes;
    Json Points = Json::array();
    for (const CLatticePoint& Point : Lattice.m_vPoints)
    {
        Json Item = Json::object();
        Item["degree"] = Point.m_nDegree;
        Item["ratio"] = Point.m_Ratio.ToText();
        Json Exponents = Json::object();
        // All three axes, 3, 5 and 7, are written as string keys even when an exponent is 0, so a
        // reader can index them without checking.
        for (std::size_t i = 0; i < std::size(LATTICE_PRIMES); ++i)
            Exponents[std::to_string(LATTICE_PRIMES[i])] = Point.m_anExponents[i];
        Item["exponents"] = std::move(Exponents);
        Json Factors = Json::object();
        // Lists each odd prime with a nonzero exponent, primes above 7 included; the unison gives
        // an empty object.
        for (const auto& [nPrime, nExponent] : Point.m_vFactors)
            Factors[std::to_string(nPrime)] = nExponent;
        Item["factors"] = std::move(Factors);
        Item["within_7_limit"] = Point.m_bWithinSevenLimit;
        Points.push_back(std::move(Item));
    }
    Object["points"] = std::move(Points);
    Json Edges = Json::array();
    for (const CLatticeEdge& Edge : Lattice.m_vEdges)
    {
        Json Item = Json::object();
        Item["from"] = Edge.m_nFrom;
        Item["to"] = Edge.m_nTo;
        // The step is written as its ratio text ("3/2", "5/4", "7/4") rather than as the prime.
        Item["step"] = LatticeStepText(Edge.m_nPrime);
        Edges.push_back(std::move(Item));
    }
    Object["edges"] = std::move(Edges);
    return Object;
}

Json ComparisonToJson(const CScaleComparison& Comparison)
{
    Json Object = Json::object();
    Json Degrees = Json::array();
    for (const CComparedDegree& Degree : Comparison.m_vDegrees)
    {
        Json Item = Json::object();
        Item["degree"] = Degree.m_nDegree;
        // A degree beyond one scale's count lacks that key, and "apart" is present only when both
        // keys are.
        if (Degree.m_dFirst)
            Item["first"] = *Degree.m_dFirst;
        if (Degree.m_dSecond)
            Item["second"] = *Degree.m_dSecond;
        if (Degree.m_dApart)
            Item["apart"] = *Degree.m_dApart;
        Degrees.push_back(std::move(Item));
    }
    Object["degrees"] = std::move(Degrees);
    // "largest" is the greatest absolute distance and "mean" the average absolute distance, both
    // over the degrees present in both scales.
    Object["largest"] = Comparison.m_dLargestApart;
    Object["mean"] = Comparison.m_dMeanApart;
    return Object;
}
} // namespace quenbar
