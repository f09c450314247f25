#include "StandIn/MetalKit/MTK_View.h"

#include "StandIn/QuartzCore/CA_MetalDrawable.h"

MTK::View::View(CG::Rect xFrame, MTL::Device* pxDevice)
    : UI::View("UIView", xFrame), m_pxDevice(pxDevice), m_xDrawableSize(xFrame.size)
{
    isa = GetClass();
    if (m_pxDevice)
        m_pxDevice->retain();
}

MTK::View::~View()
{
    if (m_pxDrawable)
        m_pxDrawable->release();
    if (m_pxDevice)
        m_pxDevice->release();
}

CA::MetalDrawable* MTK::View::currentDrawable()
{
    if (!m_pxDrawable)
    {
        // The picture's texture has no memory of its own here: nothing reads it back.
        MTL::TextureDescriptor xDesc;
        xDesc.pixelFormat = m_eColorPixelFormat;
        xDesc.width = static_cast<uint64_t>(m_xDrawableSize.width);
        xDesc.height = static_cast<uint64_t>(m_xDrawableSize.height);
        MTL::Texture* const pxTexture = new MTL::Texture(xDesc, nullptr, nullptr, 0);
        m_pxDrawable = new CA::MetalDrawable(pxTexture);
        pxTexture->release();
    }
    return m_pxDrawable;
}

bool MTK::View::draw()
{
    objc::Send<void>(m_xDelegate, sel_registerName("drawInMTKView:"), static_cast<id>(this));
    bool const bPresented = m_pxDrawable && m_pxDrawable->isPresented();
    if (m_pxDrawable)
    {
        m_pxDrawable->release();
        m_pxDrawable = nullptr;
    }
    return bPresented;
}
