#pragma once
// Helpers of the collision tests: line-of-sight queries and hand-built
// records.

#include "Tests/Tolva/Independent/Core/Tolva_TestWords.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"

#include <cstdint>
#include <vector>

namespace tolva_test
{
// A query from xFrom along the unit xDirection, unlimited, with the flag
// byte and exclusion mask given.
inline Tolva_LOS_InputData CollisionRay(const Tolva_Vector_3& xFrom, const Tolva_Vector_3& xDirection,
                                        unsigned char ucOptions = 0, unsigned int uExclude = 0)
{
    Tolva_LOS_InputData x;
    x.Initialise(xFrom, xDirection.GetNormalised(), 0, 1e30f, false, uExclude);
    x.ucOptions = ucOptions;
    return x;
}

// Appends stored words (see Words) to a record.
inline void AppendWords(std::vector<unsigned char>& rxBytes, std::initializer_list<Word> axWords)
{
    const std::vector<unsigned char> axMore = Words(axWords);
    rxBytes.insert(rxBytes.end(), axMore.begin(), axMore.end());
}
} // namespace tolva_test
