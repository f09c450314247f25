#pragma once
// Tolva_CommandConsole: everything the program reports goes through Printf
// and PrintRaw. The registry of commands and variables, the line parser and
// the on-screen display live here too.

class Tolva_CommandConsole
{
public:
    // Formats into a bounded buffer and prints it (see PrintRaw).
    static void Printf(wchar_t const* format, ...);
    static void Printf(char const* format, ...);
    static void PrintRaw(wchar_t const* text);

    // Life cycle (filled in with the registry, parser and display).
    static void EarlyInitialise() {}
    static void LateInitialise() {}
    static void Reset() {}
    static void Shutdown() {}
};
