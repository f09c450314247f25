#pragma once
// Metal stand-in: a compute pipeline state.
//
// Threads: any thread.
#include "StandIn/Foundation/NS_Object.h"

namespace MTL
{
class Function;

class ComputePipelineState : public NS::Object
{
public:
    ComputePipelineState() : NS::Object("MTLComputePipelineState") {}
    explicit ComputePipelineState(Function* pxFunction) : NS::Object("MTLComputePipelineState"), m_pxFunction(pxFunction) {}
    Function* StandIn_Function() const { return m_pxFunction; }   // not owned

private:
    Function* m_pxFunction = nullptr;
};
}  // namespace MTL
