/*
 * Conditions here resolve the values of their own parameter record against the node, look up the
 * game objects those values name, and answer true or false. The small Resolve helpers do the typed
 * lookups, and the conditions that use them answer false when one fails. Two conditions can also
 * write a result back through the record: an animation hash for the emerge point and a position
 * for the position search. The saved-state wrapper puts a version word in front of what the base
 * class stores, and reading mirrors that order.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Conditions/ZT_Behaviour_BTC_Game.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_Functors.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_GoalVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_MarkupVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Turret/ZT_ServerEntity_Turret.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/ZT_BehaviourParams_BTC_Game.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_CoverAnimations.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

namespace ZT_Behaviour_BTC_Game_Local
{
namespace
{
// Written in front of the state of each wrapped condition and compared for equality on reading.
// Raising it makes states saved under the old number load as skipped, not as failed.
constexpr unsigned int kuSavedVersion = 0;

// Succeeds only when the value resolves and holds exactly a T. The caller's variable is assigned
// on success alone, so its initial value survives a failure.
template <class T>
bool Resolve(Kovo_MetaValue const& rxValue, Kovo_Behaviour const& rxNode, T& rxOut)
{
    Tolva_Any_Type xValue;
    if (!rxValue.ResolveToValue(rxNode, xValue, Tolva_Any_Type()))
        return false;
    // The pointer is null when the resolved value is of another type, so a float parameter bound
    // to a bool is refused here, not converted. It points into the local xValue, which is why the
    // value is copied out before returning.
    T const* const pxValue = xValue.GetValuePointer<T>();
    if (!pxValue)
        return false;
    rxOut = *pxValue;
    return true;
}

// Entity parameters resolve to a guid with user data. Only the guid is passed on, so a caller that
// needs the class in the user data has to resolve the whole pair itself, as the line-of-sight
// condition does.
bool ResolveGuid(Kovo_MetaValue const& rxValue, Kovo_Behaviour const& rxNode, unsigned int& ruGuid)
{
    Tolva_GuidAndUserData xGuid;
    if (!Resolve(rxValue, rxNode, xGuid))
        return false;
    ruGuid = xGuid.m_uGuid;
    return true;
}

// The guid and position of an entity-and-position record of kind TRecord.
template <class TRecord>
bool ResolveEntityAndPosition(Kovo_Behaviour_BT_Base const& rxNode, unsigned int& ruGuid, Tolva_Vector_3& rxPosition)
{
    TRecord const* const pxRecord = rxNode.GetParamsAs<TRecord>();
    // The checks run left to right and stop at the first failure, so ruGuid can already be set
    // when the position fails. Callers use the two outputs only after a true return.
    return pxRecord && ResolveGuid(pxRecord->m_xEntity, rxNode, ruGuid) && Resolve(pxRecord->m_xPosition, rxNode, rxPosition);
}

// The pop-in animation of an emerge point (0: nothing to write).
unsigned int PopInAnimation(Tolva_ServerNode_Coverpoint const& rxCover, Tolva_Vector_3 const& rxEmerge)
{
    Tolva_Matrix_3x3 xOrientation;
    rxCover.GetOrientation(xOrientation);
    Tolva_Vector_3 const xRight = xOrientation.GetColumn(0);
    // The cover point's coordinate along the orientation's first column minus the emerge point's.
    // With the cover at 2 and the emerge point at 3 along that axis the result is -1, which picks
    // the left animation; an emerge point at 1 gives +1 and the right one.
    float const fSide = xRight.Dot(rxCover.GetPosition()) - xRight.Dot(rxEmerge);
    bool const bLow = rxCover.IsLowCover();
    if (fSide < 0.0f)
        return bLow ? uZT_COVER_LOW_POPIN_LEFT : uZT_COVER_HIGH_POPIN_LEFT;
    if (fSide > 0.0f)
        return bLow ? uZT_COVER_LOW_POPIN_RIGHT : uZT_COVER_HIGH_POPIN_RIGHT;
    // Reached when neither comparison held, in practice when both points have the same coordinate
    // on the axis. Low cover has an animation for that case; for high cover the 0 tells the caller
    // to leave the output alone.
    return bLow ? uZT_COVER_LOW_POPIN_BEHIND : 0u;
}
} // namespace
} // namespace ZT_Behaviour_BTC_Game_Local

template <class TBase>
bool ZT_Behaviour_BTC_Saved<TBase>::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // The inner scope ends the reader's life before the base class reads on from the same
        // stream.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return false;
    }
    // An unknown version is reported but still returns true, so the load goes on and the node
    // keeps the state it had. Only a version word that can't be read counts as a failure.
    if (uVersion != ZT_Behaviour_BTC_Game_Local::kuSavedVersion)
    {
        Tolva_CommandConsole::Printf("Condition %u saved state: version %u is not read\n", this->GetTypeID(), uVersion);
        return true;
    }
    return TBase::ReadFromChunkStream(rxStream);
}

template <class TBase>
void ZT_Behaviour_BTC_Saved<TBase>::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The version has to go first, because reading decides from it whether to hand the stream to
    // the base at all.
    rxStream << ZT_Behaviour_BTC_Game_Local::kuSavedVersion;
    TBase::WriteToChunkStream(rxStream);
}

// The member bodies live in this source file, so each base the header wraps needs an explicit
// instantiation here. A condition wrapped around a new base would fail to link without its own
// line.
template class ZT_Behaviour_BTC_Saved<Kovo_Behaviour_BTC_Base>;
template class ZT_Behaviour_BTC_Saved<Kovo_Behaviour_BTC_HasThreat>;
template class ZT_Behaviour_BTC_Saved<Kovo_Behaviour_BTC_LOSCheck>;

template <>
bool ZT_Behaviour_BTC_GameCondition<4001>::CheckCondition(ConditionCheckContext)
{
    return GetParamsAs<ZT_BehaviourParams_BTC_ShouldUseTacticalNode>() != nullptr;
}

// Finds the emerge point closest to the test position within the radius, then, outside a query,
// writes the matching pop-in animation.
template <>
bool ZT_Behaviour_BTC_GameCondition<4002>::CheckCondition(ConditionCheckContext uContext)
{
    using namespace ZT_Behaviour_BTC_Game_Local;
    auto const* const pxRecord = GetParamsAs<ZT_BehaviourParams_BTC_IsAtEmergePoint>();
    unsigned int uCover = 0;
    Tolva_Vector_3 xTest;
    float fRadius = 0.0f;
    // The radius test is written as a negated comparison so that a NaN radius is refused along
    // with zero and negative ones.
    if (!pxRecord || !ResolveGuid(pxRecord->m_xCoverPoint, *this, uCover) || !Resolve(pxRecord->m_xTestPosition, *this, xTest) ||
        !Resolve(pxRecord->m_xRadius, *this, fRadius) || !(fRadius > 0.0f))
        return false;
    Tolva_ServerNode_Coverpoint const* const pxCover = Tolva_ServerNode_Coverpoint::FindCoverpoint(uCover);
    if (!pxCover || pxCover->GetNumEmergePoints() == 0)
        return false;
    // The squared radius serves as the first distance to beat, so one comparison covers both range
    // and nearest. With radius 2 the start is 4: a point at distance 1.5 (2.25) is taken, a later
    // one at distance 1 replaces it, and one at exactly 2 is never accepted. On equal distances
    // the lower index stays.
    float fBestSq = fRadius * fRadius;
    bool bFound = false;
    Tolva_Vector_3 xBest;
    for (unsigned int u = 0; u < pxCover->GetNumEmergePoints(); ++u)
    {
        Tolva_Vector_3 const xEmerge = pxCover->GetEmergePointPosition(u);
        float const fDistSq = (xEmerge - xTest).MagnitudeSqd();
        if (fDistSq < fBestSq)
        {
            fBestSq = fDistSq;
            xBest = xEmerge;
            bFound = true;
        }
    }
    if (!bFound)
        return false;
    // Context 0 is the query form and must not touch the output, so it returns before the
    // animation is chosen.
    if (uContext == 0)
        return true;
    unsigned int const uAnimation = PopInAnimation(*pxCover, xBest);
    if (uAnimation != 0)
        pxRecord->m_xOutputAnimation.SetValue(*this, Tolva_Any_Type(Tolva_Hash_ID_Wrapper{uAnimation, kuZT_CoverAnimKind}),
                                              Tolva_Any_Type());
    return true;
}

template <>
bool ZT_Behaviour_BTC_GameCondition<4005>::CheckCondition(ConditionCheckContext)
{
    unsigned int uGuid = 0;
    Tolva_Vector_3 xPosition;
    if (!ZT_Behaviour_BTC_Game_Local::ResolveEntityAndPosition<ZT_BehaviourParams_BTC_IsPositionInFieldOfFire>(*this, uGuid, xPosition))
        return false;
    ZT_ServerEntity_Turret const* const pxTurret = ZT_ServerEntity_Turret::Find(uGuid);
    return pxTurret && pxTurret->IsPositionInFieldOfFire(xPosition, true, ZT_ServerEntity_Actor::FindActor(GetBrain().GetOwnerGuid()));
}

// Same pattern as the goal volume condition below, but against the markup volume list. A guid that
// finds no volume gives false, the same answer as a position outside it.
template <>
bool ZT_Behaviour_BTC_GameCondition<4006>::CheckCondition(ConditionCheckContext)
{
    unsigned int uGuid = 0;
    Tolva_Vector_3 xPosition;
    if (!ZT_Behaviour_BTC_Game_Local::ResolveEntityAndPosition<ZT_BehaviourParams_BTC_IsInsideMarkupVolume>(*this, uGuid, xPosition))
        return false;
    ZT_ServerEntity_MarkupVolume const* const pxVolume = ZT_ServerEntity_MarkupVolume::GetList().FindEntity(uGuid, true);
    return pxVolume && pxVolume->Contains(xPosition);
}

template <>
bool ZT_Behaviour_BTC_GameCondition<4010>::CheckCondition(ConditionCheckContext)
{
    unsigned int uGuid = 0;
    Tolva_Vector_3 xPosition;
    if (!ZT_Behaviour_BTC_Game_Local::ResolveEntityAndPosition<ZT_BehaviourParams_BTC_IsInsideGoalVolume>(*this, uGuid, xPosition))
        return false;
    ZT_ServerEntity_GoalVolume const* const pxVolume = ZT_ServerEntity_GoalVolume::GetList().FindEntity(uGuid, true);
    return pxVolume && pxVolume->Contains(xPosition);
}

template <>
bool ZT_Behaviour_BTC_GameCondition<4009>::CheckCondition(ConditionCheckContext)
{
    using namespace ZT_Behaviour_BTC_Game_Local;
    auto const* const pxRecord = GetParamsAs<ZT_BehaviourParams_BTC_WillDamageSquadMates>();
    Tolva_Vector_3 xPosition;
    float fRadius = 0.0f;
    if (!pxRecord || !Resolve(pxRecord->m_xPosition, *this, xPosition) || !Resolve(pxRecord->m_xRadius, *this, fRadius))
        return false;
    ZT_ServerEntity_Actor const* const pxOwner = ZT_ServerEntity_Actor::FindActor(GetBrain().GetOwnerGuid());
    // Without an owner actor there is no allegiance to compare, so the table is not searched.
    if (!pxOwner)
        return true;
    unsigned int const uAllegiance = pxOwner->GetAllegianceID();
    float const fRadiusSq = fRadius * fRadius;
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    unsigned int const uCount = rxTable.GetNumRecords();
    // Stops at the first record of the same allegiance inside the radius. Distances are compared
    // squared: with radius 5 the limit is 25, so a record 4 away (16) ends the search with false
    // and one exactly 5 away does not. Table slots can be empty, hence the null test on the
    // record.
    for (unsigned int u = 0; u < uCount; ++u)
    {
        ZT_ProxyEntityData const* const pxRecordOf = rxTable.GetRecord(u);
        if (pxRecordOf && pxRecordOf->m_uAllegiance == uAllegiance && (pxRecordOf->m_xPosition - xPosition).MagnitudeSqd() < fRadiusSq)
            return false;
    }
    return true;
}

// Covers a node destroyed while it still holds a functor. Finish clears the pointer after giving
// the functor back, so it is not returned twice.
ZT_Behaviour_BTC_CanChoosePosition::~ZT_Behaviour_BTC_CanChoosePosition()
{
    if (m_pxFunctor)
        GetBrain().DestroyNavigationFunctor(m_pxFunctor);
}

// Common exit of the position search: hands the functor back to the brain and passes the result
// through, so each return path releases it in one statement.
bool ZT_Behaviour_BTC_CanChoosePosition::Finish(bool bResult)
{
    if (m_pxFunctor)
        GetBrain().DestroyNavigationFunctor(m_pxFunctor);
    m_pxFunctor = nullptr;
    return bResult;
}

bool ZT_Behaviour_BTC_CanChoosePosition::CheckCondition(ConditionCheckContext)
{
    using namespace ZT_Behaviour_BTC_Game_Local;
    using Selector = Tolva_Navigation::ZT_BreadthFirst_PositionSelector_Functor;
    auto const* const pxRecord = GetParamsAs<ZT_BehaviourParams_BTC_CanChoosePosition>();
    Tolva_Vector_3 xStart;
    if (!pxRecord || !Resolve(pxRecord->m_xStartPosition, *this, xStart))
        return false;
    // Releases a functor that might still be held before the pointer is overwritten below; the
    // returned value is of no interest here.
    Finish(false);
    m_pxFunctor = GetBrain().CreateNavigationFunctor(pxRecord->m_iFunctorType);
    // The kind check is what makes the static_cast below valid, since the record's functor type
    // could name a functor that is not a position selector. Missing search settings also end the
    // attempt, because they are dereferenced next.
    if (!m_pxFunctor || !m_pxFunctor->IsBaseOrDerivativeOf(Selector::kiKind) || !pxRecord->GetSearchSettings())
        return Finish(false);
    Selector& rxSelector = *static_cast<Selector*>(m_pxFunctor);
    rxSelector.SetNFParams(this, *pxRecord->GetSearchSettings());
    // The selector gets a clone, so the brain's own test parameters are not the object handed
    // over.
    rxSelector.SetTestParams(GetBrain().GetTestParams().Clone());
    rxSelector.SetSearchStartPosition(xStart);
    // The search runs to completion inside this call, so no functor is carried over to a later
    // check. Ending normally is not enough: a finished search may still have found no position.
    if (rxSelector.RunToEnd() != Tolva_Navigation::kiStatusDone || !rxSelector.HasFoundPosition())
        return Finish(false);
    // The argument is evaluated before Finish runs, so the found position is read and written out
    // while the selector still exists. Releasing the functor first would leave rxSelector
    // dangling.
    return Finish(pxRecord->m_xOutputPosition.SetValue(*this, Tolva_Any_Type(rxSelector.m_xFoundPosition), Tolva_Any_Type()));
}

// The owner decides the source of the answer. A squad owner is judged by the squad property alone
// and never falls through to the brain's best threat.
bool ZT_Behaviour_BTC_HasThreat::CheckCondition(ConditionCheckContext)
{
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    if (ZT_ServerEntity_Squad const* const pxSquad = ZT_ServerEntity_Squad::FindSquad(uOwner))
    {
        Tolva_Any_Type xValue;
        // A property that is absent or not a bool counts as unaware.
        if (!pxSquad->GetProperty(kuSquadAwarePropertyHash, xValue, Tolva_Any_Type()))
            return false;
        bool const* const pbAware = xValue.GetValuePointer<bool>();
        return pbAware && *pbAware;
    }
    Kovo_Project_Brain const* const pxBrain = dynamic_cast<Kovo_Project_Brain const*>(&GetBrain());
    // 999 is the guid value for no entity. A brain of another type fails the cast above and has no
    // threat.
    return pxBrain && pxBrain->GetBestThreatGuid(false) != 999u;
}

// Chooses between a bounding-box cast and the fuller one. The record's own flag wins at once,
// without resolving the target.
bool ZT_Behaviour_BTC_LOSCheck::GetBoundingBoxOnlyFlag() const
{
    auto const* const pxRecord = GetParamsAs<Kovo_BehaviourParams_BTC_LOSCheck>();
    if (!pxRecord)
        return false;
    if (pxRecord->m_bBoundingBoxOnly)
        return true;
    Tolva_GuidAndUserData xTarget;
    // Only the low 16 bits of the user data are compared with the actor class, so 0x00038001 still
    // counts as an actor. Other targets keep the default of false.
    if (!ZT_Behaviour_BTC_Game_Local::Resolve(pxRecord->m_xTargetEntity, *this, xTarget) ||
        static_cast<unsigned short>(xTarget.m_iUserData) != kusActorClassID)
        return false;
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(xTarget.m_uGuid);
    // Applies only while the actor has a cover state and has not emerged; once it emerges the
    // answer returns to false. The state is read from the client actor, not the server one.
    return pxActor && pxActor->GetCoverState() != 0 && !pxActor->HasEmergedFromCover();
}

unsigned int ZT_Behaviour_BTC_LOSCheck::GetProjectFlags() const
{
    auto const* const pxRecord = GetParamsAs<Kovo_BehaviourParams_BTC_LOSCheck>();
    return pxRecord ? pxRecord->GetProjectFlags() : 0u;
}
