#pragma once
// ZT_DLC_System: downloadable content, archives (".tlx") in "DLCData\"
// loaded in two passes.
//
// Header pass (LoadDLCHeaders): every archive whose name holds "_header"
// (in any case) registers a resource-file content list under its content
// name (the archive's name without the marker, as "DLCData\<name>") and is
// loaded, recording its resources in that list (a queued header registers
// its list from the queue, just before it loads); then the parent links of
// the content's blueprint types are made again. Asset pass (LoadDLCAssets): every other archive, except those whose
// name holds "_InGame_", is loaded with its texture-streaming index (".tts",
// when there is one) into the content's resource bank (99547 "DLC", texture
// reset group 2; the current bank when there is none); the current bank and
// texture reset group are restored after. Either pass queues its files on
// the asynchronous loader or loads them at once.
//
// Only plain archives directly in the content folder are taken: a name in a
// subfolder, or a path whose index name would not fit its 512-character
// buffer, is skipped. Missing files are skipped silently.
//
//   ZT_DLC_System::LoadDLCHeadersBlocking();                    // start-up
//   Tolva_AsyncLoader::AddCallback(Tolva_Callback_Void<void>(&ZT_DLC_System::LoadDLCAssetsCallback));
//
// Threads: the main thread, or the loading thread running the asset
// callback; one pass at a time.
class ZT_DLC_System
{
public:
    static constexpr unsigned int kuBankID = 99547;
    static constexpr unsigned int kuTextureResetGroup = 2;
    static constexpr unsigned int kuMaxIndexPath = 512;
    static constexpr unsigned int kauLinkedTypes[3] = {0x818AD146u, 0x1FB572F4u, 0x85253153u};

    static void LoadDLCHeaders(bool bUseAsyncLoader, bool bSearchFlag);
    static void LoadDLCHeaders_Callback(char const* szPath);
    static void LoadDLCAssets(bool bUseAsyncLoader, bool bSearchFlag);
    static void LoadDLCAssets_Callback(char const* szPath);
    // LoadDLCAssets(false, false): the form queued on the asynchronous loader.
    static void LoadDLCAssetsCallback();
    // The header pass, each archive loaded at once.
    static void LoadDLCHeadersBlocking();
    static unsigned int GetTotalNumberOfDLCPackages();
    static bool IsUsingAsyncLoader() { return s_bUseAsyncLoader; }

private:
    static bool s_bUseAsyncLoader;
};
