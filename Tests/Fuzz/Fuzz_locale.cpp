// The user's language from the environment's locale text (LC_ALL), through
// the Foundation stand-in and the two-letter code conversion.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    // The environment holds text up to its first NUL.
    std::string const szText(reinterpret_cast<char const*>(pData), uSize > 4096 ? 4096 : uSize);
    ::setenv("LC_ALL", szText.c_str(), 1);
    if (Tolva_LocalisedText::GetUserLanguage() >= TOLVA_LANGUAGE_COUNT)
        std::abort();
    ::unsetenv("LC_ALL");
    return 0;
}
