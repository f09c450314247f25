#pragma once
// Tolva_CommandConsole: everything the program reports goes through Printf
// and PrintRaw. The registry of commands and variables, the line parser and
// the on-screen display live here too.

class Tolva_CommandConsole
{
public:
    // Formats with Tolva_PrintfToBfr into a 256-character line (longer text
    // is cut), drops trailing white space and prints it (see PrintRaw). The
    // narrow form formats into 256 bytes and prints those through the wide
    // form with "%S".
    static void Printf(wchar_t const* format, ...);
    static void Printf(char const* format, ...) __attribute__((format(printf, 1, 2)));
    // Prints a wide text unchanged, as one line.
    static void PrintRaw(wchar_t const* text);

    // Life cycle (filled in with the registry, parser and display).
    static void EarlyInitialise() {}
    static void LateInitialise() {}
    static void Reset() {}
    static void Shutdown() {}
};
