#pragma once
// Tolva_Shared_TLX_System: the game's shared archive (and its patch and a
// temporary override pair), kept open so that "STLX" chunks of other archives
// can pull single chunks out of it by offset instead of repeating them.
//
//   Tolva_Shared_TLX_System::Initialise("Misc\\Shared.tlx", "Misc\\SharedPatch.tlx");
//
// Each handle is -1 while its archive is closed. A name whose file is missing,
// or whose archive header is not valid, leaves its handle closed.
//
// Threads: opened and closed by the main thread; read by the thread that
// loads archives.
class Tolva_Shared_TLX_System
{
public:
    static constexpr unsigned int kuMaxNameLength = 256;

    static void Initialise(char const* szMainName, char const* szPatchName);
    static void StartSharedTlxOverride(char const* szMainName, char const* szPatchName);
    static void EndSharedTlxOverride();
    static void Shutdown();

    // The archive "STLX" chunks read from: the override when open, else the
    // shared archive; -1 when neither is open.
    static int GetArchiveHandle();
    // The shared archive's own handle (-1 while it is not open).
    static int GetSharedTLXFileHandle() { return s_xSharedTLXFileHandle; }

private:
    static int s_xSharedTLXFileHandle;
    static int s_xPatchSharedTLXFileHandle;
    static int s_xOverrideSharedTLXFileHandle;
    static int s_xOverrideSharedPatchTLXFileHandle;
    static char s_xMainFilename[kuMaxNameLength];
    static char s_xOverrideSharedTLXFileName[kuMaxNameLength];
};
