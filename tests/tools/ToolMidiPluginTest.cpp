// The MIDI plugin of "mts --send" and "--list-ports": found beside the tool or
// where it is installed relative to it, and a clear refusal with status 1 when
// it is missing or is not the tool's plugin.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ToolRunner.h"

namespace quenbar::tool::test
{
namespace
{
namespace fs = std::filesystem;

// A copy of quenbar-tool in Dir/bin, without a plugin.
std::string CopyTool(const CScratchDir& Dir)
{
    fs::create_directories(Dir.m_Path / "bin");
    const fs::path Tool = Dir.m_Path / "bin" / "quenbar-tool";
    fs::copy_file(QUENBAR_TOOL_PATH, Tool);
    return Tool.string();
}

::testing::AssertionResult RefusesWith(const std::string& strTool,
                                       const std::vector<std::string>& vstrArgs,
                                       const std::string& strMessage)
{
    const CToolRun Run = RunProgram(strTool, vstrArgs);
    if (Run.m_nExit != 1)
        return ::testing::AssertionFailure() << "exit " << Run.m_nExit << ": " << Run.m_strErr;
    if (Run.m_strErr.rfind(strMessage, 0) != 0)
        return ::testing::AssertionFailure() << "said '" << Run.m_strErr << "'";
    return ::testing::AssertionSuccess();
}

TEST(ToolMidiPluginTest, MissingPluginIsReported)
{
    const CScratchDir Dir;
    const std::string strTool = CopyTool(Dir);
    // The tool names the folders as the system names its own path.
    const fs::path Root = fs::canonical(Dir.m_Path);
    const std::string strMessage =
        "The MIDI plugin quenbar-midi.so is not installed with quenbar-tool (looked in " +
        (Root / "bin").string() + " and " + (Root / "lib" / "quenbar").string() +
        "), so no MIDI port can be used.\n";
    EXPECT_TRUE(RefusesWith(strTool, {"mts", "--list-ports"}, strMessage));
    EXPECT_TRUE(RefusesWith(
        strTool, {"mts", DataPath("scala/meantone.scl"), "--send", "nowhere:in"}, strMessage));
    // Everything else works without it.
    const CToolRun Version = RunProgram(strTool, {"--version"});
    EXPECT_EQ(Version.m_nExit, 0);
    EXPECT_EQ(Version.m_strOut, std::string("quenbar-tool ") + QUENBAR_VERSION + "\n");
    const CToolRun Syx = RunProgram(
        strTool, {"mts", DataPath("scala/meantone.scl"), "-o", Dir.Path("meantone.syx")});
    EXPECT_EQ(Syx.m_nExit, 0) << Syx.m_strErr;
}

TEST(ToolMidiPluginTest, FileThatIsNoPluginIsRefused)
{
    const struct
    {
        const char* pszCase;
        std::string strSource; // the file put where the plugin belongs; "" for junk bytes
        const char* pszMessage;
    } Cases[] = {
        {"junk", "", " cannot be loaded: "},
        {"no entry", QUENBAR_FAKE_PLUGIN_NO_ENTRY, " is no MIDI plugin of quenbar-tool: "},
        {"another version", QUENBAR_FAKE_PLUGIN_OTHER_VERSION,
         " belongs to another version of quenbar-tool.\n"},
    };
    for (const auto& Case : Cases)
    {
        const CScratchDir Dir;
        const std::string strTool = CopyTool(Dir);
        const fs::path Plugin = fs::canonical(Dir.m_Path) / "bin" / "quenbar-midi.so";
        if (Case.strSource.empty())
            std::ofstream(Plugin) << "not a shared object\n";
        else
            fs::copy_file(Case.strSource, Plugin);
        const std::string strMessage = "The MIDI plugin " + Plugin.string() + Case.pszMessage;
        EXPECT_TRUE(RefusesWith(strTool, {"mts", "--list-ports"}, strMessage)) << Case.pszCase;
    }
}

TEST(ToolMidiPluginTest, InstalledPluginIsFoundRelativeToTheTool)
{
    const CScratchDir Dir;
    const std::string strTool = CopyTool(Dir);
    fs::create_directories(Dir.m_Path / "lib" / "quenbar");
    fs::copy_file(QUENBAR_MIDI_PLUGIN_PATH, Dir.m_Path / "lib" / "quenbar" / "quenbar-midi.so");
    const CToolRun Run = RunProgram(strTool, {"mts", "--list-ports"});
    EXPECT_EQ(Run.m_nExit, 0) << Run.m_strErr;
    EXPECT_FALSE(Run.m_strOut.empty());
}
} // namespace
} // namespace quenbar::tool::test
