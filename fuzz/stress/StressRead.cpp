// Reads one stress file through the library as the editor does (a .msf through
// the collection, anything else as one tuning file), saves what it read beside
// it as the editor saves, reads the save back and removes it, and prints one
// line: the result, the message, the time of each step and the peak memory of
// the process after reading and at the end.
//
//   quenbar_stressread FILE

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "scale/CScaleDataset.h"
#include "tunfile/CScaleCollection.h"
#include "tunfile/DatasetFile.h"

using namespace quenbar;
using Clock = std::chrono::steady_clock;

namespace
{
// Wall time from Start to now in milliseconds, taken from the steady clock so that changes to the
// system clock do not distort it.
double MillisecondsSince(Clock::time_point Start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - Start).count();
}

// The peak resident size of this process so far, from getrusage. Being a peak, it never falls, so
// a later call reports at least what an earlier one did.
long PeakKilobytes()
{
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    return Usage.ru_maxrss;
}

/// A message fit for one line of the report.
std::string Shorten(std::string strText)
{
    // Tabs and line ends become spaces, because the report separates its fields with tabs.
    for (char& ch : strText)
    {
        if (ch == '\n' || ch == '\r' || ch == '\t')
            ch = ' ';
    }
    // A 300-character message, for example, is cut to its first 120 characters followed by "...".
    return strText.size() > 120 ? strText.substr(0, 120) + "..." : strText;
}

// The report of one run. An empty strSave or strReread means that step did not run, and main then
// leaves it out of the line.
struct SOutcome
{
    std::string strResult;
    std::string strMessage;
    double dReadMs = 0;
    long nReadPeakKb = 0;
    std::string strSave;
    double dSaveMs = 0;
    std::string strReread;
    double dRereadMs = 0;
};

SOutcome ReadCollection(const std::string& strPath)
{
    SOutcome Outcome;
    CScaleCollection Collection;
    Clock::time_point Start = Clock::now();
    const int nResult = Collection.ReadFromFile(strPath);
    Outcome.dReadMs = MillisecondsSince(Start);
    // The peak is taken right after reading, before the save and the reread can raise it.
    Outcome.nReadPeakKb = PeakKilobytes();
    Outcome.strResult = std::to_string(nResult) + " (" +
                        std::to_string(Collection.m_lstDatasets.size()) + " datasets)";
    Outcome.strMessage = Collection.m_Error.GetError();
    // With no dataset read there is nothing to save, so only the read is reported.
    if (Collection.m_lstDatasets.empty())
        return Outcome;

    // The save goes beside the input under an added extension; ending in .msf keeps it a
    // collection.
    const std::string strSaved = strPath + ".saved.msf";
    Start = Clock::now();
    const bool bSaved = Collection.WriteToFile(strSaved, 0, 200);
    Outcome.dSaveMs = MillisecondsSince(Start);
    Outcome.strSave = bSaved ? "ok" : "refused: " + Collection.m_Error.GetError();
    if (!bSaved)
        return Outcome;

    CScaleCollection Reread;
    Start = Clock::now();
    const int nReread = Reread.ReadFromFile(strSaved);
    Outcome.dRereadMs = MillisecondsSince(Start);
    // The saved file is removed after the reread whatever its result, so repeated runs leave no
    // files behind.
    std::filesystem::remove(strSaved);
    // The round trip should give back as many datasets as were read; when the counts differ, the
    // reread's message is added.
    Outcome.strReread =
        std::to_string(nReread) + (nReread == static_cast<int>(Collection.m_lstDatasets.size())
                                       ? " (same count)"
                                       : " (COUNT DIFFERS) " + Reread.m_Error.GetError());
    return Outcome;
}

SOutcome ReadDataset(const std::string& strPath)
{
    SOutcome Outcome;
    CScaleDataset Dataset;
    Clock::time_point Start = Clock::now();
    const int nResult = ReadFromFile(Dataset, strPath);
    Outcome.dReadMs = MillisecondsSince(Start);
    Outcome.nReadPeakKb = PeakKilobytes();
    Outcome.strResult = std::to_string(nResult);
    Outcome.strMessage = Dataset.m_Error.GetError();
    // Only a result of 1 counts as a dataset read well enough to save.
    if (nResult != 1)
        return Outcome;

    const std::string strSaved = strPath + ".saved.tun";
    Start = Clock::now();
    const bool bSaved = WriteToFile(Dataset, strSaved, 0, 200);
    Outcome.dSaveMs = MillisecondsSince(Start);
    Outcome.strSave = bSaved ? "ok" : "refused: " + Dataset.m_Error.GetError();
    if (!bSaved)
        return Outcome;

    CScaleDataset Reread;
    Start = Clock::now();
    const int nReread = ReadFromFile(Reread, strSaved);
    Outcome.dRereadMs = MillisecondsSince(Start);
    std::filesystem::remove(strSaved);
    Outcome.strReread =
        std::to_string(nReread) + (nReread == 1 ? "" : " " + Reread.m_Error.GetError());
    return Outcome;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: quenbar_stressread FILE\n");
        return 2;
    }
    const std::string strPath = argv[1];
    std::error_code Error;
    // A size that cannot be read is printed as 0 bytes, so the report still goes out.
    const auto nBytes = std::filesystem::file_size(strPath, Error);
    // Only the .msf extension selects the collection reader; every other file goes through the
    // single-dataset reader.
    const bool bMsf = std::filesystem::path(strPath).extension() == ".msf";
    const SOutcome Outcome = bMsf ? ReadCollection(strPath) : ReadDataset(strPath);

    std::printf("%s\t%llu bytes\tresult %s\t\"%s\"\tread %.0f ms", strPath.c_str(),
                static_cast<unsigned long long>(Error ? 0 : nBytes), Outcome.strResult.c_str(),
                Shorten(Outcome.strMessage).c_str(), Outcome.dReadMs);
    // The save and reread fields are printed only when those steps ran.
    if (!Outcome.strSave.empty())
        std::printf("\tsave %s %.0f ms", Shorten(Outcome.strSave).c_str(), Outcome.dSaveMs);
    if (!Outcome.strReread.empty())
        std::printf("\treread %s %.0f ms", Shorten(Outcome.strReread).c_str(), Outcome.dRereadMs);
    std::printf("\tpeak %ld KB after reading, %ld KB at the end\n", Outcome.nReadPeakKb,
                PeakKilobytes());
    // Always returns 0, because the outcome is in the printed line, not in the exit code.
    return 0;
}
