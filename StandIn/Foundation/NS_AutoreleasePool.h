#pragma once
// NS::AutoreleasePool: the autorelease scope a thread opens around a piece of
// work. Nothing is autoreleased on this host; the stand-in only keeps the
// nesting depth per thread, so that tests can see scopes are paired.
//
//   NS::AutoreleasePool* pxPool = NS::AutoreleasePool::Create();
//   ... work ...
//   pxPool->Release();
//
// Threads: any thread; each thread keeps its own nesting depth.

namespace NS
{
class AutoreleasePool
{
public:
    // Opens a scope on the calling thread; never null.
    static AutoreleasePool* Create();
    // Closes the scope opened by Create on this thread.
    void Release();

    // Scopes currently open on the calling thread.
    static unsigned GetDepth();
};
}
