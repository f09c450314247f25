#pragma once
// Little-endian packed payload fields for the physical objects' messages:
// Put appends a value's bytes, Get copies one out at an offset (the caller
// has checked the payload's length).
#include <cstddef>
#include <cstring>
#include <vector>

namespace ZT_PayloadBytes
{
template <class T>
void Put(std::vector<unsigned char>& raucOut, T const& xValue)
{
    size_t const uAt = raucOut.size();
    raucOut.resize(uAt + sizeof(T));
    std::memcpy(raucOut.data() + uAt, &xValue, sizeof(T));
}

template <class T>
T Get(unsigned char const* puc, unsigned int uOffset)
{
    T xValue;
    std::memcpy(&xValue, puc + uOffset, sizeof(T));
    return xValue;
}
} // namespace ZT_PayloadBytes
