// Console lines: each input line (bytes as Latin-1 characters, split at
// newlines) runs as a typed line and as a program line, against variables
// and commands of every kind registered here.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Restrictions.h"

#include <cwchar>
#include <vector>

namespace Tolva_Fuzz_ConsoleLine
{
// Targets for the variables added in Register. Nothing here resets them between inputs, so a value
// set by one input can still be there for the next.
bool g_bBool = false;
int g_iInt = 0;
int g_iRanged = 5;
unsigned int g_uUint = 0;
float g_fFloat = 0.0f;
float g_fRanged = 1.0f;
wchar_t g_wszText[32] = L"text";

bool CmdPlain(bool) { return true; }
bool CmdFlag(bool, bool, bool) { return true; }
bool CmdInt(int, bool, bool) { return true; }
bool CmdUint(unsigned int, bool, bool) { return true; }
bool CmdFloat(float, bool, bool) { return true; }
// The null test must come before the dereference; null or empty text makes the command return
// false.
bool CmdNarrow(char const* szText, bool, bool) { return szText && *szText; }
bool CmdWide(wchar_t const* wszText, bool, bool) { return wszText && *wszText; }

// The fuzzer calls the entry point many times in one process, so the static flag keeps each name
// from being added twice.
void Register()
{
    static bool ls_bRegistered = false;
    if (ls_bRegistered)
        return;
    ls_bRegistered = true;
    Tolva_CommandConsole_Restrictions xTyped(uTOLVA_CONSOLE_RESTRICT_TYPED);
    Tolva_CommandConsole::AddVar(L"Fuzz.Bool", &g_bBool);
    Tolva_CommandConsole::AddVar(L"Fuzz.Int", &g_iInt);
    Tolva_CommandConsole::AddVar(L"Fuzz.Ranged", &g_iRanged, -3, 9);
    Tolva_CommandConsole::AddVar(L"Fuzz.Uint", &g_uUint);
    Tolva_CommandConsole::AddVar(L"Fuzz.Float", &g_fFloat);
    Tolva_CommandConsole::AddVar(L"Fuzz.FloatRanged", &g_fRanged, 0.5f, 2.0f);
    // The 32 is the length of g_wszText in characters, not bytes; change both together.
    Tolva_CommandConsole::AddVar(L"Fuzz.Text", g_wszText, 32);
    Tolva_CommandConsole::AddCmd(L"Fuzz.Plain", &CmdPlain);
    Tolva_CommandConsole::AddCmd(L"Fuzz.Flag", &CmdFlag);
    Tolva_CommandConsole::AddCmd(L"Fuzz.IntCmd", &CmdInt);
    Tolva_CommandConsole::AddCmd(L"Fuzz.UintCmd", &CmdUint);
    Tolva_CommandConsole::AddCmd(L"Fuzz.FloatCmd", &CmdFloat);
    Tolva_CommandConsole::AddCmd(L"Fuzz.Narrow", &CmdNarrow);
    Tolva_CommandConsole::AddCmd(L"Fuzz.Wide", &CmdWide);
    // Built while xTyped is still alive, so the two names below are added under 0 instead of the
    // typed restriction. Fuzz.Hidden is given the same integer as Fuzz.Int.
    Tolva_CommandConsole_Restrictions xProgram(0);
    Tolva_CommandConsole::AddVar(L"Fuzz.Hidden", &g_iInt);
    Tolva_CommandConsole::AddCmd(L"Fuzz.ProgramOnly", &CmdPlain);
}

// Gives the first Execute an output callback that discards its text; the other two calls pass
// nullptr instead.
void Drop(wchar_t const*) {}
} // namespace Tolva_Fuzz_ConsoleLine

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Tolva_Fuzz_ConsoleLine;
    Tolva_FuzzSupport::Start();
    Register();
    if (uSize > 4096)
        return 0;
    std::vector<wchar_t> awcLine;
    // The inclusive bound runs a last line that has no newline. "a\nb" gives two lines, "a\n"
    // gives "a" and an empty line, and empty input gives one empty line.
    for (size_t i = 0; i <= uSize; ++i)
    {
        if (i < uSize && pData[i] != '\n')
        {
            // The bytes are unsigned, so 0xE9 becomes character 0xE9 and never a negative value. A
            // zero byte is kept and ends the text early for a reader that stops at the terminator.
            awcLine.push_back(static_cast<wchar_t>(pData[i]));
            continue;
        }
        awcLine.push_back(0);
        bool bResult = false;
        // All three calls share one buffer and one bResult, and neither is restored between them.
        Tolva_CommandConsole::Execute(awcLine.data(), &bResult, &Drop, uTOLVA_CONSOLE_CLASS_TYPED);
        Tolva_CommandConsole::Execute(awcLine.data(), &bResult, nullptr, uTOLVA_CONSOLE_CLASS_PROGRAM);
        Tolva_CommandConsole::ParseCommandBuffer(awcLine.data(), true, true, &bResult, nullptr, uTOLVA_CONSOLE_CLASS_TYPED);
        awcLine.clear();
    }
    return 0;
}
