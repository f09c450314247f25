/*
 * Checks how a container takes damage: the result built from a request, the impulse of a hit, the
 * intake that ties them to the game state, and the tuning of the push. The intake runs against a
 * fake owner that counts the calls it gets and answers with values set by each case. A case
 * therefore checks three things together: whether the hit was taken, which owner calls it caused
 * and what it left in the state. Most tests start from one shared request and change just the
 * fields they are about.
 */
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerContainer_Damage.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_GameState.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"

#include <gtest/gtest.h>

namespace ZT_ServerContainer_Damage_Test
{
namespace Damage = ZT_ServerContainer_Damage;
using Result = ZT_EntityDamage_ApplyToEntity;

// The values differ from field to field, so a result that copies from the wrong one is noticed.
// The attachment is 77 on purpose, since the tests pass the part separately or set their own.
ZT_EntityDamage_RequestVictim MakeRequest()
{
    ZT_EntityDamage_RequestVictim x;
    x.m_uDamageTypeHash = 0xD1;
    x.m_uItemHash = 0x17;
    x.m_uSourceGuid = 300;
    x.m_bPlayerOwned = true;
    x.m_uInstigatorGuid = 42;
    x.m_uAttackID = 9001;
    x.m_fDamage = 35.0f;
    x.m_uVictimGuid = 4100;
    x.m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    x.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    x.m_xNormal = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
    x.m_fImpulse = 4.0f;
    x.m_uSurfaceTypeHash = 0x5A;
    x.m_uEffectHash = 0xEF;
    x.m_iHitElement = 3;
    x.m_iDamageElement = 5;
    x.m_iAttachment = 77;
    x.m_bSoundMasked = true;
    x.m_bScoped = true;
    x.m_ucAttackType = ZT_ATTACK_TYPE_EXPLOSIVE;
    x.m_cShotLocation = ZT_SHOT_LOCATION_FUEL_CAP;
    x.m_fShotDistance = 12.0f;
    return x;
}

TEST(ZT_ServerContainer_Damage, ResultCarriesTheRequestAndThePart)
{
    Result r;
    r.m_usAttackFlags = 0xFFFFu; // bits 14 and 15 are the holder's; the rest is rebuilt
    Damage::FillResult(MakeRequest(), 12, r);
    EXPECT_EQ(r.m_uDamageTypeHash, 0xD1u);
    EXPECT_EQ(r.m_uItemHash, 0x17u);
    EXPECT_EQ(r.m_uSourceGuid, 300u);
    EXPECT_TRUE(r.m_bPlayerOwned);
    EXPECT_EQ(r.m_uInstigatorGuid, 42u);
    EXPECT_EQ(r.m_uAttackID, 9001u);
    EXPECT_EQ(r.m_fDamage, 35.0f);
    EXPECT_EQ(r.m_xPosition.y, 2.0f);
    EXPECT_EQ(r.m_xDirection.z, 1.0f);
    EXPECT_EQ(r.m_xNormal.y, -1.0f);
    EXPECT_EQ(r.m_uEffectHash, 0xEFu);
    EXPECT_EQ(r.m_uVictimGuid, 4100u);
    // The health after the hit is a fixed 100 and not 100 - 35 = 65, while the damage dealt still
    // carries the full 35.
    EXPECT_EQ(r.m_fHealthAfter, 100.0f);
    EXPECT_EQ(r.m_fDamageDealt, 35.0f);
    EXPECT_EQ(r.m_uSurfaceTypeHash, 0x5Au);
    EXPECT_EQ(r.m_fImpulse, 4.0f);
    EXPECT_EQ(r.m_iHitElement, 3);
    EXPECT_EQ(r.m_iDamageElement, 5);
    EXPECT_EQ(r.m_iAttachment, 12); // the part, not the request's attachment
    EXPECT_EQ(r.m_fScoringDistance, -1.0f);
    // The two words are joined so that one check proves both are 0.
    EXPECT_EQ(r.m_uSkinElementFlags1 | r.m_uSkinElementFlags2, 0u);
    // All flag bits were set before the call and the request asks for neither silent nor
    // incapacitating, so these two show that old bits are cleared. The top two bits must come
    // through untouched.
    EXPECT_FALSE(r.GetFlag(Result::kusFlagSilent));
    EXPECT_TRUE(r.GetFlag(Result::kusFlagSoundMasked));
    EXPECT_TRUE(r.GetFlag(Result::kusFlagScoped));
    EXPECT_FALSE(r.GetFlag(Result::kusFlagIncapacitating));
    EXPECT_EQ(r.GetAttackType(), ZT_ATTACK_TYPE_EXPLOSIVE);
    EXPECT_EQ(r.GetShotLocation(), ZT_SHOT_LOCATION_FUEL_CAP);
    EXPECT_EQ(r.m_usAttackFlags & 0xC000u, 0xC000u);
}

TEST(ZT_ServerContainer_Damage, DamageElementAndShotLocationEdges)
{
    struct Case
    {
        int iHit;
        int iDamage;
        signed char cLocation;
        int iExpectedDamage;
    };
    // A damage element of -1 is replaced by the hit element, here 3. An element of 0 is a real
    // index and has to stay 0, so the fallback must test for a negative value and not for zero.
    // With both at -1 the result is -1.
    Case const axCases[] = {
        {3, -1, ZT_SHOT_LOCATION_NONE, 3},
        {-1, -1, ZT_SHOT_LOCATION_GUT, -1},
        {3, 0, ZT_SHOT_LOCATION_ARMOUR, 0},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.iDamage);
        ZT_EntityDamage_RequestVictim xRequest = MakeRequest();
        xRequest.m_iHitElement = c.iHit;
        xRequest.m_iDamageElement = c.iDamage;
        xRequest.m_cShotLocation = c.cLocation;
        Result r;
        Damage::FillResult(xRequest, 0, r);
        EXPECT_EQ(r.m_iDamageElement, c.iExpectedDamage);
        EXPECT_EQ(r.GetShotLocation(), c.cLocation);
    }
}

TEST(ZT_ServerContainer_Damage, HitImpulseIsTheUnitDirectionTimesTheImpulse)
{
    struct Case
    {
        Tolva_Vector_3 xDirection;
        float fImpulse;
        Tolva_Vector_3 xExpected;
    };
    // The direction (0, 3, 4) has length 5, so its unit vector is (0, 0.6, 0.8), and times 10 that
    // gives (0, 6, 8). A direction of zero length has no unit vector and must give zero, not a
    // division by 0.
    Case const axCases[] = {
        {Tolva_Vector_3(0.0f, 3.0f, 4.0f), 10.0f, Tolva_Vector_3(0.0f, 6.0f, 8.0f)},
        {Tolva_Vector_3(0.0f, 0.0f, 0.0f), 10.0f, Tolva_Vector_3(0.0f, 0.0f, 0.0f)},
        {Tolva_Vector_3(2.0f, 0.0f, 0.0f), 0.0f, Tolva_Vector_3(0.0f, 0.0f, 0.0f)},
    };
    for (Case const& c : axCases)
    {
        ZT_EntityDamage_RequestVictim xRequest = MakeRequest();
        xRequest.m_xDirection = c.xDirection;
        xRequest.m_fImpulse = c.fImpulse;
        Tolva_Vector_3 const x = Damage::HitImpulse(xRequest);
        EXPECT_NEAR(x.x, c.xExpected.x, 1e-5f);
        EXPECT_NEAR(x.y, c.xExpected.y, 1e-5f);
        EXPECT_NEAR(x.z, c.xExpected.z, 1e-5f);
    }
}

// ---------------------------------------------------------------------------
// Server container: the damage intake.

struct FakeDamageOwner final : ZT_ServerContainer_DamageOwner
{
    // Range 4 means no range, so by default the shot filter lets all shots through. Category 1
    // matches range 1, which lets a case pick an accepted or a wrong range by changing the range
    // type alone.
    unsigned int uRangeType = 4;
    unsigned int uCategory = 1;
    // The answer ApplyPartDamage gives: whether the hit changed the part's state. The intake
    // scores on it.
    bool bChanges = false;
    bool bStatsRecorded = true;
    int iExpired = 0, iApplied = 0, iStats = 0, iImpulseHits = 0, iPushes = 0, iResults = 0;
    // Starts at -1, which no case uses as a timer, so a value left from before the call cannot
    // pass for a real one.
    float fTimerSeenByStats = -1.0f;
    int iPushedPart = 0;

    unsigned int GetRangeType() const override { return uRangeType; }
    unsigned int GetItemRangeCategory(unsigned int) const override { return uCategory; }
    void RecordExpiredTargetShot(ZT_EntityDamage_RequestVictim const&) override { ++iExpired; }
    bool ApplyPartDamage(ZT_EntityDamage_RequestVictim const&) override
    {
        ++iApplied;
        return bChanges;
    }
    bool RecordPartStats(ZT_EntityDamage_RequestVictim const&, ZT_ServerContainer_GameState const& rxState) override
    {
        ++iStats;
        // Taken at the moment of the call, because the intake clears the timer once the stats are
        // recorded and the final state no longer shows it.
        fTimerSeenByStats = rxState.fRangeTimer;
        return bStatsRecorded;
    }
    void RecordImpulseHit(ZT_EntityDamage_RequestVictim const&) override { ++iImpulseHits; }
    void ApplyImpulse(int iUniqueId, Tolva_Vector_3 const&, Tolva_Vector_3 const&) override
    {
        ++iPushes;
        iPushedPart = iUniqueId;
    }
    void SendResult(ZT_EntityDamage_ApplyToEntity const&) override { ++iResults; }
};

TEST(ZT_ServerContainer_Damage, IntakeTable)
{
    using State = ZT_ServerContainer_GameState;
    constexpr unsigned int kuBit1 = State::kuFlagPartStateChanged;
    struct Case
    {
        char const* pcName;
        unsigned int uRangeType;
        float fTimer;
        unsigned int uLastTicket;
        unsigned int uFlagsBefore;
        bool bForced;
        bool bChanges;
        bool bStatsRecorded;
        float fImpulse;
        int iPart;
        // expected
        bool bTaken;
        int iExpired, iStats, iImpulseHits, iPushes;
        unsigned int uFlagsAfter;
        float fTimerAfter;
    };
    // A hit is first filtered by range, time and ticket, then by its part id, and a refused one
    // leaves the state as it was. A taken hit that changes the part or has forced statistics is
    // scored. Otherwise an impulse above 0 pushes the part, and it is also recorded as an impulse
    // hit while a range timer runs. The scored rows carry an impulse of 4 too and still expect no
    // push. Bit 1 ends up set by a change, cleared by a forced score or a push, and kept when
    // nothing happens.
    Case const axCases[] = {
        {"no range: a breaking hit scores", 4, 0.0f, 0, 0, false, true, true, 4.0f, 12, true, 0, 1, 0, 0, kuBit1, 0.0f},
        {"wrong range category: nothing", 2, 3.0f, 0, 0, false, true, true, 4.0f, 12, false, 0, 0, 0, 0, 0, 3.0f},
        {"repeated shot ticket refused", 1, 3.0f, 9001, 0, false, true, true, 4.0f, 12, false, 0, 0, 0, 0, 0, 3.0f},
        {"expired target, bit 1 set: recorded", 1, 0.0f, 0, kuBit1, false, true, true, 4.0f, 12, false, 1, 0, 0, 0, kuBit1, 0.0f},
        {"expired target, bit 1 clear: not", 1, 0.0f, 0, 0, false, true, true, 4.0f, 12, false, 0, 0, 0, 0, 0, 0.0f},
        {"no part id: stop", 4, 0.0f, 0, 0, false, true, true, 4.0f, -1, false, 0, 0, 0, 0, 0, 0.0f},
        {"range target broken: scores once", 1, 3.0f, 0, 0, false, true, true, 4.0f, 12, true, 0, 1, 0, 0, kuBit1, 0.0f},
        {"stats not recorded: timer kept", 1, 3.0f, 0, 0, false, true, false, 4.0f, 12, true, 0, 1, 0, 0, kuBit1, 3.0f},
        {"forced type 5 scores with no state change", 4, 0.0f, 0, kuBit1, true, false, true, 4.0f, 12, true, 0, 1, 0, 0, 0, 0.0f},
        {"impulse only, range running: type 19 and push", 1, 3.0f, 0, kuBit1, false, false, true, 4.0f, 12, true, 0, 0, 1, 1, 0, 3.0f},
        {"impulse only, no range: push", 4, 0.0f, 0, kuBit1, false, false, true, 4.0f, 12, true, 0, 0, 0, 1, 0, 0.0f},
        {"zero impulse: neither", 1, 3.0f, 0, kuBit1, false, false, true, 0.0f, 12, true, 0, 0, 0, 0, kuBit1, 3.0f},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.pcName);
        State xState;
        xState.fRangeTimer = c.fTimer;
        // The request's attack id is 9001. The row that starts with that same number as its last
        // ticket is refused as a repeat.
        xState.uLastShotTicket = c.uLastTicket;
        xState.uFlags = c.uFlagsBefore;
        xState.bForcedStatistics = c.bForced;
        FakeDamageOwner xOwner;
        xOwner.uRangeType = c.uRangeType;
        xOwner.bChanges = c.bChanges;
        xOwner.bStatsRecorded = c.bStatsRecorded;
        ZT_EntityDamage_RequestVictim xRequest = MakeRequest();
        xRequest.m_fImpulse = c.fImpulse;
        xRequest.m_iAttachment = c.iPart;
        EXPECT_EQ(Damage::TakeDamage(xRequest, true, xState, xOwner), c.bTaken);
        EXPECT_EQ(xOwner.iApplied, c.bTaken ? 1 : 0);
        EXPECT_EQ(xOwner.iResults, c.bTaken ? 1 : 0);
        EXPECT_EQ(xOwner.iExpired, c.iExpired);
        EXPECT_EQ(xOwner.iStats, c.iStats);
        if (c.iStats)
        {
            // In the row with 3 seconds left the owner must see 3 although the state ends at 0.
            // Clearing the timer before the stats call would score the hit as if no time were
            // left.
            EXPECT_EQ(xOwner.fTimerSeenByStats, c.fTimer); // scored on the time left
        }
        EXPECT_EQ(xOwner.iImpulseHits, c.iImpulseHits);
        EXPECT_EQ(xOwner.iPushes, c.iPushes);
        if (c.iPushes)
        {
            EXPECT_EQ(xOwner.iPushedPart, 12);
        }
        EXPECT_EQ(xState.uFlags, c.uFlagsAfter);
        // The timer drops to 0 only if the owner says that the stats were recorded. When it
        // declines, the 3 seconds stay.
        EXPECT_EQ(xState.fRangeTimer, c.fTimerAfter);
        // A taken hit uses up the forced flag, so it cannot score a second time.
        EXPECT_FALSE(xState.bForcedStatistics && c.bTaken);
        // A refused hit must not store its ticket or its attacker, which is why the attacker is
        // still the default 999 there.
        EXPECT_EQ(xState.uLastShotTicket, c.bTaken ? 9001u : c.uLastTicket);
        EXPECT_EQ(xState.uLastAttacker, c.bTaken ? 42u : 999u);
    }
}

TEST(ZT_ServerContainer_Damage, IntakeSendsTheResultOnlyWhenAskedAndCreditsTheAttackerWithoutAPlayer)
{
    ZT_ServerContainer_GameState xState;
    FakeDamageOwner xOwner;
    ZT_EntityDamage_RequestVictim xRequest = MakeRequest();
    // An instigator of 999 means there is no player, so the source guid, 300, is credited in its
    // place.
    xRequest.m_uInstigatorGuid = 999;
    EXPECT_TRUE(Damage::TakeDamage(xRequest, false, xState, xOwner));
    EXPECT_EQ(xOwner.iResults, 0);
    EXPECT_EQ(xState.uLastAttacker, 300u);
    EXPECT_EQ(xState.uLastDamageType, 0xD1u);
}

TEST(ZT_ServerContainer_Damage, PushScaleTable)
{
    struct Case
    {
        float fMin, fMax, fRandom, fExpected;
    };
    // The scale is minimum + random x (maximum - minimum) after both ends are limited. In the
    // third row the minimum of -1 becomes 0, and 0.25 x 2 gives 0.5, where the raw values would
    // give -0.25.
    Case const axCases[] = {
        {0.5f, 1.5f, 0.0f, 0.5f},   {0.5f, 1.5f, 0.5f, 1.0f}, {-1.0f, 2.0f, 0.25f, 0.5f},
        {2.0f, 1.0f, 0.75f, 1.0f},  // a minimum above the maximum: the maximum
        {0.5f, -1.0f, 0.5f, 0.0f},  // a negative maximum pushes nothing
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.fMin);
        EXPECT_FLOAT_EQ(Damage::PushTuning::FromDesign(c.fMin, c.fMax, 0.0f, 0.25f).Scale(c.fRandom), c.fExpected);
    }
    Damage::PushTuning const xDefaults;
    EXPECT_FLOAT_EQ(xDefaults.Scale(0.5f), 1.0f);
    // A cone of 720 degrees is held at a full turn, 2 pi, and a lever of 3 at 1. Negative values
    // for either become 0 in the next block. The last check, 180 degrees to pi, shows the plain
    // conversion between those limits.
    Damage::PushTuning const x = Damage::PushTuning::FromDesign(0.5f, 1.5f, 720.0f, 3.0f);
    EXPECT_FLOAT_EQ(x.fConeRadians, 6.28318531f);
    EXPECT_EQ(x.fLever, 1.0f);
    Damage::PushTuning const xLow = Damage::PushTuning::FromDesign(0.5f, 1.5f, -90.0f, -1.0f);
    EXPECT_EQ(xLow.fConeRadians, 0.0f);
    EXPECT_EQ(xLow.fLever, 0.0f);
    EXPECT_FLOAT_EQ(Damage::PushTuning::FromDesign(0.5f, 1.5f, 180.0f, 0.25f).fConeRadians, 3.14159265f);
}

TEST(ZT_ServerContainer_Damage, PushPointTable)
{
    Tolva_Vector_3 const xCentre(1.0f, 0.0f, 0.0f);
    struct Case
    {
        char const* pcName;
        Tolva_Vector_3 xHit;
        bool bHasShape;
        float fRadius;
        float fExpectedX;
    };
    // The point lies a quarter of the way from the centre to the hit: 1 + 0.25 x 8 = 3. A shape of
    // radius 1 shortens that offset from 2 to 1, which gives 2, while a radius of 10 is not
    // reached. Without a shape the radius is ignored, or the 0 in the first row would pull the
    // point back to the centre. A hit at the centre has no direction and must return the centre
    // itself.
    Case const axCases[] = {
        {"lever of the way to the hit", Tolva_Vector_3(9.0f, 0.0f, 0.0f), false, 0.0f, 3.0f},
        {"held inside the radius", Tolva_Vector_3(9.0f, 0.0f, 0.0f), true, 1.0f, 2.0f},
        {"a large body keeps the lever", Tolva_Vector_3(9.0f, 0.0f, 0.0f), true, 10.0f, 3.0f},
        {"a hit at the centre", Tolva_Vector_3(1.0f, 0.0f, 0.0f), true, 1.0f, 1.0f},
    };
    Damage::PushTuning const xTuning;
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.pcName);
        Tolva_Vector_3 const x = xTuning.Point(xCentre, c.xHit, c.bHasShape, c.fRadius);
        EXPECT_FLOAT_EQ(x.x, c.fExpectedX);
        EXPECT_EQ(x.y, 0.0f);
        EXPECT_EQ(x.z, 0.0f);
    }
}
} // namespace ZT_ServerContainer_Damage_Test
