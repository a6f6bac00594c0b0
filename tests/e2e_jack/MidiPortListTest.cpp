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
