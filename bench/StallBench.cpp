// How long the editor's window stands still: a 10 ms timer is timestamped
// while the window sends 300 scales to a MIDI port (cancelled after two
// seconds, as a whole send at cable speed takes half a minute) and while the
// first note is played, and each case reports the longest gap between two
// ticks (goal: under 50 ms). For comparison, the old way of sending on the
// window's own thread, with 10 scales. Runs a JACK server (dummy driver) and
// a MIDI port of its own: QT_QPA_PLATFORM=offscreen quenbar_stall_bench.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <optional>
#include <string>
#include <system_error>

#include <jack/jack.h>
#include <stdlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include "CJackServer.h"
#include "app/common/IUserPrompts.h"
#include "app/listwindow/CMainDialog.h"
#include "app/midimenu/CMidiTuningMenu.h"
#include "app/scaleviews/CScalePlayer.h"
#include "document/CReplaceListCommand.h"
#include "midi/CMidiOutput.h"
#include "mts/CTuningSender.h"

namespace
{
using quenbar::CMainDialog;
using quenbar::EAnswer;

constexpr int SCALES = 300;
constexpr int OLD_WAY_SCALES = 10;
constexpr int TICK_MS = 10;
constexpr int SEND_MS = 2000;

class CQuietPrompts : public quenbar::IUserPrompts
{
public:
    std::optional<QString> AskFileName(QWidget*, const quenbar::CFileBox&) override
    {
        return std::nullopt;
    }
    EAnswer AskYesNoCancel(QWidget*, const QString&) override { return EAnswer::No; }
    void ShowWarning(QWidget*, const QString& strText) override { m_strLast = strText; }
    void ShowWarningDetails(QWidget*, const QString& strText, const QString&) override
    {
        m_strLast = strText;
    }
    bool AskText(QWidget*, const QString&, QString&) override { return false; }
    void ShowAbout(QWidget*) override {}

    QString m_strLast;
};

// The tests' JACK server (dummy driver) under a name of this run, and a
// client with one MIDI input that drops what it gets.
class CJackSetup
{
public:
    CJackSetup() : m_strLogFolder(MakeLogFolder()), m_Server(m_strLogFolder)
    {
        if (!m_Server.Start())
            return;
        m_pClient = jack_client_open("stall-monitor", JackNoStartServer, nullptr);
        if (m_pClient == nullptr)
            return;
        jack_port_register(m_pClient, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        jack_activate(m_pClient);
    }
    ~CJackSetup()
    {
        if (m_pClient != nullptr)
            jack_client_close(m_pClient);
        m_Server.Stop();
        std::error_code Ignored;
        if (m_bOwnFolder)
            std::filesystem::remove_all(m_strLogFolder, Ignored);
    }
    CJackSetup(const CJackSetup&) = delete;
    CJackSetup& operator=(const CJackSetup&) = delete;

    bool Ready() const { return m_pClient != nullptr; }
    std::string Error() const
    {
        return m_Server.Error().empty() ? "the monitor client did not open" : m_Server.Error();
    }
    quenbar::midi::CMidiPortInfo Port() const
    {
        quenbar::midi::CMidiPortInfo Port;
        Port.m_eSystem = quenbar::midi::EMidiSystem::JACK;
        Port.m_strName = "stall-monitor:in";
        return Port;
    }

private:
    // A folder of its own for the server's logs, else the temporary folder itself.
    std::string MakeLogFolder()
    {
        const std::filesystem::path Temp = std::filesystem::temp_directory_path();
        std::string strFolder = (Temp / "quenbar-stall-XXXXXX").string();
        m_bOwnFolder = ::mkdtemp(strFolder.data()) != nullptr;
        return m_bOwnFolder ? strFolder : Temp.string();
    }

    bool m_bOwnFolder = false;
    std::string m_strLogFolder;
    quenbar::test::CJackServer m_Server;
    jack_client_t* m_pClient = nullptr;
};

CJackSetup& Jack()
{
    static CJackSetup s_Jack;
    return s_Jack;
}

// Timestamps a 10 ms timer and keeps the longest gap between two ticks.
class CStallMeter
{
public:
    CStallMeter()
    {
        m_Timer.setInterval(TICK_MS);
        QObject::connect(&m_Timer, &QTimer::timeout,
                         [this]
                         {
                             const qint64 nNow = m_Clock.nsecsElapsed();
                             m_nLongest = std::max(m_nLongest, nNow - m_nLast);
                             m_nLast = nNow;
                         });
        m_Clock.start();
        m_Timer.start();
    }
    double LongestMs() const { return static_cast<double>(m_nLongest) / 1e6; }
    /// Runs the event loop until fnDone or nMs have passed.
    template <class Fn> void RunUntil(Fn fnDone, int nMs)
    {
        QElapsedTimer Waited;
        Waited.start();
        while (!fnDone() && Waited.elapsed() < nMs)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        // The stall ends with the tick after it.
        const qint64 nEnd = Waited.elapsed() + 2 * TICK_MS;
        while (Waited.elapsed() < nEnd)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }

private:
    QTimer m_Timer;
    QElapsedTimer m_Clock;
    qint64 m_nLast = 0;
    qint64 m_nLongest = 0;
};

std::list<quenbar::CScaleDataset> ManyScales(int nCount)
{
    std::list<quenbar::CScaleDataset> lstScales;
    for (int i = 0; i < nCount; ++i)
    {
        quenbar::CScaleDataset Scale;
        Scale.m_strName = "Scale " + std::to_string(i + 1);
        lstScales.push_back(Scale);
    }
    return lstScales;
}

// Send to MIDI port with 300 scales; Cancel after two seconds.
void BM_StallWhileSending(benchmark::State& State)
{
    if (!Jack().Ready())
    {
        State.SkipWithError(Jack().Error().c_str());
        return;
    }
    CQuietPrompts Prompts;
    CMainDialog Dialog(Prompts);
    quenbar::CReplaceListCommand Fill(ManyScales(SCALES), "Fill");
    Dialog.Document().Apply(Fill);
    Dialog.show();
    QApplication::processEvents();
    double dLongest = 0.0;
    for (auto _ : State)
    {
        CStallMeter Meter;
        Dialog.m_pMidiMenu->OnSendToPort(Jack().Port());
        Meter.RunUntil([] { return false; }, SEND_MS);
        // Cancel, as the user presses it.
        if (QProgressDialog* pProgress = Dialog.m_pMidiMenu->m_pProgress)
        {
            if (auto* pCancel = pProgress->findChild<QPushButton*>())
                pCancel->click();
        }
        Meter.RunUntil([&] { return !Dialog.m_pMidiMenu->IsSending(); }, 30000);
        dLongest = std::max(dLongest, Meter.LongestMs());
    }
    if (!Prompts.m_strLast.contains(QStringLiteral("went out")))
        State.SkipWithError(
            qPrintable(QStringLiteral("no report of a cancelled send: ") + Prompts.m_strLast));
    State.counters["longest_gap_ms"] = dLongest;
}
BENCHMARK(BM_StallWhileSending)->Iterations(1)->Unit(benchmark::kMillisecond);

// The old way: the same sender run on the window's thread, 10 scales; the
// window stands still for the whole send, 300 scales thirty times as long.
void BM_StallSendingOnTheWindowThread(benchmark::State& State)
{
    if (!Jack().Ready())
    {
        State.SkipWithError(Jack().Error().c_str());
        return;
    }
    const quenbar::mts::CTuningPlan Plan =
        quenbar::mts::CTuningPlan::ForList(ManyScales(OLD_WAY_SCALES), {});
    double dLongest = 0.0;
    for (auto _ : State)
    {
        CStallMeter Meter;
        QApplication::processEvents();
        quenbar::midi::CMidiOutput Output("Quenbar");
        Output.m_Pacing = quenbar::mts::CSendPacing::Unpaced();
        std::string strError;
        if (!Output.Open(Jack().Port(), strError))
        {
            State.SkipWithError(strError.c_str());
            return;
        }
        quenbar::mts::CTuningSender Sender(Plan);
        Sender.Run([&](const quenbar::mts::CMidiMessage& Message, std::string& strSendError)
                   { return Output.Send({Message}, strSendError); },
                   {});
        Meter.RunUntil([] { return true; }, 0);
        dLongest = std::max(dLongest, Meter.LongestMs());
    }
    State.counters["longest_gap_ms"] = dLongest;
    State.counters["per_scale_ms"] = dLongest / OLD_WAY_SCALES;
}
BENCHMARK(BM_StallSendingOnTheWindowThread)->Iterations(1)->Unit(benchmark::kMillisecond);

// The first note of a fresh player: the audio device opens.
void BM_StallAtTheFirstNote(benchmark::State& State)
{
    if (!Jack().Ready())
    {
        State.SkipWithError(Jack().Error().c_str());
        return;
    }
    double dLongest = 0.0;
    for (auto _ : State)
    {
        quenbar::CScalePlayer Player(nullptr, quenbar::CScalePlayer::EAudio::Jack,
                                     QStringLiteral("stall-bench"));
        CStallMeter Meter;
        QApplication::processEvents();
        Player.NoteOn(60);
        Meter.RunUntil([&] { return Player.IsAudioRunning(); }, 10000);
        if (!Player.IsAudioRunning())
            State.SkipWithError("the audio output did not open");
        Player.NoteOff(60);
        dLongest = std::max(dLongest, Meter.LongestMs());
    }
    State.counters["longest_gap_ms"] = dLongest;
}
BENCHMARK(BM_StallAtTheFirstNote)->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
