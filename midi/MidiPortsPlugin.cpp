// The MIDI plugin: IMidiPorts on CMidiOutput, in a shared object of its own
// that links RtMidi, ALSA and JACK, so that only a program that loads it pays
// for loading them.

#include <exception>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <memory>

#include "midi/CMidiInput.h"
#include "midi/CMidiOutput.h"
#include "midi/IMidiPorts.h"
#include "midi/OpenMidiThrough.h"

namespace quenbar::midi
{
namespace
{
// Each call makes its own CMidiOutput or lists the ports afresh, so no port stays open between
// calls and only the client name is kept.
class CMidiPorts : public IMidiPorts
{
public:
    explicit CMidiPorts(std::string strClientName) : m_strClientName(std::move(strClientName)) {}

    std::vector<std::string> ListOutputPorts(std::string& strWarning) override
    {
        std::vector<std::string> vstrNames;
        try
        {
            CMidiOutput Output(m_strClientName);
            for (const CMidiPortInfo& Port : Output.ListPorts())
                vstrNames.push_back(Port.DisplayName());
            // The warning is copied even when ports were listed, since one system may run while
            // the other does not.
            strWarning = Output.m_strWarning;
        }
        catch (const std::exception& Error)
        {
            // Nothing may leave the plugin as an exception.
            strWarning = Error.what();
        }
        return vstrNames;
    }

    bool SendToPort(const std::string& strWanted,
                    const std::vector<std::vector<std::uint8_t>>& lstMessages,
                    std::string& strPortName, std::string& strError,
                    std::string& strWarning) override
    {
        try
        {
            CMidiOutput Output(m_strClientName);
            const std::vector<CMidiPortInfo> vPorts = Output.ListPorts();
            // The warning is passed on only when nothing was listed; FindPort then fails on the
            // empty list and fills strError.
            if (vPorts.empty())
                strWarning = Output.m_strWarning;
            CMidiPortInfo Port;
            // Each step runs only when the one before it succeeded, and each leaves its own
            // message in strError. Open needs the list that this same Output has just made.
            if (!FindPort(vPorts, strWanted, Port, strError) || !Output.Open(Port, strError) ||
                !Output.Send(lstMessages, strError))
                return false;
            Output.Close();
            // strPortName is filled only after the whole send succeeded.
            strPortName = Port.DisplayName();
            return true;
        }
        catch (const std::exception& Error)
        {
            strError = Error.what();
            return false;
        }
    }

    std::vector<std::string> ListInputPorts(std::string& strWarning) override
    {
        std::vector<std::string> vstrNames;
        try
        {
            // Input ports are listed without an instance, and an empty result gets a fixed
            // warning, since no reason per system is read here.
            for (const CMidiPortInfo& Port : CMidiInput::ListPorts(m_strClientName))
                vstrNames.push_back(Port.DisplayName());
            if (vstrNames.empty())
                strWarning = "no MIDI system listed a port that sends MIDI";
        }
        catch (const std::exception& Error)
        {
            strWarning = Error.what();
        }
        return vstrNames;
    }

    IMidiThrough* OpenThrough(const std::string& strIn, const std::string& strOut,
                              IMidiFilter& Filter, std::string& strInName, std::string& strOutName,
                              std::string& strError, std::string& strWarning) override
    {
        try
        {
            // release hands ownership to the caller across the plugin boundary, and the caller
            // ends the connection with its Finish. A null result stays null, with strError already
            // set.
            return OpenMidiThrough(m_strClientName, strIn, strOut, Filter, strInName, strOutName,
                                   strError, strWarning)
                .release();
        }
        catch (const std::exception& Error)
        {
            strError = Error.what();
            return nullptr;
        }
    }

private:
    std::string m_strClientName;
};
} // namespace
} // namespace quenbar::midi

// Exported under MIDI_PLUGIN_ENTRY; everything else of the plugin stays hidden.
extern "C" __attribute__((visibility("default"))) quenbar::midi::IMidiPorts*
QuenbarMidiPortsPlugin(int nVersion, const char* pszClientName)
{
    // A version from another build or a null name yields null rather than an object whose
    // interface may differ. nothrow makes an allocation failure null too, so no exception crosses.
    if (nVersion != quenbar::midi::MIDI_PLUGIN_VERSION || pszClientName == nullptr)
        return nullptr;
    return new (std::nothrow) quenbar::midi::CMidiPorts(pszClientName);
}

// Checked at compile time, so the exported function cannot drift from the type MidiPluginEntry
// declares.
static_assert(std::is_same_v<decltype(&QuenbarMidiPortsPlugin), quenbar::midi::MidiPluginEntry>,
              "the entry has the type that the loader calls");
