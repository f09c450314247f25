// The command line: the input as one text, and split at NUL bytes as an
// argument vector, each queried for options of every kind.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Core/Tolva_CommandLine.h"

#include <string>
#include <vector>

namespace Tolva_Fuzz_CommandLine
{
// Handed to the first Initialise for inputs of odd size only; the argument vector form gets
// nullptr.
bool OnError() { return false; }

// Must run between Initialise and Shutdown. The answers are dropped: a run only shows that no
// lookup fails badly, whatever the tokens.
void Query()
{
    int iValue = 0;
    unsigned uValue = 0;
    float fValue = 0.0f;
    int aiValues[8] = {};
    char acText[64];
    unsigned uToken = 0, uOffset = 0;
    char const* const aszOptions[] = { "content", "-frames", "maxworkerthreads", "/FPS", "+x", "a", "" };
    for (char const* szOption : aszOptions)
    {
        Tolva_CommandLine::GetBoolArgument(szOption);
        Tolva_CommandLine::GetIntArgument(szOption, &iValue);
        Tolva_CommandLine::GetUintArgument(szOption, &uValue);
        Tolva_CommandLine::GetFloatArgument(szOption, &fValue);
        Tolva_CommandLine::GetMultipleIntArguments(szOption, ',', aiValues, 8);
        Tolva_CommandLine::GetStringArgument(szOption, acText, sizeof acText);
        Tolva_CommandLine::GetOption(szOption, &uToken, &uOffset);
    }
    Tolva_CommandLine::GetFileToLoadToken();
    for (unsigned u = 0; u < Tolva_CommandLine::GetNumTokens(); ++u)
        Tolva_CommandLine::GetToken(u);
}
} // namespace Tolva_Fuzz_CommandLine

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Tolva_Fuzz_CommandLine;
    Tolva_FuzzSupport::Start();
    if (uSize > 8192)
        return 0;
    // The copy adds the terminator that the raw input lacks. Only a pointer is passed on, so text
    // after an embedded NUL is reached only by the split below.
    std::string const szText(reinterpret_cast<char const*>(pData), uSize);
    Tolva_CommandLine::Initialise(szText.c_str(), (uSize & 1) ? &OnError : nullptr);
    Query();
    Tolva_CommandLine::Shutdown();

    std::vector<std::string> aszArguments;
    size_t uStart = 0;
    // Going one step past the end closes the last argument; testing i == uSize first keeps
    // pData[uSize] unread. Bytes 'a', 0, 'b' give "a" and "b"; empty input gives one empty
    // argument.
    for (size_t i = 0; i <= uSize; ++i)
        if (i == uSize || !pData[i])
        {
            aszArguments.emplace_back(reinterpret_cast<char const*>(pData) + uStart, i - uStart);
            uStart = i + 1;
        }
    // Pointers are taken once aszArguments has stopped growing, as a reallocation would leave them
    // dangling.
    std::vector<char const*> apszArguments;
    for (std::string const& sz : aszArguments)
        apszArguments.push_back(sz.c_str());
    Tolva_CommandLine::Initialise(static_cast<int>(apszArguments.size()), apszArguments.data(), nullptr);
    Query();
    Tolva_CommandLine::Shutdown();
    return 0;
}
