/*
 * Builds repeatable scale collections and file text for the benchmarks. Each public function seeds
 * its own generator with a fixed value, so the same count always gives the same data. Datasets
 * come in five shapes chosen by index: some are written as file text and parsed back, others are
 * built from equal temperament plus formulas. The writer-shaped collection gives every note an
 * absolute formula and takes only names and metadata from the varied shapes. The text helpers
 * build a minimal multi-scale file or return what a collection writes.
 */
#include "VariedDatasets.h"

#include <cstdint>
#include <sstream>
#include <vector>

#include "scale/TuningMath.h"
#include "tunfile/CLineReader.h"
#include "tunfile/DatasetFile.h"

namespace quenbar::bench
{
namespace
{
// A small generator of its own, so the data is the same with every library.
class CRandom
{
public:
    explicit CRandom(std::uint64_t nSeed) : m_nState(nSeed) {}
    // Advances a 64-bit linear congruential state, which wraps on overflow, and returns its top 31
    // bits.
    std::uint32_t Next()
    {
        m_nState = m_nState * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(m_nState >> 33);
    }
    // Takes the remainder of Next, giving 0 to nLimit-1; nLimit must be positive, because 0 would
    // divide by zero.
    int Below(int nLimit) { return static_cast<int>(Next() % static_cast<std::uint32_t>(nLimit)); }
    double Between(double dLow, double dHigh)
    {
        return dLow + (dHigh - dLow) * (Next() / 4294967296.0);
    }

private:
    std::uint64_t m_nState;
};

// Parses the text into a formula for nNote and adds it only when parsing succeeds, so a text the
// parser rejects is dropped silently.
void AddFormula(CScaleDataset& Dataset, int nNote, const std::string& strText)
{
    CTuningFormula Formula;
    Formula.m_nNote = nNote;
    if (Formula.Parse(strText))
        Dataset.AddFormula(Formula);
}

// Parses the text with ReadFromStream into a fresh dataset; the result of the read is not checked.
CScaleDataset ReadOne(const std::string& strText)
{
    std::istringstream Stream(strText);
    CLineReader Reader;
    CScaleDataset Dataset;
    ReadFromStream(Dataset, Stream, Reader);
    return Dataset;
}

CScaleDataset MakeDataset(int nIndex, CRandom& Random)
{
    CScaleDataset Dataset;
    // The index picks the shape in turn: 0, 5, 10 get whole-cent text, 1, 6 exact text, 2, 7
    // formulas, 3, 8 a key map, and 4, 9 equal temperament at another pitch.
    switch (nIndex % 5)
    {
    case 0:
    {
        // Whole cents, as a version 0 file gives them: 128 rebuilt formulas.
        std::string strText = "[Tuning]\n";
        // Below(41) gives 0 to 40, so each note lands within 20 cents of 100 per step; note 3, for
        // example, lands between 280 and 320.
        for (int n = 0; n < NOTE_COUNT; ++n)
            strText += "Note " + std::to_string(n) + " = " +
                       std::to_string(100 * n + Random.Below(41) - 20) + "\n";
        Dataset = ReadOne(strText);
        break;
    }
    case 1:
    {
        // Fractional cents repeating by the octave.
        std::string strText = "[Exact Tuning]\nBaseFreq = 8.1757989156\n";
        // Only notes 0 to 12 are written, each as 100*n cents followed by random digits after the
        // point.
        for (int n = 0; n <= 12; ++n)
            strText += "Note " + std::to_string(n) + " = " + std::to_string(100 * n) + "." +
                       std::to_string(Random.Below(1000000)) + "\n";
        Dataset = ReadOne(strText);
        break;
    }
    case 2:
    {
        // A few functional formulas on equal temperament.
        Dataset.InitEqualTemperament(57 + Random.Below(12), Random.Between(400.0, 480.0));
        // Adds 5 to 20 formulas on notes 12 to 111, cycling through four formula forms by i.
        const int nFormulas = 5 + Random.Below(16);
        for (int i = 0; i < nFormulas; ++i)
        {
            const int nNote = 12 + Random.Below(100);
            switch (i % 4)
            {
            case 0:
                AddFormula(Dataset, nNote,
                           "#=60 *" + std::to_string(2 + Random.Below(7)) + " /" +
                               std::to_string(1 + Random.Below(6)));
                break;
            case 1:
                AddFormula(Dataset, nNote, "#>-1 %" + std::to_string(Random.Below(200)) + ".5");
                break;
            case 2:
                AddFormula(Dataset, nNote, "#>-12 *2 ~" + std::to_string(1 + Random.Below(20)));
                break;
            default:
                AddFormula(Dataset, nNote, "+" + std::to_string(Random.Below(5)) + ".25");
                break;
            }
        }
        break;
    }
    case 3:
    {
        // A keyboard map with a loop.
        Dataset.InitEqualTemperament(69, 440.0);
        AddFormula(Dataset, 64, "#=60 *5 /4");
        // A 12-key loop mapped by fifths: key k plays (7k) mod 12, so key 1 plays 7 and key 2
        // plays 2.
        Dataset.m_nLoopSize = 12;
        for (int k = 0; k < 12; ++k)
            Dataset.m_vnKeyMap[static_cast<std::size_t>(k)] = (k * 7) % 12;
        break;
    }
    default:
        // Equal temperament at another pitch.
        Dataset.InitEqualTemperament(69, Random.Between(415.0, 466.0));
        break;
    }

    Dataset.m_strName = "Scale " + std::to_string(nIndex);
    Dataset.m_strAuthor = "Author " + std::to_string(Random.Below(50));
    // Only even indexes get the longer metadata, so index 1 gets none of it.
    if (nIndex % 2 == 0)
    {
        Dataset.m_strDescription = "A varied dataset with \"quotes\", a tab\tand more text";
        Dataset.m_strDate = "2024-01-" + std::to_string(10 + Random.Below(18));
        Dataset.m_lstKeyword = {"benchmark", "varied"};
        Dataset.m_lstComposition = {"Band|Album|Title|1999|"};
    }
    // Gives a channel range from a random first channel up to 16, such as "5-16"; index 6 gets
    // both this and the even-index metadata.
    if (nIndex % 3 == 0)
        Dataset.SetChannelAssignment(std::to_string(1 + Random.Below(16)) + "-16");
    return Dataset;
}
} // namespace

CScaleCollection MakeWriterShapedCollection(int nCount)
{
    CRandom Random(20261217);
    CScaleCollection Collection;
    for (int i = 0; i < nCount; ++i)
    {
        // Cents with every bit of a double in use, so the formulas the writer
        // derives from them carry 17-digit numbers.
        std::vector<double> vdCents(NOTE_COUNT);
        // Each step adds at least 20 cents, so the cents rise strictly from note to note.
        double dCents = Random.Between(-50.0, 50.0);
        for (double& d : vdCents)
        {
            d = dCents;
            dCents += Random.Between(20.0, 180.0);
        }
        CScaleDataset Dataset;
        Dataset.InitEqualTemperament(0, NOTE0_FREQ * Random.Between(0.9, 1.1));
        for (int n = 0; n < NOTE_COUNT; ++n)
        {
            CTuningFormula Formula;
            // Formulas are added from the highest note down, and each one takes the cents stored
            // at its own note index.
            Formula.m_nNote = NOTE_COUNT - 1 - n;
            Formula.m_Param1 = CFormulaParam(PARAM_ABS_NOTE, 0, 0.0);
            Formula.m_dCents = vdCents[static_cast<std::size_t>(Formula.m_nNote)];
            Dataset.AddFormula(Formula);
        }
        // MakeDataset draws from the same generator, so its draws shift the cents of every later
        // dataset; only its names and metadata are kept.
        CScaleDataset Varied = MakeDataset(i, Random);
        Dataset.m_strName = Varied.m_strName;
        Dataset.m_strAuthor = Varied.m_strAuthor;
        Dataset.m_strDescription = Varied.m_strDescription;
        Dataset.m_strDate = Varied.m_strDate;
        Dataset.m_lstKeyword = Varied.m_lstKeyword;
        Dataset.m_lstComposition = Varied.m_lstComposition;
        Dataset.m_lstChannelRanges = Varied.m_lstChannelRanges;
        Collection.m_lstDatasets.push_back(Dataset);
    }
    return Collection;
}

// Uses its own seed, so these datasets do not follow the same draws as the writer-shaped ones.
CScaleCollection MakeVariedCollection(int nCount)
{
    CRandom Random(20240101);
    CScaleCollection Collection;
    for (int i = 0; i < nCount; ++i)
        Collection.m_lstDatasets.push_back(MakeDataset(i, Random));
    return Collection;
}

std::string MinimalDatasetsText(int nCount)
{
    CRandom Random(20261218);
    // Each scale is a minimal block: format tag and version, a name, equal temperament on note 69
    // at 415 to 466, and one formula on note 64.
    std::string strText = ";\n; Small scales\n;\n";
    for (int i = 0; i < nCount; ++i)
    {
        strText += "\n[Scale Begin]\nFormat = \"";
        strText += FORMAT_TAG;
        strText += "\"\nFormatVersion = 200\n[Info]\nName = \"Scale " + std::to_string(i) +
                   "\"\n[Functional Tuning]\nInitEqual = (69, " +
                   std::to_string(415 + Random.Below(52)) + ")\nNote 64 = \"#=60 *5 /4\"\n" +
                   "[Scale End]\n";
    }
    return strText;
}

std::string CollectionText(CScaleCollection& Collection)
{
    std::ostringstream Stream;
    // Returns the text WriteToStream produces for the collection when given FORMAT_VERSION_0 and
    // FORMAT_VERSION_2.
    Collection.WriteToStream(Stream, FORMAT_VERSION_0, FORMAT_VERSION_2);
    return Stream.str();
}
} // namespace quenbar::bench
