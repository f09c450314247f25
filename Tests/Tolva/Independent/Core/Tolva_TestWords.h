#pragma once
// Stored words for hand-built records in tests: unsigned values, ints and
// floats, each written as four little-endian bytes.

#include <cstring>
#include <initializer_list>
#include <vector>

namespace tolva_test
{
struct Word
{
    unsigned int uBits;
    Word(unsigned int u) : uBits(u) {}
    Word(int i) : uBits(static_cast<unsigned int>(i)) {}
    Word(float f) { std::memcpy(&uBits, &f, 4); }
};

inline std::vector<unsigned char> Words(std::initializer_list<Word> axWords)
{
    std::vector<unsigned char> axBytes;
    axBytes.reserve(axWords.size() * 4);
    for (Word xWord : axWords)
        for (int i = 0; i < 4; ++i)
            axBytes.push_back(static_cast<unsigned char>(xWord.uBits >> (8 * i)));
    return axBytes;
}
} // namespace tolva_test
