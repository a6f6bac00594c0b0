/*
 * Reads and writes the text of one channel range. Parse strips white space, scans one integer, and
 * takes it either alone as a single channel or followed by a dash and a second integer; ToText
 * writes the same forms back.
 */
#include "scale/CChannelRange.h"

#include "text/IntToString.h"
#include "text/NumberText.h"
#include "text/TextUtil.h"

namespace quenbar
{
bool CChannelRange::Parse(std::string strText)
{
    // Both fields are zeroed first, so every false return leaves them at 0.
    m_nFirst = 0;
    m_nLast = 0;
    RemoveWhitespace(strText);

    int nPos = 0;
    int nFirst = 0;
    if (!ScanInteger(strText, nPos, nFirst))
        return false;
    if (static_cast<std::size_t>(nPos) == strText.size())
    {
        if (nFirst < 1 || nFirst > MAX_MIDI_CHANNEL)
            return false;
        m_nFirst = nFirst;
        m_nLast = nFirst;
        return true;
    }
    // Anything but a dash after the first number, as in "3x", refuses the whole text.
    if (strText[static_cast<std::size_t>(nPos)] != '-')
        return false;
    ++nPos;
    int nLast = 0;
    if (!ScanInteger(strText, nPos, nLast))
        return false;
    // Whatever follows the second number is not looked at: "3-5x" is channels 3 to 5.
    if (nFirst < 1 || nLast < 1 || nFirst > nLast || nLast > MAX_MIDI_CHANNEL)
        return false;
    m_nFirst = nFirst;
    m_nLast = nLast;
    return true;
}

std::string CChannelRange::ToText() const
{
    std::string strText = IntToString(m_nFirst);
    if (m_nLast != m_nFirst)
        strText += "-" + IntToString(m_nLast);
    return strText;
}
} // namespace quenbar
