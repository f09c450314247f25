/*
 * Turns a surface description into a block of GPU memory and into device textures laid over it.
 * CreateTargetImage allocates the block; the view factories take that image, make a texture on its
 * handle and store a shared pointer to the image, so the block goes back to the memory manager
 * only when its last holder is gone. Allocation, release and the making of views on an image run
 * under the renderer mutex. Views that are drawn into also get viewport states and a texture list
 * per resolution scale, whose length depends on a flag that must be set first. Memoryless views
 * skip the image altogether.
 */
#include "Tolva/Apple/MTL/Tolva_RUVO_TargetManager.h"

#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetDSV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetRTV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetUAV.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_Memory.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"

namespace Tolva_RUVO_TargetManager_Local
{
namespace
{
// The renderer mutex for one scope, unless this thread holds it already.
class RendererLock
{
public:
    RendererLock() : m_bTaken(!Tolva_RUVO::ThisThreadHoldsRendererMutex())
    {
        if (m_bTaken)
            Tolva_RUVO::LockRendererMutex();
    }
    ~RendererLock()
    {
        if (m_bTaken)
            Tolva_RUVO::UnlockRendererMutex();
    }
    RendererLock(RendererLock const&) = delete;
    RendererLock& operator=(RendererLock const&) = delete;

private:
    // Decided once at construction, so the destructor undoes only a lock this guard took. A guard
    // nested inside another on the same thread holds false and leaves the outer guard's lock in
    // place.
    bool m_bTaken;
};

bool FollowsScales(Tolva_RUVO_SurfaceCreateInfo const& xInfo)
{
    return (xInfo.m_uCreationFlags & Tolva_RUVO_SurfaceCreateInfo::kuFlagDynamicResolution) != 0;
}

// The deleter travels with the shared pointer, so whichever copy goes last, in a render-target
// view or in a shader view sharing its texture, disposes of the texture through PtrDeleter and not
// through plain delete.
std::shared_ptr<mtl::Texture> Shared(mtl::Texture* pxTexture)
{
    return std::shared_ptr<mtl::Texture>(pxTexture, mtl::DeferredDeleteResource::PtrDeleter{});
}

// A device texture over the image (bMipView: a view of uMip alone).
mtl::Texture* NewTexture(Tolva_RUVO_TargetImage const& xImage, Tolva_RUVO_SurfaceCreateInfo const& xInfo,
                         bool bMipView, uint32_t uMip)
{
    return new mtl::Texture(*Tolva_RUVO::GetDevice(), xInfo, bMipView ? mtl::Texture::kuViewMipLevel : 0, uMip, xImage.m_uHandle,
                            true, mtl::kSubResourceRenderer);
}

// An image that could not be allocated arrives here as an empty pointer, so callers may pass
// CreateTargetImage's result straight on and get an empty view back. The test has to come before
// NewTexture, which dereferences both the image and the device.
bool CanMakeView(std::shared_ptr<Tolva_RUVO_TargetImage> const& pxImage)
{
    return pxImage && Tolva_RUVO::GetDevice();
}

// A view of the image, holding it.
template <class View>
std::shared_ptr<View> NewView(std::shared_ptr<Tolva_RUVO_TargetImage> const& pxImage)
{
    auto pxView = std::make_shared<View>();
    // The handle below is a plain copy that owns nothing; this pointer is what keeps it valid for
    // the life of the view.
    pxView->m_pxImage = pxImage;
    pxView->m_uHandle = pxImage->m_uHandle;
    return pxView;
}
}  // namespace
}  // namespace Tolva_RUVO_TargetManager_Local

Tolva_RUVO_TargetImage::~Tolva_RUVO_TargetImage()
{
    // The last view may be dropped on any thread, including one that is making a replacement under
    // the mutex, so the guard must cope with both cases.
    Tolva_RUVO_TargetManager_Local::RendererLock const xLock;
    // After the manager's shut-down (targets held by statics at exit) its blocks are gone already.
    Tolva_RUVO_MemoryManager* const pxManager = Tolva_RUVO::GetMemoryMgr();
    if (pxManager->IsInitialised())
        pxManager->ReleaseVRAM(m_uHandle);
}

// Reads m_bFollowsDynamicResolution, so the factories set that flag before calling; set
// afterwards, the list would hold entry 0 alone.
void Tolva_RUVO_TargetView::UseTextureEntries(mtl::Texture const* pxTexture)
{
    // Cleared before the null test, so a null texture leaves an empty list and GetTexture then
    // answers null. The pointers added below are not owned: they rely on the view's own
    // m_pxTexture staying alive.
    m_apxTextures.clear();
    if (!pxTexture)
        return;
    uint32_t const uEntries = m_bFollowsDynamicResolution ? mtl::Texture::kuMaxScales : 1;
    for (uint32_t u = 0; u < uEntries; ++u)
        m_apxTextures.push_back(pxTexture->GetEntry(u).m_pxTexture);
}

mtl::Texture* Tolva_RUVO_Resource_TargetUAV::GetDeviceTexture() const
{
    // The member is held by its base type; CreateUnorderedAccessView puts an mtl::Texture there,
    // which makes the downcast valid.
    return static_cast<mtl::Texture*>(m_pxTexture.get());
}

std::vector<Tolva_RUVO_ViewportState> Tolva_RUVO_TargetManager::BuildViewportStates(
    Tolva_RUVO_SurfaceCreateInfo const& xInfo, uint32_t uMip)
{
    std::vector<Tolva_RUVO_ViewportState> axStates(kuViewportStates);
    // Set in all 20 states, so entries past the scale count have a depth range too, although their
    // size is never filled in.
    for (Tolva_RUVO_ViewportState& rxState : axStates)
        rxState.m_afViewport[5] = 1.0f;
    // Shifting a 32-bit value by 32 or more is undefined in C++, so such mips are given size 0
    // explicitly.
    uint32_t const uWidth = uMip < 32 ? xInfo.m_uWidth >> uMip : 0;
    uint32_t const uHeight = uMip < 32 ? xInfo.m_uHeight >> uMip : 0;
    bool const bScaled = Tolva_RUVO_TargetManager_Local::FollowsScales(xInfo);
    uint32_t const uCount = bScaled ? Tolva_RUVO_DRS::GetSettings().m_uScaleCount : 1;
    // The count comes from the settings, so the second bound keeps the writes inside the 20
    // states.
    for (uint32_t u = 0; u < uCount && u < kuViewportStates; ++u)
    {
        // The mip is taken first, then the scale, and both steps round down: width 1365 at mip 1
        // is 682, and a scale of 0.75 gives 511.5, stored as 511. Viewport and scissor use the
        // same whole number, so they agree exactly.
        uint32_t const uW =
            bScaled ? static_cast<uint32_t>(Tolva_RUVO_DRS::GetScaleWidth(u) * static_cast<float>(uWidth)) : uWidth;
        uint32_t const uH =
            bScaled ? static_cast<uint32_t>(Tolva_RUVO_DRS::GetScaleHeight(u) * static_cast<float>(uHeight)) : uHeight;
        Tolva_RUVO_ViewportState& rxState = axStates[u];
        rxState.m_afViewport[2] = static_cast<float>(uW);
        rxState.m_afViewport[3] = static_cast<float>(uH);
        rxState.m_auScissor[2] = uW;
        rxState.m_auScissor[3] = uH;
    }
    return axStates;
}

std::shared_ptr<Tolva_RUVO_TargetImage> Tolva_RUVO_TargetManager::CreateTargetImage(
    Tolva_RUVO_SurfaceCreateInfo const& xInfo, Tolva_RUVO_Memory* pxInitial)
{
    Tolva_RUVO_TargetManager_Local::RendererLock const xLock;
    Tolva_RUVO_VRAMHandle uHandle = kuTolvaNoVRAM;
    uint32_t const uSize = Tolva_RUVO::GetMemoryMgr()->AllocateTarget(xInfo, uHandle);
    // A size of 0 is how the manager's failure shows; no image is made, so nothing will later try
    // to release the unset handle.
    if (!uSize)
        return {};
    auto pxImage = std::make_shared<Tolva_RUVO_TargetImage>(uHandle, uSize);
    if (pxInitial)
    {
        // Multiplied in 64 bits because a wrapped product could pass the checks below: 65536 x
        // 65536 would be 0 in 32 bits. Once uBytes is known to be no more than uSize, narrowing it
        // for UpdateMemory loses nothing.
        uint64_t const uBytes = uint64_t{xInfo.m_uWidth} * xInfo.m_uInitialDataMultiplier;
        if (uBytes > uSize || uBytes > pxInitial->GetSize())
            Tolva_CommandConsole::Printf("Targets: initial data of %llu bytes refused (image %u bytes, data %u bytes)\n",
                                         static_cast<unsigned long long>(uBytes), uSize, pxInitial->GetSize());
        else
            Tolva_RUVO::GetMemoryMgr()->UpdateMemory(uHandle, 0, static_cast<uint32_t>(uBytes), pxInitial, 0);
    }
    return pxImage;
}

std::shared_ptr<Tolva_RUVO_Resource_TargetRTV> Tolva_RUVO_TargetManager::CreateRenderTargetView(
    std::shared_ptr<Tolva_RUVO_TargetImage> const& pxImage, uint32_t uMip, Tolva_RUVO_SurfaceCreateInfo const& xInfo)
{
    using namespace Tolva_RUVO_TargetManager_Local;
    if (!CanMakeView(pxImage))
        return {};
    RendererLock const xLock;
    auto pxView = NewView<Tolva_RUVO_Resource_TargetRTV>(pxImage);
    pxView->m_uMip = uMip;
    pxView->m_bFollowsDynamicResolution = FollowsScales(xInfo);
    pxView->m_axViewports = BuildViewportStates(xInfo, uMip);
    pxView->m_pxTexture = Shared(NewTexture(*pxImage, xInfo, true, uMip));
    // Must follow both the flag and the texture set above, since it reads the one and lists the
    // entries of the other.
    pxView->UseTextureEntries(pxView->m_pxTexture.get());
    return pxView;
}

std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> Tolva_RUVO_TargetManager::CreateShaderResourceView(
    std::shared_ptr<Tolva_RUVO_TargetImage> const& pxImage, Tolva_RUVO_SurfaceCreateInfo const& xInfo,
    uint32_t uMipCount, uint32_t uFirstMip, std::shared_ptr<mtl::Texture> const& pxTexture)
{
    using namespace Tolva_RUVO_TargetManager_Local;
    if (!CanMakeView(pxImage))
        return {};
    RendererLock const xLock;
    auto pxView = NewView<Tolva_RUVO_Resource_TargetSRV>(pxImage);
    pxView->m_xInfo = Tolva_RUVO_TextureInfo::From(xInfo);
    pxView->m_bDimensionZero = xInfo.m_uDimension == 0;
    // With a shared texture uFirstMip is not looked at, so the caller must pass the texture of the
    // mip it wants. A count of 0 is treated like 1; larger counts ignore pxTexture and get a new
    // texture without the single-mip flag.
    if (pxTexture && uMipCount <= 1)
        pxView->m_pxTexture = pxTexture;
    else
        pxView->m_pxTexture = Shared(NewTexture(*pxImage, xInfo, uMipCount <= 1, uFirstMip));
    return pxView;
}

std::shared_ptr<Tolva_RUVO_Resource_TargetUAV> Tolva_RUVO_TargetManager::CreateUnorderedAccessView(
    std::shared_ptr<Tolva_RUVO_TargetImage> const& pxImage, Tolva_RUVO_SurfaceCreateInfo const& xInfo,
    uint32_t uFirstMip)
{
    using namespace Tolva_RUVO_TargetManager_Local;
    if (!CanMakeView(pxImage))
        return {};
    RendererLock const xLock;
    auto pxView = NewView<Tolva_RUVO_Resource_TargetUAV>(pxImage);
    // Starting at mip 0 uses the plain texture over the image; any other start asks for a mip
    // view. The unique pointer's own deleter type applies, so Shared is not needed.
    pxView->m_pxTexture.reset(NewTexture(*pxImage, xInfo, uFirstMip != 0, uFirstMip));
    return pxView;
}

std::shared_ptr<Tolva_RUVO_Resource_TargetDSV> Tolva_RUVO_TargetManager::CreateDepthStencilView(
    std::shared_ptr<Tolva_RUVO_TargetImage> const& pxImage, Tolva_RUVO_SurfaceCreateInfo const& xInfo)
{
    using namespace Tolva_RUVO_TargetManager_Local;
    if (!CanMakeView(pxImage))
        return {};
    RendererLock const xLock;
    auto pxView = NewView<Tolva_RUVO_Resource_TargetDSV>(pxImage);
    pxView->m_bFollowsDynamicResolution = FollowsScales(xInfo);
    // There is no mip parameter for depth: the viewports are those of the full-size image.
    pxView->m_axViewports = BuildViewportStates(xInfo, 0);
    pxView->m_pxTexture = Shared(new mtl::Texture(*Tolva_RUVO::GetDevice(), pxImage->m_uHandle, xInfo, true, mtl::kSubResourceRenderer));
    pxView->UseTextureEntries(pxView->m_pxTexture.get());
    return pxView;
}

std::shared_ptr<Tolva_RUVO_Resource_TargetRTV> Tolva_RUVO_Resource_TargetRTV::CreateMemorylessRTV(
    Tolva_RUVO_SurfaceCreateInfo const& xInfo, std::vector<Tolva_RUVO_ViewportState> const& axViewports)
{
    auto pxView = std::make_shared<Tolva_RUVO_Resource_TargetRTV>();
    pxView->m_bMemoryless = true;
    pxView->m_bFollowsDynamicResolution = Tolva_RUVO_TargetManager_Local::FollowsScales(xInfo);
    // Viewports are taken as given, not built from xInfo, so the caller must supply ones that
    // match the description's size and scales.
    pxView->m_axViewports = axViewports;
    pxView->m_pxTexture = Tolva_RUVO_TargetManager_Local::Shared(mtl::Texture::CreateMemorylessTarget(xInfo));
    pxView->UseTextureEntries(pxView->m_pxTexture.get());
    return pxView;
}
