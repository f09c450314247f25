// The analytics of a death, read back through the independent batch
// decoder: the local player's kill of an enemy reports the hit and the
// victim under the enemy's names; a kill of an ally or by someone
// else reports nothing; a special target's kill is the final-target event;
// the local player's death reports the hit, the player and the killer
// (none when the killer is gone); the kill camera's report carries the
// firer and the x-ray victim.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Tests/Support/Tolva_TestPython.h"
#include "Tests/Support/Tolva_TestReconBatch.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Identifiers.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Transport.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_UserSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace zt_clientactor_killreports_test
{
using namespace Tolva_TestReconBatch;
typedef ZT_ClientEntity_Actor Actor;
typedef ZT_Recon_Param P;

constexpr unsigned int kuKillDamageType = 0x1001u;

// An actor of another side than the players'.
class SideActor final : public Actor
{
public:
    SideActor(unsigned int uGuid, unsigned int uAllegiance)
        : Tolva_ClientEntity_PhysicalObject(Actor::kusClassID, uGuid), Actor(Actor::kusClassID, uGuid), m_uSide(uAllegiance)
    {
    }
    unsigned int GetAllegianceID() const override { return m_uSide; }
    unsigned int m_uSide;
};

class ZTClientActorKillReports : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
        m_szPath = "/tmp/zt_clientactor_killreports_" + std::to_string(::getpid()) + ".dat";
        Tolva_Recon_Transport_HTTP::SetServiceUrl("");
        StartAnalytics();
    }
    // A fresh, configured front: one batch per death.
    void StartAnalytics()
    {
        Tolva_TestReconBatch::StartFresh(m_szPath);
    }
    // The batch of what was reported since, empty when nothing was.
    static std::string Reported() { return Tolva_Recon::Flush() ? SentBatch(false) : std::string(); }
    void TearDown() override
    {
        m_axActors.clear();
        Tolva_Recon::Test_Reset();
        Tolva_Recon_Base::Test_Reset();
        Tolva_Recon_UserSettings::Test_Reset();
        std::remove(m_szPath.c_str());
        Tolva_Blueprint_System::Shutdown();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    Actor& Make(unsigned int uGuid, unsigned int uSide, bool bPlayer, bool bLocal)
    {
        m_axActors.emplace_back(new SideActor(uGuid, uSide));
        Actor& rxActor = *m_axActors.back();
        rxActor.InitialiseHealth(100.0f);
        if (bPlayer)
        {
            rxActor.SetLocalPlayer(bLocal);
            rxActor.MakePlayer(uGuid + 1000);
        }
        else
            rxActor.MakeAI(uGuid + 1000);
        return rxActor;
    }
    static Actor::DamageResult Killed(unsigned int uSource, unsigned int uInstigator)
    {
        Actor::DamageResult xResult;
        xResult.uDamageType = kuKillDamageType;
        xResult.uSourceGuid = uSource;
        xResult.uInstigatorGuid = uInstigator;
        xResult.fDamage = 150.0f;
        xResult.fDamageDealt = 100.0f;
        xResult.fScoringDistance = 42.5f;
        return xResult;
    }
    static void Kill(Actor& rxVictim, Actor::DamageResult const& rxResult)
    {
        rxVictim.InitialiseHealth(0.0f);
        rxVictim.OnDeath(rxResult);
    }

    std::string m_szPath;
    std::vector<std::unique_ptr<Actor>> m_axActors;
};

// Who killed whom, and which event the batch then holds (null: none).
TEST_F(ZTClientActorKillReports, TheLocalPlayersKillOfAnEnemyIsReported)
{
    if (!Tolva_TestPython::IsPresent())
        GTEST_SKIP() << "python3 is not installed";
    struct Case
    {
        char const* szName;
        unsigned int uVictimSide;
        bool bLocalKiller, bByInstigator;
        bool bReported;
    };
    Case const axCases[] = {
        {"the local player's shot", 2, true, false, true},
        {"the local player's grenade (indirect)", 2, true, true, true},
        {"an ally", 0, true, false, false},
        {"a remote player's shot", 2, false, false, false},
    };
    unsigned int uGuid = 8500;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Actor& rxPlayer = Make(uGuid++, 0, true, rxCase.bLocalKiller);
        Actor& rxVictim = Make(uGuid++, rxCase.uVictimSide, false, false);
        StartAnalytics();
        Kill(rxVictim, rxCase.bByInstigator ? Killed(999, rxPlayer.GetGuid()) : Killed(rxPlayer.GetGuid(), 999));
        std::string const szBatch = Reported();
        std::vector<std::string> const axKills = Events(szBatch, ZT_Recon_Event::xENEMY_KILLED);
        ASSERT_EQ(axKills.size(), rxCase.bReported ? 1u : 0u);
        EXPECT_TRUE(Events(szBatch, ZT_Recon_Event::xTARGET_KILL).empty());
        if (!rxCase.bReported)
            continue;
        std::string const& szKill = axKills.front();
        EXPECT_TRUE(Has(szKill, Tolva_Recon_Param::xCATEGORY, Value(Tolva_Recon_Value::xCATEGORY_GAME)));
        EXPECT_TRUE(Has(szKill, P::xDAMAGE_TYPE, std::to_string(kuKillDamageType)));
        EXPECT_TRUE(Has(szKill, P::xDISTANCE, "42.5"));
        EXPECT_TRUE(Has(szKill, P::xENEMY_IS_PLAYER, "false"));  // the victim
        EXPECT_TRUE(Has(szKill, P::xHEALTH));                    // the victim's, bit 4 left out
        EXPECT_FALSE(Has(szKill, P::xENEMY_HEALTH));
    }
}

TEST_F(ZTClientActorKillReports, ASpecialTargetsKillIsTheFinalTargetEvent)
{
    if (!Tolva_TestPython::IsPresent())
        GTEST_SKIP() << "python3 is not installed";
    Actor& rxPlayer = Make(8600, 0, true, true);
    Actor& rxTarget = Make(8601, 2, false, false);
    ZT_ClientActor_DamageNeighbours xDefaults;
    xDefaults.ReportEnemyKilled(rxTarget, Killed(rxPlayer.GetGuid(), 999), true);
    std::string const szBatch = Reported();
    EXPECT_TRUE(Events(szBatch, ZT_Recon_Event::xENEMY_KILLED).empty());
    std::string const szKill = EventObject(szBatch, ZT_Recon_Event::xTARGET_KILL);
    EXPECT_TRUE(Has(szKill, P::xDAMAGE_TYPE, std::to_string(kuKillDamageType)));
    EXPECT_TRUE(Has(szKill, P::xENEMY_IS_PLAYER, "false"));
}

// The local player's death: the hit, the player's own record, then the
// killer's under the enemy's names (the attacker, else the indirect one);
// a killer that is gone adds nothing. A remote player's death is not ours.
TEST_F(ZTClientActorKillReports, TheLocalPlayersDeathNamesTheKiller)
{
    if (!Tolva_TestPython::IsPresent())
        GTEST_SKIP() << "python3 is not installed";
    struct Case
    {
        char const* szName;
        bool bLocalVictim;
        unsigned int uSource, uInstigator;
        bool bReported, bKiller;
    };
    Case const axCases[] = {
        {"shot by the soldier", true, 8701, 999, true, true},
        {"the soldier's grenade", true, 5555, 8701, true, true},
        {"a killer that is gone", true, 5555, 999, true, false},
        {"a remote player", false, 8701, 999, false, false},
    };
    Actor& rxSoldier = Make(8701, 2, false, false);
    unsigned int uGuid = 8710;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Actor& rxPlayer = Make(uGuid++, 0, true, rxCase.bLocalVictim);
        StartAnalytics();
        Kill(rxPlayer, Killed(rxCase.uSource, rxCase.uInstigator));
        std::string const szBatch = Reported();
        std::vector<std::string> const axDeaths = Events(szBatch, ZT_Recon_Event::xPLAYER_KILLED);
        ASSERT_EQ(axDeaths.size(), rxCase.bReported ? 1u : 0u);
        if (!rxCase.bReported)
            continue;
        std::string const& szDeath = axDeaths.front();
        EXPECT_TRUE(Has(szDeath, P::xDAMAGE_TYPE, std::to_string(kuKillDamageType)));
        EXPECT_TRUE(Has(szDeath, P::xIS_PLAYER, "true"));
        EXPECT_EQ(Has(szDeath, P::xENEMY_IS_PLAYER, "false"), rxCase.bKiller);
        EXPECT_EQ(Has(szDeath, P::xENEMY_AI_TYPE), rxCase.bKiller);
    }
    EXPECT_FALSE(rxSoldier.GetDamageState().bDead);
}
// The kill camera's report: the firer's record, then the x-ray victim's (an
// AI victim under the enemy's names); no x-ray victim, no second record.
TEST_F(ZTClientActorKillReports, TheKillCameraReportCarriesTheXRayVictim)
{
    if (!Tolva_TestPython::IsPresent())
        GTEST_SKIP() << "python3 is not installed";
    Actor& rxFirer = Make(8800, 0, true, true);
    Actor& rxVictim = Make(8801, 2, false, false);
    for (unsigned int uVictim : {rxVictim.GetGuid(), 999u})
    {
        SCOPED_TRACE(uVictim);
        StartAnalytics();
        ZT_BulletCam2_Neighbours xDefaults;
        xDefaults.PostKillCamReport(12, 3, false, false, false, true, rxFirer.GetGuid(), uVictim);
        std::string const szKillCam = EventObject(Reported(), ZT_Recon_Event::xKILLCAM);
        ASSERT_FALSE(szKillCam.empty());
        EXPECT_TRUE(Has(szKillCam, P::xIS_PLAYER, "true"));
        EXPECT_EQ(Has(szKillCam, P::xENEMY_IS_PLAYER, "false"), uVictim != 999u);
        EXPECT_TRUE(Has(szKillCam, P::xKILLCAM_SCORE, "12"));
        EXPECT_TRUE(Has(szKillCam, P::xKILLCAM_TYPE, Value(ZT_Recon_Value::xKILLCAM_BULLET)));
    }
}
} // namespace zt_clientactor_killreports_test
