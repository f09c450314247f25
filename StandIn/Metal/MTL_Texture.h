#pragma once
// Metal stand-in: a texture and its views (MTL_Device.h tells how memory is given).
//
// Threads: any thread.
#include <cstdint>
#include <string>

#include "StandIn/Foundation/NS_Object.h"
#include "StandIn/Metal/MTL_PixelFormat.h"
#include "StandIn/Metal/MTL_StorageMode.h"
#include "StandIn/Metal/MTL_TextureDescriptor.h"
#include "StandIn/Metal/MTL_TextureType.h"

namespace MTL
{
class Heap;

class Texture : public NS::Object
{
public:
    PixelFormat pixelFormat() const { return m_xDesc.pixelFormat; }
    TextureType textureType() const { return m_xDesc.textureType; }
    uint64_t width() const { return m_xDesc.width; }
    uint64_t height() const { return m_xDesc.height; }
    uint64_t depth() const { return m_xDesc.depth; }
    uint64_t arrayLength() const { return m_xDesc.arrayLength; }
    uint64_t mipmapLevelCount() const { return m_xDesc.mipmapLevelCount; }
    StorageMode storageMode() const { return m_xDesc.storageMode; }
    Heap* heap() const { return m_pxHeap; }
    uint64_t heapOffset() const { return m_uOffset; }
    // Bytes of the whole texture (its heap size answer before rounding).
    uint64_t StandIn_ByteSize() const;
    unsigned char* StandIn_Memory() const { return static_cast<unsigned char*>(m_pMemory); }
    // How the bytes lie (what blits write and tests read): slice after slice
    // (a cube's six faces per array element), in each slice its levels from
    // 0, in each level its depth planes, each plane its rows of blocks
    // without padding. Slices and levels out of range answer 0.
    uint64_t StandIn_SliceCount() const;
    uint64_t StandIn_LevelOffset(uint64_t uSlice, uint64_t uLevel) const;
    uint64_t StandIn_RowBytes(uint64_t uLevel) const;   // one row of blocks
    uint64_t StandIn_PlaneBytes(uint64_t uLevel) const; // one depth plane
    // A view of levels [uLevel, uLevel + uLevels) and slices [uSlice, uSlice + uSlices).
    Texture* newTextureView(PixelFormat eFormat, TextureType eType, uint64_t uLevel, uint64_t uLevels, uint64_t uSlice,
                            uint64_t uSlices);
    Texture* parentTexture() const { return m_pxParent; }
    uint64_t parentRelativeSlice() const { return m_uSlice; }
    void setLabel(char const* szLabel) { m_strLabel = szLabel ? szLabel : ""; }
    std::string const& label() const { return m_strLabel; }
    uint64_t parentRelativeLevel() const { return m_uLevel; }
    // The texture whose memory this one (a view, or a view of a view)
    // shows; ruSlice and ruLevel, given in this texture's terms, come back
    // in that texture's.
    Texture const* StandIn_Root(uint64_t& ruSlice, uint64_t& ruLevel) const;
    ~Texture() override;

    Texture(TextureDescriptor const& xDesc, Heap* pxHeap, void* pMemory, uint64_t uOffset);

private:
    TextureDescriptor m_xDesc;
    Heap* m_pxHeap;
    void* m_pMemory;
    uint64_t m_uOffset;
    Texture* m_pxParent = nullptr;
    uint64_t m_uLevel = 0;
    uint64_t m_uSlice = 0;
    std::string m_strLabel;
};
}  // namespace MTL
