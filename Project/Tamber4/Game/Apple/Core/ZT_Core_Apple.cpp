// The game core's platform half on this platform.
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Tolva/Apple/ODR/ODRManager.h"
#include "Tolva/Independent/Core/Tolva_CallTrace.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Interface/Tolva_Cursor.h"

#include <cstring>
#include <string>

// The engine's quit request (the system ending the application) ends the game
// through its shutting-down state, so a level in play leaves as it would
// from a menu.
void Tolva_Core::PlatformProject_EarlyInitialise() { Tolva_Core::s_pfnRequestQuit = &ZT_Core::RequestQuit; }
void Tolva_Core::PlatformProject_LateInitialise() {}
char const* Tolva_Core::PlatformProject_GetVersionString() { return "1.6.0"; }

// The engine's platform update has run before the game's frame; the game
// only decides whether the pointer shows (the front end hides it once a game
// controller was the last device used). While it shows, the menus take the
// pointer (a finger on the screen) as their input too: a tap on a button
// presses it.
void ZT_Core::Platform_Update()
{
    bool const bPointer = TOLVA_TRACED_CALL(ZT_FrontEnd::ShouldDisplayCursor());
    Tolva_Cursor::SetHideCursor(!bPointer);
    Tolva_GUIMenu_System::SetUseCursor(bPointer);
}

// Loading changes nothing on this platform: the on-demand packs are asked
// for before a level starts (Platform_AreBlocksDownloaded), and the loader's
// thread needs nothing of the platform layer.
void ZT_Core::Platform_OnEnterStateLoading() {}
void ZT_Core::Platform_OnExitStateLoading() {}

// Every file ships with the application or comes with its on-demand pack,
// which is asked for before a level starts: nothing to prefetch.
void ZT_Core::Platform_PrefetchHint(char const*, bool, bool) {}

// A tap on a list entry selects it.
bool ZT_Core::Platform_ShouldAcceptListboxClickInput() { return true; }

// A file is waiting for download when an on-demand pack delivers it and
// that pack's files are not all in the cache yet; every other file ships
// with the application. A pack tag ("_multiplayer") is never listed as a
// file, so it is always there.
bool ZT_Core::Platform_AreBlocksDownloaded(char const* szName)
{
    std::string xName(szName);
    for (char& rc : xName)
        if (rc == '\\')
            rc = '/';
    for (uint32_t uType = 0; uType < ODRManager::RESOURCE_ASSET_COUNT; ++uType)
        for (auto const& xTag : ODRManager::GetResources(uType))
            for (std::string const& xFile : xTag.second)
                if (xFile == xName)
                    return ODRManager::AssetsReady(uType, 1, nullptr);
    return true;
}
