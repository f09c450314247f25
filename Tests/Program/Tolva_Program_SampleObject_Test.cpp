// The sample level's game object as the game reads it (the game's classes
// and static-message types registered as tamber4 registers them): the
// class-0x0002 record makes the game's physical object, the trigger's block
// holds the set-health message with the game's payload, and when the
// trigger's time passes the message reaches the object.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "StandIn/Foundation/NS_Bundle.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimelineTrigger.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tools/ContentBuilder/tamber4_object_samples.h"
#include "Tests/Program/Tolva_Program_LevelRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Tolva_Program_SampleObject_Test_Local
{
namespace O = Tamber4_ObjectSamples;

// The level's records of the object and its trigger become entities of the
// registered classes; the rest of the level is passed over.
std::vector<Tolva_Entity_Server*> g_apxMade;
bool MakeObjectAndTrigger(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_Program_LevelRecords::MakeIfWanted(
        rxHeader, rxStream, [](unsigned int uGuid) { return uGuid == O::kuObjectGuid || uGuid == O::kuTimelineGuid; }, g_apxMade);
}

struct Delivered
{
    unsigned short usID;
    unsigned int uTarget, uSender;
    ZT_Message_PhysicalObject_SetHealth xPayload;
};
std::vector<Delivered> g_axDelivered;
// Watches what reaches the server entities and lets the engine deliver it.
bool WatchDelivery(Tolva_Message const* pxMessage)
{
    Delivered xSeen{pxMessage->usMsgID, pxMessage->uTargetGuid, pxMessage->uEntityGuid, {}};
    if (pxMessage->pData && pxMessage->uDataSize >= sizeof xSeen.xPayload)
        std::memcpy(&xSeen.xPayload, pxMessage->pData, sizeof xSeen.xPayload);
    g_axDelivered.push_back(xSeen);
    return false;
}
bool AnyMessage(Tolva_Message const*) { return true; }

TEST(Tolva_Program_SampleObject, TheTriggerSetsTheGameObjectsHealth)
{
    NS::Bundle::SetMainBundleResourcePath(TOLVA_TAMBER4_CONTENT);
    Tolva_FileAccess::Initialise();
    Tolva_Network::Initialise(false, true, &AnyMessage, &AnyMessage, 1, 1, 1, nullptr);
    Tolva_EntityClass_Registry::Initialise();
    Tolva_StaticMessage_System::Initialise();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &MakeObjectAndTrigger);
    ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx"));

    // The game's class serves 0x0002.
    Tolva_EntityClass_Registration_Server const* pxObjects = Tolva_EntityClass_Registry::GetServerRegistration(O::kusObjectClass);
    ASSERT_NE(pxObjects, nullptr);
    EXPECT_EQ(pxObjects->pfnCreate, &ZT_ServerEntity_PhysicalObject::Create);
    auto* const pxObject =
        static_cast<Tolva_ServerEntity_PhysicalObject*>(Tolva_Entity_Server::s_xList.FindEntity(O::kuObjectGuid, true));
    auto* const pxTimeline =
        static_cast<Tolva_ServerEntity_TimelineTrigger*>(Tolva_Entity_Server::s_xList.FindEntity(O::kuTimelineGuid, true));
    ASSERT_NE(pxObject, nullptr);
    ASSERT_NE(pxTimeline, nullptr);
    EXPECT_EQ(pxObject->GetClassID(), O::kusObjectClass);
    EXPECT_EQ(pxTimeline->GetClassID(), Tolva_ServerEntity_TimelineTrigger::kusClassID);
    EXPECT_FLOAT_EQ(pxObject->GetHealth(), O::kfHealth);
    EXPECT_FLOAT_EQ(pxObject->GetMaxHealth(), O::kfMaxHealth);

    // Nothing before the trigger's time; the message once it has passed.
    Tolva_Entity_System::s_pfnProjectDeliverMessageToServerEntity = &WatchDelivery;
    g_axDelivered.clear();
    pxTimeline->SetTimer(O::kfSetHealthTime - 0.5f);
    EXPECT_TRUE(g_axDelivered.empty());
    pxTimeline->SetTimer(O::kfSetHealthTime + 0.5f);
    Tolva_Entity_System::s_pfnProjectDeliverMessageToServerEntity = nullptr;
    ASSERT_EQ(g_axDelivered.size(), 1u);
    Delivered const& rxSetHealth = g_axDelivered[0];
    EXPECT_EQ(rxSetHealth.usID, O::kusMsgSetHealth);
    EXPECT_EQ(rxSetHealth.uTarget, O::kuObjectGuid);
    EXPECT_EQ(rxSetHealth.uSender, O::kuTimelineGuid);
    EXPECT_FLOAT_EQ(rxSetHealth.xPayload.m_fValue, O::kfHealthFactor);
    EXPECT_EQ(rxSetHealth.xPayload.m_iMode, O::kiSetHealthMode);
    EXPECT_EQ(rxSetHealth.xPayload.m_uDamageTypeHash, 0u);
    EXPECT_EQ(rxSetHealth.xPayload.m_uSourceGuid, O::kuNoGuid);
    EXPECT_FALSE(rxSetHealth.xPayload.m_bNotForPlayers);

    for (Tolva_Entity_Server* pxMade : g_apxMade)
        delete pxMade;
    g_apxMade.clear();
    Tolva_StaticMessage_System::Shutdown();
    Tolva_EntityClass_Registry::Shutdown();
    Tolva_Network::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_FileAccess::Shutdown();
}
} // namespace Tolva_Program_SampleObject_Test_Local
