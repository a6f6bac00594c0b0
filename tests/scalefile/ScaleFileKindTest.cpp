// The kind of a file from its name alone.

#include <tuple>

#include <gtest/gtest.h>

#include "scalefile/ScaleFileKind.h"

namespace quenbar::test
{
namespace
{
::testing::AssertionResult KindIs(const char* pszPath, EScaleFileKind eWanted)
{
    const EScaleFileKind eKind = ScaleFileKindOf(pszPath);
    if (eKind == eWanted)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << pszPath << "\" is " << ScaleFileKindName(eKind)
                                         << ", not " << ScaleFileKindName(eWanted);
}

TEST(ScaleFileKindTest, KindsFromNames)
{
    using enum EScaleFileKind;
    const std::pair<const char*, EScaleFileKind> Cases[] = {
        // Each suffix, in any case.
        {"a.tun", TUN},
        {"a.msf", MSF},
        {"a.scl", SCL},
        {"a.syx", SYX},
        {"a.mid", MID},
        {"A.TUN", TUN},
        {"a.Msf", MSF},
        {"a.sCl", SCL},
        {"a.SYX", SYX},
        {"a.Mid", MID},
        // A tuning file kept under another suffix, unless that suffix names a kind.
        {"a.tun.bak", TUN},
        {"a.TUN.1", TUN},
        {"a.tun.", TUN},
        {"a.b.tun.old", TUN},
        {"a.tun.msf", MSF},
        {"a.tun.scl", SCL},
        {"a.tun.syx", SYX},
        {"a.tuning", UNKNOWN},
        {"a.tunx.bak", UNKNOWN},
        // Other names and no suffix.
        {"a.kbm", UNKNOWN},
        {"a.txt", TXT},
        {"a.ASCL", ASCL},
        {"a.ascl.bak", UNKNOWN},
        {"tun", UNKNOWN},
        {"msf", UNKNOWN},
        {"", UNKNOWN},
        {"a.", UNKNOWN},
        // Dot files: a name that is nothing but the suffix has no name.
        {".tun", UNKNOWN},
        {".msf", UNKNOWN},
        {".tun.bak", UNKNOWN},
        {".hidden.tun", TUN},
        {"dir/.scl", UNKNOWN},
        // Folders: only the file's own name counts.
        {"/x/y/a.msf", MSF},
        {"x.msf/a", UNKNOWN},
        {"/d.tun.d/file", UNKNOWN},
        {"scales.msf/", UNKNOWN},
        {"/", UNKNOWN},
        {"./a.scl", SCL},
        {"../a.tun", TUN},
    };
    for (const auto& [pszPath, eKind] : Cases)
        EXPECT_TRUE(KindIs(pszPath, eKind));
}

TEST(ScaleFileKindTest, NamesOfKindsGoBothWays)
{
    using enum EScaleFileKind;
    for (const EScaleFileKind eKind : {TUN, MSF, SCL, SYX, MID, ASCL, TXT})
    {
        EXPECT_EQ(ScaleFileKindFromName(ScaleFileKindName(eKind)), eKind);
        EXPECT_TRUE(KindIs(("x." + ScaleFileKindName(eKind)).c_str(), eKind));
    }
    EXPECT_EQ(ScaleFileKindName(UNKNOWN), "unknown");
    for (const char* pszName : {"TUN", "Msf", ".scl", "kbm", "unknown", ""})
        EXPECT_EQ(ScaleFileKindFromName(pszName), UNKNOWN) << pszName;
}

TEST(ScaleFileKindTest, OnlyFilesOfScalesAreRead)
{
    using enum EScaleFileKind;
    // Read, and written as a file of one scale.
    const std::tuple<EScaleFileKind, bool, bool> Cases[] = {
        {TUN, true, true},   {MSF, true, false},  {SCL, true, true},  {SYX, false, false},
        {MID, false, false}, {ASCL, false, true}, {TXT, false, true}, {UNKNOWN, false, false}};
    for (const auto& [eKind, bScales, bOne] : Cases)
    {
        EXPECT_EQ(IsScaleKind(eKind), bScales) << ScaleFileKindName(eKind);
        EXPECT_EQ(IsOneScaleKind(eKind), bOne) << ScaleFileKindName(eKind);
    }
}
} // namespace
} // namespace quenbar::test
