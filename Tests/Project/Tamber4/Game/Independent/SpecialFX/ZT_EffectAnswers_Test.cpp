// The game systems' default effect answers reach the particle-effect host:
// what each creates (hash, priority, owner), the none answers, the stops,
// moves and restarts on its handles, and the scales it writes.
#include "Project/Tamber4/Game/Independent/Animation/ZT_AnimationEvent_System.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ClientPickup_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientTrap_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tagging_Neighbours.h"
#include "Tests/Tolva/Independent/Entity/PFX/Tolva_PFX_EffectTestHost.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace ZT_EffectAnswersTest
{
// SetUp registers a template under this hash, while kuMissing is never added, so a create with
// kuMissing must give the none answer.
constexpr unsigned int kuHash = 0x1234ABCDu;
constexpr unsigned int kuMissing = 0x0BADF00Du;
Tolva_Vector_3 const kxAt(1.0f, 2.0f, 3.0f);
Tolva_Vector_3 const kxUp(0.0f, -1.0f, 0.0f);

// Adds a record of hide calls to what the base host already records. The other checks read the
// base's lists of creates, stops and restarts and its last move.
class Host : public Tolva_PFX_EffectTestHost::RecordingHost
{
public:
    void SetEffectInvisibleByAttachment(unsigned int uHandle, bool bInvisible) override { m_xHidden.push_back({uHandle, bInvisible}); }
    // Borrows the base's Stop record as a handle and bool pair, so m_bForget holds bInvisible in
    // this list.
    std::vector<Stop> m_xHidden;
};

// Googletest builds a new fixture for each test, so recorded calls don't carry over from one test
// to the next. Within a test the lists keep growing until they are cleared.
class ZT_EffectAnswersTest : public ::testing::Test
{
protected:
    void SetUp() override { m_xHost.AddTemplate(kuHash, false); }
    // Declared ahead of the neighbours, so it is constructed before them and destroyed after them.
    // Nothing here passes the host to them.
    Host m_xHost;
    ZT_ClientVehicle_Neighbours m_xVehicle;
    ZT_ClientPickup_Neighbours m_xPickup;
    ZT_ClientTrap_Neighbours m_xTrap;
    ZT_Tagging_Neighbours m_xTagging;
    ZT_BulletCam2_Neighbours m_xBulletCam;
    ZT_AnimationEvent_Neighbours m_xAnimationEvents;
};

// Each creating answer: the handle it gives (0 for its none answer), for a
// known and a missing template, and the flags and owner it asks for.
TEST_F(ZT_EffectAnswersTest, CreatesThroughTheHostWithTheirFlagsAndOwners)
{
    struct Case
    {
        char const* m_pszName;
        std::function<unsigned int(unsigned int)> m_xCreate; // handle, 0 for none
        // The vehicle's caller picks the flags, so the 143 it passes must come back. The other
        // creators take no flags and are expected to ask for 15.
        uint16_t m_usFlags;
        // Trap and tag pass on the owner they are given, 77 and 55. The creators that take no
        // owner are expected to record 999.
        unsigned int m_uOwner;
    };
    // Brings signed answers to the unsigned form: -1 becomes 0 and 5 stays 5. A signed answer of 0
    // also becomes 0, so it would fail the known-hash check below.
    auto const FromInt = [](int iHandle) { return iHandle < 0 ? 0u : static_cast<unsigned int>(iHandle); };
    std::vector<Case> const axCases = {
        {"vehicle", [&](unsigned int u) { return FromInt(m_xVehicle.CreateEffect(u, kxAt, 143)); }, 143, 999},
        {"pickup", [&](unsigned int u) { return m_xPickup.StartEffect(u, kxAt, Tolva_Matrix_3x3(), false); }, 15, 999},
        {"trap", [&](unsigned int u) { return FromInt(m_xTrap.CreateParticleEffect(u, kxAt, kxUp, 1.0f, 77)); }, 15, 77},
        {"tag", [&](unsigned int u) { return m_xTagging.CreateEffect(u, kxAt, kxUp, 55, -1.0f); }, 15, 55},
        {"bullet camera", [&](unsigned int u) { return m_xBulletCam.CreateParticleEffect(u, kxAt, kxUp); }, 15, 999},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_pszName);
        // All cases share one host, so without this the count of 3 and index 0 would include
        // creates from earlier cases.
        m_xHost.m_xCreated.clear();
        EXPECT_NE(rxCase.m_xCreate(kuHash), 0u);
        EXPECT_EQ(rxCase.m_xCreate(kuMissing), 0u);
        EXPECT_EQ(rxCase.m_xCreate(0), 0u);
        // Three records for three calls show that a missing hash and a zero hash are still passed
        // to the host, and that the none answer comes afterwards. The assert also guards the
        // indexing below; if it fails, the remaining cases don't run.
        ASSERT_EQ(m_xHost.m_xCreated.size(), 3u);
        EXPECT_EQ(m_xHost.m_xCreated[0].m_uHash, kuHash);
        EXPECT_EQ(m_xHost.m_xCreated[0].m_usFlags, rxCase.m_usFlags);
        EXPECT_EQ(m_xHost.m_xCreated[0].m_uOwner, rxCase.m_uOwner);
        EXPECT_FALSE(m_xHost.m_xCreated[0].m_bHasVolume);
    }
    // The one-shot creators answer nothing but still create.
    m_xHost.m_xCreated.clear();
    m_xBulletCam.StartParticleEffect(kuHash, kxAt, kxUp, 0.5f);
    m_xAnimationEvents.CreateParticleEffect(kuHash, kxAt, Tolva_Matrix_3x3());
    ASSERT_EQ(m_xHost.m_xCreated.size(), 2u);
    // Records follow call order: index 0 is the bullet camera's effect and index 1 the animation
    // event's.
    EXPECT_EQ(m_xHost.m_xCreated[0].m_uOwner, 999u);
    EXPECT_EQ(m_xHost.m_xCreated[1].m_usFlags, 15u);
}

// Stops are gentle unless the caller ends the effect at once; the none
// handles (-1, 0) reach nothing.
TEST_F(ZT_EffectAnswersTest, StopsMovesAndRestartsReachTheirHandles)
{
    int const iVehicle = m_xVehicle.CreateEffect(kuHash, kxAt, 143);
    unsigned int const uVehicle = static_cast<unsigned int>(iVehicle);
    // False must record a gentle stop and true a restart. DestroyEffect then adds a second stop
    // for the same handle, this time at once.
    m_xVehicle.SetEffectRunning(iVehicle, false);
    m_xVehicle.SetEffectRunning(iVehicle, true);
    m_xVehicle.MoveEffect(iVehicle, Tolva_Vector_3(4.0f, 5.0f, 6.0f));
    m_xVehicle.DestroyEffect(iVehicle);
    // The host keeps just the latest move, so this must be checked before the pickup's move
    // overwrites it.
    EXPECT_EQ(m_xHost.m_uMovedHandle, uVehicle);
    // The effect was created at z 3, so 6 can only come from the move.
    EXPECT_FLOAT_EQ(m_xHost.m_xMovedTo.z, 6.0f);
    ASSERT_EQ(m_xHost.m_xRestarted.size(), 1u);
    EXPECT_EQ(m_xHost.m_xRestarted[0], uVehicle);

    unsigned int const uPickup = m_xPickup.StartEffect(kuHash, kxAt, Tolva_Matrix_3x3(), false);
    m_xPickup.MoveEffect(uPickup, Tolva_Vector_3(7.0f, 8.0f, 9.0f));
    EXPECT_EQ(m_xHost.m_uMovedHandle, uPickup);
    m_xPickup.StopEffect(uPickup);
    int const iTrap = m_xTrap.CreateParticleEffect(kuHash, kxAt, kxUp, 1.0f, 77);
    m_xTrap.StopParticleEffect(iTrap);
    unsigned int const uTag = m_xTagging.CreateEffect(kuHash, kxAt, kxUp, 55, -1.0f);
    m_xTagging.DestroyEffect(uTag, true);
    unsigned int const uCam = m_xBulletCam.CreateParticleEffect(kuHash, kxAt, kxUp);
    m_xBulletCam.StopParticleEffect(uCam);

    struct Expected
    {
        unsigned int m_uHandle;
        bool m_bAtOnce;
    };
    // Listed in the order of the calls above, because the loop compares by index. The vehicle
    // appears twice, for its pause and its destroy.
    std::vector<Expected> const axStops = {{uVehicle, false}, {uVehicle, true}, {uPickup, false}, {static_cast<unsigned int>(iTrap), false},
                                           {uTag, true},      {uCam, false}};
    ASSERT_EQ(m_xHost.m_xStops.size(), axStops.size());
    for (size_t i = 0; i < axStops.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(m_xHost.m_xStops[i].m_uHandle, axStops[i].m_uHandle);
        EXPECT_EQ(m_xHost.m_xStops[i].m_bForget, axStops[i].m_bAtOnce);
    }

    // None handles: nothing reaches the host.
    m_xHost.m_xStops.clear();
    // Still holds uPickup from the earlier move, so it must be reset for the final check to mean
    // anything.
    m_xHost.m_uMovedHandle = 0;
    m_xVehicle.SetEffectRunning(-1, true);
    m_xVehicle.MoveEffect(-1, kxAt);
    m_xVehicle.DestroyEffect(-1);
    m_xPickup.MoveEffect(0, kxAt);
    m_xPickup.StopEffect(0);
    m_xTrap.StopParticleEffect(-1);
    m_xTagging.DestroyEffect(0, false);
    m_xBulletCam.StopParticleEffect(0);
    EXPECT_TRUE(m_xHost.m_xStops.empty());
    // The restart list was not cleared, so the one entry is the vehicle's earlier restart; a
    // second would mean that -1 got through.
    EXPECT_TRUE(m_xHost.m_xRestarted.size() == 1u);
    EXPECT_EQ(m_xHost.m_uMovedHandle, 0u);
}

// A tag's effect exists while the host keeps it, and hides by attachment.
TEST_F(ZT_EffectAnswersTest, TagEffectsExistUntilTheyRunOutAndHide)
{
    unsigned int const uTag = m_xTagging.CreateEffect(kuHash, kxAt, kxUp, 55, -1.0f);
    EXPECT_TRUE(m_xTagging.EffectExists(uTag));
    EXPECT_FALSE(m_xTagging.EffectExists(0));
    m_xTagging.SetEffectHidden(uTag, true);
    m_xTagging.SetEffectHidden(0, true);
    // Two hide calls but one record: the call with handle 0 must be dropped before it reaches the
    // host.
    ASSERT_EQ(m_xHost.m_xHidden.size(), 1u);
    EXPECT_EQ(m_xHost.m_xHidden[0].m_uHandle, uTag);
    EXPECT_TRUE(m_xHost.m_xHidden[0].m_bForget);
    m_xHost.RunOut(uTag);
    EXPECT_FALSE(m_xTagging.EffectExists(uTag));
}

// The scales written into the new effects: (size, release rate, time).
TEST_F(ZT_EffectAnswersTest, ScalesAreWrittenIntoTheNewEffect)
{
    struct Case
    {
        char const* m_pszName;
        std::function<unsigned int()> m_xCreate;
        float m_fSize, m_fReleaseRate, m_fTime;
    };
    // Read from a freshly built effect, so cases that write no time scale are compared with the
    // actual default instead of a fixed number.
    float const fGameTime = Tolva_PFX_Effect().GetTimeScale();
    // The trap's 0.5 changes size alone and leaves the release rate at 1. The tag's scale goes to
    // both, and 0 is a real scale that gives 0 and 0, while a negative one leaves both at 1. The
    // ricochet's 0.3 goes to time alone.
    std::vector<Case> const axCases = {
        {"trap 0.5", [&] { return static_cast<unsigned int>(m_xTrap.CreateParticleEffect(kuHash, kxAt, kxUp, 0.5f, 77)); }, 0.5f, 1.0f,
         fGameTime},
        {"tag 0.25", [&] { return m_xTagging.CreateEffect(kuHash, kxAt, kxUp, 55, 0.25f); }, 0.25f, 0.25f, fGameTime},
        {"tag 0", [&] { return m_xTagging.CreateEffect(kuHash, kxAt, kxUp, 55, 0.0f); }, 0.0f, 0.0f, fGameTime},
        {"tag below 0", [&] { return m_xTagging.CreateEffect(kuHash, kxAt, kxUp, 55, -1.0f); }, 1.0f, 1.0f, fGameTime},
        {"ricochet", [&] {
             // This call returns no handle, so the count stands in for it. That works only while
             // each case creates one effect and the list isn't cleared in this test: as the fifth
             // create, it gives handle 5.
             m_xBulletCam.StartParticleEffect(kuHash, kxAt, kxUp, 0.3f);
             return m_xHost.m_xCreated.size(); // the newest handle is the count made so far
         },
         1.0f, 1.0f, 0.3f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_pszName);
        // The creator runs here, once per case, and the effect is then looked up by the handle it
        // returned.
        Tolva_PFX_Effect const* const pxEffect = m_xHost.GetEffect(rxCase.m_xCreate());
        ASSERT_NE(pxEffect, nullptr);
        EXPECT_FLOAT_EQ(pxEffect->GetSizeScale(), rxCase.m_fSize);
        EXPECT_FLOAT_EQ(pxEffect->GetReleaseRateScale(), rxCase.m_fReleaseRate);
        EXPECT_FLOAT_EQ(pxEffect->GetTimeScale(), rxCase.m_fTime);
    }
}
} // namespace ZT_EffectAnswersTest
