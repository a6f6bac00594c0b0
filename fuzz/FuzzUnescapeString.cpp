// String unescaping on arbitrary bytes: UnescapeString never reads past the end
// and never grows a text; UnquoteString accepts exactly the quoted texts.

#include <string>

#include "FuzzTarget.h"
#include "text/TextUtil.h"
#include "tunfile/Lexer.h"

using namespace quenbar;
using namespace quenbar::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::string strInput = InputText(pData, nSize);

    std::string strUnescaped = strInput;
    UnescapeString(strUnescaped);
    // Unescaping may shrink a text but never lengthen it.
    CheckProperty(strUnescaped.size() <= strInput.size(), "unescaping never lengthens a text");

    std::string strQuoted = strInput;
    const bool bQuoted = UnquoteString(strQuoted);
    // A quoted text needs at least two bytes, the first and the last both a double quote. A lone
    // quote byte is one byte long, so it counts as unquoted.
    const bool bLooksQuoted =
        strInput.size() >= 2 && strInput.front() == '"' && strInput.back() == '"';
    CheckProperty(bQuoted == bLooksQuoted, "UnquoteString takes exactly the quoted texts");
    if (bQuoted)
    {
        // The inside drops the first and last byte: "\"a\"" gives "a".
        std::string strInside = strInput.substr(1, strInput.size() - 2);
        CheckProperty(strQuoted == UnescapeString(strInside),
                      "a quoted text is its unescaped inside");
    }
    else
    {
        // On refusal UnquoteString must leave its argument untouched.
        CheckProperty(strQuoted == strInput, "a refused text is left unchanged");
    }
    return 0;
}
