/*
 * Drives PlaceDecal on the damage neighbours with a scripted ray, so the choice of decal is tested
 * without geometry to hit. The fixture registers one blood set and three actors. DecalRay then
 * replaces the cast, records what PlaceDecal asked for and returns the answer that the test filled
 * in. Results are read back from the global decal systems, as a count of dynamic box decals and a
 * count of object decal requests. Because that state is global, SetUp clears the dynamic decals
 * and TearDown resets the decal systems.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"
#include "Tolva/Independent/Decals/Tolva_DeferredDecals_System.h"
#include "Tolva/Independent/Decals/Tolva_ObjectDecal_System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace zt_clientactor_damagedecals_test
{
typedef ZT_ClientEntity_Actor Actor;

constexpr unsigned int kuBloodSet = 0x5100u;
constexpr unsigned int kuSurface = 0x5200u;
constexpr unsigned int kuVictim = 700;
constexpr unsigned int kuSkinned = 701;
constexpr unsigned int kuBare = 702;

// The default placement with the ray's answer given by the test.
class DecalRay : public ZT_ClientActor_DamageNeighbours
{
public:
    // Stands in for the physics query. The call is counted and its input kept even on a miss, so a
    // test can check the request whatever the answer; on a miss rxOutput is left as the caller
    // passed it.
    bool CastDecalRay(ZT_ClientEntity_Actor&, Tolva_LOS_InputData const& rxInput, Tolva_LOS_OutputData& rxOutput) override
    {
        ++m_uCasts;
        m_xInput = rxInput;
        if (!m_bHit)
            return false;
        rxOutput = m_xAnswer;
        return true;
    }
    bool m_bHit = false;
    Tolva_LOS_OutputData m_xAnswer;
    Tolva_LOS_InputData m_xInput;
    unsigned int m_uCasts = 0;
};

// Sets up the decal data and actors that both tests share. The base fixture goes up first and
// comes down last, so the actors live entirely inside its world.
class ZTClientActorDamageDecals : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        // One material and a blood set of two decals on it.
        auto* pxMaterials = new Tolva_DecalManager_Material[1];
        pxMaterials[0].m_uHash = 0x5300u;
        pxMaterials[0].m_uResponseHash = 0x5301u;
        auto* pxSets = new Tolva_DecalManager_DecalSet[1];
        pxSets[0].m_uHash = kuBloodSet;
        // Must equal the material's m_uHash above, as this hash is the set's only link to its
        // material.
        pxSets[0].m_uMaterialHash = 0x5300u;
        pxSets[0].m_xDecals.resize(2);
        Tolva_Decal_Manager::SetMaterialsAndSets(pxMaterials, 1, pxSets, 1);
        // Comes after the set is registered, since templates can only be built from materials and
        // sets that are already there.
        Tolva_Decal_Manager::RebuildTemplates(false);
        Tolva_DeferredDecals_System::ResetDynamic();
        // A fixed seed makes draws from the shared generator repeat from run to run, whatever ran
        // earlier in the process.
        Tolva_Random::s_xSharedGenerator.Seed(77u, 88u);
        // The order matters: the tests reach the victim as index 0, and the skinned neighbour is
        // index 1, which gets the animation below. The bare one is left without.
        for (unsigned int uGuid : {kuVictim, kuSkinned, kuBare})
            m_axActors.emplace_back(new Actor(Actor::kusClassID, uGuid));
        // The render instance owns the skinned neighbour's animation.
        m_axActors[1]->GetRenderInstance().SetAnimationPointer(new Tolva_Animation());
    }
    void TearDown() override
    {
        // The actors go before the decal systems and the physics world they were created in.
        m_axActors.clear();
        Tolva_DeferredDecals_System::ResetAll();
        Tolva_Decal_Manager::Reset();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }

    std::vector<std::unique_ptr<Actor>> m_axActors;
};

// What a blood decal's ray lands on decides the kind of decal: a box decal on
// the environment, an object decal on a struck entity's animation, none on
// a miss, on an entity without an animation or from an unknown set.
TEST_F(ZTClientActorDamageDecals, TheRaysHitChoosesTheDecal)
{
    enum Hit { kMiss, kEnvironment, kEntity };
    struct Case
    {
        char const* szWhat;
        Hit eHit;
        unsigned int uGuid;
        // kuBloodSet is the one registered set. 0x9999 is non-zero but unknown, so its case still
        // expects one cast and then no decal.
        unsigned int uSet;
        bool bNormal;
        unsigned int uBoxDecals;
        unsigned int uObjectDecals;
    };
    Case const axCases[] = {
        {"a miss", kMiss, 0, kuBloodSet, true, 0, 0},
        {"the wall behind", kEnvironment, 0, kuBloodSet, true, 1, 0},
        {"the wall, no normal given", kEnvironment, 0, kuBloodSet, false, 1, 0},
        {"an unknown set on the wall", kEnvironment, 0, 0x9999u, true, 0, 0},
        {"a skinned neighbour", kEntity, kuSkinned, kuBloodSet, true, 0, 1},
        {"a neighbour without an animation", kEntity, kuBare, kuBloodSet, true, 0, 0},
        {"an entity that is gone", kEntity, 999999u, kuBloodSet, true, 0, 0},
    };
    Actor& rxVictim = *m_axActors[0];
    Tolva_Vector_3 const xFrom(1.0f, 2.0f, 3.0f);
    for (Case const& c : axCases)
    {
        DecalRay xRay;
        // Each case gets a new DecalRay, so the cast count starts at 0 and no answer carries over
        // from the case before.
        xRay.m_bHit = c.eHit != kMiss;
        xRay.m_xAnswer.Reset(3.0f);
        xRay.m_xAnswer.fHitDistance = 1.5f;
        xRay.m_xAnswer.uHitGuid = c.uGuid;
        xRay.m_xAnswer.ucEnvironmentHit = c.eHit == kEnvironment ? 1 : 0;
        xRay.m_xAnswer.uSurfaceID = kuSurface;
        // Otherwise the normal stays as Reset left it, and the wall must still receive its box
        // decal.
        if (c.bNormal)
            xRay.m_xAnswer.normal = Tolva_Vector_3(0.0f, 0.0f, -1.0f);
        // Decals pile up over the cases, so each one is judged by the difference from these two
        // counts and not by the totals.
        uint32_t const uBoxBefore = Tolva_DeferredDecals_System::GetNumDynamicDecals();
        uint32_t const uObjectBefore = Tolva_ObjectDecal_System::GetNumSetDecalRequests();
        // The direction has length 2 on purpose: the cast must receive it scaled to 1, which the
        // check on direction.z below relies on.
        xRay.PlaceDecal(rxVictim, c.uSet, xFrom, Tolva_Vector_3(0.0f, 0.0f, 2.0f), 3.0f);
        ASSERT_EQ(1u, xRay.m_uCasts) << c.szWhat;
        // The ray has to ignore the victim, or it could end on the body that the blood comes from.
        EXPECT_EQ(kuVictim, xRay.m_xInput.uIgnoreGuid) << c.szWhat;
        EXPECT_FLOAT_EQ(1.0f, xRay.m_xInput.direction.z) << c.szWhat << ": the ray's direction is a unit one";
        EXPECT_EQ(c.uBoxDecals, Tolva_DeferredDecals_System::GetNumDynamicDecals() - uBoxBefore) << c.szWhat;
        EXPECT_EQ(c.uObjectDecals, Tolva_ObjectDecal_System::GetNumSetDecalRequests() - uObjectBefore) << c.szWhat;
        if (c.uBoxDecals)
        {
            // The ring buffer position is the next slot to write, so one less is the decal just
            // placed.
            Tolva_DeferredDecal const& rxDecal = Tolva_DeferredDecals_System::GetDynamicDecal(Tolva_DeferredDecals_System::GetRingBufferPosition() - 1);
            // The ray starts at z = 3 and hits 1.5 along the unit direction, giving 3 + 1.5 = 4.5.
            // With the raw direction of length 2 it would be 3 + 1.5 * 2 = 6.
            EXPECT_NEAR(4.5f, rxDecal.m_xPosition.z, 1e-5f) << c.szWhat << ": at the hit, 1.5 along the ray";
        }
    }
}

// A hit without a direction or reach (or not a number) has nowhere to cast:
// no ray and no decal.
TEST_F(ZTClientActorDamageDecals, NoRayWithoutADirectionOrReach)
{
    float const fNaN = std::nanf("");
    struct Case
    {
        char const* szWhat;
        Tolva_Vector_3 xFrom;
        Tolva_Vector_3 xDirection;
        float fLength;
        unsigned int uSet;
    };
    // Each row spoils one input and keeps the others valid, so a failure points at one condition.
    // The last row shows that set 0 is turned down before the cast, unlike an unknown set, which
    // is found out only after it.
    Case const axCases[] = {
        {"zero direction", Tolva_Vector_3(), Tolva_Vector_3(), 3.0f, kuBloodSet},
        {"direction not a number", Tolva_Vector_3(), Tolva_Vector_3(fNaN, 0.0f, 1.0f), 3.0f, kuBloodSet},
        {"position not a number", Tolva_Vector_3(0.0f, fNaN, 0.0f), Tolva_Vector_3(0.0f, 0.0f, 1.0f), 3.0f, kuBloodSet},
        {"no reach", Tolva_Vector_3(), Tolva_Vector_3(0.0f, 0.0f, 1.0f), 0.0f, kuBloodSet},
        {"no set", Tolva_Vector_3(), Tolva_Vector_3(0.0f, 0.0f, 1.0f), 3.0f, 0u},
    };
    for (Case const& c : axCases)
    {
        DecalRay xRay;
        // The ray would report a wall if it were cast, so a check that let a bad input through
        // would show up in the cast count.
        xRay.m_bHit = true;
        xRay.m_xAnswer.ucEnvironmentHit = 1;
        xRay.PlaceDecal(*m_axActors[0], c.uSet, c.xFrom, c.xDirection, c.fLength);
        EXPECT_EQ(0u, xRay.m_uCasts) << c.szWhat;
    }
    // An absolute count works here because SetUp cleared the dynamic decals and no case may add
    // one.
    EXPECT_EQ(0u, Tolva_DeferredDecals_System::GetNumDynamicDecals());
}
}  // namespace zt_clientactor_damagedecals_test
