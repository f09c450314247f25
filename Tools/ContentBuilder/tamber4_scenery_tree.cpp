#include "Tools/ContentBuilder/tamber4_scenery_samples.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_BehaviourTrees.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace Tamber4_ScenerySamples
{
namespace
{
// The game's scenery defender record: its version, the action base record
// and the hold-position switch (on: placed on its cover at once).
class SceneryDefendRecord final : public Kovo_BehaviourParams_BTA_Base
{
public:
    SceneryDefendRecord() : Kovo_BehaviourParams_BTA_Base(kuDefenderType, kuDefenderType) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kuDefenderVersion;
        WriteBaseRecord(rxStream);
        rxStream << true;
    }
};

// The game's scenery sniper record: its version and the action base record.
class ScenerySnipeRecord final : public Kovo_BehaviourParams_BTA_Base
{
public:
    ScenerySnipeRecord() : Kovo_BehaviourParams_BTA_Base(kuSniperType, kuSniperType) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kuSniperVersion;
        WriteBaseRecord(rxStream);
    }
};

void WriteSceneryTree(Tolva_Chunk_Stream& out, char const* szName, Kovo_BehaviourParams* pxRoot)
{
    Kovo_BehaviourTree xTree(Tolva_GetHashID(szName));
    xTree.AdoptNodes(pxRoot);
    xTree.WriteToChunkStream(out);
}
} // namespace

void WriteSceneryTrees(Tolva_Chunk_Stream& out)
{
    out.WriteChunk_Start(static_cast<int>(Kovo_Chunk_BehaviourTrees::kuChunkID), 0, 0);
    out << static_cast<int>(kuTrees);
    WriteSceneryTree(out, kszDefendTree, new SceneryDefendRecord());
    WriteSceneryTree(out, kszSnipeTree, new ScenerySnipeRecord());
    out.WriteChunk_End();
}
} // namespace Tamber4_ScenerySamples
