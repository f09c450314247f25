#pragma once
// Metal stand-in: the kinds of recorded commands and their operands.
//
// Threads: any thread.

namespace MTL
{
enum class CommandKind : unsigned
{
    RenderPass,          // a = index into passes()
    ParallelRenderPass,  // a = index into passes()
    ComputePass,
    BlitPass,
    EndEncoding,
    SetViewport,         // viewport
    SetScissor,          // scissor
    SetPipeline,         // p0 = pipeline
    SetVertexBuffer,     // p0 = buffer, a = offset, b = index
    SetFragmentBuffer,   // p0 = buffer, a = offset, b = index
    SetFragmentTexture,  // p0 = texture, b = index
    Draw,                // a = primitive, b = vertex start, c = vertex count, d = instances, e = base instance
    DrawIndexed,  // a = primitive, b = index count, c = index type, p0 = index buffer, d = byte offset, e = instances, f = base vertex, g = base instance
    MemoryBarrier,       // a = scope, b = after stages, c = before stages
    WaitForFence,        // p0 = fence, a = stages
    UpdateFence,         // p0 = fence
    DispatchThreads,     // a, b, c = threads; d, e, f = threads per group
    DispatchThreadsPerTile,       // a, b = size
    SetThreadgroupMemoryLength,   // a = length, b = offset, c = index
    CopyBufferToBuffer,  // p0, a = source, offset; p1, b = destination, offset; c = size
    CopyBufferToTexture, // p0, a = source, offset; b = bytes per row; c = bytes per image; p1 = texture; d = slice; e = level
    CopyTextureToTexture,  // p0 = source, p1 = destination
    PresentDrawable,     // p0 = drawable
    SetVertexBufferOffset,    // a = offset, b = index
    SetFragmentBufferOffset,  // a = offset, b = index
    SetTileBuffer,            // p0 = buffer, a = offset, b = index
    SetTileBufferOffset,      // a = offset, b = index
    SetFragmentSamplerState,  // p0 = sampler state, b = index
    SetDepthStencilState,     // p0 = state (kept until the buffer goes)
    SetCullMode,              // a = mode
    SetFrontFacingWinding,    // a = winding
    SetTriangleFillMode,      // a = mode
    SetDepthBias,             // fa, fb, fc = bias, slope scale, clamp
    SetDepthClipMode,         // a = mode
    SetStencilReferenceValue, // a = value
    SetComputeBuffer,         // p0 = buffer, a = offset, b = index
    SetComputeBufferOffset,   // a = offset, b = index
    SetComputeTexture,        // p0 = texture, b = index
    SetComputePipeline,       // p0 = pipeline
    ExternalWork,             // a = index of work encoded by another framework; what it
                              // scales: p0 = texture read, b, c = its size read,
                              // p1 = texture written, d, e = its size written
                              // (null textures: not told; 0 sizes: the whole texture)
};
}  // namespace MTL
