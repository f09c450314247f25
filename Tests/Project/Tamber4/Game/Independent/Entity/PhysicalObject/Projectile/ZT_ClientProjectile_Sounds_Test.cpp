// The client generic projectile's fuse and flight sounds through the sound
// event system: started once launched, following the projectile, the flight
// sound repeating, the fuse stopped and the flight sound given back when the
// projectile goes.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ClientProjectile_GenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_GenericProjectileData.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Message_ProjectileClientUpdate.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zt_clientprojectile_sounds_test
{
using Client = ZT_ClientProjectile_GenericProjectile;
// These keys are blueprint parameter hashes. Make sets the last two only when a case asks for that
// sound, so an unset parameter stands for a projectile without it.
constexpr unsigned int kuType = 0x7A11u, kuFlightSound = 0x92521836u, kuTimerSound = 0x881039EDu;

// Hands out handles 1, 2, ...; a handle plays until the test ends it.
struct Recorder final : Tolva_Sound_Event_System::Placeholder
{
    // Each call uses up a number even when the caller passes no handle pointer, so the numbers in
    // the log count plays. The entry is built from the arguments: a fuse started first with a
    // position and guid 4700 reads "play fuse 1 at 4700". An event whose hash is not uFlight is
    // logged as the fuse.
    void PlayEvent(Tolva_Sound_Event const* pxEvent, int* piHandle, Tolva_Vector_3 const* pxAt, float, unsigned int uGuid, float) override
    {
        int const iHandle = iNext++;
        if (piHandle)
            *piHandle = iHandle;
        axLog.push_back("play " + std::string(pxEvent->GetHash() == uFlight ? "flight" : "fuse") + " " + std::to_string(iHandle) +
                        (pxAt ? " at" : "") + " " + std::to_string(uGuid));
    }
    // Polling is not logged, so the expected lists don't depend on how often the projectile asks.
    bool IsPlaying(int iHandle) override { return !xEnded.count(iHandle); }
    void Release(int iHandle) override { axLog.push_back("release " + std::to_string(iHandle)); }
    void Stop(int iHandle, float, bool) override { axLog.push_back("stop " + std::to_string(iHandle)); }
    void SetPosition(int iHandle, Tolva_Vector_3 const&) override { axLog.push_back("move " + std::to_string(iHandle)); }
    // Swapping empties the log as it is returned, so each expectation sees only the calls made
    // since the previous Take.
    std::vector<std::string> Take()
    {
        std::vector<std::string> axOut;
        axOut.swap(axLog);
        return axOut;
    }
    std::vector<std::string> axLog;
    std::set<int> xEnded;
    unsigned int uFlight = 0;
    int iNext = 1;
};

class ZTClientProjectileSounds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bool bExists = false;
        m_uFuse = Tolva_Sound_Event_Storage::CreateEvent("projectile_test_fuse", bExists, 0)->GetHash();
        m_xSound.uFlight = Tolva_Sound_Event_Storage::CreateEvent("projectile_test_flight", bExists, 0)->GetHash();
        Tolva_Sound_Event_System::s_pxPlaceholder = &m_xSound;
    }
    void TearDown() override
    {
        // The system holds a raw pointer to a member of this fixture, so it must be cleared before
        // the fixture is destroyed.
        Tolva_Sound_Event_System::s_pxPlaceholder = nullptr;
        ZT_GenericProjectileData::EmptyCache();
        Tolva_Blueprint_System::Reset();
    }
    // A launched projectile of a fresh blueprint naming the sounds.
    std::unique_ptr<Client> Make(bool bFuse, bool bFlight)
    {
        // Projectile records are cached by blueprint hash, so each call takes a new one (0x501,
        // 0x502, ...). With a repeated hash, a case would get the sounds of the case before it.
        Tolva_Blueprint& rxBlueprint = tolva_testblueprints::Add(kuType, ++m_uBlueprint);
        if (bFuse)
            tolva_testblueprints::Set(rxBlueprint, kuTimerSound, m_uFuse);
        if (bFlight)
            tolva_testblueprints::Set(rxBlueprint, kuFlightSound, m_xSound.uFlight);
        ZT_Message_GenericProjectileClientUpdate xUpdate;
        xUpdate.xProjectile.uFlags = ZT_Message_ProjectileClientUpdate::kuFlagLaunched;
        xUpdate.xProjectile.uBlueprintTypeHash = kuType;
        xUpdate.xProjectile.xPhysical.uBlueprintHash = m_uBlueprint;
        xUpdate.xProjectile.xLaunchVelocity = Tolva_Vector_3(0.0f, 0.0f, 6.0f);
        Tolva_Message xMessage;
        xMessage.usMsgID = 168;
        xMessage.uEntityGuid = xMessage.uTargetGuid = kuGuid;
        // The message only points at the local update, so xUpdate has to outlive the Create call.
        xMessage.pData = &xUpdate;
        xMessage.uDataSize = sizeof xUpdate;
        std::unique_ptr<Tolva_Entity> pxMade(Client::Create(&xMessage));
        Client* const pxClient = dynamic_cast<Client*>(pxMade.get());
        // A fatal assertion can't be used in a function that returns a value, so the caller
        // repeats this check with ASSERT_TRUE before using the projectile.
        EXPECT_NE(nullptr, pxClient);
        pxMade.release();
        return std::unique_ptr<Client>(pxClient);
    }
    static constexpr unsigned int kuGuid = 4700u;
    Recorder m_xSound;
    unsigned int m_uFuse = 0;
    unsigned int m_uBlueprint = 0x500u;
};

TEST_F(ZTClientProjectileSounds, FuseAndFlightSoundsFollowRepeatAndEnd)
{
    std::string const szGuid = std::to_string(kuGuid);
    struct Case
    {
        char const* szWhat;
        bool bFuse, bFlight;
        // Expected log after the first update, the second, the one following the flight sound's
        // end, and the destruction.
        std::vector<std::string> axFirst, axSecond, axAfterFlightEnds, axGone;
    };
    // In "both", the fuse gets handle 1 and the flight sound 2. Once 2 ends, the third update
    // releases it and starts 3 without moving the fuse, and destruction then stops 1 and releases
    // 3. The order inside each list matters, as whole vectors are compared.
    Case const axCases[] = {
        {"fuse only", true, false, {"play fuse 1 at " + szGuid, "move 1"}, {"move 1"}, {"move 1"}, {"stop 1"}},
        {"flight only", false, true, {"play flight 1 at " + szGuid}, {"move 1"}, {"release 1", "play flight 2 at " + szGuid}, {"release 2"}},
        // The fuse moves with the flight sound only while that one plays.
        {"both", true, true, {"play fuse 1 at " + szGuid, "play flight 2 at " + szGuid}, {"move 2", "move 1"},
         {"release 2", "play flight 3 at " + szGuid}, {"stop 1", "release 3"}},
        {"neither", false, false, {}, {}, {}, {}},
    };
    for (Case const& rxCase : axCases)
    {
        // Handles restart at 1 to match the literal numbers in the table. The ended set must be
        // cleared with them: "flight only" ends handle 1, which "both" then gives to its fuse.
        m_xSound.iNext = 1;
        m_xSound.xEnded.clear();
        m_xSound.Take();
        std::unique_ptr<Client> pxClient = Make(rxCase.bFuse, rxCase.bFlight);
        ASSERT_TRUE(pxClient);
        m_xSound.Take();   // whatever creation itself does
        pxClient->Update();
        EXPECT_EQ(rxCase.axFirst, m_xSound.Take()) << rxCase.szWhat;
        pxClient->Update();
        EXPECT_EQ(rxCase.axSecond, m_xSound.Take()) << rxCase.szWhat;
        // The flight sound (the last handle given) ends by itself.
        m_xSound.xEnded.insert(m_xSound.iNext - 1);
        // Without a flight sound the last handle belongs to something else: in "fuse only" it is
        // 1, the fuse itself, and in "neither" it is 0, never issued. Clearing the set keeps the
        // fuse playing through the third update.
        if (!rxCase.bFlight)
            m_xSound.xEnded.clear();
        pxClient->Update();
        EXPECT_EQ(rxCase.axAfterFlightEnds, m_xSound.Take()) << rxCase.szWhat;
        // The log is read only after both shutdown and deletion, so the test fixes what is stopped
        // and released, not which of the two steps does it.
        pxClient->PreDestructionShutdown();
        pxClient.reset();
        EXPECT_EQ(rxCase.axGone, m_xSound.Take()) << rxCase.szWhat;
    }
}
} // namespace zt_clientprojectile_sounds_test
