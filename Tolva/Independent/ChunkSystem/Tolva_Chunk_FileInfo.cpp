/*
 * Handles the information chunk of an archive, which sets the load progress size and pulls in the
 * companion archives named by the header flags. Process derives a base name from the archive's
 * file name and loads each companion through one local function, which calls back into the chunk
 * loader. A shared static flag keeps companions from loading localised files of their own, and two
 * static language codes can replace the current language. The codes and the flag must be set
 * before the archive is loaded to have an effect on it.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_FileInfo.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HandlerFile_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Shared_TLX_System.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstring>
#include <string>
#include <strings.h>

bool Tolva_Chunk_FileInfo::s_bSkipLocalisedFileLoading = false;
char Tolva_Chunk_FileInfo::s_acDataLanguageOverride[kuMaxLanguageCodeLength + 1] = {};
char Tolva_Chunk_FileInfo::s_acAudioLanguageOverride[kuMaxLanguageCodeLength + 1] = {};

namespace Tolva_Chunk_FileInfo_Local
{
namespace
{
constexpr char kszPatchEnding[] = ".tlxpatch";

// strncpy leaves no terminator when the code fills all 15 characters, hence the explicit one in
// the last byte. Null is treated as an empty code, which LocalisedName reads as no override.
void SetCode(char* pcOut, char const* szCode)
{
    std::strncpy(pcOut, szCode ? szCode : "", Tolva_Chunk_FileInfo::kuMaxLanguageCodeLength);
    pcOut[Tolva_Chunk_FileInfo::kuMaxLanguageCodeLength] = '\0';
}

// base + separator + code, falling back to "en" when that file is missing
// and the current language is not English.
std::string LocalisedName(std::string const& rxBase, char const* szSeparator, char const* szOverride)
{
    char const* szCode = szOverride[0] ? szOverride : Tolva_LocalisedText::GetTwoCharCodeForCurLang();
    std::string xName = rxBase + szSeparator + szCode;
    // The test is on the current language, not on the code used: with an override of "fr" while
    // the language is English, a missing file keeps its "_fr" name. In another language, a missing
    // "level_fr" becomes "level_en".
    if (Tolva_LocalisedText::GetCurrentLanguage() != TOLVA_LANGUAGE_ENGLISH && !Tolva_FileAccess::Platform_FileExists(xName.c_str()))
        xName = rxBase + szSeparator + "en";
    return xName;
}
} // namespace
} // namespace Tolva_Chunk_FileInfo_Local

void Tolva_Chunk_FileInfo::RegisterHandlers() { Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuID, &Process); }

void Tolva_Chunk_FileInfo::SetLocalisedFileLanguageOverride(char const* szCode)
{
    Tolva_Chunk_FileInfo_Local::SetCode(s_acDataLanguageOverride, szCode);
}

void Tolva_Chunk_FileInfo::SetLocalisedAudioDataFileLanguageOverride(char const* szCode)
{
    Tolva_Chunk_FileInfo_Local::SetCode(s_acAudioLanguageOverride, szCode);
}

bool Tolva_Chunk_FileInfo::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    using namespace Tolva_Chunk_FileInfo_Local;
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    Tolva_RecordReader xIn(xStream);
    unsigned int uSize = 0;
    // Version 1 has 4 more bytes after the size; failing to skip them counts as a damaged chunk,
    // and no companion is loaded.
    if (!xIn.Read(uSize) || (rxHeader.m_iVersion == 1 && !xIn.Skip(4)))
    {
        Tolva_CommandConsole::Printf("Chunk \"FNFO\": cut short; no companion archives loaded");
        return false;
    }
    // Companions load at a deeper recursion level, so their sizes do not overwrite that of the
    // outermost archive.
    if (Tolva_ChunkLoading_System::GetRecursionLevel() == 0 && uSize != 0)
        Tolva_ChunkLoading_System::SetFileSize(uSize);

    char const* szFull = Tolva_FileAccess::GetFilename(iFileHandle);
    std::string const xFull = szFull ? szFull : "";
    // The cut to 255 characters comes before the ending is looked for, so a longer name may lose
    // its ending here and then keeps what is left of it.
    std::string xBase = xFull.substr(0, kuMaxBaseNameLength);
    size_t const uEnding = sizeof kszPatchEnding - 1;
    // The ending is matched without regard to case: "level.TLXPATCH" gives the base "level".
    if (xBase.size() >= uEnding && !strcasecmp(xBase.c_str() + xBase.size() - uEnding, kszPatchEnding))
        xBase.resize(xBase.size() - uEnding);
    // Without a base no companion name can be formed; the chunk still counts as handled.
    if (xBase.empty())
        return true;

    unsigned int const uFlags = rxHeader.m_uFlags;
    bool const bLocalised = !s_bSkipLocalisedFileLoading;
    std::string const xSoundBase = xBase + Tolva_ChunkLoading_System::Platform_GetSoundFileExtension();
    // Loads one companion with localised loading switched off, then puts the earlier flag value
    // back, so an outer load that was already skipping goes on skipping. The load's result is not
    // passed on: Process returns true regardless.
    auto fnLoad = [&xFull](std::string const& rxName) {
        if (!strcasecmp(rxName.c_str(), xFull.c_str()))
            return;
        bool const bWasSkipping = s_bSkipLocalisedFileLoading;
        s_bSkipLocalisedFileLoading = true;
        Tolva_ChunkLoading_System::LoadTolvaFile(rxName.c_str());
        s_bSkipLocalisedFileLoading = bWasSkipping;
    };
    if ((uFlags & COMPANION_LOCALISED_DATA) && bLocalised && xBase.find("GmSnd.tlx") == std::string::npos)
        fnLoad(LocalisedName(xBase, "_", s_acDataLanguageOverride));
    if ((uFlags & COMPANION_LOCALISED_AUDIO) && bLocalised)
    {
        // Built from the full archive name, so a patch keeps its ending here, unlike in the
        // companion names.
        std::string const xShared = xFull + "_wav_Shared";
        Tolva_Shared_TLX_System::StartSharedTlxOverride(xShared.c_str(), (xShared + "Patch").c_str());
        fnLoad(LocalisedName(xBase, "_wav_", s_acAudioLanguageOverride));
        // The override spans just the one audio load, so the sound banks below load without it.
        Tolva_Shared_TLX_System::EndSharedTlxOverride();
    }
    if (uFlags & COMPANION_SOUND_BANK)
        fnLoad(xSoundBase + ".sounds");
    if (uFlags & COMPANION_STREAMED_SOUND_BANK)
        fnLoad(xSoundBase + ".streamsounds");
    return true;
}

void Tolva_Chunk_FileInfo::Create(Tolva_Chunk_Stream& rxStream, unsigned int uCompanionFlags, unsigned int uUncompressedSize)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), 0, static_cast<int>(uCompanionFlags));
    rxStream << uUncompressedSize;
    rxStream.WriteChunk_End();
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_FileInfo::RegisterHandlers);
