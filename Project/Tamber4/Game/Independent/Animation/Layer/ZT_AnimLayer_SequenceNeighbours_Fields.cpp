// The client actor's fields the sequence data records fill: the low-drop
// flag, the movement transition's value, the behaviour dressing, the aim
// move and side step, the current melee, the carry flags (bits of the
// interaction flags) and the carry word.
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceNeighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <cmath>

namespace
{
ZT_ClientEntity_Actor* FieldsActor(unsigned int uGuid) { return ZT_ClientEntity_Actor::FindActor(uGuid); }

// A record's signed number as the actor's unsigned field: a negative one
// from a damaged stream names nothing the tables hold.
unsigned int AsField(int iValue) { return iValue < 0 ? 0xFFFFFFFFu : static_cast<unsigned int>(iValue); }
} // namespace

void ZT_AnimLayer_SequenceNeighbours::SetDropFlag(unsigned int uGuid, bool bOn)
{
    if (ZT_ClientEntity_Actor* const pxActor = FieldsActor(uGuid))
        pxActor->GetPropertyMembers().bLowDrop = bOn;
}

void ZT_AnimLayer_SequenceNeighbours::SetTransition(unsigned int uGuid, float fValue, bool, bool)
{
    ZT_ClientEntity_Actor* const pxActor = FieldsActor(uGuid);
    if (pxActor && std::isfinite(fValue))
        pxActor->GetSequenceFields().fTransitionValue = fValue;
}

void ZT_AnimLayer_SequenceNeighbours::SetDressing(unsigned int uGuid, int iAnimation, float fValue, bool bFlagged)
{
    ZT_ClientEntity_Actor* const pxActor = FieldsActor(uGuid);
    if (!pxActor)
        return;
    pxActor->SetDressingChange(AsField(iAnimation), fValue, Tolva_Timers::GetServerAbsoluteTime());
    if (bFlagged)
        pxActor->GetSequenceFields().bDressingFlag = true;
}

void ZT_AnimLayer_SequenceNeighbours::SetAimMoveKind(unsigned int uGuid, unsigned int uKind)
{
    if (ZT_ClientEntity_Actor* const pxActor = FieldsActor(uGuid))
        pxActor->SetAimMoveTypeChange(uKind, Tolva_Timers::GetServerAbsoluteTime());
}

void ZT_AnimLayer_SequenceNeighbours::SetSideStep(unsigned int uGuid, unsigned int uType, float fSide)
{
    ZT_ClientEntity_Actor* const pxActor = FieldsActor(uGuid);
    if (!pxActor)
        return;
    ZT_ClientEntity_Actor::SequenceFields& rxFields = pxActor->GetSequenceFields();
    rxFields.uSideStepType = uType;
    rxFields.fSideStepSide = std::isfinite(fSide) ? fSide : 0.0f;
}

void ZT_AnimLayer_SequenceNeighbours::SetMelee(unsigned int uGuid, int iVariant, int iType, bool bFlag)
{
    ZT_ClientEntity_Actor* const pxActor = FieldsActor(uGuid);
    if (!pxActor)
        return;
    ZT_ClientEntity_Actor::PropertyMembers& rxMembers = pxActor->GetPropertyMembers();
    rxMembers.uMeleeVariant = AsField(iVariant);
    rxMembers.uMeleeType = AsField(iType);
    rxMembers.bSafeMelee = bFlag;
}

unsigned int ZT_AnimLayer_SequenceNeighbours::GetFlagWord(unsigned int uGuid) const
{
    ZT_ClientEntity_Actor const* const pxActor = FieldsActor(uGuid);
    return pxActor ? pxActor->GetInteractionFlags() : 0u;
}

void ZT_AnimLayer_SequenceNeighbours::SetFlagWord(unsigned int uGuid, unsigned int uWord)
{
    if (ZT_ClientEntity_Actor* const pxActor = FieldsActor(uGuid))
        pxActor->SetInteractionFlags(uWord);
}

void ZT_AnimLayer_SequenceNeighbours::SetCarryWord(unsigned int uGuid, uint32_t uWord)
{
    if (ZT_ClientEntity_Actor* const pxActor = FieldsActor(uGuid))
        pxActor->GetSequenceFields().uCarryWord = uWord;
}
