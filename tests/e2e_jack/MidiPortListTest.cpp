// The MIDI ports offered on a JACK server of the test's own: the send list
// leaves out the program's own ports (a list sent to its own MIDI input would
// go to itself), and an input whose port goes away says so.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CJackMidiClient.h"
#include "CJackServerFixture.h"
#include "midi/CMidiInput.h"
#include "midi/CMidiOutput.h"
#include "midi/CMidiPortInfo.h"

namespace quenbar::test
{
namespace
{
class JackMidiPortsTest : public CJackServerFixture
{
};

bool Lists(const std::vector<midi::CMidiPortInfo>& vPorts, const std::string& strName)
{
    return std::any_of(vPorts.begin(), vPorts.end(),
                       [&](const midi::CMidiPortInfo& Port) {
                           return Port.m_eSystem == midi::EMidiSystem::JACK &&
                                  Port.m_strName == strName;
                       });
}

// A port is named by its number in the list, its display name or its plain
// name; a text that is no whole number of the list is taken as a name.
TEST(FindPortTest, TakesANumberOnlyWhenTheWholeTextIsOne)
{
    std::vector<midi::CMidiPortInfo> vPorts(3);
    vPorts[0].m_strName = "synth:in";
    vPorts[1].m_strName = "+1";
    vPorts[2].m_strName = "synth:in";
    vPorts[2].m_eSystem = midi::EMidiSystem::ALSA;
    struct SCase
    {
        const char* m_pszWanted;
        int m_nFound; // index into vPorts, -1 when refused
        const char* m_pszError;
    };
    const SCase CASES[] = {
        {"1", 0, ""},
        {"03", 2, ""},
        {"+1", 1, ""},
        {"synth:in (ALSA)", 2, ""},
        {"0", -1, "There is no MIDI output port 0; 3 port(s) are listed."},
        {"4", -1, "There is no MIDI output port 4; 3 port(s) are listed."},
        {"-1", -1, "No MIDI output port is named \"-1\"."},
        {" 1", -1, "No MIDI output port is named \" 1\"."},
        {"", -1, "No MIDI output port is named \"\"."},
        {"18446744073709551617", -1, "No MIDI output port is named \"18446744073709551617\"."},
        {"synth:in", -1,
         "More than one MIDI system has a port named \"synth:in\"; add the system as in "
         "\"synth:in (JACK)\"."},
    };
    for (const SCase& Case : CASES)
    {
        midi::CMidiPortInfo Port;
        std::string strError;
        const bool bFound = midi::FindPort(vPorts, Case.m_pszWanted, Port, strError);
        EXPECT_EQ(bFound, Case.m_nFound >= 0) << Case.m_pszWanted;
        if (bFound)
            EXPECT_EQ(Port, vPorts[static_cast<std::size_t>(Case.m_nFound)]) << Case.m_pszWanted;
        else
            EXPECT_EQ(strError, Case.m_pszError);
    }
}

TEST_F(JackMidiPortsTest, SendListLeavesOutTheProgramsOwnPorts)
{
    CJackMidiClient Synth;
    std::string strError;
    ASSERT_TRUE(Synth.Open("synth", strError)) << strError;
    CJackMidiClient Keys;
    ASSERT_TRUE(Keys.Open("Quenbarish", strError)) << strError;
    // The editor's own MIDI input, as the Scale window opens it.
    midi::CMidiInput Input([](const unsigned char*, std::size_t) {}, "Quenbar MIDI");
    midi::CMidiPortInfo Port;
    Port.m_eSystem = midi::EMidiSystem::JACK;
    Port.m_strName = Keys.OutputPort();
    ASSERT_TRUE(Input.Open(Port)) << Input.GetError();

    midi::CMidiOutput Output("Quenbar");
    const std::vector<midi::CMidiPortInfo> vPorts = Output.ListPorts();
    EXPECT_TRUE(Lists(vPorts, Synth.InputPort()));
    EXPECT_TRUE(Lists(vPorts, "Quenbarish:in")) << "another program whose name only begins alike";
    EXPECT_FALSE(Lists(vPorts, "Quenbar MIDI:MIDI in")) << "the editor's own input is offered";
    EXPECT_TRUE(Lists(midi::CMidiOutput("quenbar-tool").ListPorts(), "Quenbar MIDI:MIDI in"))
        << "another program may send to the editor";
    Input.Close();
}

TEST_F(JackMidiPortsTest, InputSaysWhenItsPortWentAway)
{
    CJackMidiClient Keys;
    std::string strError;
    ASSERT_TRUE(Keys.Open("keys", strError)) << strError;
    midi::CMidiInput Input([](const unsigned char*, std::size_t) {}, "Quenbar MIDI");
    EXPECT_TRUE(Input.PortThere()) << "no port open, none gone";
    midi::CMidiPortInfo Port;
    Port.m_eSystem = midi::EMidiSystem::JACK;
    Port.m_strName = Keys.OutputPort();
    ASSERT_TRUE(Input.Open(Port)) << Input.GetError();
    EXPECT_TRUE(Input.PortThere());
    Keys.Close();
    EXPECT_TRUE(WaitUntil([&] { return !Input.PortThere(); }));
    EXPECT_TRUE(Input.OpenPort().has_value()) << "the input stays open until it is changed";
    Port.m_strName = "no-such:port";
    EXPECT_FALSE(Input.Open(Port));
    EXPECT_NE(Input.GetError().find("no-such:port (JACK) is not there"), std::string::npos)
        << Input.GetError();
}
} // namespace
} // namespace quenbar::test
