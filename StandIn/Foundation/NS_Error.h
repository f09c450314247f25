#pragma once
// NS::Error: what a failed operation reports: a code (a system error number
// for files, a URLErrorCode for transfers) and a short localised description.
//
// Threads: a plain value.
#include <string>

namespace NS
{
struct Error
{
    int iCode = 0;
    std::string szDescription;
};
}  // namespace NS
