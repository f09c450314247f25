/*
 * Hands out list nodes and class markers from two shared pools held in static pointers. Initialise
 * must run before the first allocation; until then, and again after Shutdown, the allocators give
 * null and the free calls ignore their argument. Reset keeps the pool objects.
 */
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"

#include "Tolva/Independent/Collections/Tolva_ResizingMempool.h"

#include <new>

Tolva_ResizingMempool* Tolva_ClassifiedList_System::s_pxNodePool = nullptr;
Tolva_ResizingMempool* Tolva_ClassifiedList_System::s_pxClassMarkerPool = nullptr;

void Tolva_ClassifiedList_System::Initialise()
{
    // Each pool is tested on its own, so a repeated call keeps a living pool and retries only one
    // whose creation failed.
    if (!s_pxNodePool)
        s_pxNodePool = new (std::nothrow) Tolva_ResizingMempool(kNodesPerBlock, kNodeSize, true);
    if (!s_pxClassMarkerPool)
        s_pxClassMarkerPool = new (std::nothrow) Tolva_ResizingMempool(kClassMarkersPerBlock, kClassMarkerSize, true);
}

void Tolva_ClassifiedList_System::Shutdown()
{
    delete s_pxNodePool;
    // Null again, so Initialise can build a new pool and a late FreeNode does nothing.
    s_pxNodePool = nullptr;
    delete s_pxClassMarkerPool;
    s_pxClassMarkerPool = nullptr;
}

void Tolva_ClassifiedList_System::Reset()
{
    if (s_pxNodePool)
        s_pxNodePool->ForceReset();
    if (s_pxClassMarkerPool)
        s_pxClassMarkerPool->ForceReset();
}

void* Tolva_ClassifiedList_System::AllocateNode()
{
    return s_pxNodePool ? s_pxNodePool->Allocate() : nullptr;
}

void Tolva_ClassifiedList_System::FreeNode(void* node)
{
    if (s_pxNodePool)
        s_pxNodePool->Deallocate(node);
}

void* Tolva_ClassifiedList_System::AllocateClassMarker()
{
    return s_pxClassMarkerPool ? s_pxClassMarkerPool->Allocate() : nullptr;
}

void Tolva_ClassifiedList_System::FreeClassMarker(void* marker)
{
    if (s_pxClassMarkerPool)
        s_pxClassMarkerPool->Deallocate(marker);
}
