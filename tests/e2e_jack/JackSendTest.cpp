// quenbar-tool sends through its JACK MIDI output to a JACK MIDI input that
// the test opens on a server of its own; what arrives must be the very bytes
// it writes to its files.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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
protected:
    /// Sends twelve dumps and 16 channels' selects of 8 controller changes
    /// (140 messages), calls fnInterrupt once the first dump arrived, and
    /// expects the tool to end with status 1, saying after how many messages
    /// it stopped and one of the reasons.
    ::testing::AssertionResult SendIsCutShort(const std::function<void()>& fnInterrupt,
                                              const std::vector<std::string>& vstrReasons)
    {
        std::vector<std::string> vstrArgs{"mts"};
        for (int i = 0; i < 12; ++i)
            vstrArgs.push_back(DataPath("scala/meantone.scl"));
        vstrArgs.insert(vstrArgs.end(), {"--message", "bank", "--send", m_Client.InputPort()});
        const std::string strPort = m_Client.InputPort();
        CChildProcess Tool;
        if (!StartTool(Tool, vstrArgs))
            return ::testing::AssertionFailure() << "the tool did not start";
        if (!m_Client.WaitForBytes(409, 30.0))
            return ::testing::AssertionFailure() << "the first dump did not arrive: " << Tool.Log();
        fnInterrupt();
        int nExit = -1;
        if (!Tool.Wait(60.0, nExit))
            return ::testing::AssertionFailure() << "the tool hangs after the interruption";
        const std::string strLog = Tool.Log();
        if (nExit != 1)
            return ::testing::AssertionFailure() << "exit status " << nExit << ": " << strLog;
        if (strLog.find("Sending to the MIDI port \"" + strPort + " (JACK)\" stopped after ") ==
            std::string::npos)
            return ::testing::AssertionFailure() << "no word of the stop: " << strLog;
        for (const std::string& strReason : vstrReasons)
            if (strLog.find(" of 140 message(s): " + strReason) != std::string::npos)
                return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no reason given: " << strLog;
    }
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
TEST_F(JackSendTest, PortThatDisappearsMidSendIsReported)
{
    EXPECT_TRUE(SendIsCutShort([&] { m_Client.Close(); }, {"the port disappeared."}));
}

// The server stops while the tool sends: the tool says so and ends, without
// hanging or crashing in the JACK library.
TEST_F(JackSendTest, ServerThatStopsMidSendIsReported)
{
    EXPECT_TRUE(SendIsCutShort([&] { m_Server.Stop(); },
                               {"the JACK server went away.", "the port disappeared."}));
}
} // namespace
} // namespace quenbar::test
