// The platform half of the asynchronous loader: an autorelease scope around
// each load of the queue.
#include "StandIn/Foundation/NS_AutoreleasePool.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"

void* Tolva_AsyncLoader::Platform_BeginLoadAllFiles() { return NS::AutoreleasePool::Create(); }

void Tolva_AsyncLoader::Platform_EndLoadAllFiles(void* pToken)
{
    if (pToken)
        static_cast<NS::AutoreleasePool*>(pToken)->Release();
}
