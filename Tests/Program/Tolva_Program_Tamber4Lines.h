#pragma once
// What the program tests share to read the console lines of a tamber4 they
// started (popen): one line at a time, its line end taken off.
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace Tolva_Program_Tamber4Lines
{
// The sample level's player's actor: the spawn system makes it under the
// run-time guid that follows the one the level's load takes.
constexpr unsigned int kuSamplePlayerActorGuid = 10000001;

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

// How many of a failed run's last lines its report shows.
constexpr std::size_t kuReportedLines = 120;

// A run that failed shows why (a sanitizer's report, a refused start-up) in
// the test's own output: its exit status and its last lines (all it printed,
// or the last ones a caller kept).
inline void ReportFailedRun(int iStatus, std::vector<std::string> const& axLines)
{
    if (iStatus == 0)
        return;
    std::size_t const uFirst = axLines.size() > kuReportedLines ? axLines.size() - kuReportedLines : 0;
    std::fprintf(stderr, "the program's exit status was %d; its last %zu lines:\n", iStatus, axLines.size() - uFirst);
    for (std::size_t u = uFirst; u < axLines.size(); ++u)
        std::fprintf(stderr, "  %s\n", axLines[u].c_str());
}

// The last lines of a run whose lines are not all kept, for its report.
class LastLines
{
public:
    void Add(std::string const& rszLine)
    {
        if (m_axLines.size() == 2 * kuReportedLines)
            m_axLines.erase(m_axLines.begin(), m_axLines.begin() + kuReportedLines);
        m_axLines.push_back(rszLine);
    }
    std::vector<std::string> const& Lines() const { return m_axLines; }

private:
    std::vector<std::string> m_axLines;
};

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
    ReportFailedRun(riStatus, axLines);
    return axLines;
}
} // namespace Tolva_Program_Tamber4Lines
