/*
 * Keeps up to four archive handles open in static state: a main and patch pair, and an override
 * pair that can be laid over it for a while. Initialise and StartSharedTlxOverride both go through
 * OpenPair, which closes what a pair held before opening the new names. Readers then ask
 * GetArchiveHandle, which picks the override's main archive over the shared one on each call.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Shared_TLX_System.h"

#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"

// Zero counts as an open handle: the tests here are for >= 0, so a closed handle has to be -1 and
// not 0.
int Tolva_Shared_TLX_System::s_xSharedTLXFileHandle = -1;
int Tolva_Shared_TLX_System::s_xPatchSharedTLXFileHandle = -1;
int Tolva_Shared_TLX_System::s_xOverrideSharedTLXFileHandle = -1;
int Tolva_Shared_TLX_System::s_xOverrideSharedPatchTLXFileHandle = -1;
char Tolva_Shared_TLX_System::s_xMainFilename[kuMaxNameLength] = {};
char Tolva_Shared_TLX_System::s_xOverrideSharedTLXFileName[kuMaxNameLength] = {};

namespace Tolva_Shared_TLX_System_Local
{
namespace
{
// Opens an archive and checks its header; -1 when missing or not an archive.
int OpenArchive(char const* szName)
{
    // A null or empty name gives -1 just as a missing file does, so a caller with no patch archive
    // can pass either.
    if (!szName || !szName[0] || !Tolva_FileAccess::Platform_FileExists(szName))
        return -1;
    int iHandle = Tolva_FileAccess::Open(szName);
    if (iHandle < 0)
        return -1;
    if (!Tolva_FileAccess::ProcessTolvaFileHeader(iHandle))
    {
        // The caller gets only -1 back, so a handle that fails the header check has to be closed
        // here or it would stay open for good.
        Tolva_FileAccess::Close(iHandle);
        return -1;
    }
    return iHandle;
}

void Close(int& riHandle)
{
    // Closing a closed handle does nothing, so Shutdown may run twice or without an earlier
    // Initialise.
    if (riHandle >= 0)
        Tolva_FileAccess::Close(riHandle);
    riHandle = -1;
}

void OpenPair(char const* szMainName, char const* szPatchName, int& riMain, int& riPatch, char* szKeptName)
{
    Close(riMain);
    Close(riPatch);
    riMain = OpenArchive(szMainName);
    if (riMain >= 0)
        Tolva_StringUtil::Copy(szKeptName, szMainName, Tolva_Shared_TLX_System::kuMaxNameLength);
    // The patch is tried even when the main archive did not open; the two handles succeed or fail
    // independently.
    riPatch = OpenArchive(szPatchName);
}
} // namespace
} // namespace Tolva_Shared_TLX_System_Local

void Tolva_Shared_TLX_System::Initialise(char const* szMainName, char const* szPatchName)
{
    Tolva_Shared_TLX_System_Local::OpenPair(szMainName, szPatchName, s_xSharedTLXFileHandle, s_xPatchSharedTLXFileHandle,
                                            s_xMainFilename);
}

void Tolva_Shared_TLX_System::StartSharedTlxOverride(char const* szMainName, char const* szPatchName)
{
    Tolva_Shared_TLX_System_Local::OpenPair(szMainName, szPatchName, s_xOverrideSharedTLXFileHandle,
                                            s_xOverrideSharedPatchTLXFileHandle, s_xOverrideSharedTLXFileName);
}

void Tolva_Shared_TLX_System::EndSharedTlxOverride()
{
    Tolva_Shared_TLX_System_Local::Close(s_xOverrideSharedTLXFileHandle);
    Tolva_Shared_TLX_System_Local::Close(s_xOverrideSharedPatchTLXFileHandle);
    s_xOverrideSharedTLXFileName[0] = 0;
}

void Tolva_Shared_TLX_System::Shutdown()
{
    EndSharedTlxOverride();
    Tolva_Shared_TLX_System_Local::Close(s_xSharedTLXFileHandle);
    s_xMainFilename[0] = 0;
    Tolva_Shared_TLX_System_Local::Close(s_xPatchSharedTLXFileHandle);
}

int Tolva_Shared_TLX_System::GetArchiveHandle()
{
    // With the shared archive on handle 3 and an override on 5 this gives 5, and 3 again after
    // EndSharedTlxOverride. An override whose main archive failed to open leaves the shared one in
    // use.
    return s_xOverrideSharedTLXFileHandle >= 0 ? s_xOverrideSharedTLXFileHandle : s_xSharedTLXFileHandle;
}
