#pragma once
// mtl::VertexLayout: a vertex layout of the renderer data file in device
// terms: per element its semantic name, index, byte offset, vertex format,
// buffer index and whether it steps per instance, and the two buffer layouts
// a pipeline's vertex descriptor takes: with per-vertex elements, layout 0
// (per vertex, the sum of their format sizes) and layout 1 (per instance);
// with none, layout 0 per instance.
//
// Threads: made on the loading thread, then read only.
#include <cstdint>
#include <vector>

#include "StandIn/Metal/MTL_VertexFormat.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Format.h"

struct Tolva_RUVO_VertexElement;

namespace mtl
{
// The device's vertex formats (0: invalid).
using VertexFormat = MTL::VertexFormat;

class VertexLayout
{
public:
    struct Element
    {
        char const* m_szSemantic = "";
        uint32_t m_uSemanticIndex = 0;
        uint32_t m_uOffset = 0;
        VertexFormat m_eFormat = VertexFormat::Invalid;
        uint32_t m_uBufferIndex = 0;
        bool m_bPerInstance = false;
    };
    struct BufferLayout
    {
        uint32_t m_uStride = 0;
        bool m_bPerInstance = false;
    };

    VertexLayout(Tolva_RUVO_VertexElement const* pxElements, uint32_t uCount);

    std::vector<Element> const& GetElements() const { return m_axElements; }
    std::vector<BufferLayout> const& GetBufferLayouts() const { return m_axLayouts; }

    // (channel, numeric) to vertex format; Invalid where there is none.
    static VertexFormat TranslateFormat(Tolva_RUVO_Format xFormat);
    // Bytes of a format for strides (0 for formats outside the stride table).
    static uint32_t GetFormatSize(VertexFormat eFormat);

private:
    std::vector<Element> m_axElements;
    std::vector<BufferLayout> m_axLayouts;
};
}  // namespace mtl
