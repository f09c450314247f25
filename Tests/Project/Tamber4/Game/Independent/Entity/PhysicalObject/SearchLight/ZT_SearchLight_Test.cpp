// Search lights: the lamp's parametric positions, the direction samples and
// their aligned blend, the pause from load, shooting out and the records.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_ClientEntity_SearchLight.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_Message_SearchLight_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_ServerEntity_SearchLight.h"

#include <gtest/gtest.h>

#include "Tests/Project/Tamber4/Game/Independent/Entity/ZT_EntityStreamTestSupport.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ZT_SearchLight_Test
{
using Server = ZT_ServerEntity_SearchLight;
using Client = ZT_ClientEntity_SearchLight;
// Radians per degree. The travel settings and ParametricPosition work in radians, so each angle
// written in degrees below is multiplied by this first: 140 degrees becomes about 2.443.
constexpr float kfDegrees = 0.017453292f;

using ZT_EntityStreamTestSupport::View;
using Tolva_CommandConsole_TestSupport::StoredLinesContain;

// A client object whose side the test chooses.
class Attacker final : public ZT_ClientEntity_PhysicalObject
{
public:
    // Tolva_Entity and Tolva_ClientEntity_PhysicalObject are virtual bases, so the most derived
    // class has to initialise them itself. The initialisers inside ZT_ClientEntity_PhysicalObject
    // are skipped for them, and the guid must be given here again.
    Attacker(unsigned int uGuid, unsigned int uSide)
        : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), ZT_ClientEntity_PhysicalObject(kusClassID, uGuid), m_uSide(uSide)
    {
    }
    // The shooting test relies on this override: two attackers that differ in guid and in the
    // value returned here get different answers for the same shot.
    unsigned int GetAllegianceID() const override { return m_uSide; }

private:
    unsigned int m_uSide;
};

class ZT_SearchLightTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    // The base sets up the server and physics first. The stored console lines are then emptied, so
    // a StoredLinesContain check cannot be met by a line left over from an earlier test.
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        Tolva_CommandConsole_TestSupport::ClearStore();
    }
};

// The expected values follow 0.5 - a / range, where a is the angle held to half the limit either
// side. Yaw 90 with limit 70 gives a = 35, so 0.5 - 35 / 140 = 0.25. Positive yaw runs towards 0
// and negative towards 1, and the middle, 0.5, is also the answer when there is no travel or no
// range.
TEST_F(ZT_SearchLightTest, ParametricPositionsOfTheLamp)
{
    struct Case
    {
        float fAngle, fLimit, fRange, fExpected;
        char const* szWhat;
    } const axCases[] = {
        {90.0f, 140.0f, 140.0f, 0.0f, "yaw 90, limit 140: the end"},
        {90.0f, 70.0f, 140.0f, 0.25f, "yaw 90, limit 70: stops at 35 degrees"},
        {0.0f, 140.0f, 140.0f, 0.5f, "straight ahead"},
        {-90.0f, 140.0f, 140.0f, 1.0f, "the other end"},
        {30.0f, 0.0f, 140.0f, 0.5f, "no travel"},
        {30.0f, 140.0f, 0.0f, 0.5f, "a range of 0 does not divide"},
    };
    for (Case const& c : axCases)
        EXPECT_NEAR(c.fExpected, Client::ParametricPosition(c.fAngle * kfDegrees, c.fLimit * kfDegrees, c.fRange * kfDegrees), 1e-5f)
            << c.szWhat;

    // Through the light's update: a target on its local +x side.
    Client xLight(800);
    // The arguments are yaw range, yaw limit, pitch range, pitch limit. The same numbers as the
    // second case above are used, so a target at 90 degrees must again give 0.25, while a level
    // target leaves the pitch at 0.5.
    xLight.SetTravel(140.0f * kfDegrees, 70.0f * kfDegrees, 80.0f * kfDegrees, 80.0f * kfDegrees);
    xLight.ResetPointAtDirection(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    xLight.Update();
    EXPECT_NEAR(0.25f, xLight.GetYawParametric(), 1e-4f);
    EXPECT_NEAR(0.5f, xLight.GetPitchParametric(), 1e-4f);
    // Limits are held to their range.
    xLight.SetTravel(40.0f * kfDegrees, 90.0f * kfDegrees, 10.0f * kfDegrees, -1.0f);
    // A limit above its range is lowered to the range, here 90 to 40 degrees, and a negative one
    // is raised to 0. For the -1.0f only the sign matters, so it is not converted from degrees.
    EXPECT_FLOAT_EQ(40.0f * kfDegrees, xLight.GetYawTravelLimit());
    EXPECT_FLOAT_EQ(0.0f, xLight.GetPitchTravelLimit());
}

TEST_F(ZT_SearchLightTest, OlderOrNotANumberDirectionSamplesAreDropped)
{
    Client xLight(800);
    Tolva_Vector_3 const xA(1.0f, 0.0f, 0.0f);
    Tolva_Vector_3 const xB(0.0f, 0.0f, 1.0f);
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    // This first sample sets the newest time to 10. Later ones must be strictly newer to replace
    // it, so both 5 and 10 are dropped below and x stays 1.
    xLight.SetPointAtDirection(xA, 10.0f);
    xLight.SetPointAtDirection(xB, 5.0f);
    EXPECT_FLOAT_EQ(1.0f, xLight.GetTargetDirection().x) << "older than the newest";
    xLight.SetPointAtDirection(xB, 10.0f);
    EXPECT_FLOAT_EQ(1.0f, xLight.GetTargetDirection().x) << "as old as the newest";
    // Time 20 is newer than 10, so only the check for not-a-number can drop this sample. It must
    // not move the newest time either: the message at time 11 further down is still accepted,
    // which it would not be if 20 had been remembered.
    xLight.SetPointAtDirection(Tolva_Vector_3(fNaN, 0.0f, 1.0f), 20.0f);
    // The reset takes no time and so skips the age rule, but it refuses a direction with a
    // not-a-number component in the same way.
    xLight.ResetPointAtDirection(Tolva_Vector_3(0.0f, fNaN, 1.0f));
    EXPECT_FLOAT_EQ(1.0f, xLight.GetTargetDirection().x) << "not a number";
    // The client update carries samples at its message time; a short one is refused.
    ZT_Message_SearchLight_ClientUpdate xUpdate;
    xUpdate.xDirection = xB;
    Tolva_Message xMessage;
    xMessage.usMsgID = 168;
    xMessage.uEntityGuid = 800;
    xMessage.pData = &xUpdate;
    // One byte less than the structure. The refusal line checked below names 75 bytes, so the
    // structure is 76 bytes long, and a change to its size has to be followed in that text.
    xMessage.uDataSize = sizeof xUpdate - 1;
    xMessage.fTime = 11.0f;
    // True means that the light dealt with the message, not that it took the sample: the target is
    // unchanged after this call.
    EXPECT_TRUE(xLight.HandleMessage(&xMessage));
    EXPECT_FLOAT_EQ(1.0f, xLight.GetTargetDirection().x);
    EXPECT_TRUE(StoredLinesContain("client update of 75 bytes refused"));
    xMessage.uDataSize = sizeof xUpdate;
    // The same message at the same time 11 now counts, so the refused attempt did not use up its
    // time stamp.
    EXPECT_TRUE(xLight.HandleMessage(&xMessage));
    EXPECT_FLOAT_EQ(1.0f, xLight.GetTargetDirection().z);

    // The blend turns the older towards the newer over the gap between them.
    ZT_Direction_Interpolator_Aligned xBlend;
    ASSERT_TRUE(xBlend.AddSample(xA, 1.0f));
    ASSERT_TRUE(xBlend.AddSample(xB, 2.0f));
    // The samples are 1 s apart and the newer is from 2.0, so at 2.5 the blend is (2.5 - 2.0) /
    // 1.0 = half way. The result is a unit vector at 45 degrees, about 0.7071 in x and z; a plain
    // average would give 0.5 in each.
    Tolva_Vector_3 const xHalf = xBlend.GetCurrent(1, 2.5f);
    EXPECT_NEAR(std::sqrt(0.5f), xHalf.x, 1e-4f);
    EXPECT_NEAR(std::sqrt(0.5f), xHalf.z, 1e-4f);
    Tolva_Vector_3 const xEnd = xBlend.GetCurrent(2, 9.0f);
    EXPECT_NEAR(1.0f, xEnd.z, 1e-4f) << "the older sample is past the window: the newest";
}

TEST_F(ZT_SearchLightTest, PausedFromLoadAndItsDirectionWithoutATarget)
{
    // Create returns the base type, and the unique_ptr deletes the entity when the test ends. The
    // cast to a reference throws if the entity is not a search light, so no null check is needed
    // after it.
    std::unique_ptr<Tolva_Entity_Server> const pxEntity(Server::Create(800));
    Server& rxLight = dynamic_cast<Server&>(*pxEntity);
    ASSERT_NE(nullptr, rxLight.GetBrain());
    rxLight.PostLoadInitialise();
    EXPECT_TRUE(rxLight.IsPaused());
    EXPECT_TRUE(rxLight.GetBrain()->IsPaused()) << "message 42 reached the brain";
    // One call releases the brain as well as the light, by the same route that paused both on
    // load.
    rxLight.SendSearchlightPauseMsg(false);
    EXPECT_FALSE(rxLight.GetBrain()->IsPaused());
    Tolva_Vector_3 xDirection;
    rxLight.GetPointAtDirection(xDirection);
    // No target has been set, so the direction comes from the light itself and not from a sample.
    EXPECT_FLOAT_EQ(1.0f, xDirection.z) << "the beam marker's forward axis";
    // No operator: set up at once; an operator who is not there: nothing.
    rxLight.SetupAIOperator();
    EXPECT_TRUE(rxLight.IsOperatorSetUp());
    // Having no operator at all counts as a dead one, even though the setup is reported as done.
    EXPECT_TRUE(rxLight.IsAIActorOperatorDead());
}

// A level's light whose record carries no brain gets its brain back before
// the light's activation: the brain is active and paused (an inactive one
// would never sweep once mounted, nor learn what the light sees).
TEST_F(ZT_SearchLightTest, ALevelsLightWithoutABrainGetsAnActivePausedOne)
{
    std::unique_ptr<Tolva_Entity_Server> const pxEntity(Server::Create(800));
    Server& rxLight = dynamic_cast<Server&>(*pxEntity);
    // Create makes a light that already has a brain, so it is removed here to bring about the
    // state of a level record without one.
    rxLight.ShutdownAndDestroyBrain();
    ASSERT_EQ(nullptr, rxLight.GetBrain());
    rxLight.PostLoadInitialise();
    ASSERT_NE(nullptr, rxLight.GetBrain());
    EXPECT_TRUE(rxLight.GetBrain()->IsActive());
    EXPECT_TRUE(rxLight.GetBrain()->IsPaused());
    // Pausing and activity are separate states: releasing the pause must leave the brain active,
    // as it was before.
    rxLight.SendSearchlightPauseMsg(false);
    EXPECT_TRUE(rxLight.GetBrain()->IsActive());
    EXPECT_FALSE(rxLight.GetBrain()->IsPaused());
}

// An operator's sequence command unpauses the light he operates, and no
// other.
TEST_F(ZT_SearchLightTest, AnOperatorsSequenceUnpausesHisLightAlone)
{
    std::unique_ptr<Tolva_Entity_Server> const pxFirst(Server::Create(800));
    std::unique_ptr<Tolva_Entity_Server> const pxSecond(Server::Create(801));
    Server& rxFirst = dynamic_cast<Server&>(*pxFirst);
    Server& rxSecond = dynamic_cast<Server&>(*pxSecond);
    // The operators differ, 55 and 56, so that a command given with one guid can match one light
    // only.
    rxFirst.SetOperatorGuid(55);
    rxSecond.SetOperatorGuid(56);
    rxFirst.SetEntityActive(true);
    rxSecond.SetEntityActive(true);
    rxFirst.PostLoadInitialise();
    rxSecond.PostLoadInitialise();
    ASSERT_TRUE(rxFirst.IsPaused());
    ASSERT_TRUE(rxSecond.IsPaused());
    // Installing null before Get() leaves the neighbours that reach the real lights, as the
    // unpausing below shows, whatever was installed earlier.
    ZT_AnimLayer_SequenceNeighbours::Install(nullptr);
    ZT_AnimLayer_SequenceNeighbours& rxNeighbours = ZT_AnimLayer_SequenceNeighbours::Get();
    // 57 operates neither light, and 999 is the guid that stands for no operator. Both must be
    // answered with false and leave both lights paused.
    for (unsigned int const uNobody : {57u, 999u})
        EXPECT_FALSE(rxNeighbours.UnpauseSearchlight(uNobody)) << uNobody;
    EXPECT_TRUE(rxFirst.IsPaused());
    EXPECT_TRUE(rxSecond.IsPaused());
    EXPECT_TRUE(rxNeighbours.UnpauseSearchlight(56));
    EXPECT_TRUE(rxFirst.IsPaused());
    EXPECT_FALSE(rxSecond.IsPaused());
    EXPECT_FALSE(rxSecond.GetBrain()->IsPaused());
}

TEST_F(ZT_SearchLightTest, ShotOutOnlyByAnotherSide)
{
    Server xServer(800);
    Client xClient(800);
    // The damage request names its source by guid alone, so these objects are never handed to the
    // server light. 801 is on side 0 and 802 on side 7.
    Attacker xFriend(801, 0);
    Attacker xEnemy(802, 7);
    ZT_EntityDamage_RequestVictim xShot;
    xShot.m_uVictimGuid = 800;
    xShot.m_ucAttackType = Client::kucShootingAttack;
    xShot.m_fDamage = 10.0f;
    xShot.m_uSourceGuid = 801;
    // Each refusal fails on one condition only: this shot has damage but comes from the light's
    // own side, and the next comes from the enemy but has none. The shot that succeeds meets both.
    EXPECT_FALSE(xServer.TakeDamageExtended(xShot, false, false));
    EXPECT_FALSE(xServer.IsShotOut()) << "its own side";
    xShot.m_uSourceGuid = 802;
    xShot.m_fDamage = 0.0f;
    EXPECT_FALSE(xServer.TakeDamageExtended(xShot, false, false)) << "no damage";
    xShot.m_fDamage = 10.0f;
    // Set just before the deciding shot so that the release can be seen: the guid goes from 55 to
    // 999. This relies on a new light releasing its operator when destroyed, which is the default.
    xServer.SetOperatorGuid(55);
    EXPECT_TRUE(xServer.TakeDamageExtended(xShot, false, false));
    EXPECT_TRUE(xServer.IsShotOut());
    EXPECT_EQ(999u, xServer.GetOperatorGuid()) << "the operator is released";
    EXPECT_FALSE(xServer.TakeDamageExtended(xShot, false, false)) << "once destroyed";

    // A late-joining client is made broken.
    Tolva_Chunk_Memory_Stream xCreate(1024u);
    xServer.WriteToClientCreateStream(xCreate);
    // A different guid from the server light's 800, and no shot-out message is sent to it here, so
    // its broken lamp can only come from the create stream.
    Client xLate(803);
    Tolva_Chunk_Memory_Stream xIn = View(xCreate);
    ASSERT_TRUE(xLate.ReadFromClientCreateStream(xIn, 0.0f));
    EXPECT_EQ(Client::kuStateBroken, xLate.GetLampState());
}

// The attachments a light adds and the states it switches them to.
class LampRecorder final : public Tolva_PhysicalObject_AttachmentManager
{
public:
    using Tolva_PhysicalObject_AttachmentManager::Tolva_PhysicalObject_AttachmentManager;
    // Notes the call without building anything, with 0 standing for a null blueprint. The id asked
    // for is returned as if the attachment had been made, and only the latest id is remembered.
    unsigned int AddAttachment(Tolva_Blueprint const* pxBlueprint, unsigned int uID, unsigned int uMarker, unsigned int) override
    {
        m_axAdded.push_back({pxBlueprint ? pxBlueprint->GetHashID() : 0u, uMarker});
        m_uID = uID;
        return uID;
    }
    // The id 0 never exists, so the recorder reports nothing until something has been added.
    bool DoesAttachmentExist(unsigned int uID) const override { return m_uID != 0 && uID == m_uID; }
    // Succeeds for any id, known or not, so that every switch the light asks for is listed in
    // order.
    bool ChangeAttachmentState(unsigned int uID, unsigned int uState, unsigned int) override
    {
        m_axStates.push_back({uID, uState});
        return true;
    }
    std::vector<std::pair<unsigned int, unsigned int>> m_axAdded;  // blueprint, marker
    std::vector<std::pair<unsigned int, unsigned int>> m_axStates; // attachment, state
    unsigned int m_uID = 0;
};

class RecordedLight final : public Client
{
public:
    // The virtual bases are named again for the same reason as in Attacker: this is now the most
    // derived class, so Client's own initialisers for them are not used.
    explicit RecordedLight(unsigned int uGuid)
        : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), Client(uGuid)
    {
    }
    // The light calls this when it needs its manager, so its own code fills the recorder with no
    // change to the light.
    Tolva_PhysicalObject_AttachmentManager* NewAttachmentManager() override { return new LampRecorder(this); }
    // The unchecked cast holds because NewAttachmentManager above makes nothing but a
    // LampRecorder. A light without a manager gives null, which the test checks for.
    LampRecorder* Recorder() const { return static_cast<LampRecorder*>(GetAttachmentManager()); }
};

// The lamp model, its base pose, its two movement groups and their
// parametric controllers, and the lamp attachment, working and then broken.
TEST_F(ZT_SearchLightTest, TheLampModelMovesAndBreaks)
{
    using tolva_testblueprints::Add;
    using tolva_testblueprints::Set;
    Tolva_PhysicalObjectTestFixture::AnimationStore xStore;
    ASSERT_TRUE(xStore.IsReady());
    for (unsigned int uClip : {Client::kuBaseAnimation, Client::kuYawAnimation, Client::kuPitchAnimation})
    {
        auto* const pxClip = new Tolva_Hierarchy_Anim();
        pxClip->m_uNameHash = uClip;
        ASSERT_TRUE(pxClip->InitialiseCompressedSingleFrameAnim(1));
        pxClip->CalculateSingleFrameAnimFlag();
        ASSERT_TRUE(Tolva_Animation_System::AddAnimation(pxClip));
    }
    unsigned int const uLampBP = Tolva_GetHashID("test_lamp"), uMarker = Tolva_GetHashID("lamp_marker");
    unsigned int const uWorking = Tolva_GetHashID("lamp_on"), uBroken = Tolva_GetHashID("lamp_off");
    Tolva_Blueprint& rxLight = Add(Server::kuBlueprintType, Server::kuBlueprintHash);
    Set(rxLight, Client::kuParamSkin, Tolva_PhysicalObjectTestFixture::AnimationStore::Skin());
    // kuLampAttachment has two uses: here it is the parameter that names the lamp's blueprint, and
    // later it is the id under which the light adds the lamp and switches its state.
    Set(rxLight, Client::kuLampAttachment, uLampBP);
    Tolva_Blueprint& rxLamp = Add(Server::kuBlueprintType, uLampBP);
    // The marker and the two state names sit on the lamp's blueprint and not on the light's, so
    // the light has to follow the link set above to find them.
    Set(rxLamp, Client::kuParamLampMarker, uMarker);
    Set(rxLamp, Client::kuStateWorking, uWorking);
    Set(rxLamp, Client::kuStateBroken, uBroken);

    {
        // The inner scope destroys this light before the blueprints are reset further down.
        RecordedLight xLight(810);
        xLight.SetTravel(140.0f * kfDegrees, 140.0f * kfDegrees, 80.0f * kfDegrees, 80.0f * kfDegrees);
        xLight.PostCreateInitialise();
        Tolva_Animation* const pxAnimation = xLight.GetAnimation();
        ASSERT_NE(pxAnimation, nullptr) << "the lamp model";
        Tolva_Animation_ControllerData& rxData = pxAnimation->GetControllerData();
        EXPECT_NE(rxData.FindControllerGroup(Client::kuYawGroup), nullptr);
        EXPECT_NE(rxData.FindControllerGroup(Client::kuPitchGroup), nullptr);
        Tolva_AnimationController_Animation const* const pxBase = rxData.FindControllerAnimation(xLight.GetBaseControllerID());
        ASSERT_NE(pxBase, nullptr);
        EXPECT_EQ(pxBase->GetClipHash(), Client::kuBaseAnimation);
        // Creation makes the groups and the base controller only. The id stays 0 until the first
        // update makes the yaw controller, so it can be looked up only after that.
        EXPECT_EQ(xLight.GetYawControllerID(), 0u) << "made on first use";

        LampRecorder* const pxRecorder = xLight.Recorder();
        ASSERT_NE(pxRecorder, nullptr);
        ASSERT_EQ(pxRecorder->m_axAdded.size(), 1u);
        EXPECT_EQ(pxRecorder->m_axAdded[0], std::make_pair(uLampBP, uMarker));
        ASSERT_EQ(pxRecorder->m_axStates.size(), 1u);
        EXPECT_EQ(pxRecorder->m_axStates[0], std::make_pair(Client::kuLampAttachment, uWorking));

        // Straight ahead, then 90 degrees to the light's +x side.
        xLight.Update();
        Tolva_AnimationController_Animation* const pxYaw = rxData.FindControllerAnimation(xLight.GetYawControllerID());
        Tolva_AnimationController_Animation* const pxPitch = rxData.FindControllerAnimation(xLight.GetPitchControllerID());
        ASSERT_NE(pxYaw, nullptr);
        ASSERT_NE(pxPitch, nullptr);
        EXPECT_EQ(pxYaw->GetClipHash(), Client::kuYawAnimation);
        EXPECT_EQ(pxPitch->GetClipHash(), Client::kuPitchAnimation);
        EXPECT_NEAR(pxYaw->GetParametricTimer(), 0.5f, 1e-4f);
        unsigned int const uYaw = xLight.GetYawControllerID();
        xLight.ResetPointAtDirection(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
        xLight.Update();
        EXPECT_EQ(xLight.GetYawControllerID(), uYaw) << "the controller is kept";
        // 90 degrees is held to half of 140, so the position is 0.5 - 70 / 140 = 0. The pointer
        // from before the second update is still good because the controller is kept, not made
        // anew.
        EXPECT_NEAR(pxYaw->GetParametricTimer(), 0.0f, 1e-4f);
        EXPECT_NEAR(pxPitch->GetParametricTimer(), 0.5f, 1e-4f);

        Tolva_Message xShotOut{};
        xShotOut.usMsgID = Client::kusMsgShotOut;
        xShotOut.uEntityGuid = 810;
        xLight.HandleMessage(&xShotOut);
        // Exactly two entries: the working state from creation and the broken one from this
        // message. The updates in between must not switch the lamp.
        ASSERT_EQ(pxRecorder->m_axStates.size(), 2u);
        EXPECT_EQ(pxRecorder->m_axStates[1], std::make_pair(Client::kuLampAttachment, uBroken));
    }
    // Without a lamp blueprint or skin nothing is made, and nothing fails.
    Tolva_Blueprint_System::Reset();
    RecordedLight xBare(811);
    xBare.PostCreateInitialise();
    xBare.Update();
    EXPECT_EQ(xBare.GetAnimation(), nullptr);
    EXPECT_EQ(xBare.GetYawControllerID(), 0u);
    // The recorder's ChangeAttachmentState returns true for everything, so this false cannot come
    // from it: a lamp that was never added is refused earlier.
    EXPECT_FALSE(xBare.SetContainerAttachmentState(Client::kuLampAttachment, Client::kuStateBroken));
}

TEST_F(ZT_SearchLightTest, RecordsOfEveryVersion)
{
    Server xLight(800);
    // All three values differ from those of a new light, which are 999, 999 and true, so a field
    // that was not read back would show.
    xLight.SetDesignerGuid(12);
    xLight.SetOperatorGuid(34);
    xLight.SetReleasesOperatorWhenDestroyed(false);
    Tolva_Chunk_Memory_Stream xStream(1024u);
    xLight.WriteToChunkStream(xStream);
    Server xRead(801);
    Tolva_Chunk_Memory_Stream xIn = View(xStream);
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    EXPECT_EQ(12u, xRead.GetDesignerGuid());
    EXPECT_EQ(34u, xRead.GetOperatorGuid());
    EXPECT_FALSE(xRead.ReleasesOperatorWhenDestroyed());

    Server xCut(802);
    Tolva_Chunk_Memory_Stream xShort = View(xStream, 1);
    // A record that ends early makes the read fail, and the light keeps its defaults: neither 34
    // nor the false flag gets through.
    EXPECT_FALSE(xCut.ReadFromChunkStream(xShort));
    EXPECT_EQ(999u, xCut.GetOperatorGuid());
    EXPECT_TRUE(xCut.ReleasesOperatorWhenDestroyed());
    EXPECT_TRUE(StoredLinesContain("record cut short"));

    for (unsigned int uVersion : {0u, 4u})
    {
        Tolva_Chunk_Memory_Stream xOther(64u);
        // The word after the version would be there to read if the layout were taken for a known
        // one. The designer guid staying 999 shows that it was not used.
        xOther << uVersion << 1u;
        Server xUnknown(803);
        Tolva_Chunk_Memory_Stream xOtherIn = View(xOther);
        // Unlike a record cut short, an unknown version is not a failed read: the result is true,
        // the fields keep their defaults and a line is stored.
        EXPECT_TRUE(xUnknown.ReadFromChunkStream(xOtherIn)) << uVersion;
        EXPECT_EQ(999u, xUnknown.GetDesignerGuid()) << uVersion;
    }
    EXPECT_TRUE(StoredLinesContain("not known"));
}
} // namespace ZT_SearchLight_Test
