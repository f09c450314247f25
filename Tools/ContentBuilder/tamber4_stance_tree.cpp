/*
 * Writes the behaviour tree chunk of the crouching sentry. WriteStanceTree opens the chunk, has
 * MakeStanceTree fill a local tree and streams it; SetStanceRecord stands in the tree as an
 * ordinary action node but writes the game's own record layout through its override.
 */
#include "Tools/ContentBuilder/tamber4_stance_samples.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Managers/Kovo_BehaviourParams_BTM_Base.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_BehaviourTrees.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace Tamber4_StanceSamples
{
namespace
{
// The game's set-stance record: its version, the action base record, the
// stance's value and enumeration type hash.
class SetStanceRecord final : public Kovo_BehaviourParams_BTA_Base
{
public:
    SetStanceRecord() : Kovo_BehaviourParams_BTA_Base(kuSetStanceType, kuSetStanceType) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kuSetStanceVersion;
        WriteBaseRecord(rxStream);
        rxStream << kiCrouching << kuStanceEnumType;
    }
};

// Crouch, then idle to the end.
void MakeStanceTree(Kovo_BehaviourTree& rxTree)
{
    // The serial node runs its children in link order, so the stance must be linked before the
    // idle, which does not end by itself.
    auto* pxSteps = new Kovo_BehaviourParams_BTM_Serial();
    pxSteps->LinkChild(new SetStanceRecord());
    pxSteps->LinkChild(new Kovo_BehaviourParams_BTA_Idle());
    rxTree.AdoptNodes(pxSteps);
}
} // namespace

void WriteStanceTree(Tolva_Chunk_Stream& out)
{
    out.WriteChunk_Start(static_cast<int>(Kovo_Chunk_BehaviourTrees::kuChunkID), 0, 0);
    // The count precedes the trees, so kuTrees must match the number of trees streamed before the
    // chunk closes.
    out << static_cast<int>(kuTrees);
    Kovo_BehaviourTree xTree(Tolva_GetHashID(kszStanceTree));
    MakeStanceTree(xTree);
    xTree.WriteToChunkStream(out);
    out.WriteChunk_End();
}

} // namespace Tamber4_StanceSamples
