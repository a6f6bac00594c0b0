// Reading and writing a multiple-scale file of varied datasets, beside the
// same bytes split by std::getline and written by std::ofstream, and the peak
// memory of a large collection.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include "VariedDatasets.h"
#include "tunfile/CLineReader.h"
#include "tunfile/CScaleCollection.h"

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

void BM_ReadCollectionFile(benchmark::State& State)
{
    const std::string strPath = (Fixture().Folder / "varied.msf").string();
    for (auto _ : State)
    {
        auto pCollection = std::make_unique<CScaleCollection>();
        if (pCollection->ReadFromFile(strPath) != DATASET_COUNT)
            State.SkipWithError("reading failed");
        benchmark::DoNotOptimize(*pCollection);
        State.PauseTiming();
        pCollection.reset();
        State.ResumeTiming();
    }
    ReportRates(State, fs::file_size(strPath));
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

void BM_PeakMemoryOf10000Datasets(benchmark::State& State)
{
    const fs::path Path = Fixture().Folder / "ten-thousand.msf";
    {
        CScaleCollection Collection = quenbar::bench::MakeVariedCollection(MEMORY_DATASET_COUNT);
        Collection.WriteToFile(Path.string(), FORMAT_VERSION_0, FORMAT_VERSION_2);
    }
    int nRead = 0;
    std::size_t nHeapBytes = 0;
    long nPeakBytes = 0;
    for (auto _ : State)
    {
        int anPipe[2];
        if (::pipe(anPipe) != 0)
        {
            State.SkipWithError("no pipe");
            break;
        }
        const pid_t nChild = ::fork();
        if (nChild == 0)
        {
            ::dup2(anPipe[1], STDOUT_FILENO);
            ::close(anPipe[0]);
            ::close(anPipe[1]);
            const std::string strPath = Path.string();
            char szSelf[] = "/proc/self/exe";
            char szOption[] = "--measure-memory";
            char* apszArgs[] = {szSelf, szOption, const_cast<char*>(strPath.c_str()), nullptr};
            ::execv(szSelf, apszArgs);
            ::_exit(127);
        }
        ::close(anPipe[1]);
        char szOutput[128] = {};
        const ssize_t nLength = ::read(anPipe[0], szOutput, sizeof(szOutput) - 1);
        ::close(anPipe[0]);
        int nStatus = 0;
        ::waitpid(nChild, &nStatus, 0);
        if (nLength <= 0 ||
            std::sscanf(szOutput, "%d %zu %ld", &nRead, &nHeapBytes, &nPeakBytes) != 3 ||
            nRead != MEMORY_DATASET_COUNT)
        {
            State.SkipWithError("the child could not read the file");
            break;
        }
    }
    State.counters["heap_bytes/dataset"] = static_cast<double>(nHeapBytes) / MEMORY_DATASET_COUNT;
    State.counters["peak_rss_bytes/dataset"] =
        static_cast<double>(nPeakBytes) / MEMORY_DATASET_COUNT;
    State.counters["file_bytes/dataset"] =
        static_cast<double>(fs::file_size(Path)) / MEMORY_DATASET_COUNT;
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
} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--measure-memory")
        return MeasureMemory(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
