#pragma once
// What the program tests share to read the console lines of a tamber4 they
// started (popen): one line at a time, its line end taken off.
#include <cstdio>
#include <string>

namespace Tolva_Program_Tamber4Lines
{
// The next line the program printed; false once it has ended. A line longer
// than the buffer comes in pieces (the program prints none that long).
inline bool ReadLine(FILE* pxPipe, std::string& rszLine)
{
    char acLine[4096];
    if (!std::fgets(acLine, sizeof acLine, pxPipe))
        return false;
    rszLine = acLine;
    while (!rszLine.empty() && (rszLine.back() == '\n' || rszLine.back() == '\r'))
        rszLine.pop_back();
    return true;
}
} // namespace Tolva_Program_Tamber4Lines
