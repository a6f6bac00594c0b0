#pragma once
// The last error text of an object; empty means the last operation succeeded.

#include <string>

namespace quenbar
{
class CErrorInfo
{
public:
    CErrorInfo();
    virtual ~CErrorInfo() = default;
    CErrorInfo(const CErrorInfo&) = default;
    CErrorInfo& operator=(const CErrorInfo&) = default;

    /// Replaces the text. A null message clears it; a line number of 0 or more
    /// puts "Line N: " in front. Returns true when the text is now empty, so an
    /// operation can end with `return m_Error.SetError(...)`.
    bool SetError(const char* pszMessage = nullptr, int nLine = -1);
    bool SetError(const std::string& strMessage, int nLine = -1)
    {
        return SetError(strMessage.c_str(), nLine);
    }

    std::string GetError() const { return m_strError; }

    bool operator==(const CErrorInfo&) const = default;

private:
    std::string m_strError;
};
} // namespace quenbar
