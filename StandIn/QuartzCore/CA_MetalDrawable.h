#pragma once
// QuartzCore stand-in: the picture a Metal view shows for one display
// refresh. Presenting it is what the host counts as a frame.
//
// Threads: presented on the thread that commits its command buffer; the
// present count is atomic.
#include <atomic>

#include "StandIn/Foundation/NS_Object.h"

namespace MTL
{
class Texture;
}

namespace CA
{
class MetalDrawable : public NS::Object
{
public:
    // The drawable takes one reference to its texture (which may be null).
    explicit MetalDrawable(MTL::Texture* pxTexture = nullptr);
    ~MetalDrawable() override;
    MTL::Texture* texture() const { return m_pxTexture; }
    // A second present of the same drawable changes nothing.
    void present();
    bool isPresented() const { return m_bPresented; }
    // Drawables presented in this process.
    static unsigned StandIn_PresentCount() { return s_uPresents.load(); }

private:
    MTL::Texture* m_pxTexture;
    bool m_bPresented = false;
    static inline std::atomic<unsigned> s_uPresents{0};
};
}  // namespace CA
