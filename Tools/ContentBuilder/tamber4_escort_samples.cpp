/*
 * Writes an escort scene and checks it afterwards: a soldier that runs the cover tree, a VIP that
 * walks to a tactical node and a follower, all in one squad, with a goal volume at the
 * destination. Write puts the trees ahead of the soldiers that name them by hash. Check reloads
 * the level and counts the soldiers and the squad in file-level counters. HasTrees looks at trees
 * already loaded and relies on RegisterRecordKinds having supplied the creators for these record
 * types.
 */
#include "Tools/ContentBuilder/tamber4_escort_samples.h"

#include "Tools/ContentBuilder/tamber4_markup_samples.h"
#include "Tools/ContentBuilder/tamber4_tactical_samples.h"

#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_squad_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Managers/Kovo_BehaviourParams_BTM_Base.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_BehaviourTrees.h"
#include "Project/Kovo/Core/Kovo_MetaValue.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <memory>
#include <vector>

namespace Tamber4_EscortSamples
{
namespace
{
// The phases' trees, in the cover record's order: enter, exit, second,
// third, fifth, fourth.
constexpr char const* kaszPhaseTrees[kuPhases] = {"sample_cover_enter", "sample_cover_exit",  "sample_cover_second",
                                                  "sample_cover_third", "sample_cover_fifth", "sample_cover_fourth"};

// The game's cover manager record (type 2000): u32 version 0, the
// composite base record, the six phase tree hashes, the cover point.
class CoverRecord final : public Kovo_BehaviourParams_BTM_Base
{
public:
    static constexpr unsigned int kuTypeID = 2000;
    CoverRecord()
        : Kovo_BehaviourParams_BTM_Base(kuTypeID, kuTypeID), m_xCoverPoint(Tolva_Any_Type(Tolva_Guid_Wrapper{}), Kovo_MetaValue::kuLiteral)
    {
    }
    // Takes the fields in the order WriteToChunkStream puts them out. A failure at any step
    // returns false and leaves the fields read so far changed, so a record that failed should not
    // be used.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        unsigned int uVersion = 0;
        if (StartRecord(rxStream, 0, uVersion) != READ_ON || !Kovo_BehaviourParams_BTM_Base::ReadFromChunkStream(rxStream))
            return false;
        Tolva_RecordReader xIn(rxStream);
        for (unsigned int& ruTree : m_auTrees)
            if (!xIn.Read(ruTree))
                return false;
        return m_xCoverPoint.ReadFromRecord(xIn);
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << 0u;
        Kovo_BehaviourParams_BTM_Base::WriteToChunkStream(rxStream);
        for (unsigned int const uTree : m_auTrees)
            rxStream << uTree;
        m_xCoverPoint.WriteToChunkStream(rxStream);
    }
    // Phase tree hashes by position, zero until MakeCoverTree or a read fills them. HasTrees
    // compares them slot by slot with kaszPhaseTrees.
    unsigned int m_auTrees[kuPhases] = {};
    Kovo_MetaValue m_xCoverPoint;
};

// The game's follow-VIP record (type 1085, node 1086): u32 version 2, the
// action base record, bool stop on threat.
class FollowRecord final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1085;
    static constexpr unsigned int kuNodeType = 1086;
    FollowRecord() : Kovo_BehaviourParams_BTA_Base(kuTypeID, kuNodeType) {}
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        unsigned int uVersion = 0;
        // StartActionRecord takes in both the version and the action base, the counterpart of the
        // version and WriteBaseRecord in the writer, so just the flag is left to read. Any version
        // other than 2 is refused, as no other layout is handled.
        if (StartActionRecord(rxStream, 2, uVersion) != READ_ON || uVersion != 2)
            return false;
        Tolva_RecordReader xIn(rxStream);
        return xIn.ReadBool(m_bStopOnThreat);
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << 2u;
        WriteBaseRecord(rxStream);
        rxStream << m_bStopOnThreat;
    }
    bool m_bStopOnThreat = false;
};

// The game's VIP move-to record (type 1080, node 1081): u32 version 1, the
// action base record, the meta destination, a bool and an f32 the node
// does not use (false, 1.0).
class VIPMoveToRecord final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1080;
    static constexpr unsigned int kuNodeType = 1081;
    VIPMoveToRecord()
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, kuNodeType), m_xDestination(Tolva_Any_Type(Tolva_Vector_3()), Kovo_MetaValue::kuLiteral)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        unsigned int uVersion = 0;
        if (StartActionRecord(rxStream, 1, uVersion) != READ_ON || uVersion != 1)
            return false;
        Tolva_RecordReader xIn(rxStream);
        // && runs left to right, so the fields are taken in the order they were written and the
        // first failed read skips the rest.
        return m_xDestination.ReadFromRecord(xIn) && xIn.ReadBool(m_bSecond) && xIn.Read(m_fThird);
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << 1u;
        WriteBaseRecord(rxStream);
        m_xDestination.WriteToChunkStream(rxStream);
        rxStream << m_bSecond << m_fThird;
    }
    Kovo_MetaValue m_xDestination;
    bool m_bSecond = false;
    float m_fThird = 1.0f;
};

// The tactical node the VIP walks to.
Tolva_Vector_3 VIPDestination()
{
    // Shared by the VIP's move-to and the goal volume in Write, so moving the node moves both. The
    // height is fixed at 0.
    return Tolva_Vector_3(Tamber4_TacticalSamples::kafNodeX[kuVIPGoalNode], 0.0f, Tamber4_TacticalSamples::kfNodeZ);
}

// A phase: an idle of the phase time, then success.
Kovo_BehaviourTree* MakePhaseTree(char const* szName)
{
    // An idle alone would run for ever; the timer around it ends the phase after kfPhaseTime.
    auto* pxIdle = new Kovo_BehaviourParams_BTD_Timer();
    pxIdle->m_xDuration = Kovo_MetaValue::MakeLiteral(kfPhaseTime);
    pxIdle->LinkChild(new Kovo_BehaviourParams_BTA_Idle());
    auto* pxTree = new Kovo_BehaviourTree(Tolva_GetHashID(szName));
    pxTree->AdoptNodes(pxIdle);
    return pxTree;
}

Kovo_BehaviourTree* MakeCoverTree()
{
    auto* pxCover = new CoverRecord();
    // A hash's slot says which phase it is: slot 0 is enter, slot 4 the fifth phase and slot 5 the
    // fourth, so kaszPhaseTrees must not be put in number order.
    for (unsigned int u = 0; u < kuPhases; ++u)
        pxCover->m_auTrees[u] = Tolva_GetHashID(kaszPhaseTrees[u]);
    pxCover->m_xCoverPoint = Kovo_MetaValue(Tolva_Any_Type(Tolva_Guid_Wrapper{kuCoverPointGuid}), Kovo_MetaValue::kuLiteral);
    auto* pxTree = new Kovo_BehaviourTree(Tolva_GetHashID(kszCoverTree));
    pxTree->AdoptNodes(pxCover);
    return pxTree;
}

Kovo_BehaviourTree* MakeFollowTree()
{
    auto* pxTree = new Kovo_BehaviourTree(Tolva_GetHashID(kszFollowTree));
    pxTree->AdoptNodes(new FollowRecord());
    return pxTree;
}

// The VIP's: a phase time's idle (the level's volumes finish loading after
// the soldiers' brains start), its move-to (a failure passed over), then
// an idle for ever.
Kovo_BehaviourTree* MakeVIPTree()
{
    auto* pxWait = new Kovo_BehaviourParams_BTD_Timer();
    pxWait->m_xDuration = Kovo_MetaValue::MakeLiteral(kfPhaseTime);
    pxWait->LinkChild(new Kovo_BehaviourParams_BTA_Idle());
    auto* pxMove = new VIPMoveToRecord();
    pxMove->m_xDestination = Kovo_MetaValue(Tolva_Any_Type(VIPDestination()), Kovo_MetaValue::kuLiteral);
    // A failed step would end the serial manager before the closing idle, so the move is wrapped
    // to report success either way.
    auto* pxWalk = new Kovo_BehaviourParams_BTD_AlwaysSucceed();
    pxWalk->LinkChild(pxMove);
    auto* pxSteps = new Kovo_BehaviourParams_BTM_Serial();
    pxSteps->LinkChild(pxWait);
    pxSteps->LinkChild(pxWalk);
    pxSteps->LinkChild(new Kovo_BehaviourParams_BTA_Idle());
    auto* pxTree = new Kovo_BehaviourTree(Tolva_GetHashID(kszVIPTree));
    pxTree->AdoptNodes(pxSteps);
    return pxTree;
}

void WriteTrees(Tolva_Chunk_Stream& out)
{
    out.WriteChunk_Start(static_cast<int>(Kovo_Chunk_BehaviourTrees::kuChunkID), 0, 0);
    // The count comes ahead of the trees, so kuTrees must equal what follows: the cover tree, one
    // for each of the six phases, the follower's and the VIP's, nine in all. A new tree here needs
    // the constant raised too.
    out << static_cast<int>(kuTrees);
    // The Make functions return a tree the caller owns; each temporary unique_ptr deletes its tree
    // at the end of the statement, once it is written.
    std::unique_ptr<Kovo_BehaviourTree>(MakeCoverTree())->WriteToChunkStream(out);
    for (char const* const szPhase : kaszPhaseTrees)
        std::unique_ptr<Kovo_BehaviourTree>(MakePhaseTree(szPhase))->WriteToChunkStream(out);
    std::unique_ptr<Kovo_BehaviourTree>(MakeFollowTree())->WriteToChunkStream(out);
    std::unique_ptr<Kovo_BehaviourTree>(MakeVIPTree())->WriteToChunkStream(out);
    out.WriteChunk_End();
}

// Results of one run of Check: the stream handler is passed as a plain function, so its counts
// have to live outside it.
unsigned int s_uEscortSoldiers = 0;
unsigned int s_uEscortSquads = 0;

// Entities that are not part of the escort are passed over with true; false means that a record
// could not be read.
bool CountEscortRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    // The header's extra words hold the guid, then the class in the low 16 bits: 0x00018001 would
    // give class 0x8001, the soldier's.
    unsigned int const uGuid = rxHeader.m_auExtraWords[0];
    unsigned short const usClass = static_cast<unsigned short>(rxHeader.m_auExtraWords[1] & 0xFFFFu);
    // The range is half-open: with three soldiers, the guids kuCoverGuid to kuCoverGuid + 2 count.
    // The escort's soldiers therefore need consecutive guids from kuCoverGuid on, and the level's
    // other soldiers must stay outside that range.
    if (usClass == Tamber4_SoldierSamples::kusSoldierClass && uGuid >= kuCoverGuid && uGuid < kuCoverGuid + kuSoldiers)
        ++s_uEscortSoldiers;
    if (usClass == Tamber4_SquadSamples::kusSquadClass && uGuid == kuSquadGuid)
        ++s_uEscortSquads;
    return true;
}

} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    WriteTrees(out);
    Tolva_Vector_3 const xVIP(kafVIP[0], kafVIP[1], kafVIP[2]);
    Tamber4_SoldierSamples::WriteSoldier(out, kuCoverGuid, kuSquadGuid, Tolva_Vector_3(5.5f, 0.0f, 11.6f), 0,
                                         Tolva_GetHashID(kszCoverTree));
    Tamber4_SoldierSamples::WriteSoldier(out, kuVIPGuid, kuSquadGuid, xVIP, Tolva_GetHashID(kszVIPBlueprint),
                                         Tolva_GetHashID(kszVIPTree));
    Tamber4_SoldierSamples::WriteSoldier(out, kuFollowerGuid, kuSquadGuid, xVIP - Tolva_Vector_3(0.0f, 0.0f, kfFollowerStart),
                                         Tolva_GetHashID(kszFollowerBlueprint),
                                         Tolva_GetHashID(kszFollowTree));
    Tamber4_SquadSamples::WriteSquad(out, kuSquadGuid, kuCoverGuid, kuSoldiers);
    Tolva_Vector_3 const xGoal = VIPDestination();
    // The box is 2 m by 2 m, centred on the goal in x and z; in height it runs from 3 m below to 1
    // m above the zero level.
    Tamber4_MarkupSamples::WriteGoalVolume(out, kuGoalVolumeGuid,
                                           Tolva_Bounding_Box(xGoal.x - 1.0f, xGoal.x + 1.0f, -3.0f, 1.0f, xGoal.z - 1.0f, xGoal.z + 1.0f), true);
}

// Both id arguments are ignored, since each record's constructor sets its own ids. This must run
// before trees with these types are read, so that the reader has a creator to build them with.
void RegisterRecordKinds()
{
    Kovo_BehaviourParams::RegisterCreator(CoverRecord::kuTypeID, [](unsigned int, unsigned int) -> Kovo_BehaviourParams* {
        return new CoverRecord();
    });
    Kovo_BehaviourParams::RegisterCreator(FollowRecord::kuTypeID, [](unsigned int, unsigned int) -> Kovo_BehaviourParams* {
        return new FollowRecord();
    });
    Kovo_BehaviourParams::RegisterCreator(VIPMoveToRecord::kuTypeID, [](unsigned int, unsigned int) -> Kovo_BehaviourParams* {
        return new VIPMoveToRecord();
    });
}

int Check()
{
    // Clears every handler so that entity chunks alone are acted on. Handlers the caller had
    // registered stay gone afterwards, as the list is cleared again at the end.
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &CountEscortRecord);
    // The counters outlive a call, so without this a second Check would count the same soldiers on
    // top of the first run's.
    s_uEscortSoldiers = s_uEscortSquads = 0;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    // A failed load gives false whatever was counted. Exact equality also rejects duplicates: four
    // soldiers or two squads fail.
    bool const bOk = bLoaded && s_uEscortSoldiers == kuSoldiers && s_uEscortSquads == 1;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (%u soldiers, %u squads)",
                                 bOk ? "has its cover user and escort" : "DOES NOT have its cover user and escort", s_uEscortSoldiers,
                                 s_uEscortSquads);
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}

// Whether the loaded cover tree names its phases and cover point, and the
// follower's tree holds its action.
bool HasTrees()
{
    Kovo_BehaviourTree const* const pxCover = Kovo_BehaviourTree_System::GetBT(Tolva_GetHashID(kszCoverTree));
    Kovo_BehaviourTree const* const pxFollow = Kovo_BehaviourTree_System::GetBT(Tolva_GetHashID(kszFollowTree));
    // The root is known only by its base type, so its type id is checked before the cast. The cast
    // also needs that id to have been created as a CoverRecord, which RegisterRecordKinds
    // arranges.
    auto const* const pxRecord = pxCover && pxCover->GetRootParams() && pxCover->GetRootParams()->GetTypeID() == CoverRecord::kuTypeID
                                     ? static_cast<CoverRecord const*>(pxCover->GetRootParams())
                                     : nullptr;
    if (!pxRecord || !pxFollow || !pxFollow->GetRootParams() || pxFollow->GetRootParams()->GetTypeID() != FollowRecord::kuTypeID)
        return false;
    Tolva_Guid_Wrapper const* const pxPoint = pxRecord->m_xCoverPoint.GetValue().GetValuePointer<Tolva_Guid_Wrapper>();
    // Starts from the cover point's guid; the loop can then only turn it false, needing each slot
    // to match its name's hash and that phase's tree to be loaded as well.
    bool bPhases = pxPoint && pxPoint->m_uGuid == kuCoverPointGuid;
    for (unsigned int u = 0; u < kuPhases; ++u)
        bPhases = bPhases && pxRecord->m_auTrees[u] == Tolva_GetHashID(kaszPhaseTrees[u]) &&
                  Kovo_BehaviourTree_System::GetBT(pxRecord->m_auTrees[u]);
    return bPhases;
}
} // namespace Tamber4_EscortSamples
