#pragma once
// MetalKit stand-in: the Metal view and the interface of a view delegate
// written in C++.
//
// The view talks to its delegate by message: each display pass (draw) sends
// "drawInMTKView:" to the delegate object when its class answers it. The
// drawable of a pass is made when first asked for (currentDrawable) and
// counts as a shown frame once presented.
//
// Threads: main thread only.
#include "StandIn/Metal/MTL_Device.h"
#include "StandIn/UIKit/UI_View.h"

namespace CA
{
class MetalDrawable;
}

namespace MTK
{
class View : public UI::View
{
public:
    // A new view over the device (one reference, the caller's).
    static View* create(CG::Rect xFrame, MTL::Device* pxDevice) { return new View(xFrame, pxDevice); }
    ~View() override;
    static Class GetClass() { return objc::GetOrMakeClass("MTKView", "UIView"); }

    MTL::Device* device() const { return m_pxDevice; }
    void setDrawableSize(CG::Size xSize) { m_xDrawableSize = xSize; }
    CG::Size drawableSize() const { return m_xDrawableSize; }
    void setAutoResizeDrawable(bool bAutoResize) { m_bAutoResizeDrawable = bAutoResize; }
    bool autoResizeDrawable() const { return m_bAutoResizeDrawable; }
    void setColorPixelFormat(MTL::PixelFormat eFormat) { m_eColorPixelFormat = eFormat; }
    MTL::PixelFormat colorPixelFormat() const { return m_eColorPixelFormat; }
    void setClearColor(MTL::ClearColor xColour) { m_xClearColor = xColour; }
    MTL::ClearColor clearColor() const { return m_xClearColor; }
    // Weak, as the platform's view holds it.
    void setDelegate(id xDelegate) { m_xDelegate = xDelegate; }
    id delegate() const { return m_xDelegate; }
    void setPreferredFramesPerSecond(int iFramesPerSecond) { m_iPreferredFramesPerSecond = iFramesPerSecond; }
    int preferredFramesPerSecond() const { return m_iPreferredFramesPerSecond; }

    // The drawable of the current display pass (made on first use).
    CA::MetalDrawable* currentDrawable();

    // One display pass: the delegate's draw callback. True when the pass
    // presented its drawable.
    bool draw();

private:
    View(CG::Rect xFrame, MTL::Device* pxDevice);

    MTL::Device* m_pxDevice;
    CG::Size m_xDrawableSize;
    bool m_bAutoResizeDrawable = true;
    MTL::PixelFormat m_eColorPixelFormat = MTL::PixelFormat::BGRA8Unorm;
    MTL::ClearColor m_xClearColor;
    id m_xDelegate = nullptr;
    int m_iPreferredFramesPerSecond = 60;
    CA::MetalDrawable* m_pxDrawable = nullptr;
};

// The Metal-view delegate interface of C++ delegates.
class ViewDelegate
{
public:
    virtual ~ViewDelegate() = default;
    virtual void drawInMTKView(View* pxView) = 0;
    virtual void drawableSizeWillChange(View* pxView, CG::Size xSize) = 0;
};
}  // namespace MTK
