#include "Tools/ContentBuilder/tamber4_defend_samples.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Managers/Kovo_BehaviourParams_BTM_Base.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_BehaviourTrees.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace Tamber4_DefendSamples
{
namespace
{
// The game's location-defend record: its version, then the action base
// record (no fields of its own).
class LocationDefendRecord final : public Kovo_BehaviourParams_BTA_Base
{
public:
    LocationDefendRecord() : Kovo_BehaviourParams_BTA_Base(kuLocationDefendType, kuLocationDefendType) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kuLocationDefendVersion;
        WriteBaseRecord(rxStream);
    }
};

// For ever: idle for the period, then defend (the idle first: a step that
// fails as it activates would end the loop, so the defence always succeeds).
void MakeDefendTree(Kovo_BehaviourTree& rxTree)
{
    auto* pxIdle = new Kovo_BehaviourParams_BTD_Timer();
    pxIdle->m_xDuration = Kovo_MetaValue::MakeLiteral(kfRetryPeriod);
    pxIdle->LinkChild(new Kovo_BehaviourParams_BTA_Idle());
    auto* pxDefend = new Kovo_BehaviourParams_BTD_AlwaysSucceed();
    pxDefend->LinkChild(new LocationDefendRecord());
    auto* pxSteps = new Kovo_BehaviourParams_BTM_Serial();
    pxSteps->LinkChild(pxIdle);
    pxSteps->LinkChild(pxDefend);
    auto* pxLoop = new Kovo_BehaviourParams_BTD_Loop();
    pxLoop->LinkChild(pxSteps);
    rxTree.AdoptNodes(pxLoop);
}
} // namespace

void WriteDefendTree(Tolva_Chunk_Stream& out)
{
    out.WriteChunk_Start(static_cast<int>(Kovo_Chunk_BehaviourTrees::kuChunkID), 0, 0);
    out << static_cast<int>(kuTrees);
    Kovo_BehaviourTree xTree(Tolva_GetHashID(kszDefendTree));
    MakeDefendTree(xTree);
    xTree.WriteToChunkStream(out);
    out.WriteChunk_End();
}
} // namespace Tamber4_DefendSamples
