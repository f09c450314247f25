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
    // A run that failed shows why (a sanitizer's report, a refused start-up)
    // in the test's own output.
    if (riStatus != 0)
    {
        std::size_t const uFirst = axLines.size() > 120 ? axLines.size() - 120 : 0;
        std::fprintf(stderr, "the program's exit status was %d; its last %zu lines:\n", riStatus, axLines.size() - uFirst);
        for (std::size_t u = uFirst; u < axLines.size(); ++u)
            std::fprintf(stderr, "  %s\n", axLines[u].c_str());
    }
    return axLines;
}
} // namespace Tolva_Program_Tamber4Lines
