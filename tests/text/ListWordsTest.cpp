/*
 * Checks ForEachListWord. It splits text at any mix of blanks, tabs, line ends and commas, and it
 * hands each word to a callback until the callback returns false.
 */
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "text/ListWords.h"

namespace quenbar::test
{
namespace
{
// This gathers every word. It expects ForEachListWord to report true, since this callback never
// asks it to stop.
std::vector<std::string> WordsOf(std::string_view strText)
{
    std::vector<std::string> vstrWords;
    EXPECT_TRUE(ForEachListWord(strText,
                                [&](std::string_view strWord)
                                {
                                    vstrWords.emplace_back(strWord);
                                    return true;
                                }));
    return vstrWords;
}

TEST(ListWordsTest, BlanksTabsLineEndsAndCommasSeparateInAnyNumber)
{
    struct CCase
    {
        const char* m_pszText;
        std::vector<std::string> m_vstrWords;
    };
    // "x;y" stays one word because a semicolon does not separate words. The leading and trailing
    // commas in the other texts give no empty words.
    const CCase aCases[] = {
        {"", {}},
        {" ,\t\r\n", {}},
        {"3/2", {"3/2"}},
        {"1 2,3", {"1", "2", "3"}},
        {",, 9/8\t\t5/4\r\n2/1 ,", {"9/8", "5/4", "2/1"}},
        {"x;y 7", {"x;y", "7"}},
    };
    for (const CCase& Case : aCases)
        EXPECT_EQ(WordsOf(Case.m_pszText), Case.m_vstrWords) << '"' << Case.m_pszText << '"';
}

// The word that returns false is still handed over, but "c" after it never is, and the call as a
// whole reports false.
TEST(ListWordsTest, StopsAtTheWordThatSaysSo)
{
    std::vector<std::string> vstrSeen;
    const bool bAll = ForEachListWord("a b stop c",
                                      [&](std::string_view strWord)
                                      {
                                          vstrSeen.emplace_back(strWord);
                                          return strWord != "stop";
                                      });
    EXPECT_FALSE(bAll);
    EXPECT_EQ(vstrSeen, (std::vector<std::string>{"a", "b", "stop"}));
}
} // namespace
} // namespace quenbar::test
