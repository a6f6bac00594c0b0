/*
 * Splits text into words and hands each to a callback, which can stop the walk early by returning
 * false.
 */
#include "text/ListWords.h"

namespace quenbar
{
namespace
{
// Vertical tab and form feed, unlike in IsSpaceChar, are not separators.
bool IsListSeparator(char ch)
{
    return ch == ' ' || ch == '\t' || ch == ',' || ch == '\r' || ch == '\n';
}
} // namespace

bool ForEachListWord(std::string_view strText,
                     const std::function<bool(std::string_view strWord)>& fnWord)
{
    std::size_t nPos = 0;
    while (nPos < strText.size())
    {
        if (IsListSeparator(strText[nPos]))
        {
            ++nPos;
            continue;
        }
        std::size_t nEnd = nPos;
        while (nEnd < strText.size() && !IsListSeparator(strText[nEnd]))
            ++nEnd;
        // The word is a view into strText, valid only while that text lives.
        if (!fnWord(strText.substr(nPos, nEnd - nPos)))
            return false;
        nPos = nEnd;
    }
    return true;
}
} // namespace quenbar
