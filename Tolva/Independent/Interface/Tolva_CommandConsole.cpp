#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstdarg>
#include <cstdio>
#include <cwchar>

// Until the console's store and display exist, printed text is mirrored to
// the terminal, which is where a headless run shows it anyway.
void Tolva_CommandConsole::Printf(wchar_t const* format, ...)
{
    wchar_t buffer[256];
    va_list args;
    va_start(args, format);
    std::vswprintf(buffer, 256, format, args);
    va_end(args);
    buffer[255] = 0;
    PrintRaw(buffer);
}

void Tolva_CommandConsole::Printf(char const* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::printf("%s\n", buffer);
}

void Tolva_CommandConsole::PrintRaw(wchar_t const* text)
{
    std::printf("%ls\n", text);
}
