// The checkpoint chunk: the summary the save menus show, and the game-wide
// state a checkpoint restores.
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Challenge_Activation_Handler.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_Slot.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_System.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_DLC_ResourceManagement.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_GeneralGameSettings.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Time_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

namespace ZT_SaveGame_Checkpoint_Local
{
namespace
{
constexpr unsigned int kuHighestNextGameCreatedGuid = 0x7FFFFFFFu;
// The shared generator's state the last applied chunk read, until the load
// has made its entities.
bool g_bHasReadGenerator = false;
uint32_t g_auReadGenerator[2] = {};
// The downloadable missions are stored under short names, so a checkpoint
// does not carry their install folders.
struct HackName
{
    char const* szMission;
    char const* szReplacement;
    char const* szPathPrefix;
};
constexpr HackName kaxHackNames[] = {
    {"dlc_m01_harbour", "HarbourHack", "Envs\\DLC\\Harbour\\dlc_m01_harbour."},
    {"dlc_m02_refinery", "RefineryHack", "Envs\\DLC\\Refinery\\dlc_m02_refinery."},
    {"dlc_m03_monastery", "MonasteryHack", "Envs\\DLC\\Monastery\\dlc_m03_monastery."},
    {"dlc_m04_airfield", "AirfieldHack", "Envs\\DLC\\Airfield\\dlc_m04_airfield."},
};

void CopyCut(char* pcOut, unsigned int uCapacity, char const* szText)
{
    if (uCapacity)
        std::snprintf(pcOut, uCapacity, "%s", szText ? szText : "");
}

void WriteTime(Tolva_Chunk_Stream& rxStream, Tolva_Time const& rxTime)
{
    rxStream << static_cast<unsigned short>(rxTime.m_uYear) << static_cast<unsigned char>(rxTime.m_uMonth)
             << static_cast<unsigned char>(rxTime.m_uDay) << static_cast<unsigned char>(0)
             << static_cast<unsigned char>(rxTime.m_uHour) << static_cast<unsigned char>(rxTime.m_uMinute)
             << static_cast<unsigned char>(rxTime.m_uSecond);
}

void ReadTime(Tolva_Chunk_Stream& rxStream, Tolva_Time& rxTime)
{
    unsigned short usYear = 1970;
    unsigned char aucRest[6] = {};
    rxStream >> usYear;
    for (unsigned char& ruc : aucRest)
        rxStream >> ruc;
    rxTime = Tolva_Time();
    rxTime.m_uYear = usYear;
    rxTime.m_uMonth = aucRest[0];
    rxTime.m_uDay = aucRest[1];
    rxTime.m_uHour = aucRest[3];
    rxTime.m_uMinute = aucRest[4];
    rxTime.m_uSecond = aucRest[5];
}

// The lowest session difficulty read from a checkpoint; 0 means the current
// one (the game's, or the checkpoint's own once it is read). The lobby is
// asked for the current difficulty (a preset's index; a custom difficulty
// has none to ask for).
void ApplyLowestSessionDifficulty(unsigned int uDifficulty, ZT_Difficulty const& rxCurrent)
{
    ZT_Settings::s_uLowestSessionDifficulty = uDifficulty ? uDifficulty : rxCurrent.GetActualSelectedDifficulty();
    int const iPreset = ZT_Difficulty::DifficultyToInt(rxCurrent.GetDifficultyHashID());
    if (iPreset >= 0)
        ZT_Lobby_System::RequestDifficulty(static_cast<unsigned int>(iPreset));
}

// A checkpoint of another mission than the profile's current one for this
// mode makes it the current one and starts its game over.
void SwitchToCheckpointMission(unsigned int uMission)
{
    unsigned int const uMode = ZT_Settings::GetGameMode();
    ZT_GeneralGameSettings& rxSettings = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings();
    unsigned int const uCurrent = rxSettings.GetCurrentMission(uMode);
    if (!ZT_Settings::GetGameModeRules().CanSaveCheckpoints() || uMission == 0 || uCurrent == 0 || uCurrent == uMission)
        return;
    rxSettings.SetCurrentMission(uMode, uMission);
    ZT_Game::RequestStartCheckpointGame(false, false);
}

bool Refuse(char const* szWhat)
{
    Tolva_CommandConsole::Printf("SaveGame: the checkpoint chunk is refused: %s could not be read\n", szWhat);
    return false;
}

bool Failed(Tolva_Chunk_Stream const& rxStream) { return rxStream.GetState() == Tolva_Chunk_Stream::STATE_ERROR; }

// The server halves' update order read from the last checkpoint chunk, put
// in force as the load ends.
std::vector<unsigned int> g_xSavedUpdateOrder;

// The running game's state after the settings: the physics step's time not
// yet simulated (version 26), the server clock (27), the time since the
// client updates (28), the next run-time guid (29), the shared generator's
// words (30) and the server halves' update order (31).
struct RunState
{
    float fPhysicsTimeLeft = 0.0f;
    float fServerTime = 0.0f;
    float fSinceClientUpdates = 0.0f;
    unsigned int uNextGameCreatedGuid = Tolva_Entity_System::kuFirstGameCreatedGuid;
    unsigned int auGenerator[2] = {};
    std::vector<unsigned int> xUpdateOrder;
};

// False when the update order names more guids than a chunk may hold or
// than the bytes left carry.
bool ReadRunState(Tolva_Chunk_Stream& rxStream, int iVersion, RunState& rxRun)
{
    if (iVersion >= 26)
        rxStream >> rxRun.fPhysicsTimeLeft;
    if (iVersion >= 27)
        rxStream >> rxRun.fServerTime;
    if (iVersion >= 28)
        rxStream >> rxRun.fSinceClientUpdates;
    if (iVersion >= 29)
        rxStream >> rxRun.uNextGameCreatedGuid;
    if (iVersion >= 30)
        rxStream >> rxRun.auGenerator[0] >> rxRun.auGenerator[1];
    if (iVersion < 31 || Failed(rxStream))
        return true;
    unsigned int uCount = 0;
    rxStream >> uCount;
    if (Failed(rxStream))
        return true;
    if (uCount > ZT_SaveGame_System::kuMaxCheckpointUpdateOrder || uCount > rxStream.GetBytesLeft() / 4)
        return false;
    rxRun.xUpdateOrder.resize(uCount);
    for (unsigned int& ruGuid : rxRun.xUpdateOrder)
        rxStream >> ruGuid;
    return true;
}

// What of it a damaged chunk's is refused for; null when all is in range.
char const* RefusedRunState(RunState const& rxRun, int iVersion)
{
    if (!(rxRun.fPhysicsTimeLeft >= 0.0f && rxRun.fPhysicsTimeLeft < Tolva_Physics_System::GetTimeStep()))
        return "its physics time";
    if (!(rxRun.fServerTime >= 0.0f && std::isfinite(rxRun.fServerTime)))
        return "its server time";
    if (!(rxRun.fSinceClientUpdates >= 0.0f && rxRun.fSinceClientUpdates < Tolva_Network::kfMaxTimeSinceClientUpdates))
        return "its time since the client updates";
    // Below the run-time guids, or so far on that the count would soon wrap
    // back over the level's (no game makes two thousand million entities):
    // a damaged chunk's.
    if (rxRun.uNextGameCreatedGuid < Tolva_Entity_System::kuFirstGameCreatedGuid || rxRun.uNextGameCreatedGuid > kuHighestNextGameCreatedGuid)
        return "its next run-time guid";
    // Both words 0 is a state that draws only 0.
    if (iVersion >= 30 && rxRun.auGenerator[0] == 0 && rxRun.auGenerator[1] == 0)
        return "its random generator";
    return nullptr;
}

void ApplyRunState(RunState& rxRun, int iVersion)
{
    if (iVersion >= 26)
        Tolva_Physics_System::SetTimeLeftOfAStep(rxRun.fPhysicsTimeLeft);
    // The server times the records hold (a player's puppet change) are on
    // the saved clock.
    if (iVersion >= 27)
        Tolva_Timers::RestoreServerAbsoluteTime(rxRun.fServerTime);
    // The client updates go out on the saved game's frames.
    if (iVersion >= 28)
        Tolva_Network::SetTimeSinceLastClientUpdates(rxRun.fSinceClientUpdates);
    // The run-time guids go on from the saved game's next one (the saved
    // game may have made and let go of some its records do not hold), or
    // from past the highest a read entity holds: none is handed out twice.
    Tolva_Entity_System::RegisterGameCreatedGuid(rxRun.uNextGameCreatedGuid - 1);
    // The shared generator draws on as the saved game's would, once the
    // load has made its entities (their making draws from it).
    g_bHasReadGenerator = iVersion >= 30;
    g_auReadGenerator[0] = rxRun.auGenerator[0];
    g_auReadGenerator[1] = rxRun.auGenerator[1];
    // The server halves go back in the saved game's update order once the
    // load has made them.
    g_xSavedUpdateOrder.swap(rxRun.xUpdateOrder);
}
}  // namespace
}  // namespace ZT_SaveGame_Checkpoint_Local

using namespace ZT_SaveGame_Checkpoint_Local;

void ZT_SaveGame_System::EncodeEntityDataFileName(char const* szFileName, char* pcOut, unsigned int uCapacity)
{
    char const* szName = szFileName ? szFileName : "";
    char const* szSlash = std::strrchr(szName, '\\');
    char const* szForward = std::strrchr(szName, '/');
    char const* szBase = szForward > szSlash ? szForward + 1 : szSlash ? szSlash + 1 : szName;
    char const* szDot = std::strrchr(szBase, '.');
    size_t const uBaseLength = szDot ? static_cast<size_t>(szDot - szBase) : std::strlen(szBase);
    for (HackName const& rxRow : kaxHackNames)
        if (std::strlen(rxRow.szMission) == uBaseLength && strncasecmp(szBase, rxRow.szMission, uBaseLength) == 0)
        {
            std::snprintf(pcOut, uCapacity, "%s.%s", rxRow.szReplacement, szDot ? szDot + 1 : "");
            return;
        }
    CopyCut(pcOut, uCapacity, szName);
}

void ZT_SaveGame_System::DecodeEntityDataFileName(char const* szStored, char* pcOut, unsigned int uCapacity)
{
    char const* szName = szStored ? szStored : "";
    char const* szDot = std::strrchr(szName, '.');
    size_t const uLength = szDot ? static_cast<size_t>(szDot - szName) : std::strlen(szName);
    for (HackName const& rxRow : kaxHackNames)
        if (std::strlen(rxRow.szReplacement) == uLength && strncasecmp(szName, rxRow.szReplacement, uLength) == 0)
        {
            std::snprintf(pcOut, uCapacity, "%s%s", rxRow.szPathPrefix, szDot ? szDot + 1 : "");
            return;
        }
    CopyCut(pcOut, uCapacity, szName);
}

void ZT_SaveGame_System::WriteCheckpointChunkToStream(Tolva_Chunk_Stream& rxStream)
{
    ZT_DLC_ResourceManagement::CreateLoadedPackagesList();
    std::vector<unsigned int> const& rxPackages = ZT_DLC_ResourceManagement::GetLoadedPackagesList();
    ZT_Difficulty const& rxDifficulty = ZT_Settings::GetDifficulty();
    char acName[SaveSlotInfo::kuMaxFileName];
    EncodeEntityDataFileName(ZT_Game::GetLoadedEntityDataFileName(), acName, sizeof acName);

    rxStream.WriteChunk_Start(static_cast<int>(kuCheckpointChunkID), kiCheckpointChunkVersion, 0);
    rxStream << static_cast<unsigned int>(rxPackages.size());
    for (unsigned int uPackage : rxPackages)
        rxStream << uPackage;
    rxStream << static_cast<unsigned long long>(0);
    rxStream << ZT_Settings::GetBaseMissionHashID();
    WriteTime(rxStream, Tolva_Time_System::GetCurrentDateAndTime(false));
    rxStream << rxDifficulty.GetActualSelectedDifficulty();
    ZT_Player::s_xPlayerProfile.GetLoadout().WriteToChunkStream(rxStream);
    rxStream << static_cast<char const*>(acName);
    rxStream << ZT_Game::GetTimeInSave();
    Shared_StatTracker::WriteCurrentToChunkStream(rxStream);
    rxDifficulty.WriteToChunkStream(rxStream);
    rxStream << ZT_Game_Core::AreAutoSavesEnabled();
    rxStream << ZT_Challenge_Activation_Handler::GetDecisionValue();
    rxStream << ZT_Settings::s_uLowestSessionDifficulty;
    rxStream << rxDifficulty.GetMinimap();
    rxStream << Tolva_Physics_System::GetTimeLeftOfAStep();
    rxStream << Tolva_Timers::GetServerAbsoluteTime();
    rxStream << Tolva_Network::GetTimeSinceLastClientUpdates();
    rxStream << Tolva_Entity_System::GetNextGameCreatedGuid();
    Tolva_RandomGenerator const xGenerator(Tolva_Random::s_xSharedGenerator);
    rxStream << static_cast<unsigned int>(xGenerator.m_uX) << static_cast<unsigned int>(xGenerator.m_uY);
    // The server halves' update order, at most as many as a reader takes.
    std::vector<unsigned int> xOrder(Tolva_Entity_System::GetServerUpdateOrder(nullptr, 0));
    xOrder.resize(Tolva_Entity_System::GetServerUpdateOrder(xOrder.data(), static_cast<unsigned int>(xOrder.size())));
    unsigned int const uOrder = std::min(static_cast<unsigned int>(xOrder.size()), kuMaxCheckpointUpdateOrder);
    rxStream << uOrder;
    for (unsigned int u = 0; u < uOrder; ++u)
        rxStream << xOrder[u];
    rxStream.WriteChunk_End();
}

bool ZT_SaveGame_System::ReadCheckpointChunkFromStream(Tolva_Chunk_Header& rxHeader, Tolva_Chunk_Stream& rxStream,
                                                        bool& rbHandled, bool bApply)
{
    SaveSlotInfo xInfo;
    return ReadCheckpointChunkFromStream(rxHeader, rxStream, rbHandled, xInfo, !bApply);
}

bool ZT_SaveGame_System::ReadCheckpointChunkFromStream(Tolva_Chunk_Header& rxHeader, Tolva_Chunk_Stream& rxStream,
                                                        bool& rbHandled, SaveSlotInfo& rxInfo, bool bParse)
{
    rbHandled = false;
    if (rxStream.GetState() != Tolva_Chunk_Stream::STATE_HEADER_READ &&
        !rxStream.ReadChunk_GetNextHeader(rxHeader, static_cast<int>(Tolva_Chunk_Header::kuBaseSize)))
        return false;
    int const iVersion = rxHeader.m_iVersion;

    unsigned int uPackages = 0;
    rxStream >> uPackages;
    unsigned int const uLeft = rxStream.GetBytesLeft();
    if (Failed(rxStream) || uPackages > kuMaxCheckpointPackages || uPackages > uLeft / 4)
    {
        SetLastError(ZT_LOADSAVE_ERROR_INCOMPATIBLE, kuNoSlot);
        return Refuse("its package list");
    }
    for (unsigned int uPackage = 0; uPackage < uPackages; ++uPackage)
        rxStream >> rxInfo.m_uPackage;
    if (iVersion <= 20)
    {
        // Too old to use: refused, not damaged.
        SetLastError(ZT_LOADSAVE_ERROR_INCOMPATIBLE, kuNoSlot);
        return true;
    }
    unsigned long long ullReserved = 0;
    rxStream >> ullReserved;
    if (ullReserved != 0)
    {
        SetLastError(ZT_LOADSAVE_ERROR_RESERVED_WORD, kuNoSlot);
        return false;
    }
    rxStream >> rxInfo.m_uMissionHash;
    ReadTime(rxStream, rxInfo.m_xTime);
    rxStream >> rxInfo.m_uDifficulty;
    if (iVersion == 23)
    {
        rxStream >> rxInfo.m_uLowestSessionDifficulty;
        if (!bParse)
            ApplyLowestSessionDifficulty(rxInfo.m_uLowestSessionDifficulty, ZT_Settings::GetDifficulty());
    }
    if (!rxInfo.m_xLoadout.ReadFromChunkStream(rxStream))
        return Refuse("its loadout");
    char acStored[SaveSlotInfo::kuMaxFileName] = {};
    rxStream.ReadString(acStored, sizeof acStored);
    DecodeEntityDataFileName(acStored, rxInfo.m_acEntityDataFileName, sizeof rxInfo.m_acEntityDataFileName);
    rxStream >> rxInfo.m_fTimeInSave;
    if (Failed(rxStream))
        return Refuse("its summary");
    if (bParse)
        return true;

    ZT_Game::SetRequestedEntityDataFileName(rxInfo.m_acEntityDataFileName);
    ZT_Game::SetTimeInSave(rxInfo.m_fTimeInSave);
    SwitchToCheckpointMission(rxInfo.m_uMissionHash);
    if (!Shared_StatTracker::ReadCurrentFromChunkStream(rxStream, false))
        return Refuse("its statistics");
    ZT_Difficulty xDifficulty;
    if (!xDifficulty.ReadFromChunkStream(rxStream))
        return Refuse("its difficulty");
    rxInfo.m_uDifficulty = xDifficulty.GetActualSelectedDifficulty();
    bool bAutoSave = true;
    bool bChallenge = false;
    rxStream >> bAutoSave;
    if (iVersion >= 22)
        rxStream >> bChallenge;
    if (iVersion >= 24)
    {
        rxStream >> rxInfo.m_uLowestSessionDifficulty;
        ApplyLowestSessionDifficulty(rxInfo.m_uLowestSessionDifficulty, xDifficulty);
    }
    unsigned int uMinimap = xDifficulty.GetHUDSetting();
    if (iVersion >= 25)
        rxStream >> uMinimap;
    RunState xRun;
    if (!ReadRunState(rxStream, iVersion, xRun))
        return Refuse("its update order");
    if (Failed(rxStream))
        return Refuse("its settings");
    if (char const* const szRefused = RefusedRunState(xRun, iVersion))
        return Refuse(szRefused);
    ApplyRunState(xRun, iVersion);
    ZT_Game_Core::SetAutoSavesEnabled(bAutoSave);
    ZT_Challenge_Activation_Handler::Host_HandleCheckpointReadFromChunk(bChallenge);
    xDifficulty.SetMinimap(uMinimap);
    xDifficulty.InitialiseFromOptions();
    ZT_Settings::GetDifficulty() = xDifficulty;
    rbHandled = true;
    return true;
}

bool ZT_SaveGame_System::TakeUpReadSharedGenerator()
{
    if (!g_bHasReadGenerator)
        return false;
    Tolva_Random::s_xSharedGenerator.Seed(g_auReadGenerator[0], g_auReadGenerator[1]);
    ForgetReadSharedGenerator();
    return true;
}

void ZT_SaveGame_System::ForgetReadSharedGenerator()
{
    g_bHasReadGenerator = false;
    g_auReadGenerator[0] = g_auReadGenerator[1] = 0;
}

bool ZT_SaveGame_System::HasReadSharedGenerator() { return g_bHasReadGenerator; }

bool ZT_SaveGame_System::ProcessChunk(Tolva_Chunk_Stream& rxStream, SaveSlotInfo& rxInfo, bool bParse)
{
    Tolva_Chunk_Header xHeader;
    if (!rxStream.ReadChunk_GetNextID(xHeader))
        return false;
    if (xHeader.m_uID != kuCheckpointChunkID)
    {
        // The summary comes only from the checkpoint chunk: others are passed over.
        return rxStream.ReadChunk_GetNextHeader(xHeader, static_cast<int>(Tolva_Chunk_Header::kuBaseSize)) &&
               rxStream.ReadChunk_End(false);
    }
    bool bHandled = false;
    if (!ReadCheckpointChunkFromStream(xHeader, rxStream, bHandled, rxInfo, bParse))
        return false;
    return rxStream.ReadChunk_End(bHandled);
}

void ZT_SaveGame_System::TakeUpSavedUpdateOrder()
{
    std::vector<unsigned int> xOrder;
    xOrder.swap(g_xSavedUpdateOrder);
    Tolva_Entity_System::PutServerUpdateOrder(xOrder.data(), static_cast<unsigned int>(xOrder.size()));
}

void ZT_SaveGame_System::ForgetSavedUpdateOrder() { std::vector<unsigned int>().swap(g_xSavedUpdateOrder); }
