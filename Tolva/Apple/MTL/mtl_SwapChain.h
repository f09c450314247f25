#pragma once
// mtl::SwapChain: presentation of the Metal view's drawables. Three frames
// may be recorded while earlier ones are still on the GPU: BeginFrame waits
// for a free frame (each present's completion frees one) and takes the view's
// drawable; Present commits a submit-only buffer that presents it, unless
// frames are being skipped.
//
// Threads: main thread only; the present's completion (on Metal's thread)
// frees a frame through the semaphore.
#include <atomic>
#include <cstdint>
#include <memory>
#include <semaphore>

namespace CA
{
class MetalDrawable;
}
namespace MTK
{
class View;
}
namespace MTL
{
class CommandBuffer;
}

namespace mtl
{
class CommandBuffer;
class Device;
class DynamicCommandBufferList;

class SwapChain
{
public:
    explicit SwapChain(Device& xDevice);
    ~SwapChain();

    void BeginFrame();
    // The drawable's texture becomes colour target 0 of the buffer and a
    // screen-sized ordinary pass opens.
    void BindAsTarget(CommandBuffer& xBuffer, bool bUnused);
    void Present();
    // The next uCount frames are not presented.
    void SkipFrames(unsigned uCount) { m_uFramesToSkip += uCount; }
    unsigned GetFramesToSkip() const { return m_uFramesToSkip; }
    CA::MetalDrawable* GetCurrentDrawable() const { return m_pxDrawable; }
    // Present buffers completed so far (each frees a frame).
    unsigned GetPresentsCompleted() const { return m_uPresentsCompleted.load(); }
    // The view is the platform's Metal view; hosts that make their own view
    // (tests) hand it over here.
    void UseView(MTK::View* pxView) { m_pxView = pxView; }
    // Waits until the last present buffer has completed (its handler uses
    // the swap chain and the renderer's interface).
    void WaitForLastPresent();
    // Bytes of the view's drawable, counted with the raw heaps.
    static uint64_t DrawableBytes(MTK::View* pxView);

private:
    // Runs on Metal's completion thread: the frame's end timestamps, then a frame is free.
    static void PresentCompleted(MTL::CommandBuffer* pxBuffer, void* pContext);

    std::unique_ptr<DynamicCommandBufferList> m_pxList;
    MTK::View* m_pxView;
    CA::MetalDrawable* m_pxDrawable = nullptr;
    std::counting_semaphore<3> m_xFramesFree{3};
    Device& m_xDevice;
    unsigned m_uFramesToSkip = 0;
    std::atomic<unsigned> m_uPresentsCompleted{0};
};
}  // namespace mtl
