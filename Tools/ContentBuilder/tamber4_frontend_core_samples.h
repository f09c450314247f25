#pragma once
// The front end's own files, which its loads read:
//
//   GUIMenu\Title.gui            the title page (0x42F0E8A4)
//   GUIMenu\Frontend.gui         the main menu (0x45EB29D6) and the online
//                                wait page (0x95F5FC00)
//   GUIMenu\Loading_Frontend.gui the front end's loading page (0x06E481B5,
//                                "LOADING_FRONTEND") and the rewards
//                                loading page (0xA7CE1386)
//   GUIMenu\Loading_Initial.gui  the initial loading page (0xEA5AE341)
//   Misc\Common.tts, Chars\MP.pc, Chars\MP.tts, Chars\MP_AXIS.pc,
//   Chars\MP_AXIS.tts, Envs\3D_FrontEnd\3D_FrontEnd.tts
//                                archives without chunks
//   Envs\3D_FrontEnd\3D_FrontEnd.pc the front-end scene
//                                (tamber4_frontend_scene_samples.h)
//
// Beside the content folder (not in it: the bundle's lookups match any file
// below the content by its tail), kszInitialPacksFolder holds the
// initial-install on-demand packs, one folder per tag with its files (a
// byte each). A run that wants the front end's initial download to complete
// puts them in its content's "OnDemandPacks" folder; the download then
// copies them into the cache once the download box is answered.
//
// The message boxes' page ("GUIMenu\messagebox.gui") is the menu system's
// sample (tamber4_menu_system_samples.h). Each page holds one text; the
// title's and the main menu's come from text pages, and Frontend.gui holds
// the pages a finger walks to a mission besides
// (tamber4_frontend_touch_samples.h).
//
// Threads: the builder's main thread.
#include <functional>
#include <string>

class Tolva_Chunk_Stream;

namespace Tamber4_FrontEndCoreSamples
{
constexpr char const* kszInitialPacksFolder = "content_initial_packs";
constexpr unsigned int kuTitlePage = 0x42F0E8A4u;
constexpr unsigned int kuMainMenuPage = 0x45EB29D6u;
constexpr unsigned int kuOnlineWaitPage = 0x95F5FC00u;
constexpr unsigned int kuLoadingFrontEndPage = 0x06E481B5u;
constexpr unsigned int kuLoadingRewardsPage = 0xA7CE1386u;
constexpr unsigned int kuLoadingInitialPage = 0xEA5AE341u;

bool Write(std::string const& root, bool (*pfnWriteArchive)(std::string const&, void (*)(Tolva_Chunk_Stream&)));
// Reads the menu files back (the menu chunk handlers registered) and checks
// their pages.
void Check(std::function<void(bool, char const*)> const& Expect);
} // namespace Tamber4_FrontEndCoreSamples
