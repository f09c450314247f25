// The tagging neighbours' default answers from a real client actor.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tag.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tagging_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Identifiers.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Writer.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zt_tagging_worldanswers_test
{
typedef ZT_Tagging_Neighbours::Target Target;

class TaggingWorldAnswers : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        ZT_Tagging_Neighbours::Set(nullptr);
        ZT_Actor_Tagging_System::Test_Reset();
    }
    void TearDown() override
    {
        ZT_Actor_Tagging_System::Test_Reset();
        m_pxActor.reset();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    std::unique_ptr<ZT_ClientEntity_Actor> m_pxActor;
};

TEST_F(TaggingWorldAnswers, ARealClientActorIsFoundFlaggedAndGetsItsFocusLines)
{
    constexpr unsigned int kuGuid = 12401;
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    EXPECT_EQ(rxN.FindTarget(kuGuid), nullptr);
    m_pxActor.reset(new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, kuGuid));
    m_pxActor->InitialiseHealth(100.0f);
    m_pxActor->TeleportTo(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Matrix_3x3());
    Target xTarget;
    ASSERT_TRUE(rxN.FindTarget(kuGuid, xTarget));
    EXPECT_EQ(xTarget.eKind, Target::Kind::Actor);
    EXPECT_FLOAT_EQ(xTarget.fHealth, 100.0f);
    EXPECT_FLOAT_EQ(xTarget.xPosition.y, 2.0f);
    // The batch facts answer as FindTarget does, a missing guid not found.
    unsigned int const auGuids[2] = {kuGuid, kuGuid + 1};
    ZT_Tagging_Neighbours::TagFacts axFacts[2];
    rxN.GatherTagFacts(auGuids, 2, axFacts);
    EXPECT_TRUE(axFacts[0].bFound && axFacts[0].bRenderable);
    EXPECT_EQ(axFacts[0].eKind, Target::Kind::Actor);
    EXPECT_FLOAT_EQ(axFacts[0].fHealth, 100.0f);
    EXPECT_FLOAT_EQ(axFacts[0].xPosition.z, 3.0f);
    EXPECT_FALSE(axFacts[1].bFound);
    // Its silhouette is its own animation, when it has one.
    std::vector<ZT_Tagging_Neighbours::SilhouetteDraw> axDraws;
    ZT_Tagging_Neighbours::SilhouetteRequest const axRequests[2] = {{kuGuid, 0xFFFFFFFFu}, {kuGuid + 1, 0xFFFFFFFFu}};
    rxN.ListSilhouettes(axRequests, 2, axDraws);
    ASSERT_EQ(axDraws.size(), m_pxActor->GetGameAnimation() ? 1u : 0u);
    for (ZT_Tagging_Neighbours::SilhouetteDraw const& rxDraw : axDraws)
        EXPECT_EQ(rxDraw.pxAnimation, m_pxActor->GetGameAnimation());
    std::vector<unsigned int> auActors;
    rxN.ListActors(auActors);
    EXPECT_EQ(auActors, std::vector<unsigned int>{kuGuid});
    // The tag flags live in the object's state.
    EXPECT_FALSE(rxN.GetFlag(kuGuid, ZT_Tag::kuIsTagged));
    rxN.SetFlag(kuGuid, ZT_Tag::kuIsTagged, true);
    EXPECT_TRUE(rxN.GetFlag(kuGuid, ZT_Tag::kuIsTagged));
    EXPECT_TRUE(m_pxActor->HasState(ZT_ClientEntity_PhysicalObject::kusStateTagged));
    rxN.SetFlag(kuGuid, ZT_Tag::kuIsTagged, false);
    EXPECT_FALSE(rxN.GetFlag(kuGuid, ZT_Tag::kuIsTagged));
    // No local player here: the actor's lines are its status and identity.
    ZT_Actor_Tagging_System xSystem(11120);
    xSystem.PrepareFocusInfo(kuGuid, false);
    EXPECT_TRUE(xSystem.IsFocusInfoReady(kuGuid));
    ASSERT_EQ(xSystem.GetNumFocusTargetLines(kuGuid), 2u);
    EXPECT_EQ(xSystem.FindFocusInfo(kuGuid)->axLines[0]->m_auTexts[0], 0xCF5924F9u);   // passive
    // The focus reveal's server: the game's installed handler and the
    // server's absolute time.
    Tolva_Network::MessageHandler const pfnSaved = Tolva_Network::GetProjectServerMessageHandler();
    Tolva_Network::SetProjectServerMessageHandler(nullptr);
    EXPECT_FALSE(rxN.HasServerMessageHandler());
    Tolva_Network::SetProjectServerMessageHandler([](Tolva_Message const*) { return false; });
    EXPECT_TRUE(rxN.HasServerMessageHandler());
    Tolva_Network::SetProjectServerMessageHandler(pfnSaved);
    EXPECT_EQ(rxN.GetServerTime(), Tolva_Timers::GetServerAbsoluteTime());
    // Without a local player's actor nothing is asked of the view.
    EXPECT_FALSE(rxN.GetLocalPlayer().bActor);
    Tolva_Vector_3 xAt;
    EXPECT_FALSE(rxN.GetLocalActorPosition(xAt));
}

// An item type for the store: published, of that meta type and slot, with
// its text page and long name.
Tolva_Blueprint& ItemType(unsigned int uHash, int iMetaType, int iSlot, int iComponents, unsigned int uPage, unsigned int uName)
{
    Tolva_Blueprint& rxBP = tolva_testblueprints::Add(ZT_ItemTypeStore::kuItemBlueprintType, uHash);
    tolva_testblueprints::Set(rxBP, ZT_ItemTypeStore::kuPublishedHash, true);
    tolva_testblueprints::Set(rxBP, ZT_ItemType::kuMetaTypeHash, iMetaType);
    tolva_testblueprints::Set(rxBP, ZT_ItemType::kuSlotHash, iSlot);
    tolva_testblueprints::Set(rxBP, ZT_ItemType::kuComponentsHash, iComponents);
    tolva_testblueprints::Set(rxBP, 0x5966E98Eu, uPage);
    tolva_testblueprints::Set(rxBP, 0x573CCDEDu, uName);
    return rxBP;
}

// A soldier's focus details are its own: the weapon in its first slot by
// the item type's name, the items its body is known to carry with their
// counts and texts, its booby trap and knocked-out flag; a trap's
// planter is its owner while that actor is there.
TEST_F(TaggingWorldAnswers, TheFocusDetailsAreTheActorsWeaponsCarriedItemsAndTheTrapsPlanter)
{
    constexpr unsigned int kuGuid = 12411, kuRifle = 0xD531DF0Du, kuRounds = 0xA2000010u, kuMedkit = 0xA2000030u;
    ItemType(kuRifle, ZT_ITEMMETATYPE_ACTIVE, 0, ZT_ITEMCOMPONENT_FIREARM, 0x1001u, 0x2001u);
    tolva_testblueprints::Set(*Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ItemTypeStore::kuItemBlueprintType, kuRifle),
                              0xDA90BA63u, kuRounds);   // its default ammunition
    tolva_testblueprints::Set(ItemType(kuRounds, ZT_ITEMMETATYPE_AMMO, 7, 0, 0, 0), 0xBCE50C5Du, 30);
    ItemType(kuMedkit, ZT_ITEMMETATYPE_PLAIN, 7, 0, 0x1003u, 0x2003u);
    ZT_ItemTypeStore::InitialiseStatic();

    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    ZT_Tagging_Neighbours::FocusActor xFocus;
    EXPECT_FALSE(rxN.GetFocusActor(kuGuid, xFocus));
    m_pxActor.reset(new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, kuGuid));
    m_pxActor->InitialiseHealth(100.0f);
    ASSERT_TRUE(rxN.GetFocusActor(kuGuid, xFocus));
    EXPECT_FALSE(xFocus.abWeapons[0]) << "no inventory";
    EXPECT_TRUE(xFocus.axItems.empty());
    EXPECT_EQ(xFocus.uBoobyTrapOwner, 999u);

    ZT_Inventory_Interface& rxInventory = m_pxActor->GetInventory();
    rxInventory.CreateNew(*m_pxActor, true);
    rxInventory.InitialiseFromLoadout(0u, 1.0f, 1.0f, 0);
    ASSERT_EQ(rxInventory.GiveQuantity(kuRifle, 1), 1u);
    // The items are not known until asked for through the local player's
    // search and answered: asked once, an answer nobody asked for ignored.
    EXPECT_FALSE(xFocus.bItemsGenerated);
    // Each request sent: its id and the searcher it names.
    static std::vector<std::pair<unsigned short, unsigned int>> s_axSent;
    s_axSent.clear();
    Tolva_Entity_System::s_pfnProjectDeliverMessageToServerEntity = [](Tolva_Message const* pxSent) {
        unsigned int uSearcher = 0;
        if (pxSent->pData && pxSent->uDataSize >= 4)
            std::memcpy(&uSearcher, pxSent->pData, 4);
        s_axSent.push_back({pxSent->usMsgID, uSearcher});
        return true;
    };
    ZT_ClientEntity_Actor xPlayer(ZT_ClientEntity_Actor::kusClassID, kuGuid + 5);
    rxN.GenerateCorpseItems(kuGuid, kuGuid + 5);
    EXPECT_TRUE(s_axSent.empty()) << "not the local player: no search of its own";
    xPlayer.SetLocalPlayer(true);
    xPlayer.MakePlayer(1000);
    rxN.GenerateCorpseItems(kuGuid + 7, kuGuid + 5);
    rxN.GenerateCorpseItems(kuGuid, kuGuid + 5);
    rxN.GenerateCorpseItems(kuGuid, kuGuid + 5);
    Tolva_Entity_System::s_pfnProjectDeliverMessageToServerEntity = nullptr;
    ASSERT_EQ(s_axSent.size(), 1u);
    EXPECT_EQ(s_axSent[0], (std::pair<unsigned short, unsigned int>{0x812D, kuGuid + 5}));
    // The corpse items as the server sends them: generated, two entries
    // (the medkit twice over and an unknown item), the collector.
    std::vector<unsigned char> aucItems(9 + 24, 0);
    aucItems[0] = 1;
    auto const Put = [&aucItems](unsigned int uAt, unsigned int uValue) { std::memcpy(&aucItems[uAt], &uValue, 4); };
    Put(1, 2);
    Put(5, kuMedkit);
    Put(13, 2);
    Put(17, 0xBADu);
    Put(25, 1);
    Tolva_Message xMessage;
    xMessage.usMsgID = 0x812E;
    xMessage.pData = aucItems.data();
    xMessage.uDataSize = static_cast<unsigned int>(aucItems.size());
    xMessage.uEntityGuid = xMessage.uTargetGuid = kuGuid;
    m_pxActor->HandleMessage(&xMessage);
    ASSERT_EQ(m_pxActor->GetCarriedCorpseItemCount(), 2u);
    ASSERT_TRUE(rxN.GetFocusActor(kuGuid, xFocus));
    EXPECT_TRUE(xFocus.bItemsGenerated);
    Put(1, 1);
    m_pxActor->HandleMessage(&xMessage);
    EXPECT_EQ(m_pxActor->GetCarriedCorpseItemCount(), 2u) << "not asked for again";
    EXPECT_FALSE(xFocus.bKnockedOut);
    Tolva_Message xKnockOut;
    xKnockOut.usMsgID = 0x8161;
    xKnockOut.uEntityGuid = xKnockOut.uTargetGuid = kuGuid;
    m_pxActor->HandleMessage(&xKnockOut);

    ASSERT_TRUE(rxN.GetFocusActor(kuGuid, xFocus));
    ASSERT_TRUE(xFocus.abWeapons[0]);
    EXPECT_EQ(xFocus.axWeapons[0].uPage, 0x1001u);
    EXPECT_EQ(xFocus.axWeapons[0].uString, 0x2001u);
    EXPECT_FALSE(xFocus.abWeapons[1]);
    EXPECT_FALSE(xFocus.abWeapons[2]);
    ASSERT_EQ(xFocus.axItems.size(), 2u);
    EXPECT_TRUE(xFocus.axItems[0].bItemType && xFocus.axItems[0].bItemBlueprint);
    EXPECT_EQ(xFocus.axItems[0].xText.uPage, 0x1003u);
    EXPECT_EQ(xFocus.axItems[0].xText.uString, 0x2003u);
    EXPECT_EQ(xFocus.axItems[0].uCount, 2u);
    EXPECT_EQ(xFocus.axItems[0].uCategory, static_cast<unsigned int>(ZT_ItemTypeStore::GetItemType(kuMedkit)->GetCategory()));
    EXPECT_FALSE(xFocus.axItems[1].bItemType || xFocus.axItems[1].bItemBlueprint) << "an unknown item";
    EXPECT_TRUE(xFocus.bKnockedOut);

    // A trap's planter: its owner, known while its actor is there.
    ZT_ClientEntity_Trap xTrap(kuGuid + 1);
    ZT_Tagging_Neighbours::FocusTrap xTrapFocus;
    ASSERT_TRUE(rxN.GetFocusTrap(kuGuid + 1, xTrapFocus));
    EXPECT_FALSE(xTrapFocus.bPlanter);
    xTrap.SetOwnerGuid(kuGuid + 2);
    ASSERT_TRUE(rxN.GetFocusTrap(kuGuid + 1, xTrapFocus));
    EXPECT_FALSE(xTrapFocus.bPlanter) << "its actor is not there";
    xTrap.SetOwnerGuid(kuGuid);
    ASSERT_TRUE(rxN.GetFocusTrap(kuGuid + 1, xTrapFocus));
    EXPECT_TRUE(xTrapFocus.bPlanter);
    EXPECT_EQ(xTrapFocus.uPlanter, kuGuid);

    rxInventory.Shutdown();
    m_pxActor.reset();
    ZT_ItemTypeStore::ShutdownStatic();
    Tolva_Blueprint_System::Reset();
}

// A tag's analytics: the tagger's record, then for an actor the target's
// class and its record, for any other object (a trap) its health and
// destructible bit, and for an environment tag only the tagged place.
TEST_F(TaggingWorldAnswers, ATagsReportNamesTheTargetsKindOrTheTaggedPlace)
{
    constexpr unsigned int kuGuid = 12601;
    ZT_ClientEntity_Actor xTagger(ZT_ClientEntity_Actor::kusClassID, kuGuid);
    ZT_ClientEntity_Actor xTarget(ZT_ClientEntity_Actor::kusClassID, kuGuid + 1);
    ZT_ClientEntity_Trap xTrap(kuGuid + 2);
    auto Has = [](std::string const& szBytes, Tolva_Recon_Identifier const& rxId) {
        uint32_t const uKey = rxId.uValue;
        return szBytes.find(std::string(1, char(155)) + std::string(reinterpret_cast<char const*>(&uKey), 4)) != std::string::npos;
    };
    struct Case
    {
        unsigned int uTarget;
        bool bEnvironment;
        bool bTargetType, bHealth, bPosition;
    };
    Case const axCases[] = {
        {kuGuid + 1, false, true, false, false},
        {kuGuid + 2, false, true, true, false},
        {0, true, false, false, true},
        {kuGuid + 9, false, false, false, false}, // gone: the tagger's record only
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uTarget);
        char acBytes[4096];
        Tolva_Data_Buffer xBuffer(acBytes, sizeof acBytes, 0);
        Tolva_UBJSON_Writer xWriter(&xBuffer);
        Tolva_Recon_Report xReport(&xWriter);
        ZT_Tagging_Neighbours::FillTagReport(xReport, xTagger, rxCase.uTarget, rxCase.bEnvironment, Tolva_Vector_3(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(xReport.GetErrorCount(), 0u);
        std::string const szBytes(acBytes, xBuffer.GetNumBytesWritten());
        EXPECT_FALSE(szBytes.empty());
        EXPECT_EQ(Has(szBytes, ZT_Recon_Param::xTARGET_TYPE), rxCase.bTargetType);
        EXPECT_EQ(Has(szBytes, ZT_Recon_Param::xTAG_HEALTH), rxCase.bHealth);
        EXPECT_EQ(Has(szBytes, ZT_Recon_Param::xTAG_DESTRUCTIBLE), rxCase.bHealth);
        EXPECT_EQ(Has(szBytes, ZT_Recon_Param::xTAG_POS), rxCase.bPosition);
    }
}
} // namespace zt_tagging_worldanswers_test
