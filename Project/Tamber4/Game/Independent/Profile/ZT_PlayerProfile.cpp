/*
 * Resets, saves and loads a player profile as one tagged chunk stream. A save is a version word,
 * nine sections in a fixed order, then extras found by their tag, then a zero word. Sections
 * depend on their place, so loading stops at the first bad one, while a bad extra normally costs
 * only itself. Loading starts by setting everything to defaults, so whatever the save lacks is
 * already valid. Shared modules and statistics are reached through ZT_PlayerProfile_Neighbours and
 * are not held in the profile object. The buffer calls wrap the stream calls with size checks, and
 * the rest serves the player name and the console.
 */
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstring>

namespace ZT_PlayerProfile_Local
{
namespace
{
// Indexed by the SECTION_ values, and also the order on disk: ReadFromChunkStream expects tag i as
// chunk i. Reordering or inserting an entry makes existing saves fail from that point on. An entry
// left out would not stop the build, it would become tag 0.
constexpr TOLVA_CHUNKID kauSectionIDs[ZT_PlayerProfile::SECTION_COUNT] = {
    Tolva_ChunkID("GSET"), Tolva_ChunkID("SNDS"), Tolva_ChunkID("DISP"), Tolva_ChunkID("CTRL"), Tolva_ChunkID("ITEM"),
    Tolva_ChunkID("SMOD"), Tolva_ChunkID("STAT"), Tolva_ChunkID("PROG"), Tolva_ChunkID("PLAT"),
};
// Same order as kauSectionIDs. These go only into messages, so the wording can change without
// touching saves.
constexpr char const* kaszSectionNames[ZT_PlayerProfile::SECTION_COUNT] = {
    "general settings", "sound", "display", "controls", "items", "shared modules", "statistics", "progress", "platform data",
};
// The extras are matched by tag and not by position, so they may come in any order or be absent. A
// new one needs a branch in ReadExtra, in SetExtraToDefaults and in SetExtrasToDefaults, and a
// chunk in WriteToChunkStream.
constexpr TOLVA_CHUNKID kuAchievementsID = Tolva_ChunkID("ACHV");
constexpr TOLVA_CHUNKID kuDifficultyID = Tolva_ChunkID("DIFF");
constexpr TOLVA_CHUNKID kuCustomDifficultyID = Tolva_ChunkID("CDIF");
constexpr TOLVA_CHUNKID kuRewardsStateID = Tolva_ChunkID("RWDS");
constexpr TOLVA_CHUNKID kuLeaderboardsID = Tolva_ChunkID("LDRB");
constexpr wchar_t const* kwszPlayerNameCmd = L"Profile.PopulateCurrentPlayerName";
constexpr wchar_t const* kwszTutorialsVar = L"Profile.TutorialsEnabled";
} // namespace
} // namespace ZT_PlayerProfile_Local

unsigned int ZT_PlayerProfile::GetSectionID(int iSection)
{
    return iSection >= 0 && iSection < SECTION_COUNT ? ZT_PlayerProfile_Local::kauSectionIDs[iSection] : 0;
}

char const* ZT_PlayerProfile::GetSectionName(int iSection)
{
    return iSection >= 0 && iSection < SECTION_COUNT ? ZT_PlayerProfile_Local::kaszSectionNames[iSection] : "unknown";
}

// ---------------------------------------------------------------------------
// Defaults and settings

void ZT_PlayerProfile::SetExtrasToDefaults()
{
    // The rewards chunk has no line here because no member holds anything for it.
    m_xAchievements.SetLocalToDefaults();
    m_xDifficulty = ZT_Difficulty();
    m_xCustomDifficulty = ZT_Difficulty();
    m_xLeaderboardScores.Reset();
}

// Resets the one extra that failed to read, leaving the others as loaded. The rewards tag and
// unknown tags match no branch and change nothing.
void ZT_PlayerProfile::SetExtraToDefaults(unsigned int uID)
{
    using namespace ZT_PlayerProfile_Local;
    if (uID == kuAchievementsID)
        m_xAchievements.SetLocalToDefaults();
    else if (uID == kuDifficultyID)
        m_xDifficulty = ZT_Difficulty();
    else if (uID == kuCustomDifficultyID)
        m_xCustomDifficulty = ZT_Difficulty();
    else if (uID == kuLeaderboardsID)
        m_xLeaderboardScores.Reset();
}

void ZT_PlayerProfile::SetLocalToDefaults(int iSection)
{
    if (iSection == SECTION_ALL)
    {
        // Goes through every section, and SECTION_PLATFORM at the end of the switch brings in the
        // extras as well.
        for (int i = 0; i < SECTION_COUNT; ++i)
            SetLocalToDefaults(i);
        return;
    }
    switch (iSection)
    {
    case SECTION_GENERAL:
        m_xGeneralGameSettings.SetLocalToDefaults();
        break;
    case SECTION_SOUND:
        m_xSoundSettings.SetLocalToDefaults();
        break;
    case SECTION_DISPLAY:
        // The qualified call resets only the ZT_DisplaySettings part. The platform part of the
        // same member is a section of its own, reset under SECTION_PLATFORM, so either can be
        // defaulted without the other.
        m_xDisplaySettings.ZT_DisplaySettings::SetLocalToDefaults();
        break;
    case SECTION_CONTROLS:
        m_xControlsSettings.SetLocalToDefaults(false);
        m_xControlsSettings.SetLocalMotionControlsToDefaults();
        break;
    case SECTION_ITEMS:
        m_xItems.SetLocalToDefaults();
        break;
    case SECTION_SHARED_MODULES:
        // This and the statistics reset act on state outside this object, so resetting or loading
        // any other profile object changes them too.
        ZT_PlayerProfile_Neighbours::Get().ResetSharedModules();
        break;
    case SECTION_STATISTICS:
        ZT_PlayerProfile_Neighbours::Get().ResetStatistics();
        break;
    case SECTION_PROGRESS:
        m_xPlayerProgress.SetLocalToDefaults();
        break;
    case SECTION_PLATFORM:
        m_xDisplaySettings.SetPlatformToDefaults();
        // The extras come after the last section.
        SetExtrasToDefaults();
        break;
    default:
        break;
    }
}

void ZT_PlayerProfile::ApplySettings()
{
    // Neither SetLocalToDefaults nor ReadFromChunkStream calls ApplySettings itself. The input
    // handler is reset after the settings are applied, and skipped when there is no local player
    // or the player has no handler.
    m_xControlsSettings.ApplySettings();
    // The local player's controls follow the settings at once.
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    if (pxPlayer && pxPlayer->GetInputHandler())
        pxPlayer->GetInputHandler()->ResetControlMappings();
}

// ---------------------------------------------------------------------------
// Stored form

void ZT_PlayerProfile::WriteSection(Tolva_Chunk_Stream& rxStream, int iSection) const
{
    ZT_PlayerProfile_Neighbours& rxNeighbours = ZT_PlayerProfile_Neighbours::Get();
    int iVersion = 0;
    // The version goes into the chunk header ahead of the payload, hence two switches over the
    // same sections. A new section needs a case in both, and in ReadSection and
    // SetLocalToDefaults: without one here it would be stored as version 0, without one below its
    // chunk would be empty.
    switch (iSection)
    {
    case SECTION_GENERAL: iVersion = ZT_GeneralGameSettings::kuVersion; break;
    case SECTION_SOUND: iVersion = ZT_SoundSettings::kuVersion; break;
    case SECTION_DISPLAY: iVersion = ZT_DisplaySettings::kuVersion; break;
    case SECTION_CONTROLS: iVersion = ZT_ControlsSettings::kuVersion; break;
    case SECTION_ITEMS: iVersion = ZT_PlayerProfile_Items::kuVersion; break;
    case SECTION_SHARED_MODULES: iVersion = rxNeighbours.GetSharedModulesVersion(); break;
    case SECTION_STATISTICS: iVersion = rxNeighbours.GetStatisticsVersion(); break;
    case SECTION_PROGRESS: iVersion = ZT_PlayerProfile_PlayerProgress::kuVersion; break;
    case SECTION_PLATFORM: iVersion = ZT_Platform_DisplaySettings::kuPlatformVersion; break;
    default: break;
    }
    rxStream.WriteChunk_Start(static_cast<int>(GetSectionID(iSection)), iVersion, 0);
    switch (iSection)
    {
    case SECTION_GENERAL: m_xGeneralGameSettings.WriteToChunkStream(rxStream); break;
    case SECTION_SOUND: m_xSoundSettings.WriteToChunkStream(rxStream); break;
    case SECTION_DISPLAY: m_xDisplaySettings.ZT_DisplaySettings::WriteToChunkStream(rxStream); break;
    case SECTION_CONTROLS: m_xControlsSettings.WriteToChunkStream(rxStream); break;
    case SECTION_ITEMS: m_xItems.WriteToChunkStream(rxStream); break;
    case SECTION_SHARED_MODULES: rxNeighbours.WriteSharedModules(rxStream); break;
    case SECTION_STATISTICS: rxNeighbours.WriteStatistics(rxStream); break;
    case SECTION_PROGRESS: m_xPlayerProgress.WriteToChunkStream(rxStream); break;
    case SECTION_PLATFORM: m_xDisplaySettings.WritePlatformToChunkStream(rxStream); break;
    default: break;
    }
    rxStream.WriteChunk_End();
}

void ZT_PlayerProfile::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    using namespace ZT_PlayerProfile_Local;
    // Checked for equality on load, so raising kuVersion makes every earlier save unreadable. A
    // change inside one section can use that section's own version instead.
    rxStream << kuVersion;
    for (int i = 0; i < SECTION_COUNT; ++i)
        WriteSection(rxStream, i);
    rxStream.WriteChunk_Start(static_cast<int>(kuAchievementsID), ZT_PlayerProfile_Achievements::kuVersion, 0);
    m_xAchievements.WriteToChunkStream(rxStream);
    rxStream.WriteChunk_End();
    rxStream.WriteChunk_Start(static_cast<int>(kuDifficultyID), ZT_Difficulty::kuStoredVersion, 0);
    m_xDifficulty.WriteToChunkStream(rxStream);
    rxStream.WriteChunk_End();
    rxStream.WriteChunk_Start(static_cast<int>(kuCustomDifficultyID), ZT_Difficulty::kuStoredVersion, 0);
    m_xCustomDifficulty.WriteToChunkStream(rxStream);
    rxStream.WriteChunk_End();
    // The rewards keep no state of their own in the profile yet: the word
    // holds its place.
    rxStream.WriteChunk_Start(static_cast<int>(kuRewardsStateID), kuRewardsStateVersion, 0);
    // ReadExtra reads exactly one word back, so the two must change together, along with
    // kuRewardsStateVersion.
    rxStream << 0u;
    rxStream.WriteChunk_End();
    rxStream.WriteChunk_Start(static_cast<int>(kuLeaderboardsID), ZT_LeaderboardScores::kuVersion, 0);
    m_xLeaderboardScores.WriteToChunkStream(rxStream);
    rxStream.WriteChunk_End();
    // Stands where the next tag would be and ends the loop over the extras. Without it a complete
    // save would look like one that was cut short.
    rxStream << 0u;
}

bool ZT_PlayerProfile::ReadSection(Tolva_Chunk_Stream& rxStream, int iSection, int iVersion)
{
    // Refused before the cast, which would turn -1 into 4294967295 and make it look like a very
    // new version.
    if (iVersion < 0)
        return false;
    unsigned int const uVersion = static_cast<unsigned int>(iVersion);
    ZT_PlayerProfile_Neighbours& rxNeighbours = ZT_PlayerProfile_Neighbours::Get();
    Tolva_RecordReader xIn(rxStream);
    switch (iSection)
    {
    case SECTION_GENERAL: return m_xGeneralGameSettings.ReadFromRecord(xIn, uVersion);
    case SECTION_SOUND: return m_xSoundSettings.ReadFromRecord(xIn, uVersion);
    case SECTION_DISPLAY: return m_xDisplaySettings.ZT_DisplaySettings::ReadFromRecord(xIn, uVersion);
    case SECTION_CONTROLS: return m_xControlsSettings.ReadFromRecord(xIn, uVersion);
    case SECTION_ITEMS: return m_xItems.ReadFromRecord(xIn, uVersion);
    // The neighbours take the stream itself and the signed version, unlike the sections that read
    // through xIn.
    case SECTION_SHARED_MODULES: return rxNeighbours.ReadSharedModules(rxStream, iVersion);
    case SECTION_STATISTICS: return rxNeighbours.ReadStatistics(rxStream, iVersion);
    case SECTION_PROGRESS: return m_xPlayerProgress.ReadFromRecord(xIn, uVersion);
    case SECTION_PLATFORM: return m_xDisplaySettings.ReadPlatformFromRecord(xIn, uVersion);
    default: return false;
    }
}

bool ZT_PlayerProfile::ReadExtra(Tolva_Chunk_Stream& rxStream, unsigned int uID, int iVersion)
{
    using namespace ZT_PlayerProfile_Local;
    if (uID == kuAchievementsID)
    {
        Tolva_RecordReader xIn(rxStream);
        return iVersion >= 0 && m_xAchievements.ReadFromRecord(xIn, static_cast<unsigned int>(iVersion));
    }
    if (uID == kuDifficultyID || uID == kuCustomDifficultyID)
    {
        // The record keeps its value when it refuses the bytes.
        ZT_Difficulty& rxDifficulty = uID == kuDifficultyID ? m_xDifficulty : m_xCustomDifficulty;
        return rxDifficulty.ReadFromChunkStream(rxStream);
    }
    if (uID == kuRewardsStateID)
    {
        Tolva_RecordReader xIn(rxStream);
        unsigned int uState = 0;
        // The word is read to prove that it is there, then dropped.
        return iVersion == static_cast<int>(kuRewardsStateVersion) && xIn.Read(uState);
    }
    if (uID == kuLeaderboardsID)
    {
        Tolva_RecordReader xIn(rxStream);
        return iVersion >= 0 && m_xLeaderboardScores.ReadFromRecord(xIn, static_cast<unsigned int>(iVersion));
    }
    // A tag of a later build: passed over.
    Tolva_CommandConsole::Printf("Profile: the extra \"%s\" is not known; passed over\n", Tolva_ChunkIDText(uID).acText);
    // True lets the loop go on to the next extra. The unknown data is not kept, so the next save
    // is written without it.
    return true;
}

bool ZT_PlayerProfile::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace ZT_PlayerProfile_Local;
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Profile: the record has no version word\n");
            return false;
        }
    }
    // Both refusals up to here return before anything is changed, so the profile keeps its earlier
    // contents.
    if (uVersion != kuVersion)
    {
        Tolva_CommandConsole::Printf(uVersion > kuVersion ? "Profile: version %u is newer than this game's %u; not read\n"
                                                          : "Profile: version %u is not a profile of this game (%u); not read\n",
                                     uVersion, kuVersion);
        return false;
    }

    // Clears what an earlier profile left behind. An extra missing from the save is not an error:
    // it simply stays at these defaults.
    SetLocalToDefaults(SECTION_ALL);
    for (int iSection = 0; iSection < SECTION_COUNT; ++iSection)
    {
        Tolva_Chunk_Header xHeader;
        // The tag is looked at before the header is taken. If the third chunk were CTRL instead of
        // DISP, bRead would be false, the first two sections would keep what they loaded, and
        // display and all after it would go to defaults.
        bool bRead = rxStream.ReadChunk_GetNextID(xHeader) && xHeader.m_uID == kauSectionIDs[iSection] &&
                     rxStream.ReadChunk_GetNextHeader(xHeader, Tolva_Chunk_Header::kuBaseSize);
        if (bRead)
        {
            bRead = ReadSection(rxStream, iSection, xHeader.m_iVersion);
            // ReadChunk_End stands on the left of the && so that it runs even when the section
            // refused its data.
            bRead = rxStream.ReadChunk_End(bRead) && bRead;
        }
        if (!bRead)
        {
            Tolva_CommandConsole::Printf("Profile: the %s section is missing or damaged; it and every later part are set to "
                                         "their defaults\n",
                                         kaszSectionNames[iSection]);
            // The failed section may have been partly filled, so the defaults set earlier cannot
            // be relied on. The loop ends with SECTION_PLATFORM, which covers the extras too.
            for (int iReset = iSection; iReset < SECTION_COUNT; ++iReset)
                SetLocalToDefaults(iReset);
            // Runs on both ways out once the version is accepted, since the neighbours were reset
            // or read in either case.
            ZT_PlayerProfile_Neighbours::Get().PostLoadInitialise();
            return false;
        }
    }

    // False from here on means that something was lost, not that nothing was loaded.
    bool bOk = true;
    Tolva_Chunk_Header xHeader;
    while (rxStream.ReadChunk_GetNextID(xHeader))
    {
        bool const bFramed = rxStream.ReadChunk_GetNextHeader(xHeader, Tolva_Chunk_Header::kuBaseSize);
        bool bRead = bFramed && ReadExtra(rxStream, xHeader.m_uID, xHeader.m_iVersion);
        // Ended even when ReadExtra failed: if the framing holds, the stream can move on and the
        // loop continues with the next extra.
        bool const bEnded = bFramed && rxStream.ReadChunk_End(bRead);
        if (bRead && bEnded)
            continue;
        // The others keep what they read; only this one goes back.
        Tolva_CommandConsole::Printf("Profile: the extra \"%s\" is damaged; it is set to its defaults\n",
                                     Tolva_ChunkIDText(xHeader.m_uID).acText);
        SetExtraToDefaults(xHeader.m_uID);
        bOk = false;
        // Without its framing the next extra cannot be found.
        if (!bEnded)
            break;
    }
    // Looked at only while bOk holds, as an earlier failure has already been reported.
    if (bOk && rxStream.GetState() == Tolva_Chunk_Stream::STATE_ERROR)
    {
        // The end word never came: the record was cut short after its last
        // whole extra.
        Tolva_CommandConsole::Printf("Profile: the record ends without its end word\n");
        bOk = false;
    }
    ZT_PlayerProfile_Neighbours::Get().PostLoadInitialise();
    return bOk;
}

unsigned int ZT_PlayerProfile::WriteToBuffer(void* pBuffer, unsigned int uCapacity) const
{
    // Written to a stream of its own first, so the size is known before the caller's buffer is
    // touched. On failure that buffer is left as it was.
    Tolva_Chunk_Memory_Stream xOut(4096u);
    WriteToChunkStream(xOut);
    unsigned int const uSize = xOut.GetPosition();
    // kuMaxSaveSize applies even when the buffer is larger, because ReadFromBuffer refuses
    // anything above it. A null buffer gives 0, so it cannot be used to ask for the size.
    if (!pBuffer || uSize > uCapacity || uSize > kuMaxSaveSize)
    {
        Tolva_CommandConsole::Printf("Profile: %u bytes do not fit the save buffer of %u\n", uSize,
                                     uCapacity < kuMaxSaveSize ? uCapacity : kuMaxSaveSize);
        return 0;
    }
    std::memcpy(pBuffer, xOut.GetBuffer(), uSize);
    return uSize;
}

bool ZT_PlayerProfile::ReadFromBuffer(void const* pData, unsigned int uSize)
{
    // Refused before the profile changes. A false from ReadFromChunkStream below can instead leave
    // a partly loaded profile, so callers cannot take false to mean unchanged.
    if (!pData || uSize > kuMaxSaveSize)
    {
        Tolva_CommandConsole::Printf("Profile: a save of %u bytes is larger than a profile (%u); not read\n", uSize, kuMaxSaveSize);
        return false;
    }
    Tolva_Chunk_Memory_Stream xIn(pData, uSize);
    return ReadFromChunkStream(xIn);
}

// ---------------------------------------------------------------------------
// Player name and console

void ZT_PlayerProfile::LoadCurrentPlayerName()
{
    // The platform's name may be any length: it is taken through a bounded
    // buffer and decoded into the name's own, which keeps its terminator.
    char acName[kuMaxPlayerNameLength * 3 + 1] = {};
    // Three bytes for each UTF-16 unit are enough: a character of up to three UTF-8 bytes becomes
    // one unit, and one of four bytes becomes two. A failed call leaves an empty name.
    if (!Platform_GetCurrentPlayerName(acName, sizeof acName))
        acName[0] = 0;
    // Set after the call, so the text ends inside the buffer even if the platform filled all of
    // it.
    acName[sizeof acName - 1] = 0;
    Tolva_StringUtil::UTF8ToUTF16(acName, s_awcLocalPlayerName, kuMaxPlayerNameLength);
}

void ZT_PlayerProfile::Test_Reset()
{
    // Clears the static state, which would otherwise carry over from one test to the next.
    RemoveConsoleCmdsAndVars();
    s_awcLocalPlayerName[0] = 0;
}

bool ZT_PlayerProfile::Cmd_PopulateCurrentPlayerName(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("Prints the local player's name\n");
        return true;
    }
    // With no name loaded the command reports failure and prints nothing. The help branch comes
    // first, so help works without a name.
    if (!s_awcLocalPlayerName[0])
        return false;
    // The name is passed as an argument, not as the format, so a percent sign in it is printed as
    // it is.
    Tolva_CommandConsole::Printf(L"%ls", s_awcLocalPlayerName);
    return true;
}

void ZT_PlayerProfile::AddConsoleCommands()
{
    using namespace ZT_PlayerProfile_Local;
    // Removed first, so that calling this again replaces the command instead of adding it twice.
    Tolva_CommandConsole::RemoveCmd(kwszPlayerNameCmd);
    Tolva_CommandConsole::AddCmd(kwszPlayerNameCmd, &Cmd_PopulateCurrentPlayerName);
}

void ZT_PlayerProfile::AddConsoleVars()
{
    using namespace ZT_PlayerProfile_Local;
    Tolva_CommandConsole::RemoveVar(kwszTutorialsVar);
    // The console holds a pointer into this profile, so the variable must be removed before the
    // profile is destroyed. Calling this on another profile moves the variable to that one.
    Tolva_CommandConsole::AddVar(kwszTutorialsVar, &m_xGeneralGameSettings.m_bTutorialsEnabled)
        ->SetHelpText("Whether the tutorial prompts are shown");
    s_pxConsoleProfile = this;
}

void ZT_PlayerProfile::RemoveConsoleCmdsAndVars()
{
    using namespace ZT_PlayerProfile_Local;
    Tolva_CommandConsole::RemoveCmd(kwszPlayerNameCmd);
    Tolva_CommandConsole::RemoveVar(kwszTutorialsVar);
    // Cleared together with the variable, so that it does not go on naming a profile the console
    // no longer points into.
    s_pxConsoleProfile = nullptr;
}
