// Bytes of tuning files as the user sees them, and typed text as bytes.

#include "app/common/TextBytes.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace quenbar::test
{
namespace
{
TEST(TextBytesTest, DecodesUtf8WhenValidAndWindows1252Otherwise)
{
    const struct
    {
        std::string strBytes;
        QString strShown;
    } vCases[] = {
        {"", QString()},
        {"Pythagorean 12", QStringLiteral("Pythagorean 12")},
        {"Gr\xc3\xbc\xc3\x9f"
         "e",
         QStringLiteral("Grüße")},
        {"\xe2\x82\xac 5 \xf0\x9d\x84\x9e", QStringLiteral("€ 5 \U0001D11E")},
        {"Gr\xfc\xdf"
         "e",
         QStringLiteral("Grüße")},
        {"\x80\x8a\x9f\xa0\xff", QStringLiteral("€Š\u0178\u00a0ÿ")},
        // The bytes Windows-1252 leaves undefined stay distinct characters.
        {"\x81\x8d\x8f\x90\x9d", QStringLiteral("\u0081\u008d\u008f\u0090\u009d")},
        // Overlong, surrogate, truncated and out-of-range forms are no UTF-8.
        {"\xc0\xaf", QStringLiteral("À¯")},
        {"\xed\xa0\x80", QStringLiteral("í\u00a0€")},
        {"ab\xc3", QStringLiteral("abÃ")},
        {"\xf4\x90\x80\x80", QStringLiteral("ô\u0090€€")},
    };
    for (const auto& Case : vCases)
        EXPECT_EQ(DecodeFileText(Case.strBytes), Case.strShown) << Case.strBytes;
}

TEST(TextBytesTest, ValidatesUtf8Strictly)
{
    EXPECT_TRUE(IsValidUtf8("\xf4\x8f\xbf\xbf"));
    EXPECT_TRUE(IsValidUtf8("\xef\xbf\xbd"));
    EXPECT_FALSE(IsValidUtf8("\xe0\x80\x80"));
    EXPECT_FALSE(IsValidUtf8("\xf5\x80\x80\x80"));
    EXPECT_FALSE(IsValidUtf8("\x80"));
    EXPECT_FALSE(IsValidUtf8("\xc3\x28"));
}

TEST(TextBytesTest, TypedTextIsStoredAsUtf8)
{
    EXPECT_EQ(EncodeUserText(QStringLiteral("Grüße €")), "Gr\xc3\xbc\xc3\x9f"
                                                         "e \xe2\x82\xac");
    EXPECT_EQ(EncodeUserText(QString()), "");
    const std::string strBytes = "Gr\xfc\xdf"
                                 "e";
    // Text shown from Windows-1252 bytes and typed back is UTF-8, not the old bytes.
    EXPECT_EQ(EncodeUserText(DecodeFileText(strBytes)), "Gr\xc3\xbc\xc3\x9f"
                                                        "e");
}

TEST(TextBytesTest, LineBreaksOfMessagesBecomeNewlines)
{
    EXPECT_EQ(ToDisplayLines(QStringLiteral("a\r\n\r\nb\r\nc")), QStringLiteral("a\n\nb\nc"));
    EXPECT_EQ(ToDisplayLines(QStringLiteral("one line")), QStringLiteral("one line"));
}
} // namespace
} // namespace quenbar::test
