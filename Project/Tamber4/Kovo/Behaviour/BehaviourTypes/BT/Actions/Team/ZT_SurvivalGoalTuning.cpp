/*
 * Loads the survival distances and times from a blueprint, raises them wave by wave, and answers
 * the geometric and selection questions that use them. One table of member pointers drives both
 * the load and the raise, so a parameter is described in a single row. Loading must come before
 * raising, because it overwrites the values and supplies the increments. The remaining functions
 * are static and work only on their arguments; the one state they change is the rotation counter
 * the caller passes in.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_SurvivalGoalTuning.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <algorithm>

// The blueprint's parameters: the value, its default, whether it is held
// squared, and its per-wave increment (0: none).
struct ZT_SurvivalGoalTuning_Table
{
    struct Row
    {
        // The default is in plain units and bSquared applies to value and increment alike, so 150
        // in a row is held as 22500.
        float ZT_SurvivalGoalTuning::*pfValue;
        unsigned int uParameter;
        float fDefault;
        bool bSquared;
        float ZT_SurvivalGoalTuning::Increments::*pfIncrement;
        unsigned int uIncrement;
    };
    using T = ZT_SurvivalGoalTuning;
    using I = ZT_SurvivalGoalTuning::Increments;
    static constexpr Row kaxRows[] = {
        {&T::fFarDistanceSq, 0x043E66ECu, 150.0f, true, &I::fFarDistanceSq, 0xA0B6BA87u},
        {&T::fNearDistanceSq, 0x4D9BFA5Au, 20.0f, true, &I::fNearDistanceSq, 0x1120E6F5u},
        {&T::fFarTime, 0x43B89A13u, 10.0f, false, &I::fFarTime, 0x761EC8D1u},
        {&T::fNearTime, 0xAD973641u, 60.0f, false, &I::fNearTime, 0x1DA97C7Fu},
        {&T::fEngagementDistanceSq, 0xF1BFEF5Fu, 60.0f, true, &I::fEngagementDistanceSq, 0xCAE33050u},
        {&T::fCombatEngagementDistanceSq, 0x6DE82F30u, 60.0f, true, &I::fCombatEngagementDistanceSq, 0x84C0A72Eu},
        {&T::fFarSideDistance, 0x6A0EC79Du, 60.0f, false, nullptr, 0},
        {&T::fMinVolumeHopSq, 0x2018D67Fu, 0.0f, true, nullptr, 0},
        {&T::fCPFarDistanceSq, 0x18343087u, 150.0f, true, &I::fCPFarDistanceSq, 0xDC17087Au},
        {&T::fCPNearDistanceSq, 0xB8BBBE59u, 20.0f, true, &I::fCPNearDistanceSq, 0x1064F5BBu},
        {&T::fCPFarTime, 0x74B498F6u, 10.0f, false, &I::fCPFarTime, 0x34D57E74u},
        {&T::fCPNearTime, 0xDE933524u, 60.0f, false, &I::fCPNearTime, 0xDC603222u},
        {&T::fCPArrivalDistanceSq, 0x7A51E2EFu, 20.0f, true, &I::fCPArrivalDistanceSq, 0xD9E13846u},
        {&T::fMinCPProgressSq, 0x8DA3D94Du, 0.0f, true, nullptr, 0},
        {&T::fAttackDistanceSq, 0x6E1B95B0u, 60.0f, true, &I::fAttackDistanceSq, 0x09BEADAEu},
    };
};

Tolva_Blueprint const* ZT_SurvivalGoalTuning::FindBlueprint(unsigned int uAllegianceHash)
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(Tolva_GetHashID("AI"), uAllegianceHash);
}

// Reading again discards growth from earlier waves but leaves the armed flag alone; ResetLevel
// clears that.
void ZT_SurvivalGoalTuning::ReadFromBlueprint(Tolva_Blueprint const* pxBlueprint)
{
    if (!pxBlueprint)
        return;
    for (ZT_SurvivalGoalTuning_Table::Row const& rxRow : ZT_SurvivalGoalTuning_Table::kaxRows)
    {
        float const fValue = pxBlueprint->GetParameterAsFloat(rxRow.uParameter, rxRow.fDefault);
        this->*rxRow.pfValue = rxRow.bSquared ? fValue * fValue : fValue;
        if (!rxRow.pfIncrement)
            continue;
        float const fIncrement = pxBlueprint->GetParameterAsFloat(rxRow.uIncrement, 0.0f);
        m_xIncrements.*rxRow.pfIncrement = rxRow.bSquared ? fIncrement * fIncrement : fIncrement;
    }
}

void ZT_SurvivalGoalTuning::IncreaseLevel()
{
    if (!m_bLevelArmed)
    {
        m_bLevelArmed = true;
        return;
    }
    // With an increment of 5 on a time of 10, three calls leave 10, 15 and 20. Without a blueprint
    // the increments are 0 and nothing moves.
    for (ZT_SurvivalGoalTuning_Table::Row const& rxRow : ZT_SurvivalGoalTuning_Table::kaxRows)
        if (rxRow.pfIncrement)
            this->*rxRow.pfValue += m_xIncrements.*rxRow.pfIncrement;
}

float ZT_SurvivalGoalTuning::GetStayInVolumeTime(Tolva_Vector_3 const& rxThreat, Tolva_Vector_3 const& rxSquad, float fFarSq, float fNearSq,
                                                 float fNearTime, float fFarTime)
{
    float const fDistanceSq = (rxThreat - rxSquad).MagnitudeSqd();
    if (fFarSq < fDistanceSq)
        return fFarTime;
    if (fDistanceSq < fNearSq)
        return fNearTime;
    // A band of no width (far and near alike) would divide by 0.
    float const fBand = fFarSq - fNearSq;
    if (!(fBand > 0.0f))
        return fNearTime;
    // With 150 and 20 m, 10 and 60 s, a squad 100 m away gets (22500 - 10000) / 22100 = 0.57 of
    // the 50 s span, about 38 s.
    return fFarTime + (fNearTime - fFarTime) * std::clamp((fFarSq - fDistanceSq) / fBand, 0.0f, 1.0f);
}

bool ZT_SurvivalGoalTuning::IsPositionFarSideOfThreat(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxThreat,
                                                      Tolva_Vector_3 const& rxPosition, float fFarSideDistance)
{
    Tolva_Vector_3 xToFrom = rxThreat - rxFrom;
    Tolva_Vector_3 xToPosition = rxThreat - rxPosition;
    float const fFrom = xToFrom.Magnitude();
    float const fPosition = xToPosition.Magnitude();
    // A zero-length vector stays zero, which makes the dot product 0 and the answer false.
    if (fFrom > 0.0f)
        xToFrom = xToFrom * (1.0f / fFrom);
    if (fPosition > 0.0f)
        xToPosition = xToPosition * (1.0f / fPosition);
    // Both vectors point at the threat, so a negative dot product puts it between the two places.
    // Squad at 0, threat at 100, position at 130: true with a limit of 60; position at 80: false.
    return xToFrom.Dot(xToPosition) < 0.0f && fFrom > fFarSideDistance;
}

unsigned int ZT_SurvivalGoalTuning::NextShadowTarget(unsigned int& ruCounter, std::vector<Player> const& rxPlayers)
{
    // Done before the empty check, so a table that shrank or emptied also resets the counter.
    if (ruCounter >= rxPlayers.size())
        ruCounter = 0;
    if (rxPlayers.empty())
        return kuNoGuid;
    // The counter moves on even past a dead player, so that turn yields 999 and the next call
    // tries the following entry.
    Player const& rxPlayer = rxPlayers[ruCounter++];
    return rxPlayer.bAlive && rxPlayer.uActorGuid != kuNoGuid ? rxPlayer.uActorGuid : kuNoGuid;
}

unsigned int ZT_SurvivalGoalTuning::ChooseAttackSquad(std::vector<AttackCandidate> const& rxCandidates, float fAttackDistanceSq)
{
    unsigned int uBest = kuNoGuid;
    float fBest = kfNoCandidate;
    for (AttackCandidate const& rxCandidate : rxCandidates)
    {
        if (!(rxCandidate.fDistanceSq <= fAttackDistanceSq))
            continue;
        // Added after the range test, so the penalty never excludes a squad. At 3600, a rocket
        // man's squad at 100 scores 100100 and loses to any other in range.
        float const fScore = rxCandidate.fDistanceSq + (rxCandidate.bRocketMan ? kfRocketManPenalty : 0.0f);
        if (fScore < fBest)
        {
            fBest = fScore;
            uBest = rxCandidate.uSquadGuid;
        }
    }
    return uBest;
}
