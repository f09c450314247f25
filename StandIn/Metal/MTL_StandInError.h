#pragma once
// Metal stand-in: misuse reports (MTL_Device.h tells what is reported).
//
// Threads: any thread.
#include <string>

namespace MTL
{
// Counts misuse reports of every Metal stand-in object (MTL_Device.h).
void StandIn_ReportError(char const* szFormat, ...) __attribute__((format(printf, 1, 2)));
unsigned StandIn_ErrorCount();
std::string StandIn_LastError();
}  // namespace MTL
