// Listens to the editor for the GUI tour: records the audio of the JACK client
// "Quenbar" on the server that JACK_DEFAULT_SERVER names for a few seconds,
// and measures the notes it played near one pitch.
//
//   quenbar_tour_listener SECONDS HZ [CENTS]
//
// Waits up to 30 seconds for the editor's output to appear, then records
// SECONDS of it. The notes within 50 cents of HZ (a scale's neighbouring
// degrees lie further away) must sound within CENTS (2 when left out) of it.
// Prints what it heard; exits 0 when they do, 1 when they do not or no such
// note was heard, 2 on wrong usage or when the recording could not start.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "CJackRecorder.h"
#include "PitchMeter.h"

namespace
{
constexpr double WINDOW_SECONDS = 0.1;
constexpr double HOP_SECONDS = 0.02;
constexpr double NEAR_CENTS = 50.0;
constexpr double QUIET_RMS = 0.01;

bool ReadNumber(const char* pszText, double& dValue)
{
    const std::string strText(pszText);
    const auto Result = std::from_chars(strText.data(), strText.data() + strText.size(), dValue);
    return Result.ec == std::errc() && Result.ptr == strText.data() + strText.size() &&
           std::isfinite(dValue) && dValue > 0.0;
}

double Rms(std::span<const float> Samples)
{
    double dSum = 0.0;
    for (const float f : Samples)
        dSum += static_cast<double>(f) * f;
    return Samples.empty() ? 0.0 : std::sqrt(dSum / static_cast<double>(Samples.size()));
}
} // namespace

int main(int nArgs, char** ppszArgs)
{
    using namespace quenbar::test;
    double dSeconds = 0.0;
    double dExpected = 0.0;
    double dLimitCents = 2.0;
    if (nArgs < 3 || nArgs > 4 || !ReadNumber(ppszArgs[1], dSeconds) || dSeconds > 60.0 ||
        !ReadNumber(ppszArgs[2], dExpected) ||
        (nArgs == 4 && !ReadNumber(ppszArgs[3], dLimitCents)))
    {
        std::fprintf(stderr, "usage: quenbar_tour_listener SECONDS(up to 60) HZ [CENTS]\n");
        return 2;
    }

    CJackRecorder Recorder(static_cast<std::size_t>((dSeconds + 1.0) * 192000));
    if (!Recorder.Open("quenbar-tour-listener", "Quenbar", 1, 30.0))
    {
        std::fprintf(stderr, "quenbar_tour_listener: %s\n", Recorder.Error().c_str());
        return 2;
    }
    const double dRate = Recorder.SampleRate();
    const auto nWanted = static_cast<std::size_t>(dSeconds * dRate);
    const auto End = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<int>((dSeconds + 30.0) * 1000));
    while (Recorder.Frames() < nWanted && std::chrono::steady_clock::now() < End)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const CRecording Recording = Recorder.Recording();
    Recorder.Close();

    const auto nWindow = static_cast<std::size_t>(WINDOW_SECONDS * dRate);
    const auto nHop = static_cast<std::size_t>(HOP_SECONDS * dRate);
    std::vector<double> vdNear;
    std::size_t nSounding = 0;
    for (const auto& [nFrom, nTo] : Recording.WholeStretches(0))
    {
        for (std::size_t n = nFrom; n + nWindow <= nTo; n += nHop)
        {
            const std::span<const float> Window(Recording.m_vfSamples.data() + n, nWindow);
            if (Rms(Window) < QUIET_RMS)
                continue;
            ++nSounding;
            const double dCents = CentsBetween(MeasurePitch(Window, dRate), dExpected);
            if (std::fabs(dCents) < NEAR_CENTS)
                vdNear.push_back(dCents);
        }
    }
    if (vdNear.empty())
    {
        std::printf("%zu sounding windows of %.1f s, none within %.0f cents of %.3f Hz\n",
                    nSounding, WINDOW_SECONDS, NEAR_CENTS, dExpected);
        return 1;
    }
    // The middle of the windows: those across a note's start or end are few.
    std::nth_element(vdNear.begin(),
                     vdNear.begin() + static_cast<std::ptrdiff_t>(vdNear.size() / 2), vdNear.end());
    const double dCents = vdNear[vdNear.size() / 2];
    std::printf("heard %.3f Hz, %+.3f cents from %.3f Hz (%zu of %zu sounding windows)\n",
                dExpected * std::exp2(dCents / 1200.0), dCents, dExpected, vdNear.size(),
                nSounding);
    return std::fabs(dCents) <= dLimitCents ? 0 : 1;
}
