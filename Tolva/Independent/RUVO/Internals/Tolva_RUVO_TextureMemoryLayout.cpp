/*
 * Works out the packed reference layout: it walks slices, then mips, gives each subresource the
 * running byte offset and adds pitch times rows times depth to it.
 */
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_TextureMemoryLayout.h"

#include <cstddef>

#include "Tolva/Independent/RUVO/Tolva_RUVO_TextureInfo.h"

bool Tolva_RUVO_TextureMemoryLayout::Reference_Initialise(Tolva_RUVO_TextureInfo const& xInfo)
{
    m_uEntryCount = 0;
    m_uTotalSize = 0;
    m_axEntries.clear();
    uint32_t const uSlices = uint32_t(xInfo.m_uFaces) * xInfo.m_uArraySize;
    uint32_t const uMips = xInfo.m_uMipCount;
    if (uSlices == 0 || uMips == 0 || xInfo.m_xFormat.GetBitsPerElement() == 0)
        return false;
    m_axEntries.reserve(size_t(uSlices) * uMips);
    uint64_t uOffset = 0;
    for (uint32_t uSlice = 0; uSlice < uSlices; ++uSlice)
        for (uint32_t uMip = 0; uMip < uMips; ++uMip)
        {
            uint32_t const uWidth = MipSide(xInfo.m_uWidth, uMip);
            uint32_t const uHeight = MipSide(xInfo.m_uHeight, uMip);
            uint32_t const uDepth = MipSide(xInfo.m_uDepth, uMip);
            uint32_t const uPitch = xInfo.m_xFormat.GetRowLengthInBytes(uWidth);
            m_axEntries.push_back(Entry{uint32_t(uOffset), uPitch});
            // Summed in 64 bits, so the check below sees a total past 32 bits instead of a wrapped
            // one.
            uOffset += uint64_t(uDepth) * uPitch * xInfo.m_xFormat.GetNumberOfRows(uHeight);
            // Rounds up to a multiple of 4: an offset of 13 becomes 16.
            uOffset = (uOffset + 3) & ~uint64_t(3);
            if (uOffset > 0xFFFFFFFFull)
            {
                // Count and total are still 0 from the top, so clearing the entries leaves an
                // empty layout.
                m_axEntries.clear();
                return false;
            }
        }
    m_uEntryCount = uint32_t(m_axEntries.size());
    m_uTotalSize = uint32_t(uOffset);
    return true;
}
