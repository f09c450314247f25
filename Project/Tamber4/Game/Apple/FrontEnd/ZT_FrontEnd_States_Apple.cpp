// The front end's default neighbours on this platform: the on-demand
// content manager.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"

#include "Tolva/Apple/ODR/ODRManager.h"

bool ZT_FrontEnd_Neighbours::InitialAssetsReady(unsigned int uMode)
{
    return ODRManager::AssetsReady(ODRManager::RESOURCE_ASSET_INITIAL_INSTALL, uMode, nullptr);
}

// Asks for a count, not for a particular asset, so one running thread of the manager is enough for
// true.
bool ZT_FrontEnd_Neighbours::IsDownloadThreadRunning() { return ODRManager::GetRunningDownloadThreads() > 0; }

void ZT_FrontEnd_Neighbours::ResetOnDemandManager() { ODRManager::Reset(); }

bool ZT_FrontEnd_Neighbours::StartInitialPreload()
{
    // The asset is set first because StartDownloadThread is given only a name.
    ODRManager::SetDownloadAsset(ODRManager::RESOURCE_ASSET_INITIAL_INSTALL);
    return ODRManager::StartDownloadThread("ODR Initial Preload");
}

void ZT_FrontEnd_Neighbours::RequestDownloadMenu(int iAssetType)
{
    // Unlike StartInitialPreload this starts no thread: it picks the asset and raises the request
    // flag.
    ODRManager::SetDownloadAsset(static_cast<uint32_t>(iAssetType));
    ODRManager::SetDownloadMenuRequested(true);
}
