#pragma once
// NS::Log: the system log. Lines go to standard error; the last 64 are kept
// for tests.
//
// Threads: any thread.
#include <string>
#include <vector>

namespace NS
{
void Log(char const* format, ...) __attribute__((format(printf, 1, 2)));
std::vector<std::string> StandIn_LogLines();
void StandIn_ClearLog();
}  // namespace NS
