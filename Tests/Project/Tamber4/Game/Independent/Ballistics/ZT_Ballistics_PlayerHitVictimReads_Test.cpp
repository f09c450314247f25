// The player hit neighbours' default reads of a struck entity's own data:
// an actor's incapacitation inputs, an attachment's skin bone and the forced
// damaged part the victim's blueprint names for the attachment.
#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_PlayerHit_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_AttachmentManager.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zt_ballistics_playerhitvictimreads_test
{
using Hits = ZT_Ballistics_PlayerHit_Neighbours;
using Manager = Tolva_PhysicalObject_AttachmentManager;

constexpr unsigned int kuVictimType = 0x7001u;
constexpr unsigned int kuVictimBlueprint = 0x7002u;
constexpr unsigned int kuAttachmentType = Manager::kuBlueprintTypeHash;
constexpr unsigned int kuVehicle = Hits::kuVehiclePartFamily;
// The struck attachments: a hatch whose parts blueprint names a forced part
// and one for its damaged state, a panel whose parts blueprint names none,
// a door naming a blueprint that is not there, and a plate the victim's
// blueprint does not map.
constexpr unsigned int kuHatch = 0x100u, kuPanel = 0x200u, kuDoor = 0x300u, kuPlate = 0x400u;
constexpr unsigned int kuHatchParts = 0x1100u, kuPanelParts = 0x1200u;
constexpr unsigned int kuHatchPart = 0xAAA1u, kuHatchDamagedPart = 0xAAA2u;
constexpr unsigned int kuDamaged = Tolva_GetHashID("damaged");
constexpr unsigned int kuDestroyed = Tolva_GetHashID("destroyed");
constexpr unsigned int kuScope = Tolva_GetHashID("Scope");
constexpr unsigned int kuWeakSpot1 = Tolva_GetHashID("weakspot_1");

// An attachment that keeps whatever state it is given.
class StatefulAttachment final : public Manager::Tolva_PhysicalObject_Attachment
{
public:
    using Manager::Tolva_PhysicalObject_Attachment::Tolva_PhysicalObject_Attachment;
    bool ChangeState(unsigned int uState, unsigned int) override
    {
        m_uState = uState;
        return true;
    }
    unsigned int GetState(unsigned int) const override { return m_uState; }

private:
    unsigned int m_uState = 0;
};

class StatefulManager final : public ZT_PhysicalObject_AttachmentManager
{
public:
    using ZT_PhysicalObject_AttachmentManager::ZT_PhysicalObject_AttachmentManager;
    Tolva_PhysicalObject_Attachment* CreateAttachment(Tolva_Blueprint const* pxBlueprint, unsigned int uID) override
    {
        return new StatefulAttachment(*this, pxBlueprint, uID);
    }
};

class Victim final : public ZT_ClientEntity_PhysicalObject
{
public:
    explicit Victim(unsigned int uGuid)
        : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), ZT_ClientEntity_PhysicalObject(kusClassID, uGuid)
    {
    }
    Tolva_PhysicalObject_AttachmentManager* NewAttachmentManager() override { return new StatefulManager(this); }
};

class ZTPlayerHitVictimReads : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
    }
    void TearDown() override
    {
        m_xObjects.clear();
        Tolva_NetMsg::UnregisterAll();
        Tolva_Blueprint_System::Shutdown();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    // The victim: its blueprint maps the hatch, panel and door to parts
    // blueprints; it carries the hatch (its marker given), the panel (its
    // marker from its blueprint) and the plate.
    Victim& MakeVictim(unsigned int uGuid)
    {
        Tolva_Blueprint& rxVictim = tolva_testblueprints::Add(kuVictimType, kuVictimBlueprint);
        tolva_testblueprints::Set(rxVictim, kuHatch, kuHatchParts);
        tolva_testblueprints::Set(rxVictim, kuPanel, kuPanelParts);
        tolva_testblueprints::Set(rxVictim, kuDoor, 0x1300u);
        Tolva_Blueprint& rxHatchParts = tolva_testblueprints::Add(kuVehicle, kuHatchParts);
        tolva_testblueprints::Set(rxHatchParts, Hits::kuForcedDamagedBodyPart, kuHatchPart);
        tolva_testblueprints::Set(rxHatchParts, Tolva_GetHashID("ForcedDamagedBodyPart.damaged"), kuHatchDamagedPart);
        tolva_testblueprints::Add(kuVehicle, kuPanelParts);
        m_xObjects.emplace_back(new Victim(uGuid));
        Victim& rxObject = static_cast<Victim&>(*m_xObjects.back());
        rxObject.SetBlueprint(kuVictimType, kuVictimBlueprint);
        rxObject.InitialiseHealth(100.0f);
        Manager* const pxManager = rxObject.CreateAttachmentManager();
        Tolva_Blueprint& rxPanel = tolva_testblueprints::Add(kuAttachmentType, kuPanel);
        tolva_testblueprints::Set(rxPanel, Tolva_GetHashID("MarkerPoint"), kuWeakSpot1);
        EXPECT_EQ(kuHatch, pxManager->AddAttachment(&tolva_testblueprints::Add(kuAttachmentType, kuHatch), kuHatch, kuScope, 0));
        EXPECT_EQ(kuPanel, pxManager->AddAttachment(&rxPanel, kuPanel, 0, 0));
        EXPECT_EQ(kuPlate, pxManager->AddAttachment(&tolva_testblueprints::Add(kuAttachmentType, kuPlate), kuPlate, 0, 0));
        return rxObject;
    }
    ZT_ClientEntity_Actor& MakeActor(unsigned int uGuid)
    {
        m_xObjects.emplace_back(new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, uGuid));
        ZT_ClientEntity_Actor& rxActor = static_cast<ZT_ClientEntity_Actor&>(*m_xObjects.back());
        rxActor.InitialiseHealth(100.0f);
        return rxActor;
    }

    Hits m_xHits;
    std::vector<std::unique_ptr<ZT_ClientEntity_PhysicalObject>> m_xObjects;
};

// The forced part is the attachment's parts blueprint's, its state's when
// that blueprint names one for it; a state it names nothing for, a parts
// blueprint without the part, one that is not there, an unmapped
// attachment, no attachment and no such victim give none.
TEST_F(ZTPlayerHitVictimReads, TheForcedPartIsTheAttachmentsOrItsStates)
{
    Victim& rxVictim = MakeVictim(5100);
    Manager* const pxManager = rxVictim.GetAttachmentManager();
    struct Case
    {
        char const* szWhat;
        unsigned int uGuid;
        int iAttachment;
        unsigned int uState; // 0: none given
        unsigned int uExpected;
    } const axCases[] = {
        {"the hatch in no state", 5100, int(kuHatch), 0, kuHatchPart},
        {"the hatch damaged", 5100, int(kuHatch), kuDamaged, kuHatchDamagedPart},
        {"the hatch destroyed: no part for that state", 5100, int(kuHatch), kuDestroyed, kuHatchPart},
        {"the panel names no part", 5100, int(kuPanel), 0, 0},
        {"the door's parts blueprint is not there", 5100, int(kuDoor), 0, 0},
        {"the plate is not mapped", 5100, int(kuPlate), 0, 0},
        {"no attachment", 5100, -1, 0, 0},
        {"no such victim", 5199, int(kuHatch), 0, 0},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szWhat);
        if (c.uState)
            ASSERT_TRUE(pxManager->ChangeAttachmentState(kuHatch, c.uState, 0));
        EXPECT_EQ(c.uExpected, m_xHits.ForcedDamagedBodyPart(c.uGuid, c.iAttachment));
        ASSERT_TRUE(pxManager->ChangeAttachmentState(kuHatch, 0, 0));
    }
}

// A state's parameter is found whatever the length of the state's name, as
// its own name continued; a blueprint holding only the plain name has none.
TEST_F(ZTPlayerHitVictimReads, AStatesParameterIsFoundForAnyNameLength)
{
    Tolva_Blueprint xBlueprint;
    char const* const aszStates[] = {"a", "damaged", "DestroyedAndBurntOutToTheFrame", "0123456789012345678901234567890123456789012345678901234567890123"};
    for (char const* szState : aszStates)
    {
        Tolva_Value xValue;
        xValue.SetValue(1u);
        unsigned int const uName = Tolva_ConcatenateHashID(Tolva_ConcatenateHashID(Hits::kuForcedDamagedBodyPart, '.'), szState);
        xBlueprint.AddParameter(uName, xValue);
        SCOPED_TRACE(szState);
        EXPECT_EQ(uName, Hits::FindStateParameter(xBlueprint, Hits::kuForcedDamagedBodyPart, Tolva_GetHashID(szState)));
    }
    EXPECT_EQ(0u, Hits::FindStateParameter(xBlueprint, Hits::kuForcedDamagedBodyPart, Tolva_GetHashID("off")));
    EXPECT_EQ(0u, Hits::FindStateParameter(xBlueprint, Tolva_GetHashID("Other"), Tolva_GetHashID("damaged")));
}

// The skin bone is the marker the victim's attachment manager hung the
// attachment on (given, or its blueprint's); none for an attachment
// without one, one it does not carry, no attachment, an object without a
// manager and no such object.
TEST_F(ZTPlayerHitVictimReads, TheSkinBoneIsTheMarkerTheAttachmentHangsOn)
{
    MakeVictim(5200);
    MakeActor(5201);
    struct Case
    {
        unsigned int uGuid;
        int iAttachment;
        unsigned int uExpected;
    } const axCases[] = {
        {5200, int(kuHatch), kuScope}, {5200, int(kuPanel), kuWeakSpot1}, {5200, int(kuPlate), 0}, {5200, int(kuDoor), 0},
        {5200, -1, 0},                 {5201, int(kuHatch), 0},           {5299, int(kuHatch), 0},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << c.uGuid << " " << std::hex << c.iAttachment);
        EXPECT_EQ(c.uExpected, m_xHits.AttachmentSkinBone(c.uGuid, c.iAttachment));
    }
}

// What a struck actor gives the incapacitation rule: its blueprint's
// incapacitation time (0 when not above 0), the body it carries and the
// actor carrying it, its state flags bit 2; an actor that runs no layers
// is no sequence's.
TEST_F(ZTPlayerHitVictimReads, AStruckActorGivesTheIncapacitationInputs)
{
    struct Case
    {
        char const* szWhat;
        bool bBlueprint;
        float fTime;
        unsigned int uCarried, uCarrier, uStateFlags;
        float fValue;
        bool bStateBit2;
    } const axCases[] = {
        {"as made", false, 0.0f, 999, 999, 0, 20.0f, false},
        {"its blueprint's time", true, 7.5f, 999, 999, 0, 7.5f, false},
        {"no time", true, 0.0f, 999, 999, 0, 0.0f, false},
        {"a negative time", true, -5.0f, 999, 999, 0, 0.0f, false},
        {"carrying a body", false, 0.0f, 6300, 999, 0, 20.0f, false},
        {"being carried", false, 0.0f, 999, 6301, 0, 20.0f, false},
        {"state flags bit 2", false, 0.0f, 999, 999, 1u << 2, 20.0f, true},
        {"other state flags", false, 0.0f, 999, 999, ~(1u << 2), 20.0f, false},
    };
    unsigned int uGuid = 6000;
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szWhat);
        ZT_ClientEntity_Actor& rxActor = MakeActor(++uGuid);
        if (c.bBlueprint)
        {
            Tolva_Blueprint xBlueprint;
            Tolva_Value xTime;
            xTime.SetValue(c.fTime);
            xBlueprint.AddParameter(Tolva_GetHashID("IncapacitatedTime"), xTime);
            rxActor.InitialiseFromBlueprint(xBlueprint);
        }
        rxActor.SetCarryingBodyGuid(c.uCarried);
        rxActor.SetCarrier(c.uCarrier, rxActor.GetCarryState());
        rxActor.SetStateFlags(c.uStateFlags);
        ZT_Ballistics_HitVictim xVictim;
        ASSERT_TRUE(m_xHits.DescribeVictim(uGuid, 999, xVictim));
        EXPECT_TRUE(xVictim.m_bActor);
        EXPECT_FLOAT_EQ(c.fValue, xVictim.m_fIncapacitationValue);
        EXPECT_EQ(c.uCarried, xVictim.m_auLinkGuids[0]);
        EXPECT_EQ(c.uCarrier, xVictim.m_auLinkGuids[1]);
        EXPECT_EQ(c.bStateBit2, xVictim.m_bStateBit2);
        EXPECT_FALSE(xVictim.m_bLinkObject);
        EXPECT_FALSE(xVictim.m_bBlocking);
        EXPECT_FALSE(xVictim.m_bLayerHandlerActive);
        EXPECT_EQ(0u, xVictim.m_uActiveSequence);
    }
    // A struck object that is no actor leaves the inputs as they were.
    MakeVictim(6100);
    ZT_Ballistics_HitVictim xObject;
    ASSERT_TRUE(m_xHits.DescribeVictim(6100, 999, xObject));
    EXPECT_FALSE(xObject.m_bActor);
    EXPECT_EQ(0.0f, xObject.m_fIncapacitationValue);
}
// An actor whose object is linked to a parent object has a link object.
TEST_F(ZTPlayerHitVictimReads, AnActorLinkedToAParentHasALinkObject)
{
    Tolva_PhysicalObjectTestFixture::AnimationStore xStore;
    ASSERT_TRUE(xStore.IsReady());
    auto const Animate = [](Tolva_ClientEntity_PhysicalObject& rxObject) {
        Tolva_Message_PhysicalObject_ClientUpdate::RegisterFields(168, rxObject.GetClassID());
        Tolva_Message_PhysicalObject_ClientUpdate xUpdate;
        xUpdate.fHealth = 1.0f;
        xUpdate.auSkinIDs[0] = Tolva_PhysicalObjectTestFixture::AnimationStore::Skin();
        xUpdate.uAnimHash = Tolva_PhysicalObjectTestFixture::AnimationStore::Still();
        rxObject.Tolva_ClientEntity_PhysicalObject::ProcessClientUpdate(xUpdate, 1.0f, true, 168);
    };
    Victim& rxParent = MakeVictim(6200);
    ZT_ClientEntity_Actor& rxActor = MakeActor(6201);
    Animate(rxParent);
    Animate(rxActor);
    ZT_Ballistics_HitVictim xFree;
    ASSERT_TRUE(m_xHits.DescribeVictim(6201, 999, xFree));
    EXPECT_FALSE(xFree.m_bLinkObject);
    ASSERT_TRUE(rxActor.LinkToParent(6200, 0u, true, 2.0f));
    ZT_Ballistics_HitVictim xLinked;
    ASSERT_TRUE(m_xHits.DescribeVictim(6201, 999, xLinked));
    EXPECT_TRUE(xLinked.m_bLinkObject);
    m_xObjects.clear();
}
} // namespace zt_ballistics_playerhitvictimreads_test

namespace zt_ballistics_playerhitvictimreads_test
{
void SetParameter(Tolva_Blueprint& rxBlueprint, char const* szName, Tolva_Value const& xValue)
{
    rxBlueprint.AddParameter(Tolva_GetHashID(szName), xValue);
}

template <class T>
Tolva_Value ValueOf(T xRaw)
{
    Tolva_Value xValue;
    xValue.SetValue(xRaw);
    return xValue;
}

// A struck statistics part's event reaches the statistics store once per
// report, kept per the shot's item type (attribute 2).
TEST(ZTPlayerHitStatistics, AStruckStatisticsPartsEventIsKeptPerItemType)
{
    Tolva_Blueprint_System::Initialise();
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(ZT_StatTracker::kuStatsType);
    pxType->GetBlueprints().AllocateBuckets(8);
    unsigned int const uBase = Tolva_GetHashID("base"), uStat = Tolva_GetHashID("PartsStruck");
    auto* const pxBase = new Tolva_Blueprint();
    pxBase->SetHashIDs(uBase, 0);
    pxType->GetBlueprints().Insert(uBase, pxBase);
    auto* const pxStat = new Tolva_Blueprint();
    pxStat->SetHashIDs(uStat, uBase);
    SetParameter(*pxStat, "Enabled", ValueOf(true));
    SetParameter(*pxStat, "Event", ValueOf(0x5E));
    SetParameter(*pxStat, "TrackingType.Current", ValueOf(0));
    SetParameter(*pxStat, "TrackingType.Total", ValueOf(0));
    SetParameter(*pxStat, "RecordPerAttribute", ValueOf(2));
    pxType->GetBlueprints().Insert(uStat, pxStat);
    Tolva_Blueprint_System::EstablishAllLinkage(ZT_StatTracker::kuStatsType);
    // Started over these blueprints even where a store already runs.
    Shared_StatTracker::Shutdown();
    Shared_StatTracker::Initialise();

    ZT_Ballistics_PlayerHit_Neighbours xDefault;
    xDefault.ReportStatisticsEvent(0x5E, 0xA11CEu);
    xDefault.ReportStatisticsEvent(0x5E, 0xA11CEu);
    xDefault.ReportStatisticsEvent(0x5E, 0xB0Bu);
    Shared_StatTracker::Update();
    EXPECT_EQ(Shared_StatTracker::GetTotalStatisticAsInt(uStat, -1), 3);
    Tolva_Value const* const pxRifle = Shared_StatTracker::GetTotalStatistic(uStat, Shared_StatTracker_EventAttributeData(2u, 0xA11CEu));
    ASSERT_NE(pxRifle, nullptr);
    EXPECT_EQ(pxRifle->GetInt(), 2);
    EXPECT_EQ(Shared_StatTracker::GetTotalStatistic(uStat, Shared_StatTracker_EventAttributeData(2u, 0xC0DEu)), nullptr);

    ZT_StatTracker::Test_Reset();
    Shared_StatTracker::Shutdown();
    Tolva_Blueprint_System::Shutdown();
}
} // namespace zt_ballistics_playerhitvictimreads_test
