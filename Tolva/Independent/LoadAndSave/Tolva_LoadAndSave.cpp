/*
 * Packs the running level into a block of tagged, sized chunks and deals such a block out again to
 * the systems' chunk readers. A save runs through one stream over the block, except that workers,
 * where there are any, build entity chunks in private buffers and append them under a spin lock;
 * bytes the block refuses leave a flag, and the save then clears the block. A load walks the
 * framing, rewinds, checks the magic, resets if asked and passes on chunk after chunk, with
 * s_bLoadingFromBuffer raised meanwhile.
 */
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Dialogue.h"
#include "Tolva/Independent/Decals/Tolva_Decal_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_CollisionFX_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Attractors.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_DynamicMusic.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SaveBlock_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SoundMixer.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StaticMessages.h"
#include "Tolva/Independent/ChunkSystem/Tolva_SaveBlock.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_CpuPause.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Storage.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"
#include "Tolva/Independent/Shadows/Tolva_Shadow_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"

#include <atomic>
#include <cstring>
#include <strings.h>
#include <vector>

namespace Tolva_LoadAndSave_Local
{
namespace
{
// What the save workers share.
struct ParallelSave
{
    Tolva_Entity_Server* const* m_ppxEntities = nullptr;
    unsigned int m_uCount = 0;
    Tolva_SaveBlock_Base* m_pxBlock = nullptr;
    // The next entity nobody has claimed. It runs past m_uCount at the end, since a worker stops
    // on a claim that is too high.
    std::atomic<unsigned int> m_uNextIndex{0};
    // 0 when free, -1 while a worker appends to m_pxBlock.
    std::atomic<int> m_iLock{0};
    std::atomic<bool> m_bFailed{false};
};

// Puts one finished chunk into the shared block. A refusal is noted in m_bFailed and not returned,
// so the worker goes on with its next entity.
void AppendLocked(ParallelSave& rxSave, char const* pcData, unsigned int uSize)
{
    int iFree = 0;
    while (!rxSave.m_iLock.compare_exchange_weak(iFree, -1, std::memory_order_acquire))
    {
        // A failed exchange stores the lock's present value in iFree. Left at -1, it would match a
        // held lock on the next try and let two workers in at once.
        iFree = 0;
        Tolva_CpuPause();
    }
    if (!rxSave.m_pxBlock->AddData(pcData, uSize))
        rxSave.m_bFailed.store(true, std::memory_order_relaxed);
    // Pairs with the acquire above: the next holder sees this append complete.
    rxSave.m_iLock.store(0, std::memory_order_release);
}

// One worker's share: entities by the shared index, each chunk written into
// the worker's own buffer and appended whole.
void MultiThreadedSaveEntity(unsigned, unsigned, unsigned, void* pUser)
{
    ParallelSave& rxSave = *static_cast<ParallelSave*>(pUser);
    Tolva_SaveBlock xLocal(Tolva_LoadAndSave::kuWorkerBufferSize);
    // Each index goes to one worker. With three entities and two workers, claims 0, 1 and 2 are
    // worked, and claims 3 and 4 end the two loops.
    for (unsigned int u = rxSave.m_uNextIndex.fetch_add(1); u < rxSave.m_uCount; u = rxSave.m_uNextIndex.fetch_add(1))
    {
        xLocal.Clear(false);
        Tolva_Chunk_SaveBlock_Stream xStream(&xLocal);
        Tolva_Chunk_Entity::Create(rxSave.m_ppxEntities[u], xStream);
        // Part of a chunk in the block would break the framing of everything after it, so a failed
        // one is dropped here.
        if (xStream.HasFailed())
        {
            rxSave.m_bFailed.store(true, std::memory_order_relaxed);
            continue;
        }
        if (xLocal.GetBytesWritten())
            AppendLocked(rxSave, xLocal.GetStartPtr(), xLocal.GetBytesWritten());
    }
}

// False when the entity chunks did not all go in.
bool SaveEntities(Tolva_SaveBlock_Base& rxBlock, Tolva_Chunk_SaveBlock_Stream& rxOut)
{
    // Without workers the entities go through the caller's stream in list order and its failure
    // state is the answer. The parallel path bypasses rxOut and answers from m_bFailed.
    if (Tolva_Task_System::GetNumberOfWorkerThreads() == 0)
    {
        Tolva_Entity_Server::s_xList.ForEach([&](Tolva_Entity_Server* pxEntity) { Tolva_Chunk_Entity::Create(pxEntity, rxOut); });
        return !rxOut.HasFailed();
    }
    // The bodies' list places, which the chunks hold, are numbered here:
    // the workers only read them.
    Tolva_Physics_RigidBodyInstance::NumberListPlaces();
    std::vector<Tolva_Entity_Server*> xEntities;
    xEntities.reserve(Tolva_Entity_Server::s_xList.GetCount());
    Tolva_Entity_Server::s_xList.ForEach([&](Tolva_Entity_Server* pxEntity) { xEntities.push_back(pxEntity); });
    ParallelSave xSave;
    xSave.m_ppxEntities = xEntities.data();
    xSave.m_uCount = static_cast<unsigned int>(xEntities.size());
    xSave.m_pxBlock = &rxBlock;
    Tolva_Task_Array xTask(Tolva_LoadAndSave::kuSaveProfileIndex, Tolva_Task_System::GetNumberOfWorkerThreads() + 1, 1,
                           &MultiThreadedSaveEntity, &xSave);
    Tolva_Task_System::SubmitTask(&xTask);
    // The workers hold pointers to xSave and the array of xEntities, both locals, so this must not
    // return before the last worker is through.
    xTask.YieldUntilTaskFinished(true);
    return !xSave.m_bFailed.load(std::memory_order_relaxed);
}

struct ChunkKind
{
    TOLVA_CHUNKID m_uID;
    // Header bytes ProcessChunk asks the stream for before it calls the reader.
    unsigned int m_uHeaderSize;
    bool (*m_pfnProcess)(Tolva_Chunk_Header const&, Tolva_Chunk_Stream&);
};

// The engine's save chunks and their readers.
constexpr ChunkKind kaxEngineChunks[] = {
    {Tolva_Chunk_StaticMessages_InGame::kuID, Tolva_Chunk_StaticMessages_InGame::kuHeaderSize,
     &Tolva_Chunk_StaticMessages_InGame::Process},
    {Tolva_Chunk_Entity::kuID, Tolva_Chunk_Entity::kuHeaderSize, &Tolva_Chunk_Entity::Process},
    {Tolva_Chunk_DynamicMusic_Ingame_State::kuID, Tolva_Chunk_DynamicMusic_Ingame_State::kuHeaderSize,
     &Tolva_Chunk_DynamicMusic_Ingame_State::Process},
    {Tolva_Chunk_Dialogue_InGame::kuID, Tolva_Chunk_Header::kuBaseSize, &Tolva_Chunk_Dialogue_InGame::Process},
    {Tolva_Chunk_Sound_Mixer_InGame::kuID, Tolva_Chunk_Sound_Mixer_InGame::kuHeaderSize, &Tolva_Chunk_Sound_Mixer_InGame::Process},
    {Tolva_Chunk_Attractors_InGame::kuID, Tolva_Chunk_Attractors_InGame::kuHeaderSize, &Tolva_Chunk_Attractors_InGame::Process},
};

// Walks the block's chunk framing through its reader (compressed blocks
// decompress on the way): a header, then chunks whose sizes fit what is
// left, up to the terminator or the end of the bytes.
bool IsFramingSound(Tolva_SaveBlock_Base const& rxBlock)
{
    // The read position belongs to the block, so the caller has to rewind again after this walk.
    rxBlock.RestartRead();
    char acMagic[Tolva_SaveBlock_Base::kMagicSize];
    if (rxBlock.ReadData(acMagic, sizeof acMagic) != sizeof acMagic)
        return false;
    for (;;)
    {
        unsigned int auWords[2] = {};
        unsigned int const uGot = rxBlock.ReadData(auWords, sizeof auWords);
        // Bytes that end exactly between two chunks are sound even without a terminator. A
        // terminator may be just its four-byte zero ID, so it need not fill both words.
        if (uGot == 0 || (uGot >= 4 && auWords[0] == 0))
            return true;
        if (uGot != sizeof auWords || auWords[1] < Tolva_Chunk_Header::kuBaseSize)
            return false;
        // The size word counts the whole chunk, the two words just read included: of a size of 40,
        // 8 bytes are gone and 32 are left to skip.
        unsigned int const uRest = auWords[1] - static_cast<unsigned int>(sizeof auWords);
        if (rxBlock.SkipData(uRest) != uRest)
            return false;
    }
}
} // namespace
} // namespace Tolva_LoadAndSave_Local

// The order of the calls here is the order in which a load meets the chunks, apart from the
// entities among themselves.
bool Tolva_LoadAndSave::SaveToBuffer(Tolva_SaveBlock_Base& rxBlock)
{
    using namespace Tolva_LoadAndSave_Local;
    Project_AddHeader(rxBlock);
    Tolva_Chunk_SaveBlock_Stream xOut(&rxBlock);
    Tolva_Chunk_StaticMessages_InGame::Create(xOut);
    bool bFitted = SaveEntities(rxBlock, xOut);
    Tolva_Chunk_DynamicMusic_Ingame_State::Create(xOut);
    Tolva_Chunk_Dialogue_InGame::Create(xOut);
    Tolva_Chunk_Sound_Mixer_InGame::Create(xOut);
    Tolva_Chunk_Attractors_InGame::Create(xOut);
    bFitted = bFitted && !xOut.HasFailed();
    bool const bResult = bFitted && Project_SaveToBuffer(rxBlock);
    if (!bFitted)
    {
        // Printed before the clear, so the number is the room left when the save failed.
        Tolva_CommandConsole::Printf("Save: the save did not fit its block (%u bytes left); nothing saved",
                                     rxBlock.GetSpaceLeft());
        rxBlock.Clear(false);
        return false;
    }
    // The terminator has to follow the game's chunks, because a load stops at it.
    if (bResult && !rxBlock.AddTolvaTerminator())
    {
        Tolva_CommandConsole::Printf("Save: no room for the terminator; nothing saved");
        rxBlock.Clear(false);
        return false;
    }
    return bResult;
}

// True does not mean that each reader succeeded: the loop ends at the first false from
// ProcessChunk, whatever its cause, and the answer is still true.
bool Tolva_LoadAndSave::LoadFromBuffer(Tolva_SaveBlock_Base const& rxBlock, bool bResetFirst)
{
    bool const bSound = Tolva_LoadAndSave_Local::IsFramingSound(rxBlock);
    // The framing walk has moved the reader past the chunks.
    rxBlock.RestartRead();
    if (!bSound)
    {
        Tolva_CommandConsole::Printf("Load: the save is damaged; nothing loaded");
        return false;
    }
    // ProcessTolvaFileHeader lowers this itself when it refuses, so the early return below does
    // not have to.
    s_bLoadingFromBuffer = true;
    Tolva_Chunk_SaveBlockReader_Stream xIn(&rxBlock);
    if (!ProcessTolvaFileHeader(xIn))
        return false;
    // After the header check, so a refused block leaves the level as it was, and before the first
    // chunk, or the reset would wipe restored state.
    if (bResetFirst)
        ResetBeforeLoad();
    while (ProcessChunk(xIn))
        Tolva_Thread_System::CheckForMainThreadForcedShutDown();
    s_bLoadingFromBuffer = false;
    return true;
}

bool Tolva_LoadAndSave::ProcessTolvaFileHeader(Tolva_Chunk_Stream& rxStream)
{
    char acHeader[Tolva_SaveBlock_Base::kMagicSize] = {};
    if (rxStream.Read(sizeof acHeader, acHeader) != sizeof acHeader || strncasecmp(acHeader, "Tolva", 5) != 0)
    {
        s_bLoadingFromBuffer = false;
        return false;
    }
    return true;
}

// Takes one chunk from ID through header to contents. The engine's table is asked first, so the
// game's hook is offered just the IDs no row claims.
bool Tolva_LoadAndSave::ProcessChunk(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_LoadAndSave_Local;
    Tolva_Chunk_Header xHeader;
    if (!rxStream.ReadChunk_GetNextID(xHeader))
        return false;
    bool bResult = false;
    ChunkKind const* pxKind = nullptr;
    for (ChunkKind const& rxKind : kaxEngineChunks)
        if (rxKind.m_uID == xHeader.m_uID)
            pxKind = &rxKind;
    if (pxKind)
    {
        if (!rxStream.ReadChunk_GetNextHeader(xHeader, static_cast<int>(pxKind->m_uHeaderSize)))
            return false;
        bResult = pxKind->m_pfnProcess && pxKind->m_pfnProcess(xHeader, rxStream);
    }
    else if (!Project_LoadFromBuffer(&xHeader, rxStream, bResult))
    {
        Tolva_CommandConsole::Printf("Load: chunk \"%.4s\" is not known; the load ends there", xHeader.GetBuffer());
        s_bLoadingFromBuffer = false;
        return false;
    }
    // The game's hook may accept a chunk by its ID and leave the header unread. The basic header
    // is then read here, before ReadChunk_End closes the chunk.
    if (rxStream.GetState() == Tolva_Chunk_Stream::STATE_ID_READ &&
        !rxStream.ReadChunk_GetNextHeader(xHeader, static_cast<int>(Tolva_Chunk_Header::kuBaseSize)))
        return false;
    return rxStream.ReadChunk_End(bResult);
}

// Clears the old state system by system, the game's own last, once the engine's systems have been
// reset.
void Tolva_LoadAndSave::ResetBeforeLoad()
{
    Tolva_Entity_System::ResetBeforeLoad();
    Tolva_Shadow_System::ResetBeforeLoad();
    Tolva_StaticMessage_System::ResetDelayedMessages();
    Tolva_CSM::Reset();
    Tolva_Dialogue_System::StopAll(true);
    Tolva_Dialogue_Storage::ResetInGameState();
    Tolva_Sound_Mixer_System::Reset();
    Tolva_FSFX_System::ClearAllHandlerTemplates();
    Tolva_PFX_System::ClearAllEffects();
    Tolva_CollisionFX_System::Reset();
    Tolva_Shake_System::Reset();
    Tolva_Decal_System::ResetBeforeLoad();
    Project_ResetBeforeLoad();
}
