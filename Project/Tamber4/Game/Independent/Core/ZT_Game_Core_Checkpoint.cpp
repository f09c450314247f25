// The game core's checkpoint blocks, their requests and the core's life
// cycle (the blocks are what it allocates).
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_CheckpointRelinks.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_BulletTrail_Manager.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_GenericProjectileData.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_KillZone_System.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_MainMap.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_SaveBlock.h"
#include "Tolva/Independent/Core/Tolva_CallTrace.h"
#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Objective/Tolva_Objective.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Group.h"
#include "Tolva/Independent/Teleport/Tolva_Teleport_System.h"

#include <cstring>
#include <memory>
#include <new>

namespace ZT_Game_Core_Checkpoint_Local
{
namespace
{
constexpr unsigned int kuSize = ZT_Game_Core::kuCheckpointSaveSize;
constexpr unsigned int kuTrailerAt = kuSize - ZT_Game_Core::kuCheckpointTrailerSize;
constexpr unsigned int kuIntegrityAt = kuSize - 4;

// The two blocks; g_iCurrent names the one that holds the last good
// checkpoint, the other is where the next one is built.
std::unique_ptr<char[]> g_apcBlocks[2];
int g_iCurrent = 0;
// The bytes of the current block's archive, so that a save knows which of
// the other block's bytes are stale and must be zeroed again.
unsigned int g_auArchiveBytes[2] = {0, 0};

void WriteWord(char* pcAt, unsigned int uValue)
{
    unsigned char* puc = reinterpret_cast<unsigned char*>(pcAt);
    puc[0] = static_cast<unsigned char>(uValue);
    puc[1] = static_cast<unsigned char>(uValue >> 8);
    puc[2] = static_cast<unsigned char>(uValue >> 16);
    puc[3] = static_cast<unsigned char>(uValue >> 24);
}

unsigned int ReadWord(char const* pcAt)
{
    unsigned char const* puc = reinterpret_cast<unsigned char const*>(pcAt);
    return static_cast<unsigned int>(puc[0]) | (static_cast<unsigned int>(puc[1]) << 8) |
           (static_cast<unsigned int>(puc[2]) << 16) | (static_cast<unsigned int>(puc[3]) << 24);
}

// The byte-buffer hash continued over uCount zero bytes: each multiplies by
// 31, so the run costs a power instead of a pass over megabytes of zeros.
unsigned int ContinueOverZeros(unsigned int uHash, unsigned int uCount)
{
    unsigned int uFactor = 31u;
    while (uCount)
    {
        if (uCount & 1u)
            uHash *= uFactor;
        uFactor *= uFactor;
        uCount >>= 1;
    }
    return uHash;
}

void PrepareBlock(char* pcBlock, unsigned int uOldArchiveBytes)
{
    // Everything past the old archive is zero already; only its bytes and
    // the trailer need clearing.
    std::memset(pcBlock, 0, uOldArchiveBytes);
    std::memset(pcBlock + kuTrailerAt, 0, ZT_Game_Core::kuCheckpointTrailerSize);
}

bool AutosaveAllowedByCommandLine() { return !Tolva_CommandLine::GetBoolArgument("noautosave"); }
} // namespace
} // namespace ZT_Game_Core_Checkpoint_Local

bool ZT_Game_Core::Initialise()
{
    using namespace ZT_Game_Core_Checkpoint_Local;
    for (int i = 0; i < 2; ++i)
    {
        if (!g_apcBlocks[i])
            g_apcBlocks[i].reset(new (std::nothrow) char[kuSize]);
        if (!g_apcBlocks[i])
        {
            Tolva_CommandConsole::Printf("ZT_Game_Core: no memory for the checkpoint blocks\n");
            return false;
        }
        std::memset(g_apcBlocks[i].get(), 0, kuSize);
        SignCheckpointBlock(g_apcBlocks[i].get(), 0);
        g_auArchiveBytes[i] = 0;
    }
    g_iCurrent = 0;
    s_bCheckpointSaveExists = false;
    Tolva_ClientEntity_Objective::s_pfnChangeCallbackFunction = &ZT_Game_Core::HandleObjectiveChanged;
    Tolva_ClientEntity_Objective::s_pfnGetPositionCallback = &ZT_Game_Core::SetObjectiveVolumeTestPosition;
    ZT_ServerEntity_PlayerInfo::InitialiseAIStateManager();
    ZT_KillZone_System::Initialise();
    ZT_Server::OnGameCoreInitialise();
    return true;
}

void ZT_Game_Core::Shutdown()
{
    using namespace ZT_Game_Core_Checkpoint_Local;
    ZT_Actor_MainMap::Shutdown();
    ZT_Actor_MainMap::ResetStaticData();
    Tolva_Shake_System::Reset();
    ZT_ServerEntity_PlayerInfo::ShutdownAIStateManager();
    ZT_KillZone_System::Reset();
    ZT_Server::OnGameCoreShutdown();
    TOLVA_TRACED_CALL(Tolva_PFX_Group::Shutdown());
    TOLVA_TRACED_CALL(ZT_BulletTrail_Manager::Shutdown());
    ZT_GenericProjectileData::EmptyCache();
    for (int i = 0; i < 2; ++i)
    {
        g_apcBlocks[i].reset();
        g_auArchiveBytes[i] = 0;
    }
    g_iCurrent = 0;
    // The blocks are gone, and the checkpoint with them.
    s_bCheckpointSaveExists = false;
    if (Tolva_ClientEntity_Objective::s_pfnChangeCallbackFunction == &ZT_Game_Core::HandleObjectiveChanged)
        Tolva_ClientEntity_Objective::s_pfnChangeCallbackFunction = nullptr;
    if (Tolva_ClientEntity_Objective::s_pfnGetPositionCallback == &ZT_Game_Core::SetObjectiveVolumeTestPosition)
        Tolva_ClientEntity_Objective::s_pfnGetPositionCallback = nullptr;
    if (Tolva_Teleport_System::s_pfnProjectTeleportServerEntity == &ZT_Game_Core::Project_TeleportServerEntity)
        Tolva_Teleport_System::s_pfnProjectTeleportServerEntity = nullptr;
    s_pxPlayer = nullptr;
}

void ZT_Game_Core::Test_Reset()
{
    Shutdown();
    BeginPlayerInitialisation();
    s_fGlobalTimeScaleMultiplier = 1.0f;
    s_bEnabledAutoSave = true;
    s_bCheckpointSaveExists = false;
    s_pfnIsAnyProjectileExplosive = nullptr;
    s_pfnMoveServerEntity = nullptr;
    s_pfnGhostImageAlbedoModifier = nullptr;
    s_pfnItemAlbedoModifier = nullptr;
    s_pfnItemSelfIlluminationModifier = nullptr;
}

// ---- the blocks ----

char const* ZT_Game_Core::GetCheckpointBlock()
{
    using namespace ZT_Game_Core_Checkpoint_Local;
    return g_apcBlocks[g_iCurrent].get();
}

char const* ZT_Game_Core::GetCheckpointBufferBlock()
{
    using namespace ZT_Game_Core_Checkpoint_Local;
    return g_apcBlocks[1 - g_iCurrent].get();
}

void ZT_Game_Core::SignCheckpointBlock(char* pcBlock, unsigned int uArchiveBytes)
{
    using namespace ZT_Game_Core_Checkpoint_Local;
    // An archive cannot reach into the trailer: a larger size is the room.
    if (uArchiveBytes > kuTrailerAt)
        uArchiveBytes = kuTrailerAt;
    WriteWord(pcBlock + kuTrailerAt, kuCheckpointTag);
    WriteWord(pcBlock + kuTrailerAt + 4, kuCheckpointLayoutVersion);
    WriteWord(pcBlock + kuTrailerAt + 8, uArchiveBytes);
    // The bytes between the archive and the trailer are zero (the blocks are
    // kept so), which lets the hash skip them.
    unsigned int uHash = Tolva_ConcatenateHashID_Binary(TOLVA_HASH_BINARY_SEED, pcBlock, uArchiveBytes);
    uHash = ContinueOverZeros(uHash, kuTrailerAt - uArchiveBytes);
    uHash = Tolva_ConcatenateHashID_Binary(uHash, pcBlock + kuTrailerAt, kuIntegrityAt - kuTrailerAt);
    WriteWord(pcBlock + kuIntegrityAt, uHash ^ kuCheckpointIntegrityMix);
}

bool ZT_Game_Core::IsValidCheckpointBlock(char const* pcBlock, unsigned int uSize)
{
    using namespace ZT_Game_Core_Checkpoint_Local;
    if (!pcBlock || uSize != kuSize)
        return false;
    if (ReadWord(pcBlock + kuTrailerAt) != kuCheckpointTag ||
        ReadWord(pcBlock + kuTrailerAt + 4) != kuCheckpointLayoutVersion ||
        ReadWord(pcBlock + kuTrailerAt + 8) > kuTrailerAt)
        return false;
    unsigned int const uHash = Tolva_GetHashID_Binary(pcBlock, kuIntegrityAt);
    unsigned int const uWord = ReadWord(pcBlock + kuIntegrityAt);
    return uWord == (uHash ^ kuCheckpointIntegrityMix) || uWord == uHash;
}

void ZT_Game_Core::ClearCheckPointBlock()
{
    using namespace ZT_Game_Core_Checkpoint_Local;
    char* pcBlock = g_apcBlocks[g_iCurrent].get();
    if (!pcBlock)
        return;
    PrepareBlock(pcBlock, g_auArchiveBytes[g_iCurrent]);
    g_auArchiveBytes[g_iCurrent] = 0;
    SignCheckpointBlock(pcBlock, 0);
}

bool ZT_Game_Core::IsEmptyCheckPointBlock()
{
    using namespace ZT_Game_Core_Checkpoint_Local;
    return !g_apcBlocks[g_iCurrent] || g_auArchiveBytes[g_iCurrent] == 0;
}

bool ZT_Game_Core::SaveCheckPointBlock()
{
    using namespace ZT_Game_Core_Checkpoint_Local;
    int const iBuild = 1 - g_iCurrent;
    char* pcBlock = g_apcBlocks[iBuild].get();
    if (!pcBlock)
        return false;
    PrepareBlock(pcBlock, g_auArchiveBytes[iBuild]);
    g_auArchiveBytes[iBuild] = 0;
    // The archive may not run into the trailer: the block it is written
    // through ends where the trailer begins.
    Tolva_ExternalStaticSaveBlock xBlock(pcBlock, static_cast<int>(kuTrailerAt), 0);
    bool const bSaved = Tolva_LoadAndSave::SaveToBuffer(xBlock);
    unsigned int const uBytes = xBlock.GetBytesWritten();
    if (!bSaved || uBytes <= Tolva_SaveBlock_Base::kMagicSize)
    {
        // Nothing of the failed attempt stays behind (it may have filled the
        // room before it was refused); the last good checkpoint is the other
        // block, untouched.
        std::memset(pcBlock, 0, kuTrailerAt);
        SignCheckpointBlock(pcBlock, 0);
        Tolva_CommandConsole::Printf("ZT_Game_Core: checkpoint save failed; the last checkpoint is kept\n");
        return false;
    }
    g_auArchiveBytes[iBuild] = uBytes;
    SignCheckpointBlock(pcBlock, uBytes);
    g_iCurrent = iBuild;
    s_bCheckpointSaveExists = true;
    return true;
}

bool ZT_Game_Core::LoadBlock(char const* pcBlock, unsigned int uSize)
{
    using namespace ZT_Game_Core_Checkpoint_Local;
    if (!pcBlock || uSize != kuSize)
    {
        Tolva_CommandConsole::Printf("ZT_Game_Core: checkpoint refused: %u bytes, a checkpoint has %u\n", uSize, kuSize);
        return false;
    }
    if (ReadWord(pcBlock + kuTrailerAt) != kuCheckpointTag)
    {
        Tolva_CommandConsole::Printf("ZT_Game_Core: checkpoint refused: not a checkpoint block\n");
        return false;
    }
    unsigned int const uVersion = ReadWord(pcBlock + kuTrailerAt + 4);
    if (uVersion != kuCheckpointLayoutVersion)
    {
        Tolva_CommandConsole::Printf("ZT_Game_Core: checkpoint refused: layout version %u unknown\n", uVersion);
        return false;
    }
    if (!IsValidCheckpointBlock(pcBlock, uSize))
    {
        Tolva_CommandConsole::Printf("ZT_Game_Core: checkpoint refused: the block is damaged\n");
        return false;
    }
    unsigned int const uBytes = ReadWord(pcBlock + kuTrailerAt + 8);
    if (uBytes == 0)
    {
        Tolva_CommandConsole::Printf("ZT_Game_Core: checkpoint refused: the block is blank\n");
        return false;
    }
    // The loader reads the archive in place; a block given from outside is
    // copied in only once it loaded, so a refused one replaces nothing.
    Tolva_ExternalStaticSaveBlock xArchive(const_cast<char*>(pcBlock), static_cast<int>(uBytes), static_cast<int>(uBytes));
    ZT_SaveGame_System::ForgetReadSharedGenerator();
    if (!Tolva_LoadAndSave::LoadFromBuffer(xArchive, true))
    {
        ZT_SaveGame_System::ForgetReadSharedGenerator();
        Tolva_CommandConsole::Printf("ZT_Game_Core: checkpoint refused: its archive did not load\n");
        return false;
    }
    // The archive's entities are the running level's now: the client
    // halves their server halves' create messages built meanwhile finish
    // as a level start's do (the animation, the local player's handlers),
    // and halves built from later messages finish as they arrive.
    Tolva_Entity_System::PostCreateInitialise();
    ZT_CheckpointRelinks::AfterLoad();
    Tolva_ServerEntity_PhysicalObject::ResumeLoadedBrains();
    // The saved halves were posed in the checkpoint's frame: the restored
    // ones stand in their read states' pose from the load's frame on.
    Tolva_ClientEntity_PhysicalObject::PoseAnimationsAsTheyStand();
    // The entities made anew are visited by the periodic client updates
    // where the saved game's sweep had got to.
    Tolva_Entity_System::TakeUpClientUpdateSweepAfterLoad();
    // Last: everything above may draw from the shared generator (the
    // entities made anew, the relinks), which then draws on from the saved
    // game's state.
    ZT_SaveGame_System::TakeUpReadSharedGenerator();
    if (pcBlock != g_apcBlocks[g_iCurrent].get() && g_apcBlocks[g_iCurrent])
    {
        // Only the archive is taken: the bytes after it carry nothing, and
        // the block is signed again over zeros there as every block is.
        char* pcCurrent = g_apcBlocks[g_iCurrent].get();
        PrepareBlock(pcCurrent, g_auArchiveBytes[g_iCurrent]);
        std::memcpy(pcCurrent, pcBlock, uBytes);
        g_auArchiveBytes[g_iCurrent] = uBytes;
        SignCheckpointBlock(pcCurrent, uBytes);
        s_bCheckpointSaveExists = true;
    }
    return true;
}

bool ZT_Game_Core::LoadNonEmptyCheckpoint()
{
    using namespace ZT_Game_Core_Checkpoint_Local;
    if (IsEmptyCheckPointBlock())
        return false;
    return LoadBlock(g_apcBlocks[g_iCurrent].get(), kuSize);
}

// ---- requests ----

void ZT_Game_Core::RequestCheckPointSave(bool bAutoSave, bool bProfile, bool bAIState)
{
    s_uCheckpointRequests |= ZT_CHECKPOINT_REQUEST_SAVE;
    if (bAutoSave)
        s_uCheckpointRequests |= ZT_CHECKPOINT_REQUEST_AUTOSAVE;
    if (bProfile)
        s_uCheckpointRequests |= ZT_CHECKPOINT_REQUEST_PROFILE;
    if (bAIState)
        s_uCheckpointRequests |= ZT_CHECKPOINT_REQUEST_AI_STATE;
}

bool ZT_Game_Core::CanSaveCheckpointSafety()
{
    // A checkpoint taken while an explosive is in flight would restore a
    // moment whose outcome is already decided against the player.
    return !(s_pfnIsAnyProjectileExplosive && s_pfnIsAnyProjectileExplosive()) && ZT_MessageBuffer::DoesCurrentBufferAllowSave();
}

bool ZT_Game_Core::GetSessionSupportsCheckpoints()
{
    // Only the machine that runs the level can write it out, and adversarial
    // matches have nothing to resume.
    return ZT_Settings::s_bIsServer && !ZT_Settings::IsInAdversarialFE();
}

void ZT_Game_Core::CarryOutSaveRequest()
{
    unsigned int const uRequests = s_uCheckpointRequests;
    if (!GetSessionSupportsCheckpoints())
    {
        s_uCheckpointRequests &= ~(ZT_CHECKPOINT_REQUEST_SAVE | ZT_CHECKPOINT_REQUEST_AUTOSAVE |
                                   ZT_CHECKPOINT_REQUEST_AI_STATE);
        return;
    }
    // Unsafe now: the request waits for a later frame.
    if (!CanSaveCheckpointSafety())
        return;
    s_uCheckpointRequests &= ~(ZT_CHECKPOINT_REQUEST_SAVE | ZT_CHECKPOINT_REQUEST_AUTOSAVE |
                               ZT_CHECKPOINT_REQUEST_AI_STATE);
    if (!SaveCheckPointBlock())
        return;
    if ((uRequests & ZT_CHECKPOINT_REQUEST_AUTOSAVE) && s_bEnabledAutoSave &&
        ZT_Game_Core_Checkpoint_Local::AutosaveAllowedByCommandLine())
    {
        unsigned int const uSlot = ZT_SaveGame::GetOldestAutoSaveSlot();
        if (uSlot != ZT_SaveGame::kuNoSlot)
            ZT_SaveGame::SaveSlot(uSlot);
    }
}

void ZT_Game_Core::EndUpdate()
{
    if (s_uCheckpointRequests & ZT_CHECKPOINT_REQUEST_LOAD)
    {
        s_uCheckpointRequests &= ~ZT_CHECKPOINT_REQUEST_LOAD;
        LoadNonEmptyCheckpoint();
    }
    if (s_uCheckpointRequests & ZT_CHECKPOINT_REQUEST_SAVE)
        CarryOutSaveRequest();
    if (s_uCheckpointRequests & ZT_CHECKPOINT_REQUEST_PROFILE)
    {
        s_uCheckpointRequests &= ~ZT_CHECKPOINT_REQUEST_PROFILE;
        ZT_SaveGame::SaveSlot(0);
    }
}
