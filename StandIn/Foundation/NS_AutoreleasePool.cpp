#include "StandIn/Foundation/NS_AutoreleasePool.h"

namespace NS_AutoreleasePool_Local
{
namespace
{
thread_local unsigned tl_uDepth = 0;
// Scopes hold no state of their own, so one object stands for all of them.
NS::AutoreleasePool g_xPool;
} // namespace
}

NS::AutoreleasePool* NS::AutoreleasePool::Create()
{
    ++NS_AutoreleasePool_Local::tl_uDepth;
    return &NS_AutoreleasePool_Local::g_xPool;
}

void NS::AutoreleasePool::Release()
{
    if (NS_AutoreleasePool_Local::tl_uDepth)
        --NS_AutoreleasePool_Local::tl_uDepth;
}

unsigned NS::AutoreleasePool::GetDepth() { return NS_AutoreleasePool_Local::tl_uDepth; }
