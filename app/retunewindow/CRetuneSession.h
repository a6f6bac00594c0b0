#pragma once
// One run of the retuner between two MIDI ports: the engine, its filter and
// the through connection, made together and ended together. Opening lists the
// ports and connects to the MIDI systems, which may take a while: it belongs
// on a thread other than the window's. Everything else returns at once,
// except Finish, which waits no longer than it is told.

#include <memory>
#include <string>

#include "midi/IMidiThrough.h"
#include "retune/CRetuneEngine.h"
#include "retune/CRetuneFilter.h"
#include "retune/CRetuneReadout.h"
#include "retune/CRetuneSettings.h"
#include "sound/CChannelTables.h"

namespace quenbar
{
class CRetuneSession
{
public:
    /// The client name other programs see for the retuner's ports.
    static constexpr char CLIENT_NAME[] = "Quenbar retune";

    /// Connects the port strIn through a retuner of these settings (usable
    /// ones) to strOut (display names as listed), notes tuned by Tables from
    /// the first on. Null with strError.
    static std::unique_ptr<CRetuneSession> Open(const retune::CRetuneSettings& Settings,
                                                const CChannelTables& Tables,
                                                const std::string& strIn, const std::string& strOut,
                                                std::string& strError);
    ~CRetuneSession();
    CRetuneSession(const CRetuneSession&) = delete;
    CRetuneSession& operator=(const CRetuneSession&) = delete;

    /// The tables of the list as it is now; held notes follow at once.
    void Publish(const CChannelTables& Tables);
    retune::CRetuneReadout Readout() const { return m_pEngine->Readout(); }
    /// False once the port went away (or the session finished).
    bool InputThere() const { return m_pThrough && m_pThrough->InputThere(); }
    bool OutputThere() const { return m_pThrough && m_pThrough->OutputThere(); }
    const std::string& InName() const { return m_strInName; }
    const std::string& OutName() const { return m_strOutName; }

    /// Note-offs for every sounding note and every bend centred, sent within
    /// dSeconds, then the ports closed; false with strError when that could
    /// not go out. Later calls do nothing.
    bool Finish(double dSeconds, std::string& strError);

private:
    explicit CRetuneSession(const retune::CRetuneSettings& Settings);

    std::unique_ptr<retune::CRetuneEngine> m_pEngine;
    retune::CRetuneFilter m_Filter;
    std::unique_ptr<midi::IMidiThrough> m_pThrough;
    std::string m_strInName;
    std::string m_strOutName;
};
} // namespace quenbar
