/*
 * Drives the command-line tool through RunTool and checks only its front end: what each subcommand
 * prints for version and help, and how it answers malformed arguments. Each case table pairs an
 * argument list with a text that must appear in the tool's output. The loops run the tool once per
 * entry and compare the exit status, standard output and standard error. The usage-error test
 * shares one scratch directory across all of its cases, so its closing emptiness check covers
 * every case at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolRunner.h"

namespace quenbar::tool::test
{
namespace
{
// Substring test used by the assertions below, because help and error texts are checked by
// fragment rather than as a whole.
bool Contains(const std::string& strText, const std::string& strPart)
{
    return strText.find(strPart) != std::string::npos;
}

TEST(ToolCommandLineTest, VersionAndHelpOnEveryLevel)
{
    const CToolRun Version = RunTool({"--version"});
    EXPECT_EQ(Version.m_nExit, 0);
    // The version line is the program name, one space, the build's QUENBAR_VERSION macro and a
    // newline, with nothing else on standard output.
    EXPECT_EQ(Version.m_strOut, std::string("quenbar-tool ") + QUENBAR_VERSION + "\n");

    // Each entry pairs the arguments with a usage line that must appear on standard output; the
    // top-level help is reached through both --help and -h.
    const struct
    {
        std::vector<std::string> vstrArgs;
        const char* pszUsage;
    } Cases[] = {
        {{"--help"}, "Usage: quenbar-tool [OPTIONS] SUBCOMMAND"},
        {{"-h"}, "Usage: quenbar-tool [OPTIONS] SUBCOMMAND"},
        {{"check", "--help"}, "Usage: quenbar-tool check [OPTIONS] FILE..."},
        {{"dump", "--help"}, "Usage: quenbar-tool dump [OPTIONS] FILE"},
        {{"convert", "--help"}, "Usage: quenbar-tool convert [OPTIONS] IN..."},
    };
    for (const auto& Case : Cases)
    {
        const CToolRun Run = RunTool(Case.vstrArgs);
        // The first argument labels a failure, which tells the subcommands apart; the two
        // top-level cases are labelled by --help and -h themselves.
        EXPECT_EQ(Run.m_nExit, 0) << Case.vstrArgs[0];
        EXPECT_TRUE(Contains(Run.m_strOut, Case.pszUsage)) << Run.m_strOut;
        // Asking for help is not an error, so nothing may reach standard error.
        EXPECT_EQ(Run.m_strErr, "") << Case.vstrArgs[0];
    }
    // Each subcommand's help lists an option of its own, which shows the help page belongs to that
    // subcommand.
    EXPECT_TRUE(Contains(RunTool({"convert", "--help"}).m_strOut, "--versions"));
    EXPECT_TRUE(Contains(RunTool({"dump", "--help"}).m_strOut, "--json"));
    EXPECT_TRUE(Contains(RunTool({"check", "--help"}).m_strOut, "--kbm"));
}

// Every mistake of the command line ends with status 2, a message on standard
// error and no file written.
TEST(ToolCommandLineTest, UsageErrorsExitWithTwo)
{
    // One directory serves all cases, so a file left behind by any failing run makes the is_empty
    // check at the end fail.
    const CScratchDir Dir;
    const std::string strOut = Dir.Path("out.tun");
    const std::string strMsf = Dir.Path("out.msf");
    const std::string strTun = DataPath("tools/info.tun");
    const std::string strTwo = DataPath("tools/two.msf");
    // An empty message matches any error text, because find of an empty string returns 0. For an
    // unknown subcommand and for dump given two files, only the status and a non-empty standard
    // error are checked.
    const struct
    {
        std::vector<std::string> vstrArgs;
        const char* pszMessage;
    } Cases[] = {
        {{}, "A subcommand is required"},
        {{"frobnicate"}, ""},
        {{"check"}, "FILE is required"},
        {{"check", "--bogus", strTun}, "--bogus"},
        {{"check", "--as", "xyz", strTun}, "--as"},
        {{"check", DataPath("scala/white-keys.kbm")}, "cannot tell the kind of file from its name"},
        {{"dump"}, "FILE is required"},
        {{"dump", strTun, strTwo}, ""},
        {{"convert", strTun}, "--output is required"},
        {{"convert", "-o", strOut}, "IN is required"},
        {{"convert", "-o", Dir.Path("out.scl"), strTwo},
         "the inputs hold 2 scale(s); a .scl file takes one, choose it with --index N"},
        {{"convert", "-o", Dir.Path("out.scl"), "--index", "3", strTwo},
         "--index 3: the inputs hold 2"},
        {{"convert", "-o", Dir.Path("out.kbm"), strTun},
         "cannot tell the kind of output from its name"},
        {{"convert", "-o", strOut, "--index", "0", strTun}, "--index"},
        {{"convert", "-o", strOut, "--index", "x", strTun}, "--index"},
        {{"convert", "-o", strMsf, "--index", "1", strTun}, "--index selects the scale of a .tun"},
        {{"convert", "-o", strOut, "--versions", "abc", strTun}, "LOW-HIGH expected"},
        {{"convert", "-o", strOut, "--versions", "150-160", strTun},
         "the range holds none of the format versions"},
        {{"convert", "-o", strOut, "--versions", "200-100", strTun},
         "the range holds none of the format versions"},
        {{"convert", "-o", strOut, "--channels", "x", strTun}, "K=TEXT expected"},
        {{"convert", "-o", strOut, "--channels", "1=1-x", strTun},
         "Syntax error in MIDI channels assignment."},
        {{"convert", "-o", strOut, "--channels", "1=0", strTun},
         "Syntax error in MIDI channels assignment."},
        {{"convert", "-o", strOut, strTwo},
         "the inputs hold 2 scale(s); a .tun file takes one, choose it with --index N"},
        {{"convert", "-o", strOut, strTwo, strTun}, "the inputs hold 3 scale(s)"},
        {{"convert", "-o", strOut, "--index", "4", strTwo, strTun}, "--index 4: the inputs hold 3"},
        {{"convert", "-o", strMsf, "--channels", "3=1", strTwo},
         "--channels 3=...: the inputs hold 2"},
        {{"convert", "-o", strOut, "--as", "msf", DataPath("tools/two.msf")},
         "the inputs hold 2 scale(s)"},
    };
    for (const auto& Case : Cases)
    {
        // The arguments joined by spaces label each failure, since the vector itself is not
        // streamed into the message.
        std::string strArgs;
        for (const std::string& strArg : Case.vstrArgs)
            strArgs += strArg + " ";
        const CToolRun Run = RunTool(Case.vstrArgs);
        // The standard error text is added to the failure message, so a wrong status also shows
        // what the tool complained about.
        EXPECT_EQ(Run.m_nExit, 2) << strArgs << "\n" << Run.m_strErr;
        EXPECT_FALSE(Run.m_strErr.empty()) << strArgs;
        EXPECT_TRUE(Contains(Run.m_strErr, Case.pszMessage)) << strArgs << "\n" << Run.m_strErr;
        // A usage error prints nothing to standard output, not even partial results.
        EXPECT_EQ(Run.m_strOut, "") << strArgs;
    }
    // Checked once after the loop; a file written by any of the cases above would show up here.
    EXPECT_TRUE(std::filesystem::is_empty(Dir.m_Path)) << "a usage error wrote a file";
}
} // namespace
} // namespace quenbar::tool::test
