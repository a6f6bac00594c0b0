// Property: any byte string, escaped and put between double quotes, reads back
// through UnquoteString byte for byte, and its escaped form fits on one line.

#include <string>

#include "FuzzTarget.h"
#include "scale/CScaleDataset.h"
#include "text/TextUtil.h"
#include "tunfile/DatasetFile.h"
#include "tunfile/Lexer.h"

using namespace quenbar;
using namespace quenbar::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::string strOriginal = InputText(pData, nSize);

    std::string strEscaped = strOriginal;
    EscapeString(strEscaped);
    for (char ch : strEscaped)
    {
        const auto nByte = static_cast<unsigned char>(ch);
        CheckProperty(nByte >= 32 && nByte != 255,
                      "an escaped text holds no control byte and no byte 255");
    }

    std::string strQuoted = "\"" + strEscaped + "\"";
    const std::string strAsWritten = QuoteString(strOriginal);
    CheckProperty(strAsWritten == strQuoted, "QuoteString is the escaped text in double quotes");

    // The reader trims a value before it unquotes it; trimming must not bite.
    std::string strTrimmed = strQuoted;
    TrimWhitespace(strTrimmed);
    CheckProperty(strTrimmed == strQuoted, "a quoted text survives trimming");

    CheckProperty(UnquoteString(strQuoted), "a quoted text is accepted");
    CheckProperty(strQuoted == strOriginal, "the original bytes after escaping and unquoting");
    return 0;
}
