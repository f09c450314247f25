/*
 * Splits the command line into a static table of heap-allocated tokens and answers queries by
 * scanning that table. The typed getters go through GetOption, which finds the token and the
 * offset of its value; each getter then parses the text from there. GetOption also records a hash
 * of each new option name, so that diagnostics about a repeated query are suppressed. The tokens
 * must be built by Initialise before the first query, and they live until FreeTokens runs.
 */
#include "Tolva/Independent/Core/Tolva_CommandLine.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

// Owns the array and each string in it. Non-null also means "already initialised"; a line without
// tokens leaves it null, so a later Initialise may still fill it.
char** Tolva_CommandLine::s_aszTokens = nullptr;
unsigned Tolva_CommandLine::s_uNumTokens = 0;
unsigned Tolva_CommandLine::s_auTestedOptions[Tolva_CommandLine::kMaxTestedOptions] = {};
unsigned Tolva_CommandLine::s_uNumTestedOptions = 0;
bool Tolva_CommandLine::s_bDontLog = false;
bool Tolva_CommandLine::s_bInitialLoggingDone = false;
bool Tolva_CommandLine::s_bLastWasNewLine = false;

namespace Tolva_CommandLine_Local
{
namespace
{
// The cast matters: std::isspace is undefined for a negative char other than EOF.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
char ToLower(char c) { return Tolva_StringUtil::ToLower(c); }

// ---- tokens ----
// Finds the next token from *puPosition: its start and length. False at the
// end of the text; *pbOpenQuote is set when the text ends inside a quote.
bool NextToken(char const* szText, unsigned* puPosition, unsigned* puStart, unsigned* puLength, bool* pbOpenQuote)
{
    unsigned i = *puPosition;
    while (szText[i] && IsSpace(szText[i]))
        ++i;
    if (!szText[i])
        return false;
    unsigned const uStart = i;
    bool bInQuote = false;
    // Quotes may open in the middle of a token, and they stay in its text: name="a b" is one token
    // of ten characters.
    for (; szText[i] && (bInQuote || !IsSpace(szText[i])); ++i)
        if (szText[i] == '"')
            bInQuote = !bInQuote;
    *puPosition = i;
    // The unfinished token is not reported, so the count in Initialise covers only the tokens
    // before it.
    if (bInQuote)
    {
        *pbOpenQuote = true;
        return false;
    }
    *puStart = uStart;
    *puLength = i - uStart;
    return true;
}

char const* ValueText(unsigned uToken, unsigned uOffset) { return Tolva_CommandLine::GetToken(uToken) + uOffset; }
} // namespace
}

// Counts first, then allocates the exact table and copies. Null text succeeds without creating
// tokens.
bool Tolva_CommandLine::Initialise(char const* szCommandLine, bool (*pfnOnError)())
{
    using namespace Tolva_CommandLine_Local;
    if (s_aszTokens)
        return true;
    if (!szCommandLine)
        return true;

    // First pass: count the tokens; second: copy them.
    unsigned uCount = 0;
    unsigned uPosition = 0, uStart = 0, uLength = 0;
    bool bOpenQuote = false;
    while (NextToken(szCommandLine, &uPosition, &uStart, &uLength, &bOpenQuote))
        ++uCount;

    if (uCount)
    {
        s_aszTokens = new (std::nothrow) char*[uCount];
        if (!s_aszTokens)
        {
            Tolva_CommandConsole::Printf("Tolva_CommandLine: out of memory splitting the command line");
            return false;
        }
        uPosition = 0;
        bool bIgnored = false;
        // The bound on the count ends this pass before it can reach a token with an open quote, so
        // the flag from the first pass is the one that counts.
        while (s_uNumTokens < uCount && NextToken(szCommandLine, &uPosition, &uStart, &uLength, &bIgnored))
        {
            char const* pToken = szCommandLine + uStart;
            // Length 2 is the smallest that can hold both quotes; "" then becomes an empty token.
            // A token such as name="a b" keeps its quotes, for GetStringArgument to strip.
            if (uLength >= 2 && pToken[0] == '"' && pToken[uLength - 1] == '"')
            {
                ++pToken;
                uLength -= 2;
            }
            char* szToken = new (std::nothrow) char[uLength + 1];
            if (!szToken)
            {
                Tolva_CommandConsole::Printf("Tolva_CommandLine: out of memory splitting the command line");
                FreeTokens();
                return false;
            }
            std::memcpy(szToken, pToken, uLength);
            szToken[uLength] = 0;
            // The count rises only once the string is stored, so FreeTokens after a failed
            // allocation frees just the finished strings.
            s_aszTokens[s_uNumTokens++] = szToken;
        }
    }

    if (bOpenQuote)
    {
        if (!pfnOnError || !pfnOnError())
            return false;
        FreeTokens();
        return true;
    }
    // A new command line starts a new record: options asked for earlier count as first queries
    // again.
    s_uNumTestedOptions = 0;
    s_bDontLog = false;
    return true;
}

// The joined text is split afresh, so the argument boundaries are not kept: an argument b c
// without quotes becomes two tokens. The checks here run even when tokens exist, so an overlong
// line fails where the text form would return true.
bool Tolva_CommandLine::Initialise(int iCount, char const** pszArguments, bool (*pfnOnError)())
{
    if (iCount <= 0 || !pszArguments)
        return false;
    constexpr unsigned kBufferSize = 2048;
    char acLine[kBufferSize] = {};
    for (int i = 0; i < iCount; ++i)
    {
        if (i > 0)
            Tolva_StringUtil::Concatenate(acLine, " ", kBufferSize);
        Tolva_StringUtil::Concatenate(acLine, pszArguments[i] ? pszArguments[i] : "", kBufferSize);
    }
    // A line that filled the buffer may have been cut: refuse it whole.
    if (std::strlen(acLine) >= kBufferSize - 1)
    {
        // The handler is only told of the failure; its answer does not change the result.
        if (pfnOnError)
            pfnOnError();
        return false;
    }
    return Initialise(acLine, pfnOnError);
}

// Works on a null table too, as the count is then 0. Pointers obtained from GetToken or
// GetFileToLoadToken dangle afterwards. The record of tested options is kept.
void Tolva_CommandLine::FreeTokens()
{
    for (unsigned i = 0; i < s_uNumTokens; ++i)
        delete[] s_aszTokens[i];
    delete[] s_aszTokens;
    s_aszTokens = nullptr;
    s_uNumTokens = 0;
}

void Tolva_CommandLine::Shutdown() { FreeTokens(); }

void Tolva_CommandLine::Test_Reset()
{
    FreeTokens();
    s_uNumTestedOptions = 0;
    s_bDontLog = false;
    s_bInitialLoggingDone = false;
    s_bLastWasNewLine = false;
}

// Relies on GetOption having just set s_bDontLog, which keeps duplicates out of the array. Once
// the array is full, further names are not stored, so asking for them again does not count as a
// repeat.
void Tolva_CommandLine::SetLoggedOption(unsigned uHash)
{
    if (s_bDontLog || s_uNumTestedOptions >= kMaxTestedOptions)
        return;
    s_auTestedOptions[s_uNumTestedOptions++] = uHash;
}

// Scans the tokens in order and the first match wins: with "-x=1 -x=2", x answers 1. The outputs
// are written only on a match, and the offset only when text follows the '='; callers therefore
// start it at 0 and read 0 as "no value". An absent option is recorded as tested too.
bool Tolva_CommandLine::GetOption(char const* szOption, unsigned* puTokenIndex, unsigned* puValueOffset)
{
    using namespace Tolva_CommandLine_Local;
    if (!szOption)
        return false;
    unsigned const uHash = Tolva_GetHashID(szOption);
    s_bDontLog = false;
    for (unsigned i = 0; i < s_uNumTestedOptions; ++i)
        if (s_auTestedOptions[i] == uHash)
            s_bDontLog = true;

    bool const bOptionHasSwitch = IsSwitch(szOption[0]);
    for (unsigned uToken = 0; uToken < s_uNumTokens; ++uToken)
    {
        char const* szToken = s_aszTokens[uToken];
        // A query without a switch skips one switch character of the token; a query with one
        // compares it like any other character.
        unsigned const uSkip = !bOptionHasSwitch && IsSwitch(szToken[0]) ? 1u : 0u;
        char const* pToken = szToken + uSkip;
        if (*pToken == '=')
            continue;
        char const* pOption = szOption;
        // Both must end together, or the token reach its '=' just as the
        // option name ends ("abc=1" answers "abc", not "abcdef").
        while (*pOption && *pToken && *pToken != '=' && ToLower(*pOption) == ToLower(*pToken))
        {
            ++pOption;
            ++pToken;
        }
        if (*pOption || (*pToken && *pToken != '='))
            continue;

        // Measured from the start of the stored token, switch included: "-abc=7" gives 5.
        if (puValueOffset && *pToken == '=' && pToken[1])
            *puValueOffset = static_cast<unsigned>(pToken + 1 - szToken);
        if (puTokenIndex)
            *puTokenIndex = uToken;
        SetLoggedOption(uHash);
        return true;
    }
    SetLoggedOption(uHash);
    return false;
}

// Tests presence only: "abc=0" also answers true.
bool Tolva_CommandLine::GetBoolArgument(char const* szOption) { return GetOption(szOption, nullptr, nullptr); }

// Walks the value piece by piece and stores each number as it is read, so the values before a bad
// piece remain in piValues and are counted in the result.
unsigned Tolva_CommandLine::GetMultipleIntArguments(char const* szOption, char cSeparator, int* piValues, unsigned uCount)
{
    using namespace Tolva_CommandLine_Local;
    unsigned uToken = 0, uOffset = 0;
    // Without tokens or an output array the option is not looked up, and so not recorded as
    // tested.
    if (!s_uNumTokens || !piValues || !GetOption(szOption, &uToken, &uOffset) || uOffset == 0)
        return 0;
    char const* szToken = s_aszTokens[uToken];
    char const* pPiece = ValueText(uToken, uOffset);
    unsigned uRead = 0;
    bool bFailed = false;
    for (;;)
    {
        char const* pEnd = pPiece;
        while (*pEnd && *pEnd != cSeparator && !IsSpace(*pEnd))
            ++pEnd;
        // Checked before parsing, so a surplus piece never writes past the array. With uCount 2,
        // "n=4,5,6" stores 4 and 5, stops at the third piece and returns 2.
        if (uRead == uCount)
        {
            LogCommandLineActivity("Attempted to extract %u int arguments from token, token: '%s' contains more values than that.\n",
                                   uCount, szToken);
            break;
        }
        char acPiece[64];
        size_t const uLength = static_cast<size_t>(pEnd - pPiece) < sizeof acPiece - 1 ? static_cast<size_t>(pEnd - pPiece)
                                                                                     : sizeof acPiece - 1;
        std::memcpy(acPiece, pPiece, uLength);
        acPiece[uLength] = 0;
        int iValue = 0;
        // A piece of 64 or more characters was cut to fit the buffer; it is rejected, since its
        // first 63 could parse as a different number.
        if (static_cast<size_t>(pEnd - pPiece) >= sizeof acPiece || !Tolva_StringUtil::GetIntValue(acPiece, &iValue))
        {
            LogCommandLineActivity("Attempted to extract int value from token: '%s' using the string '%s', Tolva_StringUtil::GetIntValue returned false\n",
                                   szToken, acPiece);
            bFailed = true;
            break;
        }
        piValues[uRead++] = iValue;
        if (*pEnd != cSeparator)
            break;
        pPiece = pEnd + 1;
    }
    if (uRead < uCount && !bFailed)
        LogCommandLineActivity("Attempted to extract %u int arguments from token, failed to find %u arguments in token: '%s'\n",
                               uCount, uCount, szToken);
    return uRead;
}

// Takes the first number of a comma list: "n=4,5" gives 4, and the surplus does not make it fail.
bool Tolva_CommandLine::GetIntArgument(char const* szOption, int* piValue)
{
    return GetMultipleIntArguments(szOption, ',', piValue, 1) == 1;
}

// The value passes through a local int, so the largest result is the largest int.
bool Tolva_CommandLine::GetUintArgument(char const* szOption, unsigned* puValue)
{
    int iValue = 0;
    if (!puValue || !GetIntArgument(szOption, &iValue))
        return false;
    if (iValue < 0)
    {
        LogCommandLineActivity("Could not extract u_int argument from option '%s', its argument is negative.\n", szOption);
        return false;
    }
    *puValue = static_cast<unsigned>(iValue);
    return true;
}

bool Tolva_CommandLine::GetFloatArgument(char const* szOption, float* pfValue)
{
    unsigned uToken = 0, uOffset = 0;
    if (!s_uNumTokens || !pfValue || !GetOption(szOption, &uToken, &uOffset) || uOffset == 0)
        return false;
    // The whole rest of the token goes to the parser; unlike the integer getters, this one does
    // not stop at a separator or white space.
    char const* szValue = Tolva_CommandLine_Local::ValueText(uToken, uOffset);
    float fValue = 0.0f;
    if (!Tolva_StringUtil::GetFloatValue(szValue, &fValue))
    {
        LogCommandLineActivity("Attempted to extract float value from token: '%s' using the string '%s', Tolva_StringUtil::GetFloatValue returned false\n",
                               s_aszTokens[uToken], szValue);
        return false;
    }
    *pfValue = fValue;
    return true;
}

// A present but empty quoted value, name="", returns 1 with an empty string, which sets it apart
// from the 0 of a missing value. When 0 is returned the buffer is left as it was.
unsigned Tolva_CommandLine::GetStringArgument(char const* szOption, char* szBuffer, unsigned uSize)
{
    unsigned uToken = 0, uOffset = 0;
    if (!s_uNumTokens || !szBuffer || uSize == 0 || !GetOption(szOption, &uToken, &uOffset))
        return 0;
    if (uOffset == 0)
    {
        LogCommandLineActivity("Attempted to get string argument from token: '%s', could not find any arguments.\n",
                               s_aszTokens[uToken]);
        return 0;
    }
    char const* pValue = Tolva_CommandLine_Local::ValueText(uToken, uOffset);
    bool const bQuoted = *pValue == '"';
    if (bQuoted)
        ++pValue;
    unsigned uCopied = 0;
    // The last test keeps one place for the terminator: with uSize 4, abcdef is cut to abc and the
    // result is 4.
    while (pValue[uCopied] && !(bQuoted && pValue[uCopied] == '"') && uCopied + 1 < uSize)
    {
        szBuffer[uCopied] = pValue[uCopied];
        ++uCopied;
    }
    szBuffer[uCopied] = 0;
    return uCopied + 1;
}

// Looks at the first character alone, so a token like "abc=1" qualifies, while a path that begins
// with '/' is passed over. The pointer belongs to the token table.
char const* Tolva_CommandLine::GetFileToLoadToken()
{
    for (unsigned i = 0; i < s_uNumTokens; ++i)
        if (!IsSwitch(s_aszTokens[i][0]))
            return s_aszTokens[i];
    return nullptr;
}

void Tolva_CommandLine::LogCommandLineActivity(char const* szFormat, ...)
{
    if (!s_bInitialLoggingDone || s_bDontLog || !szFormat)
        return;
    char acMessage[300];
    va_list xArgs;
    va_start(xArgs, szFormat);
    int const iLength = std::vsnprintf(acMessage, sizeof acMessage, szFormat, xArgs);
    va_end(xArgs);
    if (iLength < 0)
        return;
    // vsnprintf returns the length the full text needs, so 299 or more means the buffer is full.
    // Its last character then becomes a newline, so that a cut message still ends its line.
    if (static_cast<unsigned>(iLength) >= sizeof acMessage - 1)
    {
        acMessage[sizeof acMessage - 2] = '\n';
        acMessage[sizeof acMessage - 1] = 0;
    }
    size_t const uLength = std::strlen(acMessage);
    s_bLastWasNewLine = uLength > 0 && acMessage[uLength - 1] == '\n';
}
