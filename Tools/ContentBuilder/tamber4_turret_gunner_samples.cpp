/*
 * Writes a soldier with a behaviour tree that keeps trying to mount a turret, its squad, and a
 * timeline that sends the order naming the turret. The order itself is built by MakeMessageBlock
 * and travels apart from the rest: the caller stores that block in the level's list and passes its
 * index to Write. The pieces refer to each other by guid and by the hash of the tree's name, so
 * both sides of a link must use the same constant.
 */
#include "Tools/ContentBuilder/tamber4_turret_gunner_samples.h"

#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_squad_samples.h"
#include "Tools/ContentBuilder/tamber4_turret_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Managers/Kovo_BehaviourParams_BTM_Base.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_BehaviourTrees.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimelineTrigger.h"

#include <cstring>

namespace Tamber4_TurretGunnerSamples
{
namespace
{
// The game's turret-mount record: its version, then the action base record.
class MountTurretRecord final : public Kovo_BehaviourParams_BTA_Base
{
public:
    MountTurretRecord() : Kovo_BehaviourParams_BTA_Base(kuMountType, kuMountType) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kuMountVersion;
        WriteBaseRecord(rxStream);
    }
};

// For ever: idle for the period, then mount (the idle first: a step that
// fails as it activates would end the loop, so the mount always succeeds).
void MakeGunnerTree(Kovo_BehaviourTree& rxTree)
{
    // The timer bounds the idle and so sets the pause between mount attempts. If the tree starts
    // with the level, attempts fall near 1, 2 and 3 s; the order comes at 2.5 s, so the one near 3
    // s is the first that has a turret.
    auto* pxIdle = new Kovo_BehaviourParams_BTD_Timer();
    pxIdle->m_xDuration = Kovo_MetaValue::MakeLiteral(kfRetryPeriod);
    pxIdle->LinkChild(new Kovo_BehaviourParams_BTA_Idle());
    auto* pxMount = new Kovo_BehaviourParams_BTD_AlwaysSucceed();
    pxMount->LinkChild(new MountTurretRecord());
    auto* pxSteps = new Kovo_BehaviourParams_BTM_Serial();
    pxSteps->LinkChild(pxIdle);
    pxSteps->LinkChild(pxMount);
    auto* pxLoop = new Kovo_BehaviourParams_BTD_Loop();
    pxLoop->LinkChild(pxSteps);
    // The nodes were linked from the leaves up, so handing over the loop hands over the whole
    // tree.
    rxTree.AdoptNodes(pxLoop);
}

void WriteGunnerTree(Tolva_Chunk_Stream& out)
{
    out.WriteChunk_Start(static_cast<int>(Kovo_Chunk_BehaviourTrees::kuChunkID), 0, 0);
    // The count comes before the trees and must equal the number of trees written before
    // WriteChunk_End.
    out << static_cast<int>(kuTrees);
    Kovo_BehaviourTree xTree(Tolva_GetHashID(kszGunnerTree));
    MakeGunnerTree(xTree);
    xTree.WriteToChunkStream(out);
    out.WriteChunk_End();
}
} // namespace

void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock)
{
    unsigned int const auPayload[3] = {kuOrderVersion, Tamber4_TurretSamples::kuTurretGuid, kuSquadGuid};
    Tolva_StaticMessage xOrder;
    xOrder.m_usMessageID = kusMsgUseTurret;
    xOrder.m_uTargetGuid = kuGunnerGuid;
    // Three words make 12 bytes, and the space must be allocated before GetData is used as the
    // target of the copy.
    xOrder.AllocateMessageData(sizeof auPayload, true);
    std::memcpy(xOrder.GetData(), auPayload, sizeof auPayload);
    rxBlock.AddMessage(xOrder);
}

void Write(Tolva_Chunk_Stream& out, unsigned short usBlock)
{
    WriteGunnerTree(out);
    // The squad guid given here and the soldier guid given to WriteSquad below are the two ends of
    // one link. The tree hash must match the name WriteGunnerTree used.
    Tamber4_SoldierSamples::WriteSoldier(out, kuGunnerGuid, kuSquadGuid, Tolva_Vector_3(kafGunnerAt[0], kafGunnerAt[1], kafGunnerAt[2]), 0,
                                         Tolva_GetHashID(kszGunnerTree));
    Tamber4_SquadSamples::WriteSquad(out, kuSquadGuid, kuGunnerGuid, kuSoldiers);
    Tolva_ServerEntity_TimelineTrigger xTimeline(Tolva_ServerEntity_TimelineTrigger::kusClassID, kuTimelineGuid);
    Tolva_TimelineTrigger_MessageBlock xEntry;
    xEntry.uNameHash = Tolva_GetHashID(kszOrderEvent);
    xEntry.fTime = kfOrderTime;
    // Stores just the index, so a usBlock that is not the position of MakeMessageBlock's block
    // would make the timeline send something other than this order.
    xEntry.xBlock.SetIndex(usBlock);
    // Takes the address of a local, which stays alive until WriteServerHalf has written the
    // timeline.
    xTimeline.SetEntries(1, &xEntry);
    Tamber4_WorldSamples::WriteServerHalf(out, xTimeline);
}
} // namespace Tamber4_TurretGunnerSamples
