#pragma once
// mtl::Texture: the device layer's texture for every texture and render
// target of the renderer. Textures are placed in memory the renderer memory
// manager allocated; a texture that follows dynamic resolution keeps one
// device texture per resolution scale over the same memory (sized for the
// largest scale, one scale in use at a time). Memoryless targets live on the
// device only and are never loaded or stored.
//
// Users take entry [current scale index] of a texture that follows dynamic
// resolution and entry 0 of any other.
//
// Threads: made on loading and render threads (the label counter is atomic);
// destroyed through the deferred deleter. The memory belongs to the manager.
#include <cstdint>

#include "Tolva/Apple/MTL/mtl_DeferredDeleteResource.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_VRAMHandle.h"

namespace MTL
{
class Texture;
}
struct Tolva_RUVO_SurfaceCreateInfo;

namespace mtl
{
class Device;

class Texture : public DeferredDeleteResource
{
public:
    static constexpr uint32_t kuMaxScales = 20;
    // View kind of the second constructor: one mip level of the memory.
    static constexpr uint32_t kuViewMipLevel = 1;
    static constexpr SubResourceType kSubResourceMemoryless = 2;

    // The device texture first: with the flags before the entries, a bind
    // of a texture that does not follow dynamic resolution reads one line.
    struct ScaleEntry
    {
        MTL::Texture* m_pxTexture = nullptr;
        uint64_t m_auOrigin[3] = {0, 0, 0};
        uint64_t m_auSize[3] = {0, 0, 0};
        uint32_t m_uWidth = 0;
        uint32_t m_uHeight = 0;
    };

    // Placed at the memory behind uHandle (labelled "Texture1_<n>").
    Texture(Device& xDevice, Tolva_RUVO_VRAMHandle uHandle, Tolva_RUVO_SurfaceCreateInfo const& xInfo, bool bRenderTarget,
            SubResourceType uSubType);
    // The same ("Texture2_<n>"), or with view kind kuViewMipLevel a view of mip uMipLevel.
    Texture(Device& xDevice, Tolva_RUVO_SurfaceCreateInfo const& xInfo, uint32_t uViewKind, uint32_t uMipLevel,
            Tolva_RUVO_VRAMHandle uHandle, bool bRenderTarget, SubResourceType uSubType);
    ~Texture() override;

    static Texture* CreateMemorylessTarget(Tolva_RUVO_SurfaceCreateInfo const& xInfo);

    void SetName(char const* szName);

    // Entries in use: the dynamic-resolution scale count (at most kuMaxScales).
    static uint32_t GetScaleCount();
    ScaleEntry const& GetEntry(uint32_t uScale) const { return m_axEntries[uScale < kuMaxScales ? uScale : 0]; }
    // The entry users take now.
    ScaleEntry const& GetCurrentEntry() const { return GetEntry(m_bFollowsDRS ? Tolva_RUVO_DRS::GetCurrentIndex() : 0); }
    bool FollowsDynamicResolution() const { return m_bFollowsDRS; }
    bool IsMemoryless() const { return m_bMemoryless; }

private:
    Texture(Device& xDevice, SubResourceType uSubType);
    void Place(Tolva_RUVO_VRAMHandle uHandle, Tolva_RUVO_SurfaceCreateInfo const& xInfo, bool bRenderTarget, bool bView,
               uint32_t uMipLevel, char const* szPrefix);
    void SetEntry(ScaleEntry& rxEntry, MTL::Texture* pxTexture, Tolva_RUVO_SurfaceCreateInfo const& xInfo,
                  char const* szLabel);

    Device* m_pxDevice;
    bool m_bFollowsDRS = false;
    bool m_bMemoryless = false;
    ScaleEntry m_axEntries[kuMaxScales];
};
}  // namespace mtl
