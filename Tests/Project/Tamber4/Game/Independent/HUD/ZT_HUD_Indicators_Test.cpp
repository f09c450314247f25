// The action and fuse indicators, the segmented health bar and the damage
// indication.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_DamageIndicationSystem.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HealthBarSegmented.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Indicator.h"
#include "Tests/Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeFake.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace ZT_HUD_Indicators_Test
{
// Hash of "ActionIndicator", as the tuning test asserts. It is the blueprint a start falls back on
// when the one it names is not found.
constexpr unsigned int kuFallback = 0xFC6BDC99u;
constexpr unsigned int kuFuseBlueprint = 0x5151u;

// The time the indicators read, moved by hand before an Update. StartIndicator takes a plain
// function pointer, which cannot carry state, so the time has to be a global.
float g_fClock = 0.0f;
float Clock() { return g_fClock; }

// Capture appends, so output that arrives in several calls adds up. RunLine clears it first, so
// the returned text belongs to that one line.
std::wstring g_wszOutput;
void Capture(wchar_t const* wszText) { g_wszOutput += wszText; }
std::wstring RunLine(wchar_t const* wszLine, bool* pbResult = nullptr)
{
    g_wszOutput.clear();
    Tolva_CommandConsole::Execute(wszLine, pbResult, &Capture);
    return g_wszOutput;
}

// Values such as the icon, the parametric value and the health metric are read through static
// methods, so they outlive the actor that set them. The resets in SetUp keep one test from seeing
// another's.
class Indicators : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZT_Actor_ActionIndicator::Test_Reset();
        ZT_Actor_FuseIndicator::Test_Reset();
        ZT_Actor_HealthBarSegmented::Test_Reset();
        ZT_Actor_DamageIndicationSystem::Test_Reset();
        g_fClock = 0.0f;
        // Only the fuse's own blueprint is added here. The fallback stays absent, which the
        // missing blueprint case relies on.
        ZT_HUD_GaugeFake::SetParameter(m_xN.AddBlueprint(kuFuseBlueprint), Tolva_GetHashID("ActionIcon"), 0x1234u);
    }
    ZT_HUD_GaugeFake m_xN;
};

TEST_F(Indicators, FuseFromHalfASecondToThreeAndAHalfEndsItself)
{
    // The console has to be up before the fuse's commands are added to it, and it stays up until
    // the last RunLine.
    Tolva_CommandConsole::EarlyInitialise();
    ZT_Actor_FuseIndicator::AddCmdsAndVars();
    ZT_Actor_FuseIndicator xFuse;
    float const fT0 = 100.0f;
    g_fClock = fT0;
    xFuse.StartIndicator(7, &Clock, fT0 + 0.5f, fT0 + 3.5f, kuFuseBlueprint);
    EXPECT_EQ(ZT_Actor_FuseIndicator::GetIconHashID(), 0x1234u);
    g_fClock = fT0 + 0.25f;
    xFuse.Update();
    EXPECT_FALSE(ZT_Actor_FuseIndicator::IsActionHappening()); // nothing before the start
    EXPECT_EQ(ZT_Actor_FuseIndicator::GetValueParametric(), 1.0f);
    // Halfway: 1.5 s of the 3 s range have passed, so the value is 0.5, and the 1.5 s left print
    // as "02". Argument 3 is refused: it prints nothing and the result is false.
    g_fClock = fT0 + 2.0f;
    xFuse.Update();
    EXPECT_TRUE(ZT_Actor_FuseIndicator::IsActionHappening());
    EXPECT_FLOAT_EQ(ZT_Actor_FuseIndicator::GetValueParametric(), 0.5f);
    bool bResult = false;
    EXPECT_EQ(RunLine(L"ZT.HUD.FuseIndciator.PopulateTime 0", &bResult), L"02");
    EXPECT_TRUE(bResult);
    EXPECT_EQ(RunLine(L"ZT.HUD.FuseIndciator.PopulateTime 3", &bResult), L"");
    EXPECT_FALSE(bResult);
    // The end time itself already counts as over, so this Update stops the fuse without a call to
    // EndIndicator.
    g_fClock = fT0 + 3.5f;
    xFuse.Update();
    EXPECT_FALSE(xFuse.IsRunning());
    EXPECT_FALSE(ZT_Actor_FuseIndicator::IsActionHappening());
    // A fuse longer than an int can count prints the largest count.
    xFuse.StartIndicator(7, &Clock, 0.0f, 1e30f, kuFuseBlueprint);
    // Converting a float beyond the int range is undefined in C++, so the count has to be limited
    // before the conversion.
    xFuse.Update();
    EXPECT_EQ(RunLine(L"ZT.HUD.FuseIndciator.PopulateTime 0"), L"2147483647");
    Tolva_CommandConsole::Shutdown();
}

TEST_F(Indicators, StartsAreNeverReplacedAndRangesFallBack)
{
    ZT_Actor_ActionIndicator xAction;
    // An empty range runs from 0 to 1.
    xAction.StartIndicator(3, &Clock, 5.0f, 5.0f, kuFuseBlueprint);
    // A range from 5 to 5 has no length to measure progress against. Both ends are replaced, not
    // just the second.
    EXPECT_EQ(xAction.GetStartValue(), 0.0f);
    EXPECT_EQ(xAction.GetEndValue(), 1.0f);
    xAction.StartIndicator(4, &Clock, 0.0f, 10.0f, kuFuseBlueprint); // ignored
    EXPECT_EQ(xAction.GetActionType(), 3u);
    // An end only acts when its type is the one running, so type 4 cannot stop the indicator that
    // type 3 started.
    xAction.EndIndicator(4);
    EXPECT_TRUE(xAction.IsRunning());
    xAction.EndIndicator(3);
    EXPECT_FALSE(xAction.IsRunning());
    // A missing blueprint without the fallback: nothing starts.
    xAction.StartIndicator(3, &Clock, 0.0f, 1.0f, 0x9999u);
    EXPECT_FALSE(xAction.IsRunning());
    // The same call that failed above now succeeds, and the icon comes from the fallback
    // blueprint.
    ZT_HUD_GaugeFake::SetParameter(m_xN.AddBlueprint(kuFallback), Tolva_GetHashID("ActionIcon"), 0x77u);
    xAction.StartIndicator(3, &Clock, 0.0f, 1.0f, 0x9999u);
    EXPECT_TRUE(xAction.IsRunning());
    EXPECT_EQ(ZT_Actor_ActionIndicator::GetIconHashID(), 0x77u);
    EXPECT_FALSE(ZT_Actor_ActionIndicator::Cmd_PopulateIcon(false)); // no tile 0x77
}

TEST_F(Indicators, HealthBarDropsAtOnceAndHealsAtTwentyASecond)
{
    ZT_HUD_GaugeNeighbours::ActorFacts xActor;
    xActor.fHealth = 100.0f;
    xActor.fMaximumHealthParameter = 100.0f;
    m_xN.xActors[40] = xActor;
    ZT_Actor_HealthBarSegmented xBar(40);
    m_xN.xActors[40].fHealth = 60.0f;
    xBar.Update();
    EXPECT_FLOAT_EQ(ZT_Actor_HealthBarSegmented::GetHealthMetric(), 0.6f);
    EXPECT_TRUE(ZT_Actor_HealthBarSegmented::HasHealthDecreased());
    // The decrease flag lasts for one Update: with the health still at 60, the next one clears it.
    xBar.Update();
    EXPECT_FALSE(ZT_Actor_HealthBarSegmented::HasHealthDecreased());
    m_xN.xActors[40].fHealth = 100.0f;
    m_xN.fStep = 0.0f; // paused: no healing shown
    xBar.Update();
    EXPECT_FLOAT_EQ(xBar.GetDisplayedHealth(), 60.0f);
    // Healing shows 20 points a second, so each 0.5 s step adds 10: 60, 70, 80, 90, and the fourth
    // step reaches 100.
    m_xN.fStep = 0.5f;
    for (int i = 0; i < 3; ++i)
        xBar.Update();
    EXPECT_FLOAT_EQ(xBar.GetDisplayedHealth(), 90.0f);
    xBar.Update();
    EXPECT_FLOAT_EQ(ZT_Actor_HealthBarSegmented::GetHealthMetric(), 1.0f); // 2 s in all
    m_xN.xActors[40].fHealth = 0.0f;
    xBar.Update();
    EXPECT_EQ(ZT_Actor_HealthBarSegmented::GetHealthMetric(), 1.0f); // a dead player's bar reads full
    // A MaximumHealth of 0 keeps 100 (no division by zero).
    m_xN.xActors[41].fMaximumHealthParameter = 0.0f;
    ZT_Actor_HealthBarSegmented xZero(41);
    EXPECT_EQ(xZero.GetMaximumHealth(), 100.0f);
}

class DamageIndication : public Indicators
{
protected:
    void SetUp() override
    {
        Indicators::SetUp();
        ZT_HUD_GaugeNeighbours::ActorFacts xVictim;
        xVictim.fHealth = 100.0f;
        m_xN.xActors[kuVictim] = xVictim;
        // Attackers 1 to 6 all stand at the same place, so the slot tests depend on damage alone.
        for (unsigned int u = 1; u <= 6; ++u)
            m_xN.xObjects[u] = Tolva_Vector_3(0.0f, 0.0f, 10.0f);
    }
    static constexpr unsigned int kuVictim = 50;
};

TEST_F(DamageIndication, SlotsSumsAndTheMegaAnimation)
{
    ZT_Actor_DamageIndicationSystem xSystem;
    // Damage is stored divided by the scale, 50 by default, so 10 becomes 0.2. Five attackers fill
    // the five slots in the order they hit.
    for (unsigned int u = 1; u <= 5; ++u)
        xSystem.RegisterHit(u, kuVictim, 10.0f); // 0.2 each
    xSystem.RegisterHit(6, kuVictim, 10.0f);     // not below 0.2: not shown
    for (unsigned int u = 0; u < 5; ++u)
        EXPECT_EQ(xSystem.GetIndicator(u).uAttackerGuid, u + 1);
    // A repeated hit adds to the attacker's own slot, 0.2 + 0.1 = 0.3, and takes no new one. Among
    // equally weak slots the lowest index is replaced.
    xSystem.RegisterHit(1, kuVictim, 5.0f);  // attacker 1 now 0.3; the weakest are 2-5 at 0.2
    xSystem.RegisterHit(6, kuVictim, 12.5f); // 0.25 > 0.2: takes slot 1 (attacker 2)
    EXPECT_EQ(xSystem.GetIndicator(1).uAttackerGuid, 6u);
    EXPECT_FLOAT_EQ(xSystem.GetIndicator(1).fDamage, 0.25f);

    // The mega animation depends on a single hit, not on the sum: 0.6 + 0.6 = 1.2 does not start
    // it, while one hit of 50 / 50 = 1 does.
    ZT_Actor_DamageIndicationSystem xSums;
    xSums.RegisterHit(1, kuVictim, 30.0f);
    xSums.RegisterHit(1, kuVictim, 30.0f);
    EXPECT_FLOAT_EQ(xSums.GetIndicator(0).fDamage, 1.2f); // not capped
    EXPECT_FALSE(xSums.GetIndicator(0).bMega);
    xSums.RegisterHit(2, kuVictim, 50.0f); // exactly the scale
    EXPECT_TRUE(xSums.GetIndicator(1).bMega);
    m_xN.fStep = 0.5f;
    xSums.Update(kuVictim);
    xSums.Update(kuVictim);
    // Reaching 1.0 does not end the animation yet. The Update after that clears the flag and sets
    // the timeline back to 0.
    EXPECT_FLOAT_EQ(xSums.GetIndicator(1).fMegaTimeline, 1.0f);
    xSums.Update(kuVictim);
    EXPECT_FALSE(xSums.GetIndicator(1).bMega);
    EXPECT_EQ(xSums.GetIndicator(1).fMegaTimeline, 0.0f);
    // The damage decays by 0.2 a second: three steps of 0.5 s take off 0.3 and leave 0.7.
    EXPECT_FLOAT_EQ(xSums.GetIndicator(1).fDamage, 1.0f - 3 * 0.5f * 0.2f);

    // Ignored hits: no guid, no damage, self, unknown victim.
    ZT_Actor_DamageIndicationSystem xIgnored;
    // Attacker 999 has no entry in xObjects, yet its hit is registered and takes slot 0.
    xIgnored.RegisterHit(999, kuVictim, 10.0f);
    xIgnored.RegisterHit(1, kuVictim, 0.0f);
    // A NaN compares false with everything, so a test for damage <= 0 alone would let it through.
    xIgnored.RegisterHit(1, kuVictim, std::nanf(""));
    xIgnored.RegisterHit(kuVictim, kuVictim, 10.0f);
    xIgnored.RegisterHit(1, 77, 10.0f);
    EXPECT_EQ(xIgnored.GetIndicator(0).uAttackerGuid, 999u);
}

TEST_F(DamageIndication, AnglesAndRendering)
{
    ZT_Actor_DamageIndicationSystem xSystem;
    // The angle is a fraction of a full turn: 0 ahead along +z, 0.25 at +x, 0.5 behind, 0.75 at
    // -x.
    struct Case
    {
        Tolva_Vector_3 xAttacker;
        float fFraction;
    } const axCases[] = {{{0.0f, 0.0f, 10.0f}, 0.0f}, {{0.0f, 0.0f, -10.0f}, 0.5f}, {{10.0f, 0.0f, 0.0f}, 0.25f}, {{-10.0f, 0.0f, 0.0f}, 0.75f}};
    for (Case const& rxCase : axCases)
    {
        m_xN.xObjects[1] = rxCase.xAttacker;
        EXPECT_NEAR(xSystem.CalculateHitAngle(1, kuVictim), rxCase.fFraction, 1e-5f);
    }
    m_xN.xObjects[1] = Tolva_Vector_3(0.0f, 0.0f, -10.0f);
    xSystem.RegisterHit(1, kuVictim, 10.0f);
    xSystem.Update(kuVictim);
    xSystem.Render();
    // Render draws all five slots, although only slot 0 holds a hit.
    EXPECT_EQ(m_xN.iRenders, 5);
    // The last indicator drawn is a free one; the offset of "behind" is 0.5.
    EXPECT_NEAR(xSystem.GetIndicator(0).fAngle, 0.5f, 1e-5f);
    EXPECT_NEAR((std::sin(xSystem.GetIndicator(0).fAngle * 6.2831853f) + 1.0f) * 0.5f, 0.5f, 1e-5f);
}

TEST_F(DamageIndication, TuningAndTheAimingEffect)
{
    // The blueprints the sample content names.
    EXPECT_EQ(Tolva_GetHashID("DamageIndicator"), 0x45659F80u);
    EXPECT_EQ(Tolva_GetHashID("ActionIndicator"), kuFallback);
    EXPECT_EQ(Tolva_GetHashID("DamageDecayMultiplier"), 0x387A7DACu);
    // The blueprint is filled before the system is constructed, so that its values are there to be
    // read. The zero scale is refused and the default of 50 stays.
    Tolva_Blueprint& rxBP = m_xN.AddBlueprint(0x45659F80u);
    ZT_HUD_GaugeFake::SetParameter(rxBP, 0xA424C51Bu, 0.0f); // a scale of 0 would divide by zero
    ZT_HUD_GaugeFake::SetParameter(rxBP, 0xD355BBA2u, 0xABCu);
    ZT_Actor_DamageIndicationSystem xSystem;
    EXPECT_EQ(xSystem.GetDamageScale(), 50.0f);
    xSystem.RegisterHit(1, kuVictim, 10.0f); // not aiming through an optic
    EXPECT_EQ(xSystem.GetAimingFSFXState(), 0u);
    // The effect needs both: the victim aims with state 3 and is also the local actor. The hit
    // then moves the effect to state 1.
    m_xN.xActors[kuVictim].uAimingState = 3;
    m_xN.uLocalActor = kuVictim;
    xSystem.RegisterHit(1, kuVictim, 10.0f);
    EXPECT_EQ(xSystem.GetAimingFSFXState(), 1u);
    m_xN.fStep = 0.2f;
    xSystem.Update(kuVictim); // past the 0.1 s fade-in: fading out
    EXPECT_EQ(xSystem.GetAimingFSFXState(), 2u);
    m_xN.xActors[kuVictim].uAimingState = 0; // stops aiming: off at once
    xSystem.Update(kuVictim);
    EXPECT_EQ(xSystem.GetAimingFSFXState(), 0u);
    // Calling back() on an empty log would be undefined, so the size is asserted first. The 2748
    // in the last entry is 0xABC, the parameter set above, and the zeros belong to the switch-off.
    ASSERT_GE(m_xN.axLog.size(), 3u);
    EXPECT_EQ(m_xN.axLog.back(), "fsfx 2748 0.000000 0.000000");
}
} // namespace ZT_HUD_Indicators_Test
