// The sample level's interaction, search and look-at triggers as the game
// reads them: each hand-written record makes the game's server entity of
// its class (the game's classes registered as tamber4 registers them) with
// the fields the builder meant, and the create data each writes make its
// client half.
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ClientEntity_SearchTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_LookAtTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_SearchTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/ZT_EntityClasses.h"
#include "StandIn/Foundation/NS_Bundle.h"
#include "Tests/Program/Tolva_Program_LevelEntities.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tools/ContentBuilder/tamber4_container_samples.h"
#include "Tools/ContentBuilder/tamber4_search_damage_samples.h"
#include "Tools/ContentBuilder/tamber4_trigger_samples.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Tolva_Program_SampleTriggers_Test_Local
{
namespace S = Tamber4_TriggerSamples;

using Tolva_Program_LevelEntities::AnyMessage;
using Tolva_Program_LevelEntities::Made;

// Runs one server-to-client round trip in memory: the server entity writes its create data, and
// the client entity reads the same bytes back. The caller constructs the client and passes it by
// reference, so its fields can be checked after the call. The result is the client's own verdict
// on the read.
template <class TClient>
bool ClientReads(Tolva_Entity_Server const& rxServer, TClient& rxClient)
{
    Tolva_Chunk_Memory_Stream xCreate(1024u);
    rxServer.WriteToClientCreateStream(xCreate);
    // The write position doubles as the length, so the reader is given only the bytes the server
    // wrote and not the rest of the 1024. If the server wrote 80 bytes, xIn would span 80. xCreate
    // stays in scope until the read is done.
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xCreate.GetBuffer()), xCreate.GetPosition());
    return rxClient.ReadFromClientCreateStream(xIn);
}

TEST(Tolva_Program_SampleTriggers, TheTriggersAreTheGamesWithTheBuildersFields)
{
    // The content path comes first because the level is later loaded by a relative name.
    NS::Bundle::SetMainBundleResourcePath(TOLVA_TAMBER4_CONTENT);
    Tolva_FileAccess::Initialise();
    Tolva_Network::Initialise(false, true, &AnyMessage, &AnyMessage, 1, 1, 1, nullptr);
    // The registry has to be up before the game's classes are registered in it, and both must
    // precede the load, which makes entities by class.
    Tolva_EntityClass_Registry::Initialise();
    ZT_EntityClasses::Register();
    // The wanted guids and the entity chunk handler are set before the load, since the handler
    // makes the entities while the file is being read. A guid looked up with Made further down
    // needs to be in this list.
    Tolva_Program_LevelEntities::Want({S::kuInteractionGuid, S::kuLookAtGuid, Tamber4_SearchDamageSamples::kuSearchTriggerGuid});
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &Tolva_Program_LevelEntities::Make);
    ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx"));

    auto* const pxInteraction = Made<ZT_ServerEntity_InteractionTrigger>(S::kuInteractionGuid);
    auto* const pxLookAt = Made<ZT_ServerEntity_LookAtTrigger>(S::kuLookAtGuid);
    // These are assertions rather than expectations because the pointers are dereferenced from
    // here on.
    ASSERT_NE(pxInteraction, nullptr);
    ASSERT_NE(pxLookAt, nullptr);
    EXPECT_TRUE(pxInteraction->GetFlags() & Tolva_ServerEntity_VolumeTrigger::kuFlagClientSide);
    ZT_InteractionInfo const& rxFirst = pxInteraction->GetInteractions()[0];
    EXPECT_EQ(rxFirst.uTargetGuid, Tamber4_ContainerSamples::kuPropGuid);
    EXPECT_EQ(rxFirst.iType, 10);
    EXPECT_TRUE(ZT_Interaction::IsSearchText(rxFirst.uTextString));
    // The second slot's text is zero, so the record's search text sits in the first slot alone.
    EXPECT_EQ(pxInteraction->GetInteractions()[1].uTextString, 0u);
    EXPECT_TRUE(pxInteraction->Contains(Tolva_Vector_3(4.0f, -1.0f, 6.0f))) << "around the prop";
    EXPECT_FALSE(pxLookAt->IsFirstPlayerOnly());
    EXPECT_FALSE(pxLookAt->IsSecondPlayerOnly());
    EXPECT_FLOAT_EQ(pxLookAt->GetSettings().fLookTime, 1.0f);
    EXPECT_EQ(pxLookAt->GetSettings().uMode, 1u);

    {
        // The client's guid is offset by 100 to keep it distinct from its server half's. The inner
        // block destroys both clients before the teardown below.
        ZT_ClientEntity_InteractionTrigger xInteractionClient(ZT_Interaction::kusClassID, S::kuInteractionGuid + 100u);
        EXPECT_TRUE(ClientReads(*pxInteraction, xInteractionClient));
        EXPECT_EQ(xInteractionClient.GetInteractions()[0].uTargetGuid, Tamber4_ContainerSamples::kuPropGuid);
        ZT_ClientEntity_LookAtTrigger xLookAtClient(ZT_ServerEntity_LookAtTrigger::kusClassID, S::kuLookAtGuid + 100u);
        EXPECT_TRUE(ClientReads(*pxLookAt, xLookAtClient));
        // The distance is checked on the client half only, after the create data has been read.
        EXPECT_FLOAT_EQ(xLookAtClient.GetMaxDistance(), 60.0f);
    }

    // The search trigger: an interaction trigger searching the prop, with
    // its client half (which runs the search).
    auto* const pxSearch = Made<ZT_ServerEntity_SearchTrigger>(Tamber4_SearchDamageSamples::kuSearchTriggerGuid);
    ASSERT_NE(pxSearch, nullptr);
    EXPECT_TRUE(pxSearch->GetFlags() & Tolva_ServerEntity_VolumeTrigger::kuFlagClientSide);
    EXPECT_EQ(pxSearch->GetInteractions()[0].uTargetGuid, Tamber4_ContainerSamples::kuPropGuid);
    EXPECT_TRUE(ZT_Interaction::IsSearchText(pxSearch->GetInteractions()[0].uTextString));
    EXPECT_FLOAT_EQ(pxSearch->GetSearchDuration(), Tamber4_SearchDamageSamples::kfSearchDuration);
    // Options are checked in both states, 1 off and 2 and 3 on, so a record with all of them set
    // or all clear would fail.
    EXPECT_FALSE(pxSearch->GetSearchOption(1));
    EXPECT_TRUE(pxSearch->GetSearchOption(2) && pxSearch->GetSearchOption(3));
    {
        unsigned int const uClientGuid = Tamber4_SearchDamageSamples::kuSearchTriggerGuid + 100u;
        ZT_ClientEntity_SearchTrigger xSearchClient(ZT_ClientEntity_SearchTrigger::kusClassID, uClientGuid);
        EXPECT_TRUE(ClientReads(*pxSearch, xSearchClient));
        EXPECT_EQ(xSearchClient.GetInteractions()[0].uTargetGuid, Tamber4_ContainerSamples::kuPropGuid);
        EXPECT_FLOAT_EQ(xSearchClient.GetSearchDuration(), Tamber4_SearchDamageSamples::kfSearchDuration);
    }

    // The entities go first, while the registry and network they were made under are still up. The
    // systems then close with file access last, as it was the first opened. This state is global,
    // so a later test in the same process can initialise it afresh.
    Tolva_Program_LevelEntities::Clear();
    Tolva_EntityClass_Registry::Shutdown();
    Tolva_Network::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_FileAccess::Shutdown();
}
} // namespace Tolva_Program_SampleTriggers_Test_Local
