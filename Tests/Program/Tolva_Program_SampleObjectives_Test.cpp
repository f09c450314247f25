// The sample level's objectives as the game reads them (the game's classes
// and static-message types registered as tamber4 registers them): the
// class-0x803E records make the game's objectives (neither a challenge), the
// class-9 records the game's markers (the level's first marker too), and
// the timeline readies both objectives at its first time and completes them
// at its second.
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ObjectiveMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ServerEntity_Objective.h"
#include "StandIn/Foundation/NS_Bundle.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimelineTrigger.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tools/ContentBuilder/tamber4_level_samples.h"
#include "Tools/ContentBuilder/tamber4_objective_samples.h"
#include "Tests/Program/Tolva_Program_LevelRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tolva_Program_SampleObjectives_Test_Local
{
namespace O = Tamber4_ObjectiveSamples;

// The stream handler is registered as a plain function and has no test object to write to, so the
// entities it makes are collected here. The test owns them: it deletes each one and empties the
// list before it ends.
std::vector<Tolva_Entity_Server*> g_apxMade;
bool MakeObjectives(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    auto const Wanted = [](unsigned int uGuid) {
        // Both ends of the range count, so the guids from the first objective up to the timeline
        // must hold nothing but this sample's objectives, markers and timeline. The level's own
        // marker is let in by its separate guid.
        return (uGuid >= O::kuFirstObjectiveGuid && uGuid <= O::kuTimelineGuid) || uGuid == Tamber4_LevelSamples::kuMarkerGuid;
    };
    return Tolva_Program_LevelRecords::MakeIfWanted(rxHeader, rxStream, Wanted, g_apxMade);
}
bool AnyMessage(Tolva_Message const*) { return true; }

TEST(Tolva_Program_SampleObjectives, TheTimelineReadiesAndCompletesTheObjectives)
{
    NS::Bundle::SetMainBundleResourcePath(TOLVA_TAMBER4_CONTENT);
    Tolva_FileAccess::Initialise();
    Tolva_Network::Initialise(false, true, &AnyMessage, &AnyMessage, 1, 1, 1, nullptr);
    Tolva_EntityClass_Registry::Initialise();
    Tolva_StaticMessage_System::Initialise();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &MakeObjectives);
    ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx"));
    // One objective and one marker per index, plus the timeline and the level's marker: with two
    // objectives that makes 2 * 2 + 2 = 6. A record skipped or made twice stops the test here,
    // before the lookups by guid.
    ASSERT_EQ(g_apxMade.size(), 2 * O::kuObjectives + 2);

    std::vector<ZT_ServerEntity_Objective*> apxObjectives;
    for (unsigned int u = 0; u < O::kuObjectives; ++u)
    {
        // The dynamic cast is itself a check: it gives null if the record was made as some other
        // class than the game's objective.
        auto* const pxObjective = dynamic_cast<ZT_ServerEntity_Objective*>(Tolva_Entity_Server::s_xList.FindEntity(O::kuFirstObjectiveGuid + u, true));
        ASSERT_NE(pxObjective, nullptr);
        EXPECT_FALSE(pxObjective->IsChallenge());
        EXPECT_EQ(O::kuFirstMarkerGuid + u, pxObjective->GetMarker(0));
        EXPECT_EQ(TOLVA_OBJECTIVE_STATE_PENDING, pxObjective->GetState());
        // Called once the whole level file has been read, and before the timeline first moves. The
        // checks above it therefore see the state the record alone gave.
        pxObjective->PostLoadInitialise();
        apxObjectives.push_back(pxObjective);
        auto* const pxMarker = dynamic_cast<ZT_ServerEntity_ObjectiveMarker*>(Tolva_Entity_Server::s_xList.FindEntity(O::kuFirstMarkerGuid + u, true));
        ASSERT_NE(pxMarker, nullptr);
        EXPECT_FLOAT_EQ(O::kfMarkerRange, pxMarker->GetRange());
    }
    EXPECT_NE(dynamic_cast<ZT_ServerEntity_ObjectiveMarker*>(Tolva_Entity_Server::s_xList.FindEntity(Tamber4_LevelSamples::kuMarkerGuid, true)),
              nullptr);

    auto* const pxTimeline = static_cast<Tolva_ServerEntity_TimelineTrigger*>(Tolva_Entity_Server::s_xList.FindEntity(O::kuTimelineGuid, true));
    ASSERT_NE(pxTimeline, nullptr);
    // The markers stay on until their objectives complete.
    struct Step
    {
        // One stop of the timeline: the time to set, then the state and marker activity expected
        // of every objective there.
        float fTime;
        unsigned int uState;
        bool bMarkersOn;
    };
    // The steps share one timeline and each starts from the state the last one left, so their
    // times must rise. The half seconds keep clear of the exact trigger times; a ready time of 2
    // would be tested at 1.5 and 2.5. The second step also needs the completion to lie more than
    // half a second after the readying.
    Step const axSteps[] = {{O::kfReadyTime - 0.5f, TOLVA_OBJECTIVE_STATE_PENDING, true},
                            {O::kfReadyTime + 0.5f, TOLVA_OBJECTIVE_STATE_READY, true},
                            {O::kfCompleteTime + 0.5f, TOLVA_OBJECTIVE_STATE_COMPLETE, false}};
    for (Step const& rxStep : axSteps)
    {
        SCOPED_TRACE(rxStep.fTime);
        // No entity update runs between this call and the checks, so the messages due by the new
        // time have to take effect within it.
        pxTimeline->SetTimer(rxStep.fTime);
        for (ZT_ServerEntity_Objective const* pxObjective : apxObjectives)
            EXPECT_EQ(rxStep.uState, pxObjective->GetState());
        for (unsigned int u = 0; u < O::kuObjectives; ++u)
            EXPECT_EQ(rxStep.bMarkersOn, Tolva_Entity_Server::s_xList.FindEntity(O::kuFirstMarkerGuid + u, true)->IsEntityActive()) << u;
    }

    // The entities go while the systems they were made under are still up. The pointers in
    // apxObjectives refer to these same entities and own nothing.
    for (Tolva_Entity_Server* pxMade : g_apxMade)
        delete pxMade;
    // The list outlives the test body, so leftover pointers would dangle and upset the count if
    // the test were repeated in one process.
    g_apxMade.clear();
    Tolva_StaticMessage_System::Shutdown();
    Tolva_EntityClass_Registry::Shutdown();
    Tolva_Network::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_FileAccess::Shutdown();
}
} // namespace Tolva_Program_SampleObjectives_Test_Local
