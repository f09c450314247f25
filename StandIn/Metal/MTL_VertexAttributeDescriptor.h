#pragma once
// Metal stand-in: one vertex attribute of a render pipeline: its format, byte
// offset in its vertex, the vertex buffer it reads and the semantic name and
// index the vertex function gives it ("POSITION", "COLOR", "TEXCOORD", ...).
//
// Threads: any thread.
#include <cstdint>
#include <string>

#include "StandIn/Metal/MTL_VertexFormat.h"

namespace MTL
{
struct VertexAttributeDescriptor
{
    VertexFormat format = VertexFormat::Invalid;
    uint64_t offset = 0;
    uint64_t bufferIndex = 0;
    std::string semantic;
    unsigned semanticIndex = 0;
};
}  // namespace MTL
