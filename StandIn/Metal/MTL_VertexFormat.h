#pragma once
// Metal stand-in: the formats of vertex attributes (0: invalid).
//
// Threads: any thread.

namespace MTL
{
enum class VertexFormat : unsigned
{
    Invalid = 0,
    UChar, UChar2, UChar4, Char, Char2, Char4,
    UCharNormalized, UChar2Normalized, UChar4Normalized, CharNormalized, Char2Normalized, Char4Normalized,
    UShort, UShort2, UShort3, UShort4, Short, Short2, Short4,
    UShortNormalized, UShort2Normalized, UShort3Normalized, UShort4Normalized,
    ShortNormalized, Short2Normalized, Short4Normalized,
    Half, Half2, Half3, Half4, Float, Float2, Float3, Float4,
    Int, Int2, Int3, Int4, UInt, UInt2, UInt3, UInt4, UInt1010102Normalized,
};
}  // namespace MTL
