#include <gtest/gtest.h>

#include <ios>
#include <istream>
#include <streambuf>
#include <string>

#include "scala/CKeyboardMapping.h"
#include "scala/CScalaScale.h"

namespace quenbar
{
namespace
{
// Gives the text, then fails as a file buffer does when the system's read
// fails in the middle of a file: by throwing.
class CFailingBuffer : public std::streambuf
{
public:
    explicit CFailingBuffer(std::string strText) : m_strText(std::move(strText))
    {
        setg(m_strText.data(), m_strText.data(), m_strText.data() + m_strText.size());
    }

protected:
    int_type underflow() override { throw std::ios_base::failure("read error"); }

private:
    std::string m_strText;
};

// A read error is never taken for the end of the text: a complete-looking
// scale or mapping cut off by it is refused.
TEST(ScalaReadErrorTest, ReadErrorIsNoEndOfText)
{
    const struct
    {
        const char* pszCase;
        std::string strText;
    } ScaleCases[] = {
        {"before the count", "d\n"},
        {"among the pitches", "d\n2\n3/2\n"},
        {"after the last pitch", "d\n1\n2/1\n"},
    };
    for (const auto& Case : ScaleCases)
    {
        CFailingBuffer Buffer(Case.strText);
        std::istream Stream(&Buffer);
        CScalaScale Scale;
        EXPECT_EQ(Scale.ReadFromStream(Stream), -1) << Case.pszCase;
        EXPECT_EQ(Scale.m_Error.GetError(), "Error reading the file.") << Case.pszCase;
    }

    const struct
    {
        const char* pszCase;
        std::string strText;
    } MappingCases[] = {
        {"in the header", "0\n0\n127\n"},
        {"after the header", "0\n0\n127\n60\n60\n440\n0\n"},
    };
    for (const auto& Case : MappingCases)
    {
        CFailingBuffer Buffer(Case.strText);
        std::istream Stream(&Buffer);
        CKeyboardMapping Mapping;
        EXPECT_EQ(Mapping.ReadFromStream(Stream), -1) << Case.pszCase;
        EXPECT_EQ(Mapping.m_Error.GetError(), "Error reading the file.") << Case.pszCase;
    }
}
} // namespace
} // namespace quenbar
