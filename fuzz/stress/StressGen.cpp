// Writes the stress files of scripts/stress.sh into a folder: inputs far larger
// or stranger than any real tuning file, each of which the reader must answer
// with a dataset or a message, in time and memory proportional to its size.
//
//   quenbar_stressgen FOLDER

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scale/CScaleDataset.h"
#include "tunfile/CScaleCollection.h"

namespace fs = std::filesystem;
using namespace quenbar;

namespace
{
// One mebibyte: the size of the chunk buffers and the unit of the large file sizes that main
// passes in.
constexpr std::size_t MEGABYTE = 1024 * 1024;

// Creates files in one folder and remembers whether any creation or write failed, so that main
// goes on writing the rest and reports failure only in its exit code.
class CStressWriter
{
public:
    explicit CStressWriter(fs::path Folder) : m_Folder(std::move(Folder)) {}

    // Opens strName in the folder for binary writing and truncates any older file. A stream that
    // fails to open is still returned in its failed state, so callers write into it without
    // checking and Finish reports it.
    std::ofstream Create(const std::string& strName)
    {
        std::ofstream Stream(m_Folder / strName, std::ios::binary | std::ios::trunc);
        if (!Stream)
        {
            std::fprintf(stderr, "cannot create %s\n", (m_Folder / strName).c_str());
            m_bFailed = true;
        }
        return Stream;
    }

    // Writes a small file in one step: create it, write all of strText, then check it through
    // Finish.
    void WriteText(const std::string& strName, const std::string& strText)
    {
        std::ofstream Stream = Create(strName);
        Stream << strText;
        Finish(Stream, strName);
    }

    void Finish(std::ofstream& Stream, const std::string& strName)
    {
        // Closing first flushes what is still buffered, so a write error that shows up only at the
        // flush is caught by the check below.
        Stream.close();
        if (!Stream)
        {
            std::fprintf(stderr, "error writing %s\n", strName.c_str());
            m_bFailed = true;
        }
    }

    bool Failed() const { return m_bFailed; }

private:
    fs::path m_Folder;
    // Set by any failed create or write and never cleared.
    bool m_bFailed = false;
};

/// One line of nBytes with no line end at all: a section head whose name is
/// the whole file, so the reader must trim, lower-case and look it up.
void WriteNoLineEnd(CStressWriter& Writer, const std::string& strName, std::size_t nBytes)
{
    std::ofstream Stream = Writer.Create(strName);
    const std::string strChunk(MEGABYTE, 'a');
    Stream << '[';
    // Two bytes go to the brackets, so the file is exactly nBytes long: for 10 MB, '[' plus
    // 10485758 letters plus ']' make 10485760 bytes.
    std::size_t nLeft = nBytes - 2;
    while (nLeft > 0)
    {
        // Writes at most one chunk at a time, so memory stays at one megabyte whatever nBytes is;
        // the last part is shorter when nBytes - 2 is not a whole number of megabytes.
        const std::size_t nPart = std::min(nLeft, strChunk.size());
        Stream.write(strChunk.data(), static_cast<std::streamsize>(nPart));
        nLeft -= nPart;
    }
    Stream << ']';
    Writer.Finish(Stream, strName);
}

// Writes nLines comment lines ending in CRLF and nothing else, each one different by its index.
void WriteComments(CStressWriter& Writer, const std::string& strName, int nLines)
{
    std::ofstream Stream = Writer.Create(strName);
    for (int i = 0; i < nLines; ++i)
        Stream << "; comment line " << i << " of a file that holds nothing else\r\n";
    Writer.Finish(Stream, strName);
}

// Writes nBytes zero bytes, one megabyte at a time as WriteNoLineEnd does; a size of 0 gives an
// empty file.
void WriteNulBytes(CStressWriter& Writer, const std::string& strName, std::size_t nBytes)
{
    std::ofstream Stream = Writer.Create(strName);
    const std::string strChunk(MEGABYTE, '\0');
    for (std::size_t nLeft = nBytes; nLeft > 0;)
    {
        const std::size_t nPart = std::min(nLeft, strChunk.size());
        Stream.write(strChunk.data(), static_cast<std::streamsize>(nPart));
        nLeft -= nPart;
    }
    Writer.Finish(Stream, strName);
}

/// A small dataset of one of four kinds, as other programs write them by hand.
std::string CompactDataset(int i)
{
    std::string strText = "[Scale Begin]\r\nFormat = \"Orvelia-TUN\"\r\nFormatVersion = 200\r\n"
                          "[Info]\r\nName = \"Stress scale " +
                          std::to_string(i) + "\"\r\nKeyword = \"stress\"\r\n";
    // i % 16 + 1 cycles the channel through 1 to 16.
    strText += "[Assignment]\r\nMIDIChannel = \"" + std::to_string(i % 16 + 1) + "\"\r\n";
    // i % 4 picks the kind, so consecutive datasets cycle through the functional, exact, plain and
    // editor-specifics kinds.
    switch (i % 4)
    {
    case 0:
        // The frequency in InitEqual runs from 430 to 449 with i, for example 438 when i is 8.
        strText += "[Functional Tuning]\r\nInitEqual = (69, " + std::to_string(430 + i % 20) +
                   ")\r\nNote 60 = \"#>-1 *1.5 ~5\"\r\nNote 1 = \"#=0 %100.5\"\r\n"
                   "[Mapping]\r\nLoopSize = 12\r\nKeyboard 1 = 2\r\n";
        break;
    case 1:
        strText += "[Exact Tuning]\r\nBaseFreq = 8.175798915643707\r\n";
        // Thirteen notes, 0 to 12. Dataset 8 writes Note 3 = 301.25, since 8 % 7 is 1.
        for (int n = 0; n <= 12; ++n)
            strText +=
                "Note " + std::to_string(n) + " = " + std::to_string(n * 100 + i % 7) + ".25\r\n";
        break;
    case 2:
        strText += "[Tuning]\r\n";
        // Twelve whole-number notes, 0 to 11, each offset by i % 11.
        for (int n = 0; n < 12; ++n)
            strText +=
                "Note " + std::to_string(n) + " = " + std::to_string(n * 100 + i % 11) + "\r\n";
        break;
    // Covers i % 4 == 3: an [Editor Specifics] section with free text, placed ahead of a
    // functional section.
    default:
        strText += "[Editor Specifics]\r\nanything at all\r\n[Functional Tuning]\r\n"
                   "Note 69 = \"!441\"\r\n";
        break;
    }
    return strText + "[Scale End]\r\n";
}

void WriteCompactMsf(CStressWriter& Writer, const std::string& strName, int nDatasets)
{
    std::ofstream Stream = Writer.Create(strName);
    Stream << ";\r\n; This is an Orvelia multiple scales file\r\n;\r\n";
    // A comment line of ';' followed by 70 '=' signs, written before each dataset with a blank
    // line on each side.
    const std::string strSeparator = ";" + std::string(70, '=') + "\r\n";
    for (int i = 0; i < nDatasets; ++i)
        Stream << "\r\n" << strSeparator << "\r\n" << CompactDataset(i);
    Writer.Finish(Stream, strName);
}

/// The editor's own output: a collection saved through the library writer.
void WriteLibraryMsf(CStressWriter& Writer, const std::string& strName, int nDatasets)
{
    CScaleCollection Collection;
    for (int i = 0; i < nDatasets; ++i)
    {
        CScaleDataset Dataset;
        Dataset.m_strName = "Written scale " + std::to_string(i);
        // Both arguments vary with i, the first from 60 to 71 and the second from 250 to 299, so
        // that neighbouring datasets differ.
        Dataset.InitEqualTemperament(60 + i % 12, 250.0 + i % 50);
        CTuningFormula Formula;
        Formula.m_nNote = 61;
        // A formula that fails to parse is left out and the dataset is kept; the count after '~'
        // runs from 0 to 29.
        if (Formula.Parse("#>-1 *1.0625 ~" + std::to_string(i % 30)))
            Dataset.AddFormula(Formula);
        Dataset.SetChannelAssignment(std::to_string(i % 16 + 1));
        Collection.m_lstDatasets.push_back(Dataset);
    }
    // The file is created only after every dataset has been built in memory, and the library
    // writer then fills it.
    std::ofstream Stream = Writer.Create(strName);
    // A refused write is reported on stderr with the collection's message; Finish still checks the
    // stream itself.
    if (!Collection.WriteToStream(Stream, 0, 200))
        std::fprintf(stderr, "%s: %s\n", strName.c_str(), Collection.m_Error.GetError().c_str());
    Writer.Finish(Stream, strName);
}

/// One dataset that opens every section head thousands of times. [Scale End]
/// comes once, at the end, since it closes the dataset; the reserved head
/// [_DataSet_], always refused, ends a second variant.
void WriteRepeatedHeads(CStressWriter& Writer, const std::string& strName, int nRounds,
                        bool bEndWithReserved)
{
    std::ofstream Stream = Writer.Create(strName);
    // This file uses bare '\n' line ends where the other generators use CRLF, so both kinds of
    // line end get read.
    Stream << "[Scale Begin]\nFormat = \"Orvelia-TUN\"\nFormatVersion = 200\n";
    // Each round reopens [Scale Begin] and eight other section heads inside the one open dataset,
    // so 10000 rounds give 90000 heads.
    for (int i = 0; i < nRounds; ++i)
    {
        Stream << "[Scale Begin]\nFormatVersion = 200\n"
               << "[Info]\nName = \"round " << i << "\"\nKeyword = \"k" << i << "\"\n"
               << "[Editor Specifics]\nfree text " << i << "\n"
               << "[Tuning]\nNote 1 = " << 100 + i % 3 << "\n"
               << "[Exact Tuning]\nNote 1 = 100.5\nBaseFreq = 8.2\n"
               << "[Functional Tuning]\nNote 2 = \"#>-1 %100\"\n"
               << "[Mapping]\nLoopSize = 12\nKeyboard 1 = 1\n"
               << "[Assignment]\nMIDIChannel = \"1-16\"\n"
               << "[Some Other Section]\nanything\n";
    }
    // The reserved head comes after every round, just before [Scale End].
    if (bEndWithReserved)
        Stream << "[_DataSet_]\n";
    Stream << "[Scale End]\n";
    Writer.Finish(Stream, strName);
}

/// A dataset whose one formula line carries strText.
std::string FormulaDataset(const std::string& strFormula)
{
    return "[Scale Begin]\nFormat = \"Orvelia-TUN\"\nFormatVersion = 200\n"
           "[Functional Tuning]\nInitEqual = (69, 440)\nNote 60 = \"" +
           strFormula + "\"\n[Scale End]\n";
}

// Turns a formula or number into part of a file name. Lower-case letters, digits and dots stay,
// '-' becomes 'm', '+' becomes 'p' and every other character becomes '_'. So "-1e308" becomes
// "m1e308" and "#=2147483647" becomes "__2147483647".
std::string FileSafe(const std::string& strText)
{
    std::string strName;
    for (char ch : strText)
    {
        if ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '.')
            strName += ch;
        else if (ch == '-')
            strName += 'm';
        else if (ch == '+')
            strName += 'p';
        else
            strName += '_';
    }
    return strName;
}

/// Every formula operator with extreme numbers the format accepts, and with
/// the texts it refuses ('nan', 'inf', '1e999', '0x1p3'), one small file each;
/// the refused texts also in every other place a float is read.
void WriteFormulaExtremes(CStressWriter& Writer)
{
    // Extreme finite values: the largest double, the smallest normal double, subnormal values of
    // both signs, negative zero and zero.
    const std::vector<std::string> vstrNumbers = {"1e308",
                                                  "-1e308",
                                                  "1.7976931348623157e308",
                                                  "2.2250738585072014e-308",
                                                  "4.9406564584124654e-324",
                                                  "-4.9e-324",
                                                  "1e-320",
                                                  "-0",
                                                  "0"};
    const std::vector<std::string> vstrRefused = {"nan", "inf", "1e999", "0x1p3"};
    const std::vector<std::string> vstrOperators = {"!", "#", "*", "/", "%", "+"};
    // For each of six operators this writes nine accepted and four refused numbers, 78 files in
    // all. "%-1e308", for example, goes to formula-cents-m1e308.tun.
    for (const std::string& strOperator : vstrOperators)
    {
        // The operator's word is used in the file name because FileSafe would turn each operator
        // character into '_'.
        const std::string strOp = strOperator == "!"   ? "rescale"
                                  : strOperator == "#" ? "param1"
                                  : strOperator == "*" ? "mul"
                                  : strOperator == "/" ? "div"
                                  : strOperator == "%" ? "cents"
                                                       : "param2";
        for (const std::string& strNumber : vstrNumbers)
            Writer.WriteText("formula-" + strOp + "-" + FileSafe(strNumber) + ".tun",
                             FormulaDataset(strOperator + strNumber));
        for (const std::string& strNumber : vstrRefused)
            Writer.WriteText("formula-" + strOp + "-refused-" + FileSafe(strNumber) + ".tun",
                             FormulaDataset(strOperator + strNumber));
    }
    // Counts and note operands at and beyond the 32-bit limits.
    const std::vector<std::string> vstrIntegers = {
        "~2147483647",  "~-2147483648",  "~99999999999999999999",
        "#=2147483647", "#>-2147483648", "+>99999999999999999999"};
    for (const std::string& strFormula : vstrIntegers)
        Writer.WriteText("formula-int-" + FileSafe(strFormula) + ".tun",
                         FormulaDataset(strFormula));
    // Everything at once, chained so that each result feeds the next.
    Writer.WriteText("formula-chain.tun",
                     FormulaDataset("#>-1 *1e308 /4.9e-324 %1e308 +-1e308 ~999"));

    // Each refused text also goes into three other places a float is read: BaseFreq, an exact note
    // and the InitEqual frequency, 12 files.
    for (const std::string& strNumber : vstrRefused)
    {
        const std::string strSafe = FileSafe(strNumber);
        Writer.WriteText("float-basefreq-refused-" + strSafe + ".tun",
                         "[Exact Tuning]\nBaseFreq = " + strNumber + "\nNote 0 = 0\n");
        Writer.WriteText("float-note-refused-" + strSafe + ".tun",
                         "[Exact Tuning]\nNote 5 = " + strNumber + "\n");
        Writer.WriteText("float-initequal-refused-" + strSafe + ".tun",
                         "[Scale Begin]\nFormatVersion = 200\n[Functional Tuning]\n"
                         "InitEqual = (69, " +
                             strNumber + ")\n[Scale End]\n");
    }
    // The accepted numbers go into BaseFreq and InitEqual, 18 files; an exact note gets only
    // 1e308, just below.
    for (const std::string& strNumber : vstrNumbers)
    {
        Writer.WriteText("float-basefreq-" + FileSafe(strNumber) + ".tun",
                         "[Exact Tuning]\nBaseFreq = " + strNumber + "\nNote 0 = 0\n");
        Writer.WriteText("float-initequal-" + FileSafe(strNumber) + ".tun",
                         "[Scale Begin]\nFormatVersion = 200\n[Functional Tuning]\n"
                         "InitEqual = (69, " +
                             strNumber + ")\n[Scale End]\n");
    }
    Writer.WriteText("float-note-1e308.tun", "[Exact Tuning]\nNote 5 = 1e308\n");
    Writer.WriteText("int-note-beyond-32-bit.tun", "[Tuning]\nNote 5 = 99999999999999999999\n");
    Writer.WriteText("initequal-base-note-min.tun",
                     "[Scale Begin]\nFormatVersion = 200\n[Functional Tuning]\n"
                     "InitEqual = (-2147483648, 440)\n[Scale End]\n");
}
} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 marks wrong usage, kept apart from the 1 that marks a failed file.
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: quenbar_stressgen FOLDER\n");
        return 2;
    }
    const fs::path Folder(argv[1]);
    std::error_code Error;
    // An error here is not reported directly: if the folder could not be made, each Create fails
    // and the exit code becomes 1.
    fs::create_directories(Folder, Error);
    CStressWriter Writer(Folder);

    WriteNoLineEnd(Writer, "no-line-end-10mb.tun", 10 * MEGABYTE);
    WriteNoLineEnd(Writer, "no-line-end-100mb.tun", 100 * MEGABYTE);
    WriteComments(Writer, "comments-100k.tun", 100000);
    WriteComments(Writer, "comments-1m.tun", 1000000);
    WriteNulBytes(Writer, "nul-10mb.tun", 10 * MEGABYTE);
    WriteNulBytes(Writer, "nul-100mb.tun", 100 * MEGABYTE);
    WriteCompactMsf(Writer, "datasets-10k.msf", 10000);
    WriteCompactMsf(Writer, "datasets-100k.msf", 100000);
    WriteLibraryMsf(Writer, "datasets-written-10k.msf", 10000);
    WriteRepeatedHeads(Writer, "repeated-heads-1k.tun", 1000, false);
    WriteRepeatedHeads(Writer, "repeated-heads-10k.tun", 10000, false);
    WriteRepeatedHeads(Writer, "repeated-heads-reserved.tun", 5000, true);
    // The many small formula and float files come after the large ones; every file is attempted
    // even when an earlier one failed.
    WriteFormulaExtremes(Writer);
    // Returns 1 when any file could not be created or written, 0 otherwise.
    return Writer.Failed() ? 1 : 0;
}
