/*
 * Paces frames against the GPU and presents the view's drawables. Each frame calls BeginFrame,
 * BindAsTarget, then Present. A semaphore slot is taken in BeginFrame and returned by
 * PresentCompleted, or by Present itself when there is no Metal buffer.
 */
#include "Tolva/Apple/MTL/mtl_SwapChain.h"

#include "StandIn/MetalKit/MTK_View.h"
#include "StandIn/QuartzCore/CA_MetalDrawable.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_DynamicCommandBufferList.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/Main/Tolva_Apple_AppDelegate.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"

// Widened to 64 bits before multiplying; 1920 x 1080 at 4 bytes a pixel is 8294400.
uint64_t mtl::SwapChain::DrawableBytes(MTK::View* pxView)
{
    if (!pxView)
        return 0;
    CG::Size const xSize = pxView->drawableSize();
    return static_cast<uint64_t>(xSize.width) * static_cast<uint64_t>(xSize.height) *
           MTL::BytesPerPixel(pxView->colorPixelFormat());
}

mtl::SwapChain::SwapChain(Device& xDevice) : m_pxView(GetPlatformNativeView()), m_xDevice(xDevice)
{
    if (GlobalMemoryPool* const pxPools = xDevice.GetGlobalMemoryPool())
        pxPools->AddRawBytes(DrawableBytes(m_pxView));
    m_pxList = std::make_unique<DynamicCommandBufferList>(xDevice, CommandBufferSize::Small, kSubResourceRenderer,
                                                          CommandType::SubmitOnly, "Present");
}

mtl::SwapChain::~SwapChain()
{
    // The completion handler holds a raw pointer to this object, so the wait has to come before
    // anything is torn down.
    WaitForLastPresent();
    if (m_pxDrawable)
        m_pxDrawable->release();
}

void mtl::SwapChain::PresentCompleted(MTL::CommandBuffer*, void* pContext)
{
    SwapChain* const pxSelf = static_cast<SwapChain*>(pContext);
    if (Tolva_RUVO::GetInterface())
        Tolva_RUVO::GetInterface()->EndFrameTimestamp();
    // Counted before the slot is released, so a thread woken by the release already sees this
    // present in the count.
    ++pxSelf->m_uPresentsCompleted;
    pxSelf->m_xFramesFree.release();
}

void mtl::SwapChain::WaitForLastPresent()
{
    CommandBuffer* const pxBuffer = m_pxList ? m_pxList->GetCommandBuffer(0) : nullptr;
    MTL::CommandBuffer* const pxMTLBuffer = pxBuffer ? pxBuffer->GetMTLCommandBuffer() : nullptr;
    // A buffer that was not enqueued was not committed either, and waiting for it could not end.
    if (pxMTLBuffer && pxMTLBuffer->status() != MTL::CommandBufferStatus::NotEnqueued)
        pxMTLBuffer->waitUntilCompleted();
}

void mtl::SwapChain::BeginFrame()
{
    // The semaphore starts at 3, so a fourth frame blocks here until an earlier present completes.
    m_xFramesFree.acquire();
    if (m_pxDrawable)
        m_pxDrawable->release();
    m_pxDrawable = nullptr;
    if (!m_pxView)
    {
        Tolva_CommandConsole::Printf("Swap chain: no Metal view, the frame has no drawable\n");
        return;
    }
    // The view always has a drawable on this host; the loop is how the
    // platform's view is asked.
    while (!m_pxDrawable)
        m_pxDrawable = m_pxView->currentDrawable();
    // Our own reference, paired with the release in the next BeginFrame or in the destructor.
    m_pxDrawable->retain();
}

void mtl::SwapChain::BindAsTarget(CommandBuffer& xBuffer, bool)
{
    CG::Rect const xScreen = GetiOSScreenSize();
    MTL::Viewport const xViewport{0.0, 0.0, xScreen.size.width, xScreen.size.height, 0.0, 1.0};
    MTL::ScissorRect const xScissor{0, 0, static_cast<uint64_t>(xScreen.size.width),
                                    static_cast<uint64_t>(xScreen.size.height)};
    xBuffer.SetDrawableTarget(m_pxDrawable ? m_pxDrawable->texture() : nullptr, xViewport, xScissor);
}

void mtl::SwapChain::Present()
{
    m_pxList->BeginFrame();
    CommandBuffer* const pxBuffer = m_pxList->GetFreeCommandBuffer();
    pxBuffer->BeginRecording("Present", false);
    MTL::CommandBuffer* const pxMTLBuffer = pxBuffer->GetMTLCommandBuffer();
    if (!pxMTLBuffer)
    {
        // No handler will run for this frame, so its slot is returned here; otherwise three such
        // frames would block BeginFrame for good.
        m_xFramesFree.release();
        return;
    }
    pxMTLBuffer->addCompletedHandler(&SwapChain::PresentCompleted, this);
    // A skipped frame still submits its buffer, so its completion frees the slot as usual.
    if (m_uFramesToSkip > 0)
        --m_uFramesToSkip;
    else if (m_pxDrawable)
        pxMTLBuffer->presentDrawable(m_pxDrawable);
    pxBuffer->EndRecording(false, false, true);
}
