#pragma once
// QuartzCore stand-in: the picture a Metal view shows for one display
// refresh. Presenting it is what the host counts as a frame.
//
// Threads: main thread only.
#include "StandIn/Foundation/NS_Object.h"

namespace CA
{
class MetalDrawable : public NS::Object
{
public:
    MetalDrawable() : NS::Object("CAMetalDrawable") {}
    // A second present of the same drawable changes nothing.
    void present() { m_bPresented = true; }
    bool isPresented() const { return m_bPresented; }

private:
    bool m_bPresented = false;
};
}  // namespace CA
