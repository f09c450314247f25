#pragma once
// Metal stand-in: shader libraries and their functions.
//
// A library is made from compiled library bytes in the stand-in's own form:
//     "TMLB", u32 function count n, then n names, each u16 length and its
//     bytes (no terminator); nothing may follow.
// Anything else (another magic, a count or length that passes the bytes, an
// empty name or one holding a zero byte, bytes left over) is refused:
// Device::newLibrary answers null.
// StandIn_Build writes the form for offline tools and tests.
//
// Threads: any thread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "StandIn/Foundation/NS_Object.h"
#include "StandIn/Metal/MTL_Function.h"

namespace MTL
{
class Library : public NS::Object
{
public:
    // Null (nothing made) unless the bytes are a whole library of the form above.
    static Library* StandIn_Parse(void const* pData, size_t uSize);
    static std::vector<unsigned char> StandIn_Build(std::vector<std::string> const& aszNames);

    // A new function (the caller releases it), or null when the library has no such name.
    Function* newFunction(char const* szName) const;
    std::vector<std::string> const& functionNames() const { return m_aszNames; }

private:
    Library() : NS::Object("MTLLibrary") {}
    std::vector<std::string> m_aszNames;
};
}  // namespace MTL
