// Reading and writing a multiple-scale file of varied datasets, beside the
// same bytes split by std::getline and written by std::ofstream, and the peak
// memory of a large collection.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SpawnQuietly.h"
#include "VariedDatasets.h"
#include "tunfile/CLineReader.h"
#include "tunfile/CScaleCollection.h"
#include "tunfile/ReadingHeap.h"

extern char** environ;

namespace
{
namespace fs = std::filesystem;
using quenbar::CLineReader;
using quenbar::CScaleCollection;
using quenbar::FORMAT_VERSION_0;
using quenbar::FORMAT_VERSION_2;

constexpr int DATASET_COUNT = 1000;
constexpr int MEMORY_DATASET_COUNT = 10000;

struct SFixture
{
    SFixture()
        : Collection(quenbar::bench::MakeVariedCollection(DATASET_COUNT)),
          strText(quenbar::bench::CollectionText(Collection)),
          Folder(fs::temp_directory_path() / ("quenbar-bench-" + std::to_string(::getpid())))
    {
        fs::create_directories(Folder);
        Collection.WriteToFile((Folder / "varied.msf").string(), FORMAT_VERSION_0,
                               FORMAT_VERSION_2);
        std::istringstream Lines(strText);
        std::string strLine;
        while (std::getline(Lines, strLine))
            vstrLines.push_back(strLine);
    }
    ~SFixture() { fs::remove_all(Folder); }

    CScaleCollection Collection;
    std::string strText;
    std::vector<std::string> vstrLines;
    fs::path Folder;
};

SFixture& Fixture()
{
    static SFixture s_Fixture;
    return s_Fixture;
}

void ReportRates(benchmark::State& State, std::size_t nBytes)
{
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * nBytes));
    State.counters["datasets/s"] = benchmark::Counter(
        static_cast<double>(State.iterations()) * DATASET_COUNT, benchmark::Counter::kIsRate);
}

void BM_ReadCollection(benchmark::State& State)
{
    const std::string& strText = Fixture().strText;
    for (auto _ : State)
    {
        auto pCollection = std::make_unique<CScaleCollection>();
        std::istringstream Stream(strText);
        CLineReader Reader;
        const int nRead = pCollection->ReadFromStream(Stream, Reader);
        if (nRead != DATASET_COUNT)
            State.SkipWithError("reading failed");
        benchmark::DoNotOptimize(*pCollection);
        // Freeing the collection is no part of reading the file.
        State.PauseTiming();
        pCollection.reset();
        State.ResumeTiming();
    }
    ReportRates(State, strText.size());
}

void BM_GetlineBaseline(benchmark::State& State)
{
    const std::string& strText = Fixture().strText;
    for (auto _ : State)
    {
        std::istringstream Stream(strText);
        std::string strLine;
        std::size_t nLines = 0;
        while (std::getline(Stream, strLine))
            ++nLines;
        benchmark::DoNotOptimize(nLines);
    }
    ReportRates(State, strText.size());
}

// Only cutting the text into counted lines, as the reader does before any check:
// the share of the read that the line reader sets.
void BM_LineReaderOnly(benchmark::State& State)
{
    const std::string& strText = Fixture().strText;
    for (auto _ : State)
    {
        std::istringstream Stream(strText);
        CLineReader Reader;
        int nLine = 0;
        std::size_t nLines = 0;
        while (Reader.ReadLine(Stream, nLine))
            ++nLines;
        benchmark::DoNotOptimize(nLines);
    }
    ReportRates(State, strText.size());
}

// Reads the file into a collection again and again in this process.
void ReadFileInThisProcess(benchmark::State& State, const std::string& strPath)
{
    for (auto _ : State)
    {
        auto pCollection = std::make_unique<CScaleCollection>();
        if (pCollection->ReadFromFile(strPath) != DATASET_COUNT)
            State.SkipWithError("reading failed");
        benchmark::DoNotOptimize(*pCollection);
        // Freeing the collection is no part of reading the file.
        State.PauseTiming();
        pCollection.reset();
        State.ResumeTiming();
    }
    ReportRates(State, fs::file_size(strPath));
}

void BM_ReadCollectionFile(benchmark::State& State)
{
    ReadFileInThisProcess(State, (Fixture().Folder / "varied.msf").string());
}

void BM_GetlineFileBaseline(benchmark::State& State)
{
    const std::string strPath = (Fixture().Folder / "varied.msf").string();
    for (auto _ : State)
    {
        std::ifstream Stream(strPath, std::ios::binary);
        std::string strLine;
        std::size_t nLines = 0;
        while (std::getline(Stream, strLine))
            ++nLines;
        benchmark::DoNotOptimize(nLines);
    }
    ReportRates(State, fs::file_size(strPath));
}

void BM_WriteCollection(benchmark::State& State)
{
    CScaleCollection& Collection = Fixture().Collection;
    const std::string strPath = (Fixture().Folder / "written.msf").string();
    for (auto _ : State)
    {
        std::ofstream Stream(strPath, std::ios::binary | std::ios::trunc);
        if (!Collection.WriteToStream(Stream, FORMAT_VERSION_0, FORMAT_VERSION_2))
            State.SkipWithError("writing failed");
    }
    ReportRates(State, Fixture().strText.size());
}

void BM_OfstreamBaseline(benchmark::State& State)
{
    const std::vector<std::string>& vstrLines = Fixture().vstrLines;
    const std::string strPath = (Fixture().Folder / "baseline.msf").string();
    for (auto _ : State)
    {
        std::ofstream Stream(strPath, std::ios::binary | std::ios::trunc);
        for (const std::string& strLine : vstrLines)
        {
            Stream.write(strLine.data(), static_cast<std::streamsize>(strLine.size()));
            Stream.put('\n');
        }
    }
    ReportRates(State, Fixture().strText.size());
}

void BM_WriteCollectionFileSafely(benchmark::State& State)
{
    CScaleCollection& Collection = Fixture().Collection;
    const std::string strPath = (Fixture().Folder / "saved.msf").string();
    for (auto _ : State)
    {
        if (!Collection.WriteToFile(strPath, FORMAT_VERSION_0, FORMAT_VERSION_2))
            State.SkipWithError("saving failed");
    }
    ReportRates(State, fs::file_size(strPath));
}

long StatusKilobytes(const char* pszField)
{
    std::ifstream Status("/proc/self/status");
    std::string strLine;
    const std::string strPrefix = std::string(pszField) + ":";
    while (std::getline(Status, strLine))
    {
        if (strLine.rfind(strPrefix, 0) == 0)
            return std::stol(strLine.substr(strPrefix.size()));
    }
    return -1;
}

// Run as "quenbar_bench --measure-memory FILE": reads the file into a collection
// and prints the heap bytes it holds and the growth of the peak resident size.
// A fresh process, so that nothing of the benchmarks before counts.
int MeasureMemory(const char* pszPath)
{
    const long nPeakBefore = StatusKilobytes("VmHWM");
    const std::size_t nHeapBefore = ::mallinfo2().uordblks;
    CScaleCollection Collection;
    const int nRead = Collection.ReadFromFile(pszPath);
    const std::size_t nHeapAfter = ::mallinfo2().uordblks;
    const long nPeakAfter = StatusKilobytes("VmHWM");
    std::printf("%d %zu %ld\n", nRead, nHeapAfter - nHeapBefore, 1024 * (nPeakAfter - nPeakBefore));
    return nRead > 0 ? 0 : 1;
}

// Run as "quenbar_bench --read FILE": what a program that only reads a file
// costs from start to exit, freeing the collection included. It readies its
// heap for the file as quenbar-tool does.
int ReadInFreshProcess(const char* pszPath)
{
    std::error_code Error;
    const std::uintmax_t nBytes = fs::file_size(pszPath, Error);
    quenbar::PrepareHeapForReading(Error ? 0 : nBytes);
    CScaleCollection Collection;
    const int nRead = Collection.ReadFromFile(pszPath);
    std::printf("%d\n", nRead);
    return nRead > 0 ? 0 : 1;
}

// Run as "quenbar_bench --getline FILE": the same bytes cut into lines.
int GetlineInFreshProcess(const char* pszPath)
{
    std::ifstream Stream(pszPath, std::ios::binary);
    std::string strLine;
    long nLines = 0;
    while (std::getline(Stream, strLine))
        ++nLines;
    std::printf("%ld\n", nLines);
    return nLines > 0 ? 0 : 1;
}

// Runs this program again with one of the options above and returns what it
// printed; empty when it could not run or failed.
std::string RunSelf(const char* pszOption, const std::string& strPath)
{
    int anPipe[2];
    if (::pipe(anPipe) != 0)
        return {};
    const pid_t nChild = ::fork();
    if (nChild == 0)
    {
        ::dup2(anPipe[1], STDOUT_FILENO);
        ::close(anPipe[0]);
        ::close(anPipe[1]);
        char szSelf[] = "/proc/self/exe";
        std::string strOption = pszOption;
        std::string strArgument = strPath;
        char* apszArgs[] = {szSelf, strOption.data(), strArgument.data(), nullptr};
        ::execv(szSelf, apszArgs);
        ::_exit(127);
    }
    ::close(anPipe[1]);
    std::string strOutput;
    char achBuffer[256];
    ssize_t nLength = 0;
    while ((nLength = ::read(anPipe[0], achBuffer, sizeof(achBuffer))) > 0)
        strOutput.append(achBuffer, static_cast<std::size_t>(nLength));
    ::close(anPipe[0]);
    int nStatus = 0;
    if (nChild < 0 || ::waitpid(nChild, &nStatus, 0) != nChild || !WIFEXITED(nStatus) ||
        WEXITSTATUS(nStatus) != 0)
        return {};
    return strOutput;
}

// A file of datasets written by the writer into the fixture's folder once.
const fs::path& WrittenFile(const char* pszName, CScaleCollection (*pMake)(int), int nCount)
{
    static std::vector<std::unique_ptr<fs::path>> s_vPaths;
    const fs::path Path = Fixture().Folder / pszName;
    for (const std::unique_ptr<fs::path>& pPath : s_vPaths)
    {
        if (*pPath == Path)
            return *pPath;
    }
    pMake(nCount).WriteToFile(Path.string(), FORMAT_VERSION_0, FORMAT_VERSION_2);
    s_vPaths.push_back(std::make_unique<fs::path>(Path));
    return *s_vPaths.back();
}

// The writer-shaped file of nCount scales.
const fs::path& WriterShapedFileOf(int nCount)
{
    const std::string strName = "writer-shaped-" + std::to_string(nCount) + ".msf";
    return WrittenFile(strName.c_str(), quenbar::bench::MakeWriterShapedCollection, nCount);
}

const fs::path& WriterShapedFile()
{
    return WriterShapedFileOf(DATASET_COUNT);
}

// Runs this program with the option on the writer-shaped file once per
// iteration: a fresh process, so a fresh allocator and untouched pages every
// time, as a user running the tool on a file meets them.
void RunInFreshProcesses(benchmark::State& State, const char* pszOption)
{
    const std::string strPath = WriterShapedFile().string();
    for (auto _ : State)
    {
        if (RunSelf(pszOption, strPath).empty())
        {
            State.SkipWithError("the child failed");
            break;
        }
    }
    ReportRates(State, fs::file_size(strPath));
}

// A whole program reading the file, from its start to its exit.
void BM_ColdReadWriterShapedFile(benchmark::State& State)
{
    RunInFreshProcesses(State, "--read");
}

// The same, cutting the same bytes into lines with std::getline.
void BM_ColdGetlineWriterShapedFile(benchmark::State& State)
{
    RunInFreshProcesses(State, "--getline");
}

double Median(std::vector<double> vdValues)
{
    if (vdValues.empty())
        return 0.0;
    const auto itMiddle = vdValues.begin() + static_cast<std::ptrdiff_t>(vdValues.size() / 2);
    std::nth_element(vdValues.begin(), itMiddle, vdValues.end());
    return *itMiddle;
}

// Milliseconds of one run of fnRun; negative when it failed.
template <typename TRun> double TimedMilliseconds(const TRun& fnRun)
{
    const auto Start = std::chrono::steady_clock::now();
    if (!fnRun())
        return -1.0;
    const std::chrono::duration<double, std::milli> Elapsed =
        std::chrono::steady_clock::now() - Start;
    return Elapsed.count();
}

// A whole program reading the file and this program cutting the same bytes
// into lines with std::getline, one after the other in every iteration (in
// turns, each going first every other time), so that whatever else the
// machine does falls on both alike. The iteration time is the reader's; the
// counters are the medians of both and the median of the ratios of the pairs,
// the figure to keep at or below 2.
template <typename TRun>
void RunColdPairs(benchmark::State& State, const fs::path& File, const TRun& fnRead)
{
    const std::string strPath = File.string();
    std::vector<double> vdRead;
    std::vector<double> vdGetline;
    std::vector<double> vdRatio;
    for (auto _ : State)
    {
        const bool bReadFirst = vdRead.size() % 2 == 0;
        const auto Getline = [&strPath] { return !RunSelf("--getline", strPath).empty(); };
        const auto Read = [&fnRead, &strPath] { return fnRead(strPath); };
        double dGetline = bReadFirst ? 0.0 : TimedMilliseconds(Getline);
        const double dRead = TimedMilliseconds(Read);
        if (bReadFirst)
            dGetline = TimedMilliseconds(Getline);
        if (dRead < 0.0 || dGetline <= 0.0)
        {
            State.SkipWithError("a child failed");
            break;
        }
        State.SetIterationTime(dRead / 1000.0);
        vdRead.push_back(dRead);
        vdGetline.push_back(dGetline);
        vdRatio.push_back(dRead / dGetline);
    }
    State.counters["read_ms"] = Median(vdRead);
    State.counters["getline_ms"] = Median(vdGetline);
    State.counters["read/getline"] = Median(vdRatio);
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * fs::file_size(File)));
}

// The collection read by this program in a fresh process (--read), beside getline;
// the argument is the number of scales of the writer-shaped file.
void BM_ColdReadVsGetline(benchmark::State& State)
{
    RunColdPairs(State, WriterShapedFileOf(static_cast<int>(State.range(0))),
                 [](const std::string& strPath) { return !RunSelf("--read", strPath).empty(); });
}

#if defined(QUENBAR_TOOL_PATH)
// "quenbar-tool check FILE" from its start to its exit, beside getline.
void BM_ColdToolCheckVsGetline(benchmark::State& State)
{
    RunColdPairs(State, WriterShapedFileOf(static_cast<int>(State.range(0))),
                 [](const std::string& strPath) {
                     return quenbar::bench::SpawnQuietly({QUENBAR_TOOL_PATH, "check", strPath});
                 });
}
#endif

// The reading in this process again, on the writer-shaped file: warm memory.
void BM_WarmReadWriterShapedFile(benchmark::State& State)
{
    ReadFileInThisProcess(State, WriterShapedFile().string());
}

// Heap and peak resident size per dataset of a collection read in a fresh process.
void MeasureMemoryOf(benchmark::State& State, const fs::path& Path, int nCount)
{
    int nRead = 0;
    std::size_t nHeapBytes = 0;
    long nPeakBytes = 0;
    for (auto _ : State)
    {
        const std::string strOutput = RunSelf("--measure-memory", Path.string());
        if (std::sscanf(strOutput.c_str(), "%d %zu %ld", &nRead, &nHeapBytes, &nPeakBytes) != 3 ||
            nRead != nCount)
        {
            State.SkipWithError("the child could not read the file");
            break;
        }
    }
    const double dFileBytes = static_cast<double>(fs::file_size(Path));
    State.counters["heap_bytes/dataset"] = static_cast<double>(nHeapBytes) / nCount;
    State.counters["peak_rss_bytes/dataset"] = static_cast<double>(nPeakBytes) / nCount;
    State.counters["file_bytes/dataset"] = dFileBytes / nCount;
    State.counters["peak_rss/file_size"] = static_cast<double>(nPeakBytes) / dFileBytes;
}

void BM_PeakMemoryOf10000Datasets(benchmark::State& State)
{
    MeasureMemoryOf(
        State,
        WrittenFile("ten-thousand.msf", quenbar::bench::MakeVariedCollection, MEMORY_DATASET_COUNT),
        MEMORY_DATASET_COUNT);
}

void BM_PeakMemoryOf10000WriterShapedDatasets(benchmark::State& State)
{
    MeasureMemoryOf(State,
                    WrittenFile("ten-thousand-writer-shaped.msf",
                                quenbar::bench::MakeWriterShapedCollection, MEMORY_DATASET_COUNT),
                    MEMORY_DATASET_COUNT);
}

void BM_PeakMemoryOf100000MinimalDatasets(benchmark::State& State)
{
    constexpr int MINIMAL_DATASET_COUNT = 100000;
    const fs::path Path = Fixture().Folder / "minimal.msf";
    if (!fs::exists(Path))
        std::ofstream(Path, std::ios::binary)
            << quenbar::bench::MinimalDatasetsText(MINIMAL_DATASET_COUNT);
    MeasureMemoryOf(State, Path, MINIMAL_DATASET_COUNT);
}

// Run as "quenbar_bench --write-sample varied|writer-shaped|minimal COUNT FILE":
// writes the file a benchmark reads, to measure other programs on it.
int WriteSample(const std::string& strKind, int nCount, const std::string& strPath)
{
    if (strKind == "minimal")
    {
        std::ofstream Stream(strPath, std::ios::binary);
        Stream << quenbar::bench::MinimalDatasetsText(nCount);
        return Stream.good() ? 0 : 1;
    }
    CScaleCollection Collection = strKind == "varied"
                                      ? quenbar::bench::MakeVariedCollection(nCount)
                                      : quenbar::bench::MakeWriterShapedCollection(nCount);
    return Collection.WriteToFile(strPath, FORMAT_VERSION_0, FORMAT_VERSION_2) ? 0 : 1;
}

BENCHMARK(BM_ReadCollection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetlineBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineReaderOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCollectionFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetlineFileBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteCollection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfstreamBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteCollectionFileSafely)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryOf10000Datasets)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeakMemoryOf10000WriterShapedDatasets)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeakMemoryOf100000MinimalDatasets)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WarmReadWriterShapedFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdReadWriterShapedFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ColdGetlineWriterShapedFile)->Unit(benchmark::kMillisecond)->UseRealTime();
// 10 MB and 109 MB files; a few dozen pairs, respectively a few.
BENCHMARK(BM_ColdReadVsGetline)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Args({DATASET_COUNT})
    ->Iterations(40);
BENCHMARK(BM_ColdReadVsGetline)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Args({MEMORY_DATASET_COUNT})
    ->Iterations(8);
#if defined(QUENBAR_TOOL_PATH)
BENCHMARK(BM_ColdToolCheckVsGetline)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Args({DATASET_COUNT})
    ->Iterations(40);
BENCHMARK(BM_ColdToolCheckVsGetline)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Args({MEMORY_DATASET_COUNT})
    ->Iterations(8);
#endif
} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--measure-memory")
        return MeasureMemory(argv[2]);
    if (argc == 5 && std::string(argv[1]) == "--write-sample")
        return WriteSample(argv[2], std::atoi(argv[3]), argv[4]);
    if (argc == 3 && std::string(argv[1]) == "--read")
        return ReadInFreshProcess(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--getline")
        return GetlineInFreshProcess(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
