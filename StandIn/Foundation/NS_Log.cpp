/*
 * Formats each message into a fixed buffer, then prints it and appends it to a shared queue under
 * one mutex, so the printed and kept orders agree.
 */
#include "StandIn/Foundation/NS_Log.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>

namespace
{
std::mutex s_xLogMutex;
std::deque<std::string> s_xLogLines;
constexpr size_t kuKeptLines = 64;
}  // namespace

void NS::Log(char const* format, ...)
{
    // Text beyond 1023 characters is cut off, as the last byte holds the terminator.
    char acLine[1024];
    va_list xArgs;
    va_start(xArgs, format);
    std::vsnprintf(acLine, sizeof acLine, format, xArgs);
    va_end(xArgs);
    std::lock_guard<std::mutex> xLock(s_xLogMutex);
    std::fprintf(stderr, "%s\n", acLine);
    s_xLogLines.emplace_back(acLine);
    if (s_xLogLines.size() > kuKeptLines)
        s_xLogLines.pop_front();
}

std::vector<std::string> NS::StandIn_LogLines()
{
    std::lock_guard<std::mutex> xLock(s_xLogMutex);
    return std::vector<std::string>(s_xLogLines.begin(), s_xLogLines.end());
}

void NS::StandIn_ClearLog()
{
    std::lock_guard<std::mutex> xLock(s_xLogMutex);
    s_xLogLines.clear();
}
