#pragma once
// Metal stand-in: a depth-stencil state.
//
// Threads: any thread.
#include "StandIn/Foundation/NS_Object.h"
#include "StandIn/Metal/MTL_DepthStencilDescriptor.h"

namespace MTL
{
// Render encoders keep the states they are given until their command buffer goes.
class DepthStencilState : public NS::Object
{
public:
    DepthStencilState() : NS::Object("MTLDepthStencilState") {}
    explicit DepthStencilState(DepthStencilDescriptor const& xDesc) : NS::Object("MTLDepthStencilState"), m_xDesc(xDesc) {}
    DepthStencilDescriptor const& StandIn_Descriptor() const { return m_xDesc; }

private:
    DepthStencilDescriptor m_xDesc;
};
}  // namespace MTL
