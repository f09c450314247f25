// Seeds of the investigation_records harness (part of tolva_fuzz_seeds):
// a manager record written by ZT_Investigation_Manager (an investigation of
// two soldiers, a dead body, a revisit-free body list, a search position,
// a combat-minor soldier) whole and cut short; one investigation's record
// of version 18, and hand-made ones of versions 13 and 7 with their
// retired bytes; an investigator count past the bytes.
#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Tests/Fuzz/Support/Tolva_FuzzInvestigationWorld.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_Investigations_Local
{
namespace
{
constexpr char kszInvestigationHarness[] = "investigation_records";

// Every guid is a live axis soldier at the origin; nothing is sent.
class SeedWorld : public Tolva_FuzzEmptyInvestigationWorld
{
public:
    bool GetActor(unsigned int, ZT_InvestigationActorFacts& rxFacts) const override
    {
        rxFacts = ZT_InvestigationActorFacts();
        rxFacts.bServerActor = rxFacts.bAlive = true;
        rxFacts.uAllegiance = 0x002DE7A1u;
        return true;
    }
    bool TriggerBrainReaction(unsigned int, unsigned int, bool) override { return true; }
    void GetSquads(std::vector<ZT_InvestigationSquadFacts>& raxOut) const override
    {
        ZT_InvestigationSquadFacts xSquad;
        xSquad.uGuid = 300;
        xSquad.uNumMembers = 2;
        xSquad.bActive = true;
        raxOut.push_back(xSquad);
    }
};

template <class T>
Bytes InvestigationWritten(T const& rxRecord)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxRecord.WriteToChunkStream(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

Bytes Tagged(unsigned char ucTag, Bytes const& rxRecord)
{
    Bytes xOut(1, ucTag);
    xOut.insert(xOut.end(), rxRecord.begin(), rxRecord.end());
    return xOut;
}

Bytes OldInvestigation(unsigned int uVersion)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    xOut << uVersion << 4u << 50u << 1.0f << 2.0f << 3.0f << 2.0f;
    xOut << 1u << 7u << 0u << 0u << 0u;   // one investigator and its retired 12 bytes
    if (uVersion < 13)
    {
        xOut << 0u;
        if (uVersion >= 8)
            xOut << 0u;
        if (uVersion >= 4)
            xOut << 1u << 9u << 0u << 0u;   // three retired lists: one word, none, none
    }
    xOut << 3u << 2u << 1 << 13;
    if (uVersion >= 6)
        xOut << 0 << 0u;
    if (uVersion >= 5)
        xOut << 0x10000u;
    if (uVersion >= 7)
        xOut << 0.0f << 0.0f << 0.0f;
    if (uVersion >= 11)
        xOut << false;
    if (uVersion >= 9)
        xOut << 5.0f;
    if (uVersion >= 12)
        xOut << false;
    if (uVersion >= 13)
        xOut << true;
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}
} // namespace
} // namespace Tolva_FuzzSeeds_Investigations_Local

void InvestigationRecords()
{
    using namespace Tolva_FuzzSeeds_Investigations_Local;
    SeedWorld xWorld;
    ZT_Investigation_World::Install(&xWorld);
    {
        ZT_Investigation_Manager xManager;
        xManager.AddInvestigationData(1, 50, Tolva_Vector_3{0, 0, 0}, 20, true, 0x10001u, 0.0f);
        if (ZT_InvestigationData* pxData = xManager.FindActorInvestigatingData(1))
        {
            pxData->AddNPCToInvestigation(2, true);
            Put(kszInvestigationHarness, "seed_investigation_v18", Tagged(0, InvestigationWritten(*pxData)));
        }
        xManager.SetDeadBodySpotted(9, 1, Tolva_Vector_3{3, 0, 0}, 0.0f, false);
        xManager.SetSearchInvestigationPosition(Tolva_Vector_3{40, 0, 0});
        xManager.RegisterCombatMinorReaction(2, true);
        Bytes const xManagerBytes = InvestigationWritten(xManager);
        Put(kszInvestigationHarness, "seed_manager_v12", Tagged(1, xManagerBytes));
        Put(kszInvestigationHarness, "seed_manager_cut_short",
            Tagged(1, Bytes(xManagerBytes.begin(), xManagerBytes.begin() + xManagerBytes.size() / 2)));
    }
    Put(kszInvestigationHarness, "seed_investigation_v13", Tagged(0, OldInvestigation(13)));
    Put(kszInvestigationHarness, "seed_investigation_v7", Tagged(0, OldInvestigation(7)));
    Bytes xPast = OldInvestigation(13);
    xPast[28] = 0xFF;   // the investigator count's low byte: past the bytes
    xPast[31] = 0x7F;
    Put(kszInvestigationHarness, "seed_count_past_bytes", Tagged(0, xPast));
    ZT_Investigation_World::Install(nullptr);
}
} // namespace Tolva_FuzzSeeds
