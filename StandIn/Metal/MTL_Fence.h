#pragma once
// Metal stand-in: a fence between passes.
//
// Threads: any thread.
#include "StandIn/Foundation/NS_Object.h"

namespace MTL
{
class Fence : public NS::Object
{
public:
    Fence() : NS::Object("MTLFence") {}
};
}  // namespace MTL
