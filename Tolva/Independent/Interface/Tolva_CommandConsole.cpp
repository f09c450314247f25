#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"

#include <cstdarg>
#include <cstdio>

namespace Tolva_CommandConsole_Local
{
    // One printed line, in characters, terminator included.
    constexpr unsigned int kLineSize = 256;
}

void Tolva_CommandConsole::Printf(wchar_t const* format, ...)
{
    wchar_t acLine[Tolva_CommandConsole_Local::kLineSize];
    acLine[0] = 0;
    va_list args;
    va_start(args, format);
    Tolva_PrintfToBfr(acLine, format, args, Tolva_CommandConsole_Local::kLineSize, true);
    va_end(args);
    Tolva_StringUtil::StripWhitespace(acLine, Tolva_StringUtil::STRIP_TRAILING);
    PrintRaw(acLine);
}

void Tolva_CommandConsole::Printf(char const* format, ...)
{
    char acLine[Tolva_CommandConsole_Local::kLineSize];
    acLine[0] = 0;
    va_list args;
    va_start(args, format);
    Tolva_PrintfToBfr(acLine, format, args, Tolva_CommandConsole_Local::kLineSize, true);
    va_end(args);
    Printf(L"%S", acLine);
}

// Until the console's store and display exist, printed text is mirrored to
// the terminal as UTF-8, which is where a headless run shows it anyway.
void Tolva_CommandConsole::PrintRaw(wchar_t const* text)
{
    if (text)
    {
        // A piece at a time: 3 bytes per character at most.
        constexpr unsigned int kPiece = 128;
        char acBytes[kPiece * 3 + 1];
        wchar_t acPiece[kPiece + 1];
        while (*text)
        {
            unsigned int uCount = 0;
            for (; uCount < kPiece && text[uCount]; ++uCount)
                acPiece[uCount] = text[uCount];
            acPiece[uCount] = 0;
            text += uCount;
            unsigned int const uBytes = Tolva_StringUtil::UTF16ToUTF8(acPiece, acBytes, sizeof acBytes);
            std::fwrite(acBytes, 1, uBytes, stdout);
        }
    }
    std::fputc('\n', stdout);
}
