/*
 * Turns the renderer's vertex element list into device formats and buffer strides. The constructor
 * walks the list once: TranslateFormat looks up each element's device format, GetFormatSize gives
 * its bytes, and the bytes are added to the per-vertex or the per-instance stride. The strides are
 * therefore sums of format sizes and take no account of the offsets in the list. Both helpers are
 * pure lookups that answer with Invalid or 0 for input they do not know.
 */
#include "Tolva/Apple/MTL/mtl_VertexLayout.h"

#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_DataFile.h"

mtl::VertexLayout::VertexLayout(Tolva_RUVO_VertexElement const* pxElements, uint32_t uCount)
{
    static constexpr char const* kaszSemantics[] = {"",        "POSITION", "TEXCOORD",     "TESSNORMAL",   "NORMAL",
                                                    "TANGENT", "BINORMAL", "BLENDINDICES", "BLENDWEIGHTS", "COLOR"};
    uint32_t uVertexStride = 0, uInstanceStride = 0;
    for (uint32_t i = 0; pxElements && i < uCount; ++i)
    {
        Tolva_RUVO_VertexElement const& rxIn = pxElements[i];
        Element xElement;
        // The bound is the length of kaszSemantics; a larger semantic gets the same empty name as
        // semantic 0.
        xElement.m_szSemantic = rxIn.m_uSemantic < 10 ? kaszSemantics[rxIn.m_uSemantic] : "";
        xElement.m_uSemanticIndex = rxIn.m_uSemanticIndex;
        xElement.m_uBufferIndex = rxIn.m_uBufferIndex;
        xElement.m_bPerInstance = rxIn.m_uStep != 0;
        // Translated before the semantic is tested, because an element with semantic 0 still adds
        // its size to the stride. It acts as padding: its format stays Invalid and its offset 0,
        // but the bytes count.
        VertexFormat const eFormat = TranslateFormat(rxIn.m_xFormat);
        if (rxIn.m_uSemantic != 0)
        {
            xElement.m_eFormat = eFormat;
            xElement.m_uOffset = rxIn.m_uOffset;
        }
        (xElement.m_bPerInstance ? uInstanceStride : uVertexStride) += GetFormatSize(eFormat);
        m_axElements.push_back(xElement);
    }
    // Example: a Float3 and a UChar4Normalized per vertex with a Half4 per instance give 12 + 4 =
    // 16 and 8, so layout 0 is {16, per vertex} and layout 1 is {8, per instance}. With the Half4
    // alone, {8, per instance} becomes layout 0. A list without per-instance elements still gets
    // layout 1, with stride 0.
    if (uVertexStride != 0)
        m_axLayouts = {{uVertexStride, false}, {uInstanceStride, true}};
    else
        m_axLayouts = {{uInstanceStride, true}};
}

// The channel format picks a row and the numeric format a column. Channel 10 with numeric format 5
// reads index 4 of its row and gives Half4.
mtl::VertexFormat mtl::VertexLayout::TranslateFormat(Tolva_RUVO_Format xFormat)
{
    using F = VertexFormat;
    constexpr F X = F::Invalid;
    struct Row
    {
        uint8_t m_uChannel;
        F m_aeFormats[5];   // numeric formats 1 .. 5
    };
    static constexpr Row kaxRows[] = {
        {1, {F::UCharNormalized, F::CharNormalized, F::UChar, F::Char, X}},
        {2, {F::UCharNormalized, F::CharNormalized, F::UChar, F::Char, X}},
        {3, {F::UChar2Normalized, F::Char2Normalized, F::UChar2, F::Char2, X}},
        {4, {F::UChar4Normalized, F::Char4Normalized, F::UChar4, F::Char4, X}},
        {5, {F::UChar4Normalized, X, X, X, X}},
        {7, {F::UInt1010102Normalized, F::ShortNormalized, F::UInt1010102Normalized, F::Short, F::Half}},
        {8, {F::UShortNormalized, F::ShortNormalized, F::UShort, F::Short, F::Half}},
        {9, {F::UShort2Normalized, F::Short2Normalized, F::UShort2, F::Short2, F::Half2}},
        {10, {F::UShort4Normalized, F::Short4Normalized, F::UShort4, F::Short4, F::Half4}},
        {11, {F::UShort3Normalized, F::UShort3, F::UInt, F::Int, F::Float}},
        {12, {F::UShort3Normalized, F::UShort3, F::UInt2, F::Int2, F::Float2}},
        {13, {F::UShort3Normalized, F::UShort3, F::UInt3, F::Int3, F::Float3}},
        {14, {F::UShort3Normalized, F::UShort3, F::UInt4, F::Int4, F::Float4}},
        {25, {F::UShort3Normalized, F::UShort3, X, X, F::Half3}},
    };
    // Numeric formats count from 1 and the columns from 0, so this check must come before the
    // index below: 0 would wrap and 6 would read past the row.
    if (xFormat.m_uNumericFormat < 1 || xFormat.m_uNumericFormat > 5)
        return X;
    for (Row const& rxRow : kaxRows)
        if (rxRow.m_uChannel == xFormat.m_uChannelFormat)
            return rxRow.m_aeFormats[xFormat.m_uNumericFormat - 1];
    // Channel formats without a row, such as 6, end here.
    return X;
}

uint32_t mtl::VertexLayout::GetFormatSize(VertexFormat eFormat)
{
    using F = VertexFormat;
    switch (eFormat)
    {
    // Every format the translation gives has its size: a format counted as
    // 0 would shorten the stride and shift every later vertex.
    case F::UChar: case F::Char: case F::UCharNormalized: case F::CharNormalized:
        return 1;
    case F::UChar2: case F::Char2: case F::UShort: case F::Short: case F::Half: case F::UChar2Normalized:
    case F::Char2Normalized: case F::UShortNormalized: case F::ShortNormalized:
        return 2;
    case F::UChar4: case F::Char4: case F::UChar4Normalized: case F::Char4Normalized: case F::UShort2: case F::Short2:
    case F::UShort2Normalized: case F::Short2Normalized: case F::Half2: case F::Float: case F::Int: case F::UInt:
    case F::UInt1010102Normalized:
        return 4;
    case F::UShort3: case F::UShort3Normalized:
        return 6;
    case F::UShort4: case F::Short4: case F::UShort4Normalized: case F::Short4Normalized: case F::Half3: case F::Half4:
    case F::Float2: case F::UInt2: case F::Int2:
        return 8;
    case F::Float3: case F::UInt3: case F::Int3:
        return 12;
    case F::Float4: case F::Int4: case F::UInt4:
        return 16;
    // Invalid lands here, so an element whose format has no translation adds nothing to its
    // stride.
    default:
        return 0;
    }
}
