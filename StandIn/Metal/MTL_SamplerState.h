#pragma once
// Metal stand-in: a sampler state.
//
// Threads: any thread.
#include "StandIn/Foundation/NS_Object.h"
#include "StandIn/Metal/MTL_SamplerDescriptor.h"

namespace MTL
{
class SamplerState : public NS::Object
{
public:
    SamplerState() : NS::Object("MTLSamplerState") {}
    explicit SamplerState(SamplerDescriptor const& xDesc) : NS::Object("MTLSamplerState"), m_xDesc(xDesc) {}
    SamplerDescriptor const& StandIn_Descriptor() const { return m_xDesc; }

private:
    SamplerDescriptor m_xDesc;
};
}  // namespace MTL
