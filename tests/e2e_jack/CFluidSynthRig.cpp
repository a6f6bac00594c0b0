/*
 * Runs FluidSynth as a child on the test's JACK server and drives it from the test's MIDI client.
 * Start launches it with its shell reading the pipe, polls until its MIDI input and audio outputs
 * appear, opens the recorder on the first two outputs, connects the client and sets channels 1 and
 * 2 to the organ. RecordNote and DumpTuning need a successful Start first. RecordNote plays a note
 * and measures its pitch from the recording. DumpTuning asks the shell for a tuning and parses the
 * answer from the child's log. Stop closes the recorder before ending the child.
 */
#include "CFluidSynthRig.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <span>
#include <thread>

#include <gtest/gtest.h>

#include "PitchMeter.h"

namespace quenbar::test
{
namespace
{
constexpr char SOUNDFONT[] = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// General MIDI program 17, drawbar organ: a steady tone without vibrato.
constexpr std::uint8_t ORGAN = 16;
// How the shell ends the list of a tuning.
constexpr char LAST_KEY[] = "key 127, pitch";

// Counts every occurrence, overlapping ones too, because each search resumes one character after
// the last hit.
std::size_t Count(const std::string& strText, const std::string& strPart)
{
    std::size_t nCount = 0;
    for (std::size_t nAt = strText.find(strPart); nAt != std::string::npos;
         nAt = strText.find(strPart, nAt + 1))
        ++nCount;
    return nCount;
}
} // namespace

std::string CFluidSynthRig::Start(const std::string& strLogPath)
{
    // Stays empty until FluidSynth's MIDI input shows up, which keeps the wait loop below running.
    std::vector<std::string> vstrMidiIn;
    // Its shell reads the pipe; without -i it stays until the pipe closes.
    if (!m_Synth.Start({"fluidsynth", "-a", "jack", "-m", "jack", "-g", "1.0", "-R", "0", "-C", "0",
                        "-o", "synth.sample-rate=48000", SOUNDFONT},
                       strLogPath, true))
    {
        ADD_FAILURE() << "cannot start fluidsynth (packages fluidsynth, timgm6mb-soundfont)";
        return std::string();
    }
    // Polls every 50 ms for up to 60 s, ending early with a failure if the child exits while its
    // ports are still missing.
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < Deadline &&
           (vstrMidiIn.empty() || m_vstrAudio.size() < 2))
    {
        if (!m_Synth.IsRunning())
        {
            ADD_FAILURE() << "fluidsynth ended:\n" << m_Synth.Log();
            return std::string();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        vstrMidiIn = m_Client.FindPorts("fluidsynth", true, true);
        m_vstrAudio = m_Client.FindPorts("fluidsynth", false, false);
    }
    // Exactly one MIDI input is required, since only vstrMidiIn[0] gets connected and returned.
    if (vstrMidiIn.size() != 1 || m_vstrAudio.size() < 2)
    {
        ADD_FAILURE() << "fluidsynth shows no MIDI input or no stereo output:\n" << m_Synth.Log();
        return std::string();
    }
    // Only the first two audio outputs are recorded, taken as the left and right pair.
    m_vstrAudio.resize(2);
    if (!m_Recorder.OpenPorts("quenbar-recorder", m_vstrAudio))
    {
        ADD_FAILURE() << m_Recorder.Error();
        return std::string();
    }
    if (!m_Client.Connect(m_Client.OutputPort(), vstrMidiIn[0]) || !m_Client.WaitUntilConnected())
    {
        ADD_FAILURE() << "cannot connect to fluidsynth";
        return std::string();
    }
    // 0xC0 and 0xC1 are program changes on channels 1 and 2, because the low nibble of the status
    // byte is the channel minus one.
    m_Client.Send({0xC0, ORGAN});
    m_Client.Send({0xC1, ORGAN});
    return vstrMidiIn[0];
}

void CFluidSynthRig::Stop()
{
    m_Recorder.Close();
    m_Synth.Stop();
}

double CFluidSynthRig::RecordNote(int nChannel, int nKey, const std::string& strName)
{
    // The channel goes into the low nibble: channel 1 gives a note-on of 0x90, and channel 2 gives
    // 0x91.
    const auto nStatus = static_cast<std::uint8_t>(nChannel - 1);
    m_Client.Send(
        {static_cast<std::uint8_t>(0x90 | nStatus), static_cast<std::uint8_t>(nKey), 100});
    EXPECT_TRUE(m_Client.WaitUntilSent()) << strName << ": the note-on did not leave";
    // The recorder restarts only after the note-on has left, so the SKIP samples it drops cover
    // the note's attack.
    m_Recorder.Restart();
    const bool bWhole = m_Recorder.WaitForWholeStretch(SKIP, LENGTH);
    // The note-off goes out even when no whole stretch came, so a failed note never keeps sounding
    // into the next one.
    m_Client.Send({static_cast<std::uint8_t>(0x80 | nStatus), static_cast<std::uint8_t>(nKey), 0});
    EXPECT_TRUE(m_Client.WaitUntilSent()) << strName << ": the note-off did not leave";
    EXPECT_TRUE(bWhole) << strName << ": no whole second in the recording";
    const CRecording Recording = m_Recorder.Recording();
    const auto [nFrom, nTo] = Recording.WholeStretch(SKIP, LENGTH);
    // An nTo of 0 means the recording held no whole stretch, so there is nothing to measure.
    if (nTo == 0)
        return 0.0;
    const double dPitch =
        MeasurePitch(std::span<const float>(Recording.m_vfSamples).subspan(nFrom, nTo - nFrom),
                     JACK_SAMPLE_RATE);
    EXPECT_GT(dPitch, 0.0) << strName << ": no steady pitch in the recording";
    return dPitch;
}

std::vector<double> CFluidSynthRig::DumpTuning(int nBank, int nProgram)
{
    // Markers from earlier dumps are counted first, so that only a new "key 127" line counts as
    // this request's answer.
    const std::size_t nBefore = Count(m_Synth.Log(), LAST_KEY);
    if (!m_Synth.WriteInput("dumptuning " + std::to_string(nBank) + " " + std::to_string(nProgram) +
                            "\n"))
        return {};
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Count(m_Synth.Log(), LAST_KEY) <= nBefore)
    {
        if (std::chrono::steady_clock::now() > Deadline || !m_Synth.IsRunning())
            return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The last line may still be on its way.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string strLog = m_Synth.Log();
    // "key 000, pitch 0.00" ... "key 127, pitch 12700.00", the last block.
    std::vector<double> vdCents(128, -1.0);
    // The last "key 000" marks the start of the newest block. Each step reads one line and insists
    // that the keys come in order 0, 1, 2 and so on, or the result is empty. It then jumps to the
    // next "key ".
    std::size_t nAt = strLog.rfind("key 000, pitch");
    for (int nKey = 0; nKey < 128 && nAt != std::string::npos; ++nKey)
    {
        int nRead = -1;
        double dCents = 0.0;
        if (std::sscanf(strLog.c_str() + nAt, "key %d, pitch %lf", &nRead, &dCents) != 2 ||
            nRead != nKey)
            return {};
        vdCents[static_cast<std::size_t>(nKey)] = dCents;
        nAt = strLog.find("key ", nAt + 1);
    }
    return vdCents;
}
} // namespace quenbar::test
