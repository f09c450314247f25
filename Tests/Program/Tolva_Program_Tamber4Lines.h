#pragma once
// What the program tests share to read the console lines of a tamber4 they
// started (popen): one line at a time, its line end taken off.
#include <cstdio>
#include <string>
#include <vector>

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

// Every line a command (started with popen) printed, and its exit status
// (-1 when it did not start).
inline std::vector<std::string> RunForLines(std::string const& szCommand, int& riStatus)
{
    std::vector<std::string> axLines;
    riStatus = -1;
    FILE* const pxPipe = popen(szCommand.c_str(), "r");
    if (!pxPipe)
        return axLines;
    std::string szLine;
    while (ReadLine(pxPipe, szLine))
        axLines.push_back(szLine);
    riStatus = pclose(pxPipe);
    return axLines;
}
} // namespace Tolva_Program_Tamber4Lines
