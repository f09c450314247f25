// The front end's loads: the one routine that starts each of them, the title
// screen's and the full front end's file lists, the front-end scene's path.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"

#include <cstdio>
#include <cstring>

// Queues the front end's files with the loader and starts the loads, with calls to the loader,
// banks and DLC going through ZT_FrontEnd_Neighbours. StartAsyncLoad fixes the order: network,
// optional reset, optional loading screen, the caller's file callback, then BeginLoad. AddIISFiles
// and AddFrontEndFiles only queue files and start nothing themselves. The path below is shared
// state: Get3DEnvLevelPath extends it in place and returns a pointer to this buffer, not a copy.
char ZT_FrontEnd::s_x3DFrontEndLevelPath[kuLevelPathSize] = "Envs\\3D_FrontEnd\\3D_FrontEnd";

namespace ZT_FrontEnd_Loading_Local
{
constexpr unsigned int kuLoadingScreenClearColour = 0xFF000000u;
constexpr unsigned int kuMaxDLCFileName = 128;
constexpr unsigned int kuTextureStreamingPathSize = 256;

inline ZT_FrontEnd_Neighbours& LoadingN() { return ZT_FrontEnd_Neighbours::Get(); }

// Copies szPath into acOut (of uSize bytes) with its extension (after the
// last '.' of the last path element) replaced by szExt; false when the
// result does not fit.
inline bool ReplaceExtension(char const* szPath, char const* szExt, char* acOut, unsigned int uSize)
{
    // Only a dot after the last backslash counts as an extension, so "A.b\C" becomes "A.b\C.tts"
    // and "A\C.x" becomes "A\C.tts".
    char const* const szSlash = std::strrchr(szPath, '\\');
    char const* const szDot = std::strrchr(szPath, '.');
    size_t const uStem = (szDot && (!szSlash || szDot > szSlash)) ? static_cast<size_t>(szDot - szPath) : std::strlen(szPath);
    // snprintf returns the length the full text needs, so a result of uSize or more means acOut
    // holds a cut name that the caller must not use.
    int const iWritten = std::snprintf(acOut, uSize, "%.*s.%s", static_cast<int>(uStem), szPath, szExt);
    return iWritten >= 0 && static_cast<unsigned int>(iWritten) < uSize;
}

inline void ChooseLoadingScreen()
{
    ZT_FrontEnd_Neighbours& rxN = LoadingN();
    if (!ZT_Core::IsToFrontEndFromInGame())
    {
        rxN.SetLoadingScreen("GUIMenu\\Loading_Frontend.gui", ZT_FrontEnd::kuPageLoadingFrontEnd);
        return;
    }
    if (rxN.BaseMissionHasVisibleName() && !rxN.IsDLCUpdatingFiles())
    {
        // The rewards screen: the player continues by hand.
        rxN.SetLoadingScreen("GUIMenu\\Loading_Frontend.gui", ZT_FrontEnd::kuPageLoadingRewards);
        // Set here as well because StartAsyncLoad turns auto finish off only when it resets the
        // loader.
        rxN.SetLoaderAutoFinish(false);
        rxN.SetUserReadyToContinue(false);
        return;
    }
    rxN.SetLoadingScreen("GUIMenu\\Loading_Initial.gui", ZT_FrontEnd::kuPageLoadingInitial);
    rxN.SetLoaderAutoFinish(true);
    rxN.SetUserReadyToContinue(true);
    // This screen asks the player nothing, so the answer the rewards panel would have collected is
    // recorded as already given.
    ZT_FrontEnd_LoadingScreen_Rewards::SetContinueAfterLoading(true);
}

inline void AddDLCFiles()
{
    ZT_FrontEnd_Neighbours& rxN = LoadingN();
    // The call that finds no bank creates it, registers the callback and queues no DLC file. Calls
    // that find the bank queue one .tts for each DLC file that has one on disk.
    if (!rxN.BankExists(ZT_FrontEnd::kuDLCBank))
    {
        rxN.CreateBank(ZT_FrontEnd::kuDLCBank, "DLC", ZT_FrontEnd::kuDLCResetGroup);
        rxN.AddDLCAssetLoadingCallback();
        return;
    }
    unsigned int const uCount = rxN.GetDLCFileCount();
    for (unsigned int u = 0; u < uCount; ++u)
    {
        char const* const szName = rxN.GetDLCFileName(u);
        if (!szName || !*szName)
            continue;
        char acName[kuMaxDLCFileName];
        std::snprintf(acName, sizeof acName, "%s", szName);
        char acTTS[kuMaxDLCFileName];
        // A name too long for the buffer names no file.
        if (!ReplaceExtension(acName, "tts", acTTS, sizeof acTTS) || !rxN.FileExists(acTTS))
            continue;
        rxN.AddLoadFile(acTTS, ZT_FrontEnd::kuDLCBank, "DLC", ZT_FrontEnd::kuDLCResetGroup);
    }
}

inline void AddMessageBoxFileOnce()
{
    // The title screen's list and the full front end's list both ask for this file; the check
    // keeps the second load from queuing it again once the page is in.
    if (!LoadingN().IsMessageBoxPageLoaded())
        LoadingN().AddLoadFile("GUIMenu\\messagebox.gui", 0, nullptr, 0);
}

inline void AddCharacterFiles()
{
    char const* const szExt = ZT_Levels::Platform_GetLevelExt();
    // "Chars\MP" takes 8 characters and the terminator 1, which leaves 6 for the extension, dot
    // included. The axis buffer below leaves the same 6 after its 13 characters.
    char acMP[15];
    std::snprintf(acMP, sizeof acMP, "Chars\\MP%s", szExt);
    LoadingN().AddLoadFile(acMP, 0, nullptr, 0);
    LoadingN().AddLoadFile("Chars\\MP.tts", 0, nullptr, 0);
    char acAxis[20];
    std::snprintf(acAxis, sizeof acAxis, "Chars\\MP_AXIS%s", szExt);
    LoadingN().AddLoadFile(acAxis, 0, nullptr, 0);
    LoadingN().AddLoadFile("Chars\\MP_AXIS.tts", 0, nullptr, 0);
}
} // namespace ZT_FrontEnd_Loading_Local

void ZT_FrontEnd::StartAsyncLoad(bool bResetLoader, bool bLoadingScreen, AddFilesFunction pfnAddFiles)
{
    using namespace ZT_FrontEnd_Loading_Local;
    ZT_FrontEnd_Neighbours& rxN = LoadingN();
    rxN.InitialiseNetworkIfNeeded();
    if (bResetLoader)
    {
        // The reset must come before ChooseLoadingScreen, which may turn auto finish on; run
        // later, the false set here would undo that choice.
        rxN.ResetLoader();
        rxN.SetLoaderAutoFinish(false);
    }
    if (bLoadingScreen)
        ChooseLoadingScreen();
    if (pfnAddFiles)
        pfnAddFiles();
    // Comes last so that the files queued by the callback belong to this load. A null callback
    // still begins a load.
    rxN.BeginLoad(kuFrontEndBank, "Frontend", kuFrontEndResetGroup);
}

void ZT_FrontEnd::AddIISFiles()
{
    ZT_FrontEnd_Loading_Local::AddMessageBoxFileOnce();
    ZT_FrontEnd_Neighbours::Get().AddLoadFile("GUIMenu\\Title.gui", 0, nullptr, 0);
}

void ZT_FrontEnd::AddFrontEndFiles()
{
    using namespace ZT_FrontEnd_Loading_Local;
    ZT_FrontEnd_Neighbours& rxN = LoadingN();
    AddDLCFiles();
    // This call must come before the .tts name is built, as it completes the level path with the
    // platform's extension, which ReplaceExtension then swaps.
    char const* const szLevel = Get3DEnvLevelPath();
    rxN.AddLoadFile(szLevel, 0, nullptr, 0);
    char szLevelTextureStreamingIdxPath[kuTextureStreamingPathSize];
    if (ReplaceExtension(szLevel, "tts", szLevelTextureStreamingIdxPath, sizeof szLevelTextureStreamingIdxPath))
        rxN.AddLoadFile(szLevelTextureStreamingIdxPath, 0, nullptr, 0);
    rxN.AddLoadFile("Misc\\Common.tts", 0, nullptr, 0);
    rxN.AddLoadFile("GUIMenu\\Frontend.gui", 0, nullptr, 0);
    AddMessageBoxFileOnce();
    AddCharacterFiles();
}

char const* ZT_FrontEnd::Get3DEnvLevelPath()
{
    // A dot anywhere in the path counts as an extension already present, so directory names in it
    // must have none. The first call appends the extension, which has to bring its own dot; later
    // calls find that dot and leave the path alone.
    if (!std::memchr(s_x3DFrontEndLevelPath, '.', std::strlen(s_x3DFrontEndLevelPath)))
    {
        size_t const uLength = std::strlen(s_x3DFrontEndLevelPath);
        std::snprintf(s_x3DFrontEndLevelPath + uLength, sizeof s_x3DFrontEndLevelPath - uLength, "%s",
                      ZT_Levels::Platform_GetLevelExt());
    }
    return s_x3DFrontEndLevelPath;
}

void ZT_FrontEnd::CleanUpLoadingScreenAssets()
{
    ZT_FrontEnd_Neighbours::Get().ReleaseLoadingScreenAssets();
}
