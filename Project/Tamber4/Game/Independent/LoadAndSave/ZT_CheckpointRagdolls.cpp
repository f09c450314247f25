/*
 * Carries the bodies of actors in ragdoll across a checkpoint. Writing gathers a record from each
 * client actor whose animation handler is in ragdoll, together with the update state of its client
 * and server halves. Reading parses the chunk into a list kept in memory and touches no actor.
 * TakeUpAfterLoad then puts that list onto the loaded actors and empties it, so it has to run
 * after the read and once the actors and their ragdolls exist. Discard drops the list unused, and
 * the remaining queries look into it while it is held.
 */
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_CheckpointRagdolls.h"

#include "Project/Tamber4/Game/Independent/Actor/Vertebrates/ZT_Vertebrate_AnimationHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_StateRecord.h"

namespace ZT_CheckpointRagdolls_Local
{
namespace
{
// One actor's saved state, used both while writing and as an entry of the kept list.
struct Kept
{
    unsigned int uGuid = 0;
    // Whether the actor was still updated (a body that died in play is,
    // until its ragdoll rests).
    bool bUpdated = false;
    // The server half's update and settling (kucServer... bits); none
    // known in a version 1 chunk.
    bool bServerStateKnown = false;
    // Stays 0 when a version 1 chunk is read; bServerStateKnown tells that apart from a saved 0.
    uint8_t ucServerState = 0;
    Tolva_Physics_Ragdoll_StateRecord xRecord;
};

// Packs the server half's three states into one byte. An actor without a server half gives 0, the
// same as one that is neither updated nor settling.
uint8_t ServerStateOf(unsigned int uGuid)
{
    ZT_ServerEntity_Actor const* const pxServer = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (!pxServer)
        return 0;
    return static_cast<uint8_t>((pxServer->IsOnUpdateableList() ? ZT_CheckpointRagdolls::kucServerUpdated : 0u) |
                                (pxServer->IsStillSettling() ? ZT_CheckpointRagdolls::kucServerSettling : 0u) |
                                (pxServer->IsClientSettling() ? ZT_CheckpointRagdolls::kucServerClientSettling : 0u));
}

// The server half follows the ragdoll while it settles, as the saved one
// did: the load's activation of a dead body that fits at its resting place
// sets it there and stops its update.
void ResumeServerHalf(Kept const& rxKept)
{
    // A version 1 entry leaves the server half as the load set it, since its 0 byte would
    // otherwise clear both settling flags.
    ZT_ServerEntity_Actor* const pxServer = rxKept.bServerStateKnown ? ZT_ServerEntity_Actor::FindActor(rxKept.uGuid) : nullptr;
    if (!pxServer)
        return;
    pxServer->SetStillSettling((rxKept.ucServerState & ZT_CheckpointRagdolls::kucServerSettling) != 0);
    pxServer->SetClientSettling((rxKept.ucServerState & ZT_CheckpointRagdolls::kucServerClientSettling) != 0);
    // One the activation left updated stops by itself once it follows
    // its body and nothing settles.
    if ((rxKept.ucServerState & ZT_CheckpointRagdolls::kucServerUpdated) != 0 && !pxServer->IsOnUpdateableList())
        pxServer->StartUpdating();
}

// The list shared by the read, the take-up and the queries. It is created on the first call.
std::vector<Kept>& KeptRagdollList()
{
    static std::vector<Kept> s_axKept;
    return s_axKept;
}

// Null unless the actor has an animation handler of the vertebrate kind that is in ragdoll now.
// Saving and restoring both go through this test.
Tolva_Physics_Ragdoll* CheckpointRagdollOf(const ZT_ClientEntity_Actor& rxActor)
{
    const auto* pxHandler = dynamic_cast<const ZT_Vertebrate_AnimationHandler*>(rxActor.GetHandler(ZT_ClientActor_HandlerKind::Animation));
    return pxHandler && pxHandler->IsRagdoll() ? pxHandler->GetPhysicsRagdoll() : nullptr;
}

// Leaves nothing kept and returns false, so a failing read can return its result directly.
bool RefuseRagdolls(char const* szWhy)
{
    Tolva_CommandConsole::Printf("Checkpoint ragdolls refused: %s; the ragdolls fall from their animations' poses\n", szWhy);
    KeptRagdollList().clear();
    return false;
}
}  // namespace
}  // namespace ZT_CheckpointRagdolls_Local

using namespace ZT_CheckpointRagdolls_Local;

void ZT_CheckpointRagdolls::WriteToChunkStream(Tolva_Chunk_Stream& rxStream)
{
    std::vector<Kept> axSaved;
    ZT_ClientEntity_Actor::GetList().ForEach([&axSaved](ZT_ClientEntity_Actor* pxActor) {
        Tolva_Physics_Ragdoll const* const pxRagdoll = CheckpointRagdollOf(*pxActor);
        // Ragdolls past kuMaxRagdolls are left out, which keeps the written count within what the
        // read accepts.
        if (!pxRagdoll || pxRagdoll->GetNumberOfObjects() == 0 || axSaved.size() >= kuMaxRagdolls)
            return;
        Kept& rxKept = axSaved.emplace_back();
        rxKept.uGuid = pxActor->GetGuid();
        rxKept.bUpdated = pxActor->IsOnUpdateableList();
        rxKept.ucServerState = ServerStateOf(rxKept.uGuid);
        rxKept.xRecord.TakeFrom(*pxRagdoll);
    });
    // The count goes ahead of the entries, so they are gathered first. The order here and in the
    // loop below must match ReadFromChunkStream.
    rxStream << kuVersion << static_cast<unsigned int>(axSaved.size());
    for (Kept const& rxKept : axSaved)
    {
        rxStream << rxKept.uGuid << rxKept.bUpdated << rxKept.ucServerState;
        rxKept.xRecord.WriteToChunkStream(rxStream);
    }
}

// Takes all or nothing: entries go into a local list that replaces the kept one after the last has
// passed. The earlier list is dropped at the start, so a refusal leaves none.
bool ZT_CheckpointRagdolls::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int)
{
    KeptRagdollList().clear();
    unsigned int uVersion = 0, uCount = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion) || !xIn.Read(uCount))
            return RefuseRagdolls("cut short");
        if (uVersion == 0 || uVersion > kuVersion)
            return RefuseRagdolls("unknown version");
        // Checked before the count sizes a vector. An entry needs at least 4 bytes of guid, 1 of
        // flag, 1 of server state from version 2 on, and 8 more for its record: three entries ask
        // for 42 bytes in version 2 and 39 in version 1.
        if (uCount > kuMaxRagdolls || !xIn.HasRoomFor(uCount, uVersion >= 2 ? 14u : 13u))
            return RefuseRagdolls(uCount > kuMaxRagdolls ? "too many ragdolls" : "cut short");
    }
    std::vector<Kept> axRead(uCount);
    for (Kept& rxKept : axRead)
    {
        Tolva_RecordReader xIn(rxStream);
        unsigned char ucUpdated = 0;
        if (!xIn.Read(rxKept.uGuid) || !xIn.Read(ucUpdated))
            return RefuseRagdolls("cut short");
        // Read as a byte, not a bool, so that a value such as 2 can be seen and refused.
        if (ucUpdated > 1u)
            return RefuseRagdolls("an updated flag other than 0 or 1");
        rxKept.bUpdated = ucUpdated != 0;
        rxKept.bServerStateKnown = uVersion >= 2;
        if (rxKept.bServerStateKnown && !xIn.Read(rxKept.ucServerState))
            return RefuseRagdolls("cut short");
        // A version 1 entry passes, its byte still being 0.
        if ((rxKept.ucServerState & ~kucServerStateBits) != 0)
            return RefuseRagdolls("server half bits other than its update and settling");
        if (!rxKept.xRecord.ReadFromChunkStream(rxStream))
            return RefuseRagdolls("a damaged ragdoll record");
    }
    KeptRagdollList().swap(axRead);
    return true;
}

// Entries are handled independently: one whose actor or ragdoll is missing, or whose record does
// not restore, is skipped with its update state untouched. The list is emptied at the end, so a
// second call does nothing.
void ZT_CheckpointRagdolls::TakeUpAfterLoad()
{
    for (Kept const& rxKept : KeptRagdollList())
    {
        ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(rxKept.uGuid);
        Tolva_Physics_Ragdoll* const pxRagdoll = pxActor ? CheckpointRagdollOf(*pxActor) : nullptr;
        if (!pxRagdoll)
        {
            Tolva_CommandConsole::Printf("Checkpoint ragdolls: actor %u has no ragdoll to take its saved bodies\n", rxKept.uGuid);
            continue;
        }
        if (!rxKept.xRecord.Restore(*pxRagdoll))
            continue;
        // The load's start-dead step took a dead body out of the update;
        // one still updated when saved goes on being updated.
        if (rxKept.bUpdated && !pxActor->IsOnUpdateableList())
            pxActor->AddToUpdateableList();
        else if (!rxKept.bUpdated && pxActor->IsOnUpdateableList())
            pxActor->RemoveFromUpdateableList();
        ResumeServerHalf(rxKept);
    }
    KeptRagdollList().clear();
}

void ZT_CheckpointRagdolls::Discard() { KeptRagdollList().clear(); }

// True from a successful read until the list is emptied, which includes the time TakeUpAfterLoad
// is working through it.
bool ZT_CheckpointRagdolls::HoldsSavedBodiesOf(unsigned int uGuid)
{
    for (Kept const& rxKept : KeptRagdollList())
        if (rxKept.uGuid == uGuid)
            return true;
    return false;
}

unsigned int ZT_CheckpointRagdolls::GetNumKept() { return static_cast<unsigned int>(KeptRagdollList().size()); }

unsigned int ZT_CheckpointRagdolls::GetKeptGuid(unsigned int uIndex)
{
    return uIndex < KeptRagdollList().size() ? KeptRagdollList()[uIndex].uGuid : 0u;
}

// Gives -1 both past the end and for a version 1 entry; 0 means a known state with no bit set.
int ZT_CheckpointRagdolls::GetKeptServerState(unsigned int uIndex)
{
    if (uIndex >= KeptRagdollList().size() || !KeptRagdollList()[uIndex].bServerStateKnown)
        return -1;
    return KeptRagdollList()[uIndex].ucServerState;
}

// The pointer goes into the kept list, so it must not be used after the next read, take-up or
// discard.
const Tolva_Physics_Ragdoll_StateRecord* ZT_CheckpointRagdolls::GetKeptRecord(unsigned int uIndex)
{
    return uIndex < KeptRagdollList().size() ? &KeptRagdollList()[uIndex].xRecord : nullptr;
}
