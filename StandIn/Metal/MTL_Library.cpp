/*
 * Turns a byte block into a list of function names and hands out function objects by name.
 * Device::newLibrary passes its bytes straight to the parser, which accepts or refuses the block
 * as a whole; the builder writes the same layout in the other direction.
 */
#include "StandIn/Metal/MTL_Library.h"

#include <cstring>

#include "StandIn/Metal/MTL_Device.h"

MTL::Library* MTL::Library::StandIn_Parse(void const* pData, size_t uSize)
{
    unsigned char const* p = static_cast<unsigned char const*>(pData);
    if (!p || uSize < 8 || std::memcmp(p, "TMLB", 4) != 0)
        return nullptr;
    uint32_t uCount;
    std::memcpy(&uCount, p + 4, 4);
    size_t uAt = 8;
    // Dividing the bytes left avoids a multiplication that could overflow: 14 bytes in all leave
    // 6, so a count above 2 is refused before the loop.
    if (uCount > (uSize - uAt) / 3)   // every name takes at least 3 bytes
        return nullptr;
    std::vector<std::string> aszNames;
    for (uint32_t i = 0; i < uCount; ++i)
    {
        // uAt never passes uSize, so this unsigned subtraction cannot wrap.
        if (uSize - uAt < 2)
            return nullptr;
        uint16_t uLength;
        // Copied rather than cast, since names of odd length leave later lengths unaligned.
        std::memcpy(&uLength, p + uAt, 2);
        uAt += 2;
        // A name holding a zero byte could never be asked for by newFunction.
        if (uLength == 0 || uLength > uSize - uAt || std::memchr(p + uAt, 0, uLength))
            return nullptr;
        aszNames.emplace_back(reinterpret_cast<char const*>(p + uAt), uLength);
        uAt += uLength;
    }
    if (uAt != uSize)
        return nullptr;
    // Allocated only after every check, so a refusal has nothing to free.
    Library* pxLibrary = new Library;
    pxLibrary->m_aszNames = std::move(aszNames);
    return pxLibrary;
}

std::vector<unsigned char> MTL::Library::StandIn_Build(std::vector<std::string> const& aszNames)
{
    std::vector<unsigned char> aucOut = {'T', 'M', 'L', 'B'};
    uint32_t const uCount = static_cast<uint32_t>(aszNames.size());
    // Low byte first: a count of 258 is written as 2, 1, 0, 0.
    for (unsigned int uByte = 0; uByte < 4; ++uByte)
        aucOut.push_back(static_cast<unsigned char>(uCount >> (8 * uByte)));
    for (std::string const& rszName : aszNames)
    {
        uint16_t const uLength = static_cast<uint16_t>(rszName.size());
        aucOut.push_back(static_cast<unsigned char>(uLength & 0xFF));
        aucOut.push_back(static_cast<unsigned char>(uLength >> 8));
        aucOut.insert(aucOut.end(), rszName.begin(), rszName.begin() + uLength);
    }
    return aucOut;
}

MTL::Function* MTL::Library::newFunction(char const* szName) const
{
    // Exact match in stored order; a null name finds nothing. The Function keeps its own copy of
    // the name.
    for (std::string const& rszName : m_aszNames)
        if (szName && rszName == szName)
            return new Function(rszName);
    return nullptr;
}

MTL::Library* MTL::Device::newLibrary(void const* pData, size_t uSize)
{
    return Library::StandIn_Parse(pData, uSize);
}
