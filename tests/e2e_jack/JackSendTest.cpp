// quenbar-tool sends through its JACK MIDI output to a JACK MIDI input that
// the test opens on a server of its own; what arrives must be the very bytes
// it writes to its files.

#include <gtest/gtest.h>

#include "CJackToolFixture.h"
#include "mts/MidiFiles.h"
#include "mts/MtsDecoder.h"

namespace quenbar::test
{
namespace
{
using tool::test::DataPath;
using tool::test::ReadBytes;

std::vector<std::uint8_t> FileBytes(const std::string& strPath)
{
    const std::string strBytes = ReadBytes(strPath);
    return {strBytes.begin(), strBytes.end()};
}

std::vector<std::uint8_t> Concatenated(const std::vector<mts::CMidiMessage>& lstMessages)
{
    std::vector<std::uint8_t> Bytes;
    for (const mts::CMidiMessage& Message : lstMessages)
        Bytes.insert(Bytes.end(), Message.begin(), Message.end());
    return Bytes;
}

class JackSendTest : public CJackToolFixture
{
};

TEST_F(JackSendTest, ReceivedBytesAreTheBytesOfTheFiles)
{
    const std::vector<std::string> vstrScales{DataPath("scala/meantone.scl"),
                                              DataPath("scala/just-major.scl")};
    for (const char* pszMessage : {"bulk", "notes", "octave2"})
    {
        SCOPED_TRACE(pszMessage);
        std::vector<std::string> vstrArgs{"mts"};
        vstrArgs.insert(vstrArgs.end(), vstrScales.begin(), vstrScales.end());
        vstrArgs.insert(vstrArgs.end(), {"--message", pszMessage});
        if (std::string(pszMessage) == "octave2")
            vstrArgs.insert(vstrArgs.end(), {"--index", "1"});

        std::vector<std::string> vstrFiles = vstrArgs;
        const std::string strSyx = m_Scratch.Path(std::string(pszMessage) + ".syx");
        const std::string strMid = m_Scratch.Path(std::string(pszMessage) + ".mid");
        vstrFiles.insert(vstrFiles.end(), {"-o", strSyx});
        const CToolResult WroteSyx = RunTool(vstrFiles);
        ASSERT_EQ(WroteSyx.m_nExit, 0) << WroteSyx.m_strLog;
        vstrFiles.back() = strMid;
        const CToolResult WroteMid = RunTool(vstrFiles);
        ASSERT_EQ(WroteMid.m_nExit, 0) << WroteMid.m_strLog;

        const std::vector<std::uint8_t> Syx = FileBytes(strSyx);
        const mts::CMidiFileContents Mid = mts::ReadMidiFileBytes(FileBytes(strMid));
        ASSERT_TRUE(Mid.m_bOk) << Mid.m_strError;
        const std::vector<std::uint8_t> Expected = Concatenated(Mid.m_lstEvents);
        ASSERT_FALSE(Syx.empty());
        // The .mid file holds the .syx messages first, then the channel selects.
        ASSERT_TRUE(std::equal(Syx.begin(), Syx.end(), Expected.begin()));

        const std::size_t nBefore = m_Client.Received().size();
        vstrArgs.insert(vstrArgs.end(), {"--send", m_Client.InputPort()});
        const CToolResult Sent = RunTool(vstrArgs);
        ASSERT_EQ(Sent.m_nExit, 0) << Sent.m_strLog;
        EXPECT_NE(Sent.m_strLog.find("Sent " + std::to_string(Mid.m_lstEvents.size()) +
                                     " message(s) to " + m_Client.InputPort() + " (JACK)"),
                  std::string::npos)
            << Sent.m_strLog;
        ASSERT_TRUE(m_Client.WaitForBytes(nBefore + Expected.size(), 30.0))
            << "received " << m_Client.Received().size() - nBefore << " of " << Expected.size()
            << " bytes";
        const std::vector<std::uint8_t> All = m_Client.Received();
        const std::vector<std::uint8_t> Received(All.begin() + static_cast<long>(nBefore),
                                                 All.end());
        EXPECT_EQ(Received, Expected);
        const mts::CDecodeResult Decoded = mts::DecodeMidiStream(Received);
        EXPECT_TRUE(Decoded.m_bOk) << Decoded.m_strError;
    }
}

TEST_F(JackSendTest, PortListNamesTheTestsInput)
{
    const CToolResult Listed = RunTool({"mts", "--list-ports"});
    ASSERT_EQ(Listed.m_nExit, 0) << Listed.m_strLog;
    EXPECT_NE(Listed.m_strLog.find(": " + m_Client.InputPort() + " (JACK)\n"), std::string::npos)
        << Listed.m_strLog;

    const CToolResult Missing =
        RunTool({"mts", DataPath("scala/meantone.scl"), "--send", "no-such-client:in"});
    EXPECT_EQ(Missing.m_nExit, 1) << Missing.m_strLog;
    EXPECT_NE(Missing.m_strLog.find("No MIDI output port is named \"no-such-client:in\"."),
              std::string::npos)
        << Missing.m_strLog;
}

// The receiver goes away after the first dump: the tool says so and ends.
// Twelve dumps and 16 channels' selects of 8 controller changes: 140 messages.
TEST_F(JackSendTest, PortThatDisappearsMidSendIsReported)
{
    std::vector<std::string> vstrArgs{"mts"};
    for (int i = 0; i < 12; ++i)
        vstrArgs.push_back(DataPath("scala/meantone.scl"));
    vstrArgs.insert(vstrArgs.end(), {"--message", "bank", "--send", m_Client.InputPort()});
    const std::string strPort = m_Client.InputPort();
    CChildProcess Tool;
    ASSERT_TRUE(StartTool(Tool, vstrArgs));
    ASSERT_TRUE(m_Client.WaitForBytes(409, 30.0)) << Tool.Log();
    m_Client.Close();
    int nExit = -1;
    ASSERT_TRUE(Tool.Wait(60.0, nExit)) << "the tool hangs after its port disappeared";
    EXPECT_EQ(nExit, 1) << Tool.Log();
    const std::string strLog = Tool.Log();
    EXPECT_NE(strLog.find("Sending to the MIDI port \"" + strPort + " (JACK)\" stopped after "),
              std::string::npos)
        << strLog;
    EXPECT_NE(strLog.find(" of 140 message(s): the port disappeared."), std::string::npos)
        << strLog;
}
// The server stops while the tool sends: the tool says so and ends, without
// hanging or crashing in the JACK library.
TEST_F(JackSendTest, ServerThatStopsMidSendIsReported)
{
    std::vector<std::string> vstrArgs{"mts"};
    for (int i = 0; i < 12; ++i)
        vstrArgs.push_back(DataPath("scala/meantone.scl"));
    vstrArgs.insert(vstrArgs.end(), {"--message", "bank", "--send", m_Client.InputPort()});
    const std::string strPort = m_Client.InputPort();
    CChildProcess Tool;
    ASSERT_TRUE(StartTool(Tool, vstrArgs));
    ASSERT_TRUE(m_Client.WaitForBytes(409, 30.0)) << Tool.Log();
    m_Server.Stop();
    int nExit = -1;
    ASSERT_TRUE(Tool.Wait(60.0, nExit)) << "the tool hangs after its server stopped";
    EXPECT_EQ(nExit, 1) << Tool.Log();
    const std::string strLog = Tool.Log();
    EXPECT_NE(strLog.find("Sending to the MIDI port \"" + strPort + " (JACK)\" stopped after "),
              std::string::npos)
        << strLog;
    EXPECT_TRUE(strLog.find(" of 140 message(s): the JACK server went away.") !=
                    std::string::npos ||
                strLog.find(" of 140 message(s): the port disappeared.") != std::string::npos)
        << strLog;
}
} // namespace
} // namespace quenbar::test
