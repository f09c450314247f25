/*
 * Sends damage requests to a server object and checks its health, the result it reports to clients
 * and the side effects of the rules. Requests come in by several routes, directly, through Apply,
 * through the area neighbours or as a received message, and end in the same intake. The base
 * fixture builds a server object and a client half under one guid, since the intake needs both.
 * The derived fixture also installs a recorder in place of the default neighbours; it answers the
 * rules' questions about actors and item types and stores what they report. Delivery count,
 * neighbours, settings and blueprints are global, so tests undo what they set.
 */
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Intake.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_AreaNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_IntakeNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ClientEntity_Flock.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_ServerEntity_MultiDamageVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_ServerEntity_PhysicsObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance_Bullet_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientPhysicalObjectTestSupport.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zt_entitydamage_intake_test
{
// The client half that the intake looks for beside the server object.
typedef ZT_ClientEntity_PhysicalObject Client;

// A server object that keeps the results it would send to its clients.
class Server final : public ZT_ServerEntity_PhysicalObject
{
public:
    // The engine base is virtual, so this most derived class has to construct it itself; the
    // arguments that the game class passes on to it are ignored.
    explicit Server(unsigned int uGuid) : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), ZT_ServerEntity_PhysicalObject(kusClassID, uGuid) {}
    // Takes the place of the network send. Both vectors grow together, so the same index belongs
    // to the same hit.
    void SendDamageMessageToClient(ZT_EntityDamage_ApplyToEntity const& rxResult, bool bKilled) override
    {
        m_axResults.push_back(rxResult);
        m_abKilled.push_back(bKilled);
    }
    float GetTimeProbablyKilled() const override { return m_fProbablyKilled; }
    void SetTimeProbablyKilled(float fTime) override { m_fProbablyKilled = fTime; }
    // Minus one means that no probable time of death was set, which is also the answer given for
    // objects that keep none.
    float m_fProbablyKilled = -1.0f;
    std::vector<ZT_EntityDamage_ApplyToEntity> m_axResults;
    std::vector<bool> m_abKilled;
};

// Sets up one destructible object with 50 health as a pair of server and client half. Health,
// results and the delivery count last for a whole test, so a table test has to restore health
// itself.
class ZT_EntityDamage_IntakeTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    static constexpr unsigned int kuGuid = 7301;
    static constexpr float kfHealth = 50.0f;

    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        // The fields of the client update message are registered globally and are unregistered
        // again in TearDown.
        Tolva_Message_PhysicalObject_ClientUpdate::RegisterFields(168, Client::kusClassID);
        m_pxServer = std::make_unique<Server>(kuGuid);
        m_pxServer->SetMaxHealth(kfHealth);
        m_pxServer->SetDestructible(true);
        m_pxServer->SetHealth(kfHealth);
        m_pxClient = std::make_unique<Client>(Client::kusClassID, kuGuid);
        // The client half is created as over the network, from a create message. Its record gets
        // the same health as the server object and has damage enabled, so the two halves agree at
        // the start.
        ZT_ClientPhysicalObjectTestSupport::CreateFields xFields;
        xFields.xRecord.fHealth = kfHealth;
        xFields.bDamageEnabled = true;
        std::vector<unsigned char> const xPayload = ZT_ClientPhysicalObjectTestSupport::WriteCreateStream(xFields);
        Tolva_Message xMessage;
        xMessage.usMsgID = Client::kusMsgCreate;
        xMessage.uEntityGuid = kuGuid;
        xMessage.usEntityClassification = Client::kusClassID;
        // The message borrows the payload, which therefore lives in a local until HandleMessage
        // has returned.
        xMessage.pData = const_cast<unsigned char*>(xPayload.data());
        xMessage.uDataSize = static_cast<unsigned int>(xPayload.size());
        xMessage.fTime = 1.0f;
        ASSERT_TRUE(m_pxClient->HandleMessage(&xMessage));
        // Comes last, so the delivery count starts at 0 for the test itself.
        ZT_EntityDamage_Intake::Test_Reset();
    }
    void TearDown() override
    {
        // Both halves go before the message fields are unregistered and the base fixture takes
        // down the server and physics they live in.
        m_pxClient.reset();
        m_pxServer.reset();
        ZT_EntityDamage_Intake::Test_Reset();
        Tolva_NetMsg::UnregisterAll();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    // A frontal hit from source 42 on the fixture's object. Attack type, shot location, attachment
    // and instigator keep their defaults, and a test sets those it is about.
    static ZT_EntityDamage_RequestVictim Request(float fDamage)
    {
        ZT_EntityDamage_RequestVictim xRequest;
        xRequest.m_uVictimGuid = kuGuid;
        xRequest.m_uSourceGuid = 42;
        xRequest.m_fDamage = fDamage;
        xRequest.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        xRequest.m_xNormal = Tolva_Vector_3(0.0f, 0.0f, -1.0f);
        return xRequest;
    }
    std::unique_ptr<Server> m_pxServer;
    std::unique_ptr<Client> m_pxClient;
};

// The first two rows show the plain sum: 50 less 20 leaves 30, and 50 less 50 leaves 0, which
// already counts as a kill. Instant death takes the whole 50 although the request asks for 1.
TEST_F(ZT_EntityDamage_IntakeTest, HitsTakeHealthAndReportTheResult)
{
    struct Case
    {
        char const* szName;
        float fDamage;
        unsigned char ucAttackType;
        int iAttachment;
        float fHealthAfter;
        // Whether a result goes to the clients at all. A hit that does nothing has to stay silent
        // and not report zero damage.
        bool bResult;
        bool bKilled;
    };
    Case const axCases[] = {
        {"a light hit", 20.0f, ZT_ATTACK_TYPE_STANDARD, -1, 30.0f, true, false},
        {"damage equal to health kills", kfHealth, ZT_ATTACK_TYPE_STANDARD, -1, 0.0f, true, true},
        {"instant death kills whatever the damage", 1.0f, ZT_ATTACK_TYPE_INSTANT_DEATH, -1, 0.0f, true, true},
        {"an attachment hit, not player owned: nothing", 30.0f, ZT_ATTACK_TYPE_STANDARD, 3, kfHealth, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // The rows share one server object, so health and recorded results are put back before
        // each hit.
        m_pxServer->SetHealth(kfHealth);
        m_pxServer->m_axResults.clear();
        m_pxServer->m_abKilled.clear();
        ZT_EntityDamage_RequestVictim xRequest = Request(rxCase.fDamage);
        xRequest.m_ucAttackType = rxCase.ucAttackType;
        xRequest.m_iAttachment = rxCase.iAttachment;
        // Location and scope do not change these outcomes; they are set to see that they reach the
        // result.
        xRequest.m_cShotLocation = ZT_SHOT_LOCATION_HEAD;
        xRequest.m_bScoped = true;
        // True also for the attachment hit that does nothing: the return value says that the
        // request was dealt with, not that health was lost.
        EXPECT_TRUE(m_pxServer->TakeDamageExtended(xRequest, false, true));
        EXPECT_FLOAT_EQ(rxCase.fHealthAfter, m_pxServer->GetHealth());
        ASSERT_EQ(rxCase.bResult ? 1u : 0u, m_pxServer->m_axResults.size());
        if (!rxCase.bResult)
            continue;
        ZT_EntityDamage_ApplyToEntity const& rxResult = m_pxServer->m_axResults[0];
        EXPECT_EQ(rxCase.bKilled, m_pxServer->m_abKilled[0]);
        EXPECT_EQ(kuGuid, rxResult.m_uVictimGuid);
        EXPECT_FLOAT_EQ(rxCase.fHealthAfter, rxResult.m_fHealthAfter);
        // The damage dealt is the health actually lost, not the damage asked for: the instant
        // death row asks for 1 and reports 50.
        EXPECT_FLOAT_EQ(kfHealth - rxCase.fHealthAfter, rxResult.m_fDamageDealt);
        EXPECT_EQ(static_cast<int>(rxCase.ucAttackType), rxResult.GetAttackType());
        EXPECT_EQ(static_cast<int>(ZT_SHOT_LOCATION_HEAD), rxResult.GetShotLocation());
        EXPECT_TRUE(rxResult.GetFlag(ZT_EntityDamage_ApplyToEntity::kusFlagScoped));
        // The source is noted at the light hit too, though nobody died, so GetKiller alone does
        // not mean that the object is dead.
        EXPECT_EQ(42u, m_pxServer->GetKiller());
    }
}

TEST_F(ZT_EntityDamage_IntakeTest, WithoutAClientHalfNothingHappens)
{
    // The server half stays alive and damageable, so the refusal can only come from the absent
    // client half. Even damage equal to the full health then changes nothing.
    m_pxClient.reset();
    EXPECT_FALSE(m_pxServer->TakeDamageExtended(Request(kfHealth), false, true));
    EXPECT_FLOAT_EQ(kfHealth, m_pxServer->GetHealth());
    EXPECT_TRUE(m_pxServer->m_axResults.empty());
}

// Apply finds the victim by the guid in the request, with no object passed in.
TEST_F(ZT_EntityDamage_IntakeTest, TheServerApplyReachesTheVictim)
{
    ASSERT_TRUE(Request(20.0f).Apply());
    EXPECT_FLOAT_EQ(30.0f, m_pxServer->GetHealth());
    ZT_EntityDamage_RequestVictim xElsewhere = Request(20.0f);
    xElsewhere.m_uVictimGuid = kuGuid + 1;
    EXPECT_FALSE(xElsewhere.Apply());
    // The count covers requests handed to the intake, not hits that landed: the one for an unknown
    // guid is included, although its Apply returned false.
    EXPECT_EQ(2u, ZT_EntityDamage_Intake::GetDelivered());
    EXPECT_FLOAT_EQ(30.0f, m_pxServer->GetHealth());
}

TEST_F(ZT_EntityDamage_IntakeTest, AnAreaVictimIsAppliedThroughTheIntake)
{
    // Built by hand instead of with Request, with an explosive type and a grenade location, to see
    // that the area route keeps both up to the result. 50 less 15 leaves 35.
    ZT_EntityDamage_RequestVictim xVictim;
    xVictim.m_uVictimGuid = kuGuid;
    xVictim.m_uSourceGuid = 42;
    xVictim.m_fDamage = 15.0f;
    xVictim.m_ucAttackType = ZT_ATTACK_TYPE_EXPLOSIVE;
    xVictim.m_cShotLocation = ZT_SHOT_LOCATION_GRENADE;
    xVictim.m_bScoped = true;
    xVictim.m_xDirection = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    xVictim.m_xNormal = Tolva_Vector_3(-1.0f, 0.0f, 0.0f);
    // The default area neighbours, not a test double, so the call passes through the real route to
    // the intake.
    ZT_EntityDamage_AreaNeighbours xNeighbours;
    xNeighbours.ApplyVictim(xVictim);
    EXPECT_FLOAT_EQ(35.0f, m_pxServer->GetHealth());
    ASSERT_EQ(1u, m_pxServer->m_axResults.size());
    ZT_EntityDamage_ApplyToEntity const& rxResult = m_pxServer->m_axResults[0];
    EXPECT_EQ(static_cast<int>(ZT_ATTACK_TYPE_EXPLOSIVE), rxResult.GetAttackType());
    EXPECT_EQ(static_cast<int>(ZT_SHOT_LOCATION_GRENADE), rxResult.GetShotLocation());
    EXPECT_TRUE(rxResult.GetFlag(ZT_EntityDamage_ApplyToEntity::kusFlagScoped));
    EXPECT_EQ(Tolva_Vector_3(1.0f, 0.0f, 0.0f), rxResult.m_xDirection);
}

TEST_F(ZT_EntityDamage_IntakeTest, TheAreaDamageReadsTheGameObjectsTimeOfDeathAndLastDamager)
{
    ZT_EntityDamage_AreaNeighbours xNeighbours;
    // Start at 0, so the 999 read below must have been written by the call.
    unsigned int uDamager = 0;
    unsigned int uAttack = 0;
    // Nothing credited yet: the object answers, with nobody.
    ASSERT_TRUE(xNeighbours.GetPhysicalObjectLastDamager(kuGuid, uDamager, uAttack));
    // 999 stands for nobody. The call still returns true, because the object exists and can
    // answer.
    EXPECT_EQ(999u, uDamager);
    // What the intake keeps at an item or explosive hit.
    m_pxServer->SetItemDamager(42, 77);
    ASSERT_TRUE(xNeighbours.GetPhysicalObjectLastDamager(kuGuid, uDamager, uAttack));
    EXPECT_EQ(42u, uDamager);
    EXPECT_EQ(77u, uAttack);

    // Read and written through the game object's own virtual methods, which the test's Server
    // overrides with a plain field.
    EXPECT_FLOAT_EQ(-1.0f, xNeighbours.GetTimeProbablyKilled(kuGuid));
    xNeighbours.SetTimeProbablyKilled(kuGuid, 12.5f);
    EXPECT_FLOAT_EQ(12.5f, xNeighbours.GetTimeProbablyKilled(kuGuid));

    // An engine body that no game class owns has neither.
    Tolva_ServerEntity_PhysicalObject xBody(7, kuGuid + 5);
    // A set on a body that keeps no such time is dropped without a complaint, and the read still
    // answers minus one.
    xNeighbours.SetTimeProbablyKilled(kuGuid + 5, 3.0f);
    EXPECT_FLOAT_EQ(-1.0f, xNeighbours.GetTimeProbablyKilled(kuGuid + 5));
    EXPECT_FALSE(xNeighbours.GetPhysicalObjectLastDamager(kuGuid + 5, uDamager, uAttack));
}

// A blast passes over a static physics prop that cannot be damaged now; a
// moving one, or a static one that can, is hit.
TEST_F(ZT_EntityDamage_IntakeTest, AStaticPhysicsPropIsSparedUnlessItCanBeDamaged)
{
    struct Case
    {
        char const* szWhat;
        bool bStatic;
        bool bDestructible;
        float fHealth;
        bool bSpared;
    };
    // Only a static prop is passed over, and for it one missing condition is enough: damage off or
    // no health left. The moving prop lacks both and is still hit.
    Case const axCases[] = {
        {"static and damageable", true, true, 10.0f, false},  {"static, damage off", true, false, 10.0f, true},
        {"static, no health left", true, true, 0.0f, true},   {"moving, damage off and no health", false, false, 0.0f, false},
    };
    ZT_EntityDamage_AreaNeighbours xNeighbours;
    unsigned int uGuid = kuGuid + 20;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        // Each row gets a prop of its own under a new guid, from 7322 upwards. The prop dies with
        // the row, so the lookups below must stay inside the loop body.
        ZT_ServerEntity_PhysicsObject xProp(++uGuid);
        xProp.SetupPhysicsObject(rxCase.bStatic ? Tolva_Physics_Object::TYPE_STATIC : Tolva_Physics_Object::TYPE_DYNAMIC, false);
        xProp.SetDestructible(rxCase.bDestructible);
        xProp.SetMaxHealth(10.0f);
        xProp.SetHealth(rxCase.fHealth);
        ZT_EntityDamage_FoundEntity xFound;
        xNeighbours.GetFoundEntity(uGuid, xFound);
        // Makes sure that the prop was found as a live game object; otherwise a false bSpared
        // could also come from a failed lookup.
        ASSERT_TRUE(xFound.bActive && xFound.bGameObject);
        EXPECT_EQ(rxCase.bSpared, xFound.bSpared);
    }
    // The plain game object of the fixture is no physics prop.
    EXPECT_FALSE(xNeighbours.IsUndamageablePhysicsObject(kuGuid));
}

TEST_F(ZT_EntityDamage_IntakeTest, AnEngineBodyWithoutIntakeIsOnlyPushed)
{
    // Health, maximum and destructibility are set as for a damageable object. That its health
    // stays the same therefore comes from the engine class having no intake.
    Tolva_ServerEntity_PhysicalObject xBody(7, kuGuid + 5);
    xBody.SetMaxHealth(kfHealth);
    xBody.SetHealth(kfHealth);
    xBody.SetDestructible(true);
    ZT_EntityDamage_RequestVictim xVictim;
    xVictim.m_uVictimGuid = kuGuid + 5;
    xVictim.m_fDamage = 15.0f;
    ZT_EntityDamage_AreaNeighbours xNeighbours;
    xNeighbours.ApplyVictim(xVictim);
    xNeighbours.SendVictim(xVictim, 42, kuGuid + 5, 0.0f);
    // Neither applying nor sending counts as a delivery, so the victim is sorted out before the
    // intake is reached.
    EXPECT_EQ(0u, ZT_EntityDamage_Intake::GetDelivered());
    EXPECT_FLOAT_EQ(kfHealth, xBody.GetHealth());
}

// Writes a real message, then delivers it once cut in half and once whole.
TEST_F(ZT_EntityDamage_IntakeTest, AReceivedVictimMessageIsAppliedAndACutOneRefused)
{
    ZT_Message_EntityDamage_RequestVictim xWritten;
    xWritten.SetDamage(Request(10.0f));
    unsigned char const* const pucData = static_cast<unsigned char const*>(xWritten.GetData());
    std::vector<unsigned char> const xWhole(pucData, pucData + xWritten.GetDataSize());
    // With nothing installed Get still returns working neighbours, and it is these defaults that
    // the test runs.
    ZT_PhysicalObject_Neighbours::Install(nullptr);
    // The cut message goes first. If it were applied, the count would be 2 or the health would not
    // be 40, which is 50 less one hit of 10.
    for (size_t uBytes : {xWhole.size() / 2, xWhole.size()})
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = xWritten.GetMessageID();
        xMessage.uEntityGuid = kuGuid;
        xMessage.pData = const_cast<unsigned char*>(xWhole.data());
        xMessage.uDataSize = static_cast<unsigned int>(uBytes);
        ZT_PhysicalObject_Neighbours::Get().ReceiveAndApplyVictimRequest(xMessage);
    }
    EXPECT_EQ(1u, ZT_EntityDamage_Intake::GetDelivered());
    EXPECT_FLOAT_EQ(40.0f, m_pxServer->GetHealth());
}

// The intake's neighbours: one actor of a chosen guid, whose state the
// rules' changes update; an attachment blueprint and an item type; and a
// record of the statistics and blasts.
class Recorder final : public ZT_EntityDamage_IntakeNeighbours
{
public:
    // Knows one actor at a time. The default guid 999 matches no object here, so the victim is a
    // plain object until MakeActor is called.
    bool FindActor(unsigned int uGuid, bool, ZT_EntityDamage_IntakeActor& rxOut) const override
    {
        if (uGuid != m_uActorGuid)
            return false;
        rxOut = m_xActor;
        return true;
    }
    // The change is written to the stored actor, so the next hit finds it incapacitated. The
    // co-operative test depends on that memory between hits.
    void SetupPlayerIncapacitationState(unsigned int) override
    {
        m_xActor.bIncapacitated = true;
        ++m_uIncapacitations;
    }
    void IncapacitateAIActor(unsigned int) override
    {
        m_xActor.bIncapacitated = true;
        // An AI actor also changes its stance, which a player's incapacitation above does not do.
        m_xActor.iStance = ZT_EntityDamage_IntakeActor::kiStanceIncapacitated;
        ++m_uIncapacitations;
    }
    void SetActorDowned(unsigned int) override { m_xActor.bDowned = true; }
    unsigned int GetNetworkPlayerCount() const override { return m_uPlayers; }
    bool GetItemType(unsigned int uHash, ZT_EntityDamage_IntakeItemType& rxOut) const override
    {
        // Answers for a single type. Asking for another hash fails and leaves the output alone,
        // which lets a test have an attachment whose first field names no known item.
        if (uHash != m_xType.uHash)
            return false;
        rxOut = m_xType;
        return true;
    }
    bool IsBulletCamActive() const override { return m_bBulletCam; }
    // Gives the same blueprint for any object and attachment index; null means that the attachment
    // has none.
    Tolva_Blueprint const* GetAttachmentBP(unsigned int, int) const override { return m_pxAttachment; }
    void SendRadialRequest(ZT_EntityDamage_RequestRadial const& rxRadial, unsigned int) override
    {
        m_axBlastCentres.push_back(rxRadial.m_xCentre);
        m_auBlastItems.push_back(rxRadial.m_uItemHash);
        m_xLastBlast = rxRadial;
    }
    bool ProbePassThrough(ZT_EntityDamage_RequestVictim const&) const override { return m_bProbeFindsVictim; }
    void SetExplosiveAttachmentHitForScoreNode(unsigned int, unsigned int uItemTypeHash) override { m_auScoreNodeHits.push_back(uItemTypeHash); }
    void RecordIncapacitation(ZT_EntityDamage_RequestVictim const&) override { ++m_uIncapacitationRecords; }
    void RecordKill(ZT_EntityDamage_RequestVictim const& rxRequest, float& rfScoringDistance) override
    {
        // The scoring distance is passed by reference and may be changed here, so it is checked on
        // the way in: it must equal the distance in the request the rules hand over.
        EXPECT_EQ(rxRequest.m_fShotDistance, rfScoringDistance);
        m_afKillDistances.push_back(rfScoringDistance);
    }
    void RecordEntityTakeDamageForAccuracy(ZT_EntityDamage_RequestVictim const& rxRequest, bool) override
    {
        m_afAccuracyDistances.push_back(rxRequest.m_fShotDistance);
    }
    void RecordPlayerTakeDamage(unsigned int uPlayerInfoGuid) override { m_auPlayersDamaged.push_back(uPlayerInfoGuid); }

    unsigned int m_uActorGuid = 999;
    ZT_EntityDamage_IntakeActor m_xActor;
    unsigned int m_uPlayers = 1;
    ZT_EntityDamage_IntakeItemType m_xType;
    bool m_bBulletCam = false;
    Tolva_Blueprint const* m_pxAttachment = nullptr;
    unsigned int m_uIncapacitations = 0;
    unsigned int m_uIncapacitationRecords = 0;
    std::vector<Tolva_Vector_3> m_axBlastCentres;
    std::vector<unsigned int> m_auBlastItems;
    std::vector<unsigned int> m_auScoreNodeHits;
    std::vector<float> m_afKillDistances;
    std::vector<float> m_afAccuracyDistances;
    std::vector<unsigned int> m_auPlayersDamaged;
    ZT_EntityDamage_RequestRadial m_xLastBlast;
    bool m_bProbeFindsVictim = false;
};

// Adds the recorder to the object pair. A test describes the actor, item type and attachment in
// the recorder's fields, sends a hit and reads the recorder again.
class ZT_EntityDamage_IntakeRulesTest : public ZT_EntityDamage_IntakeTest
{
protected:
    void SetUp() override
    {
        ZT_EntityDamage_IntakeTest::SetUp();
        ZT_EntityDamage_IntakeNeighbours::Install(&m_xRecorder);
    }
    void TearDown() override
    {
        // The recorder is a member of this fixture, so the global pointer to it is withdrawn
        // before the fixture is destroyed.
        ZT_EntityDamage_IntakeNeighbours::Install(nullptr);
        ZT_Settings::Test_Reset();
        ZT_EntityDamage_IntakeTest::TearDown();
    }
    // Makes the victim an actor in a fresh state, so an incapacitation from an earlier row is
    // forgotten. Fields set on the actor before this call are lost; set them after it.
    void MakeActor(bool bPlayer)
    {
        m_xRecorder.m_uActorGuid = kuGuid;
        m_xRecorder.m_xActor = ZT_EntityDamage_IntakeActor();
        m_xRecorder.m_xActor.bPlayer = bPlayer;
        // Differs from the object's guid, so a recorded 8800 shows that the player info guid was
        // used.
        m_xRecorder.m_xActor.uPlayerInfoGuid = 8800;
    }
    // The hit, its health after and whether the result said killed.
    void Hit(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal = false)
    {
        // Empties the results first, so that they and Killed speak of this hit alone. Health is
        // not restored, which lets a test build on the hit before.
        m_pxServer->m_axResults.clear();
        m_pxServer->m_abKilled.clear();
        m_pxServer->TakeDamageExtended(rxRequest, bForceFatal, true);
    }
    // Reads the flag from the reported result. A hit that reported nothing counts as not killed.
    bool Killed() const { return !m_pxServer->m_abKilled.empty() && m_pxServer->m_abKilled.back(); }
    Recorder m_xRecorder;
};

TEST_F(ZT_EntityDamage_IntakeRulesTest, AnActorsRulesDecideWhatAHitDoes)
{
    struct Case
    {
        char const* szName;
        bool bPlayer, bImmune, bExcluded, bForceFatal;
        unsigned char ucAttackType;
        signed char cShotLocation;
        float fDamage, fHealthAfter;
        bool bKilled, bIncapacitated;
    };
    // Immunity outranks the force-fatal flag, and instant death outranks immunity. The gut shot of
    // 20 takes its damage as usual, 50 to 30, and incapacitates an AI actor on top of that; an
    // exclusion or being a player prevents only the second part. With one player in the game, 60
    // damage on a player simply kills.
    Case const axCases[] = {
        {"damage equal to health kills an AI actor", false, false, false, false, 0, -1, kfHealth, 0.0f, true, false},
        {"an immune actor takes nothing", false, true, false, false, 0, -1, kfHealth, kfHealth, false, false},
        {"force fatal yields to immunity", false, true, false, true, 0, -1, 1.0f, kfHealth, false, false},
        {"instant death goes past immunity", true, true, false, false, ZT_ATTACK_TYPE_INSTANT_DEATH, -1, 1.0f, 0.0f, true, false},
        {"an AI actor shot in the gut is incapacitated", false, false, false, false, 0, ZT_SHOT_LOCATION_GUT, 20.0f, 30.0f, false, true},
        {"unless it is excluded", false, false, true, false, 0, ZT_SHOT_LOCATION_GUT, 20.0f, 30.0f, false, false},
        {"a player shot in the gut is not", true, false, false, false, 0, ZT_SHOT_LOCATION_GUT, 20.0f, 30.0f, false, false},
        {"single player: a player's fatal hit kills", true, false, false, false, 0, -1, 60.0f, 0.0f, true, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_pxServer->SetHealth(kfHealth);
        // A kill or incapacitation in one row must not leave status behind for the next.
        m_pxServer->SetStatusBits(0);
        MakeActor(rxCase.bPlayer);
        m_xRecorder.m_xActor.bImmuneToRegularDamage = rxCase.bImmune;
        m_xRecorder.m_xActor.bIncapacitationExcluded = rxCase.bExcluded;
        // The same allowance in every row, so the gut shots differ only by exclusion and by who
        // was hit.
        m_xRecorder.m_xActor.fIncapacitationAllowance = 1.0f;
        ZT_EntityDamage_RequestVictim xRequest = Request(rxCase.fDamage);
        xRequest.m_ucAttackType = rxCase.ucAttackType;
        xRequest.m_cShotLocation = rxCase.cShotLocation;
        Hit(xRequest, rxCase.bForceFatal);
        EXPECT_FLOAT_EQ(rxCase.fHealthAfter, m_pxServer->GetHealth());
        EXPECT_EQ(rxCase.bKilled, Killed());
        // An immune actor's hit is still reported once, with the health unchanged, unlike the
        // plain object's attachment hit that reports nothing.
        ASSERT_EQ(1u, m_pxServer->m_axResults.size());
        EXPECT_EQ(rxCase.bIncapacitated, m_pxServer->m_axResults[0].GetFlag(ZT_EntityDamage_ApplyToEntity::kusFlagIncapacitating));
        EXPECT_EQ(rxCase.bIncapacitated, m_xRecorder.m_uIncapacitationRecords == 1);
        // MakeActor resets the actor but not the recorder's counters, so this one is cleared by
        // hand.
        m_xRecorder.m_uIncapacitationRecords = 0;
    }
}

// Damage credited to a kill volume goes past an immune actor's immunity;
// another volume's does not.
TEST_F(ZT_EntityDamage_IntakeRulesTest, AKillVolumesDamageGoesPastImmunity)
{
    constexpr unsigned int kuKillVolume = 9741, kuPlainVolume = 9742;
    // The volumes are never called by the test; the rules find them by the guids in the request.
    // They differ in the kill flag alone.
    ZT_ServerEntity_MultiDamageVolume xKill(kuKillVolume), xPlain(kuPlainVolume);
    xKill.SetFlags(ZT_ServerEntity_MultiDamageVolume::kuFlagKill);
    struct Case
    {
        char const* szName;
        // The instigator decides when there is one, and the source is asked only if it is
        // kuNoGuid. With the kill volume as source but 42 as instigator the damage is credited to
        // 42, and immunity holds.
        unsigned int uSource, uInstigator;
        bool bKilled;
    } const axCases[] = {
        {"from the kill volume", kuKillVolume, ZT_EntityDamage::kuNoGuid, true},
        {"credited to the kill volume", 42, kuKillVolume, true},
        {"from a volume without the kill flag", kuPlainVolume, ZT_EntityDamage::kuNoGuid, false},
        {"the kill volume only its source, another credited", kuKillVolume, 42, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_pxServer->SetHealth(kfHealth);
        MakeActor(false);
        m_xRecorder.m_xActor.bImmuneToRegularDamage = true;
        // One point against 50 health: the object can reach 0 only through the kill volume's rule,
        // not through the damage.
        ZT_EntityDamage_RequestVictim xRequest = Request(1.0f);
        xRequest.m_uSourceGuid = rxCase.uSource;
        xRequest.m_uInstigatorGuid = rxCase.uInstigator;
        Hit(xRequest);
        EXPECT_EQ(rxCase.bKilled, Killed());
        EXPECT_FLOAT_EQ(rxCase.bKilled ? 0.0f : kfHealth, m_pxServer->GetHealth());
    }
}

// Two players in a co-operative game: the first fatal hit incapacitates,
// the next leaves 0.1 and downs, the one after kills.
TEST_F(ZT_EntityDamage_IntakeRulesTest, ACoOperativePlayerIsIncapacitatedThenDownedThenKilled)
{
    // The single player row above shows a fatal hit killing at once; the co-operative setting and
    // the second player make the difference here.
    ZT_Settings::SetCoop(true);
    m_xRecorder.m_uPlayers = 2;
    MakeActor(true);
    // Set after MakeActor, which would have wiped them.
    m_xRecorder.m_xActor.fIncapacitationAllowance = 1.0f;
    m_xRecorder.m_xActor.bCanGoProneWhereItStands = true;
    // 60 damage exceeds 50 health in each of the three hits, so the different outcomes come from
    // the actor's remembered state and not from the numbers.
    Hit(Request(60.0f));
    // The hit that incapacitates costs no health at all.
    EXPECT_FLOAT_EQ(kfHealth, m_pxServer->GetHealth());
    EXPECT_EQ(1u, m_xRecorder.m_uIncapacitations);
    EXPECT_FALSE(m_xRecorder.m_xActor.bDowned);
    EXPECT_FALSE(Killed());
    Hit(Request(60.0f));
    EXPECT_NEAR(0.1f, m_pxServer->GetHealth(), 1e-4f);
    EXPECT_TRUE(m_xRecorder.m_xActor.bDowned);
    EXPECT_FALSE(Killed());
    Hit(Request(60.0f));
    // Accepts zero or anything below it, since the point is only that no health is left.
    EXPECT_FALSE(m_pxServer->GetHealth() > 0.0f);
    EXPECT_TRUE(Killed());
    // The player's damage is recorded with its player info.
    EXPECT_EQ(std::vector<unsigned int>(3, 8800u), m_xRecorder.m_auPlayersDamaged);
}

TEST_F(ZT_EntityDamage_IntakeRulesTest, MeleeScoresAtNoDistanceAndOtherHitsAtTheirShotDistance)
{
    // The same shot at distance 12 scores as 0 for melee and as 12 otherwise. The object is no
    // actor here, so the distance rule holds for plain objects too.
    for (unsigned char ucType : {ZT_ATTACK_TYPE_MELEE, ZT_ATTACK_TYPE_STANDARD})
    {
        SCOPED_TRACE(static_cast<int>(ucType));
        m_pxServer->SetHealth(kfHealth);
        m_xRecorder.m_afKillDistances.clear();
        m_xRecorder.m_afAccuracyDistances.clear();
        // Equal to the full health, so the kill is recorded as well as the accuracy.
        ZT_EntityDamage_RequestVictim xRequest = Request(kfHealth);
        xRequest.m_ucAttackType = ucType;
        xRequest.m_fShotDistance = 12.0f;
        Hit(xRequest);
        float const fExpected = ucType == ZT_ATTACK_TYPE_MELEE ? 0.0f : 12.0f;
        ASSERT_EQ(1u, m_pxServer->m_axResults.size());
        EXPECT_EQ(fExpected, m_pxServer->m_axResults[0].m_fScoringDistance);
        // A vector with one element also checks that the hit was recorded once, not only with
        // which distance.
        EXPECT_EQ(std::vector<float>{fExpected}, m_xRecorder.m_afKillDistances);
        EXPECT_EQ(std::vector<float>{fExpected}, m_xRecorder.m_afAccuracyDistances);
    }
}

// A player's shot on an explosive attachment: with the bullet camera the
// object dies outright; without, the item type's explosion goes off as a
// blast at the hit; an attachment that is no explosive does nothing.
TEST_F(ZT_EntityDamage_IntakeRulesTest, AnExplosiveAttachmentKillsUnderTheBulletCameraOrBlows)
{
    constexpr unsigned int kuGrenade = 0x0A11u;
    Tolva_Blueprint xAttachment;
    ZT_TestBlueprints::Set(xAttachment, 0x1234u, kuGrenade);
    // Points at a local of this test, so it is valid only until the body ends.
    m_xRecorder.m_pxAttachment = &xAttachment;
    m_xRecorder.m_xType.uHash = kuGrenade;
    m_xRecorder.m_xType.bHasExplosion = true;
    m_xRecorder.m_xType.fExplosionOuterRadius = 4.0f;
    struct Case
    {
        char const* szName;
        unsigned int uFlags;
        // The type's threshold for acting on an attachment hit: 0.0 lets the 5 damage through, a
        // negative value shuts the rule off.
        float fGate;
        bool bBulletCam;
        float fHealthAfter;
        unsigned int uBlasts;
    };
    Case const axCases[] = {
        {"the bullet camera kills", ZT_EntityDamage_IntakeItemType::kuFlagExplosive, 0.0f, true, 0.0f, 0},
        {"otherwise it blows", ZT_EntityDamage_IntakeItemType::kuFlagExplosive, 0.0f, false, kfHealth, 1},
        {"not explosive: nothing", 0, 0.0f, true, kfHealth, 0},
        {"a negative gate: nothing", ZT_EntityDamage_IntakeItemType::kuFlagExplosive, -1.0f, true, kfHealth, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_pxServer->SetHealth(kfHealth);
        m_xRecorder.m_axBlastCentres.clear();
        m_xRecorder.m_xType.uTypeFlags = rxCase.uFlags;
        m_xRecorder.m_xType.fExplosiveAttachmentGate = rxCase.fGate;
        m_xRecorder.m_bBulletCam = rxCase.bBulletCam;
        // Five points could neither kill the object nor leave it at 50 by the ordinary rule, so
        // both expected healths come from the attachment rule.
        ZT_EntityDamage_RequestVictim xRequest = Request(5.0f);
        // Attachment hits count only for a player's shot; the base fixture's table shows the same
        // kind of hit ignored without this flag.
        xRequest.m_bPlayerOwned = true;
        xRequest.m_iAttachment = 2;
        xRequest.m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
        Hit(xRequest);
        EXPECT_FLOAT_EQ(rxCase.fHealthAfter, m_pxServer->GetHealth());
        ASSERT_EQ(rxCase.uBlasts, m_xRecorder.m_axBlastCentres.size());
        if (rxCase.uBlasts)
        {
            // The blast is centred on the hit position and names the attachment's item, not the
            // weapon of the request.
            EXPECT_EQ(xRequest.m_xPosition, m_xRecorder.m_axBlastCentres[0]);
            EXPECT_EQ(kuGrenade, m_xRecorder.m_auBlastItems[0]);
        }
    }
    // The bullet camera's and the blast's hits went to the attack's score node.
    EXPECT_EQ(std::vector<unsigned int>(2, kuGrenade), m_xRecorder.m_auScoreNodeHits);
}

// A pass-through attachment on an aiming victim: the probe finding the
// victim kills it outright, or, for a type with an explosion, sends the blast
// without its effect; the blast's direct hit is the source at the type's
// share of the source's maximum health.
// The bullet reads an explosive attachment as the intake does: the item
// type its blueprint's first field names, else the one its 0x22A5B7D3 names.
TEST_F(ZT_EntityDamage_IntakeRulesTest, ABulletSeesAnAttachmentThatIsOrNamesAnExplosiveItem)
{
    constexpr unsigned int kuGrenade = 0x0A11u;
    // Here the first field is the grenade itself, so no second lookup is needed.
    Tolva_Blueprint xDirect;
    ZT_TestBlueprints::Set(xDirect, 0x1234u, kuGrenade);
    // The first field is set first and names 0x0B0B, which the recorder does not know as an item
    // type. Only then is the second field consulted, and it leads to the grenade.
    Tolva_Blueprint xNaming;
    ZT_TestBlueprints::Set(xNaming, 0x1234u, 0x0B0Bu);
    ZT_TestBlueprints::Set(xNaming, 0x22A5B7D3u, kuGrenade);
    m_xRecorder.m_xType.uHash = kuGrenade;
    struct Case
    {
        char const* szName;
        Tolva_Blueprint const* pxAttachment;
        int iAttachment;
        unsigned int uFlags;
        bool bExplosive;
    };
    Case const axCases[] = {
        {"its first field names it", &xDirect, 2, ZT_EntityDamage_IntakeItemType::kuFlagExplosive, true},
        {"its parameter names it", &xNaming, 2, ZT_EntityDamage_IntakeItemType::kuFlagExplosive, true},
        {"not explosive", &xDirect, 2, 0u, false},
        {"no attachment hit", &xDirect, -1, ZT_EntityDamage_IntakeItemType::kuFlagExplosive, false},
        {"no blueprint", nullptr, 2, ZT_EntityDamage_IntakeItemType::kuFlagExplosive, false},
    };
    // The bullet's default neighbours, which get their item types and attachments from the
    // installed recorder. Bullet and intake thus judge an attachment by the same data.
    ZT_ItemInstance_Bullet_Neighbours const xBullet;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xRecorder.m_pxAttachment = rxCase.pxAttachment;
        m_xRecorder.m_xType.uTypeFlags = rxCase.uFlags;
        ZT_Bullet_VictimFacts xFacts;
        xBullet.DescribeVictim(kuGuid, rxCase.iAttachment, xFacts);
        // The victim is a physical object in every row, also without a blueprint or with no
        // attachment hit; only the explosive flag varies.
        EXPECT_EQ(ZT_Bullet_VictimFacts::KIND_PHYSICAL_OBJECT, xFacts.eKind);
        EXPECT_EQ(rxCase.bExplosive, xFacts.bAttachmentExplosive);
    }
    // Without a physical object a client container or a client flock is the
    // victim; nothing else is.
    {
        // Existing under their guids is enough for both entities to be found. Nothing has the guid
        // 9745, so that lookup has to answer with no victim.
        ZT_ClientEntity_Container const xContainer(9744u);
        ZT_ClientEntity_Flock const xFlock(9746u);
        ZT_Bullet_VictimFacts xFacts;
        xBullet.DescribeVictim(9744u, -1, xFacts);
        EXPECT_EQ(ZT_Bullet_VictimFacts::KIND_CONTAINER, xFacts.eKind);
        xBullet.DescribeVictim(9746u, -1, xFacts);
        EXPECT_EQ(ZT_Bullet_VictimFacts::KIND_FLOCK, xFacts.eKind);
        xBullet.DescribeVictim(9745u, -1, xFacts);
        EXPECT_EQ(ZT_Bullet_VictimFacts::KIND_NONE, xFacts.eKind);
    }
}

TEST_F(ZT_EntityDamage_IntakeRulesTest, APassThroughHitKillsOrBlowsWithTheSourceAsTheDirectHit)
{
    constexpr unsigned int kuGrenade = 0x0A12u, kuPassThrough = 0x0B01u;
    constexpr unsigned int kuPassThroughType = 0xF6388455u;
    // Needed before a blueprint can be added. The pass-through blueprint lives in the global
    // system, unlike the attachment and type, which are locals the recorder points to.
    Tolva_Blueprint_System::Initialise();
    ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(kuPassThroughType, kuPassThrough), 0x9ABFCA52u, true);
    Tolva_Blueprint xAttachment;
    ZT_TestBlueprints::Set(xAttachment, 0x1234u, kuGrenade);
    // The attachment refers to the added blueprint by its hash. Its first field still names the
    // grenade, so the explosive rules apply to it as well.
    ZT_TestBlueprints::Set(xAttachment, kuPassThroughType, kuPassThrough);
    Tolva_Blueprint xType;
    // The direct hit's share of the source's maximum health: 0.5 of 80 gives the 40 expected
    // below.
    ZT_TestBlueprints::Set(xType, 0x15AE390Au, 0.5f);
    m_xRecorder.m_pxAttachment = &xAttachment;
    m_xRecorder.m_xType.uHash = kuGrenade;
    m_xRecorder.m_xType.uTypeFlags = ZT_EntityDamage_IntakeItemType::kuFlagExplosive;
    m_xRecorder.m_xType.pxBlueprint = &xType;
    m_xRecorder.m_xType.uExplosionEffect = 0x0E0Eu;
    MakeActor(false);
    // The victim has to be an actor who is aiming, in addition to the probe's answer, so the actor
    // is set up after MakeActor has cleared it.
    m_xRecorder.m_xActor.iAimingState = 2;
    m_xRecorder.m_xActor.iOnHandInventorySlot = 0;
    m_xRecorder.m_bProbeFindsVictim = true;
    // The shooter must exist as an object, because its maximum health is read for the direct hit.
    // Its health of 80 differs from the victim's 50, so using the wrong one would give 25.
    Server xSource(kuGuid + 1);
    xSource.SetMaxHealth(80.0f);
    ZT_EntityDamage_RequestVictim xRequest = Request(5.0f);
    xRequest.m_bPlayerOwned = true;
    xRequest.m_iAttachment = 2;
    xRequest.m_uSourceGuid = kuGuid + 1;

    // Without an explosion nothing can blow, so the hit kills the victim outright although it asks
    // for only 5 damage.
    m_xRecorder.m_xType.bHasExplosion = false;
    Hit(xRequest);
    EXPECT_FALSE(m_pxServer->GetHealth() > 0.0f);
    EXPECT_TRUE(Killed());

    m_pxServer->SetHealth(kfHealth);
    m_xRecorder.m_xType.bHasExplosion = true;
    Hit(xRequest);
    EXPECT_FLOAT_EQ(kfHealth, m_pxServer->GetHealth());
    // The recorder is not cleared between the hits, so a count of 1 also shows that the killing
    // hit sent no blast.
    ASSERT_EQ(1u, m_xRecorder.m_axBlastCentres.size());
    // The blast goes out without its visual effect, and the victim keeps its full health, since
    // the recorder does not apply the blast.
    EXPECT_EQ(0u, m_xRecorder.m_xLastBlast.m_uEffectHash);
    // The direct hit is turned on the shooter, guid 7302, and not on the object that was shot.
    EXPECT_EQ(kuGuid + 1, m_xRecorder.m_xLastBlast.m_uDirectHitVictim);
    EXPECT_FLOAT_EQ(40.0f, m_xRecorder.m_xLastBlast.m_fDirectHitDamage);

    // Without the probe finding the victim the blast keeps its effect.
    m_xRecorder.m_bProbeFindsVictim = false;
    Hit(xRequest);
    ASSERT_EQ(2u, m_xRecorder.m_axBlastCentres.size());
    // The effect named by the item type is back, which shows that it was left out above because of
    // the probe.
    EXPECT_EQ(0x0E0Eu, m_xRecorder.m_xLastBlast.m_uEffectHash);
    Tolva_Blueprint_System::Shutdown();
}

// The default neighbours answer from the item type store: an explosive item
// with its blast and health gate, a plain item without the flag, and an
// unknown hash (or no store) not at all.
TEST(ZT_EntityDamage_IntakeDefaults, ItemTypesComeFromTheStore)
{
    using tolva_testblueprints::Add;
    using tolva_testblueprints::Set;
    constexpr unsigned int kuMine = 0xA2220001u, kuScope = 0xA2220002u;
    ZT_EntityDamage_IntakeNeighbours const xDefaults;
    ZT_EntityDamage_IntakeItemType xType;
    // Asked before the store is set up: the answer is a plain false.
    EXPECT_FALSE(xDefaults.GetItemType(kuMine, xType));
    // Two published items that differ only in the explosive component, so the flag in the result
    // must come from it.
    for (unsigned int uHash : {kuMine, kuScope})
    {
        Tolva_Blueprint& rxItem = Add(ZT_ItemTypeStore::kuItemBlueprintType, uHash);
        Set(rxItem, ZT_ItemTypeStore::kuPublishedHash, true);
        Set(rxItem, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_PLAIN));
        Set(rxItem, ZT_ItemType::kuComponentsHash, uHash == kuMine ? static_cast<int>(ZT_ITEMCOMPONENT_EXPLOSIVE) : 0);
    }
    Tolva_Blueprint& rxMine = *Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ItemTypeStore::kuItemBlueprintType, kuMine);
    // The mine gets distinct values in its fields, so a value read from the wrong field would
    // show. The scope gets none of them.
    Set(rxMine, 0x10FD76AEu, 25.0f);    // item health
    Set(rxMine, 0xF2D2C4D2u, 0xDA7Eu);  // damage type
    Set(rxMine, 0x7D86C198u, 300.0f);   // damage
    Set(rxMine, 0x7717C8C4u, 0xEFFEu);  // effect
    Set(rxMine, 0xFF68741Du, 6.0f);     // outer radius
    // Runs once the blueprints are complete, so the store can take in both items.
    ZT_ItemTypeStore::InitialiseStatic();

    ASSERT_TRUE(xDefaults.GetItemType(kuMine, xType));
    EXPECT_EQ(kuMine, xType.uHash);
    EXPECT_EQ(ZT_EntityDamage_IntakeItemType::kuFlagExplosive, xType.uTypeFlags);
    // The item's health serves as the gate for attachment hits.
    EXPECT_EQ(25.0f, xType.fExplosiveAttachmentGate);
    // The result points at the blueprint itself and not at a copy, so it may be used only as long
    // as the blueprint system keeps it.
    EXPECT_EQ(&rxMine, xType.pxBlueprint);
    EXPECT_TRUE(xType.bHasExplosion);
    EXPECT_EQ(0xDA7Eu, xType.uExplosionDamageType);
    EXPECT_EQ(300.0f, xType.fExplosionDamage);
    EXPECT_EQ(0xEFFEu, xType.uExplosionEffect);
    EXPECT_EQ(6.0f, xType.fExplosionOuterRadius);
    // The same output object is used again. It still holds the mine's values, so the checks also
    // show that a plain item overwrites the flag and the explosion.
    ASSERT_TRUE(xDefaults.GetItemType(kuScope, xType));
    EXPECT_EQ(0u, xType.uTypeFlags);
    EXPECT_FALSE(xType.bHasExplosion);
    // A negative gate is the value that switches the attachment rule off, so a plain item cannot
    // pass it.
    EXPECT_LT(xType.fExplosiveAttachmentGate, 0.0f);
    EXPECT_FALSE(xDefaults.GetItemType(0xA2220003u, xType));
    // The store goes down before the blueprints its answers point into are dropped.
    ZT_ItemTypeStore::ShutdownStatic();
    Tolva_Blueprint_System::Reset();
}
} // namespace zt_entitydamage_intake_test
