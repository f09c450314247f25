/*
 * Keeps an entity's status, identity and blueprint hashes, and turns status changes into hook
 * calls. Effective merges two status bytes, the entity's own and its template instance's; the
 * setters note the merged value before a change, and ReportStatus compares it with the one after.
 * Messages and properties end in the same setters, so both routes run the same hooks.
 * SetAsDestroyed only marks and queues the entity, and the destructor takes it off the destroy
 * list.
 */
#include "Tolva/Independent/Entity/Tolva_Entity.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_Reference.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Entity/Tolva_Entity_StaticMessageBlock.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Links.h"
#include "Tolva/Independent/Entity/Tolva_Entity_PeriodicClientUpdateList.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <atomic>

namespace Tolva_Entity_Local
{
namespace
{
// Released after the bit it counts is written, so that a lookup that reads
// the count before the bit sees the bit as it was counted.
std::atomic<unsigned int> g_uDestroyedChanges{0};

// The blueprint's own value first; the blueprint named by the argument second.
bool LookUpParameter(Tolva_Blueprint const* pxBlueprint, unsigned int uParamHash, Tolva_Any_Type& rxOut)
{
    if (!pxBlueprint)
        return false;
    Tolva_Value xValue;
    // False covers both a parameter the blueprint lacks and a value that can't be converted.
    return pxBlueprint->GetParameterValueByHashID(uParamHash, xValue) && xValue.ConvertToAnyType(rxOut);
}
} // namespace
} // namespace Tolva_Entity_Local

// Both status bytes start active but the status-initialised flag starts clear, so the first report
// goes to OnStatusInitialsed rather than OnStatusChanged.
Tolva_Entity::Tolva_Entity(unsigned short usClassID, unsigned int uGuid)
    : m_ucFlags(kFlagFreezable), m_ucStatus(kStatusActive), m_ucTemplateInstanceStatus(kStatusActive), m_usClassID(usClassID),
      m_uGuid(uGuid), m_uBlueprintHash(0), m_uBlueprintTypeHash(0)
{
}

Tolva_Entity::~Tolva_Entity() { Tolva_Entity_Links::RemoveFromDestroyList(this); }

unsigned int Tolva_Entity::GetDestroyedChanges() { return Tolva_Entity_Local::g_uDestroyedChanges.load(std::memory_order_acquire); }

void Tolva_Entity::NoteDestroyedChange() { Tolva_Entity_Local::g_uDestroyedChanges.fetch_add(1, std::memory_order_release); }

void Tolva_Entity::SetAsDestroyed()
{
    // A second call must not queue the entity again.
    if (IsDestroyed())
        return;
    SetFlag(kFlagDestroyed, true);
    Tolva_Entity_Links::AddToDestroyList(this);
}

// Tolva_Classified_List::DestroyAllObjects calls PreDestructionShutdown across its list before it
// deletes the first entity, so other entities can still be reached at that point.
void Tolva_Entity::PreDestructionShutdown() { SetFlag(kFlagShutDown, true); }

// True means the identifier was recognised, not that something changed: a freeze message to an
// entity that isn't freezable still returns true.
bool Tolva_Entity::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    case kusMsgDestroy:
        SetAsDestroyed();
        return true;
    case kusMsgActivate:
        SetEntityActive(true);
        return true;
    case kusMsgDeactivate:
        SetEntityActive(false);
        return true;
    case kusMsgFreeze:
        SetEntityFrozen(true);
        return true;
    case kusMsgUnfreeze:
        SetEntityFrozen(false);
        return true;
    default:
        return false;
    }
}

// Compares whole bytes, so another bit set in either one makes the entity inactive: active and
// frozen together count as not active.
bool Tolva_Entity::IsEntityActive() const { return m_ucStatus == kStatusActive && m_ucTemplateInstanceStatus == kStatusActive; }

bool Tolva_Entity::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const
{
    switch (uNameHash)
    {
    case kuPropClassID:
        rxOut = static_cast<int>(m_usClassID);
        return true;
    case kuPropGuid:
        rxOut = Tolva_Guid_Wrapper{m_uGuid};
        return true;
    case kuPropActive:
        rxOut = IsEntityActive();
        return true;
    case kuPropFrozen:
        rxOut = IsFrozen();
        return true;
    case kuPropBlueprint:
        rxOut = Tolva_Blueprint_Reference{m_uBlueprintTypeHash, m_uBlueprintHash};
        return true;
    case kuPropBlueprintParameter:
    {
        Tolva_Blueprint_Param_Reference const* pxRef = xArgument.GetValuePointer<Tolva_Blueprint_Param_Reference>();
        if (!pxRef || pxRef->m_uTypeHash == 0 || pxRef->m_uBlueprintHash == 0 || pxRef->m_uParamHash == 0)
            return false;
        // Only the type has to match, not the blueprint hash. An entity on blueprint B1 of type T,
        // asked for a parameter of B2 of type T, answers with B1's value and falls back to B2 when
        // B1 gives none.
        if (pxRef->m_uTypeHash == m_uBlueprintTypeHash &&
            Tolva_Entity_Local::LookUpParameter(GetBlueprint(), pxRef->m_uParamHash, rxOut))
            return true;
        return Tolva_Entity_Local::LookUpParameter(
            Tolva_Blueprint_System::GetBlueprintByHashID(pxRef->m_uTypeHash, pxRef->m_uBlueprintHash), pxRef->m_uParamHash, rxOut);
    }
    default:
        return false;
    }
}

// A value of the wrong type is refused and leaves the entity unchanged. The class identifier and
// guid can be read through GetProperty but not set here.
bool Tolva_Entity::SetProperty(unsigned int uNameHash, Tolva_Any_Type const& xValue, Tolva_Any_Type const&)
{
    switch (uNameHash)
    {
    case kuPropActive:
        if (bool const* pb = xValue.GetValuePointer<bool>())
        {
            SetEntityActive(*pb);
            return true;
        }
        return false;
    case kuPropFrozen:
        if (bool const* pb = xValue.GetValuePointer<bool>())
        {
            SetEntityFrozen(*pb);
            return true;
        }
        return false;
    case kuPropBlueprint:
        if (Tolva_Blueprint_Reference const* pxRef = xValue.GetValuePointer<Tolva_Blueprint_Reference>())
        {
            SetBlueprint(pxRef->m_uTypeHash, pxRef->m_uBlueprintHash);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void Tolva_Entity::SendMessageBlock(Tolva_Entity_StaticMessageBlock& rxBlock) { rxBlock.SendMessages(m_uGuid, 0.0f); }

void Tolva_Entity::OnStatusInitialsed(Status eStatus)
{
    if (eStatus == kStatusActive)
        OnEntityActivate();
    else
        OnEntityDeactivate();
}

void Tolva_Entity::OnStatusChanged(Status eOld, Status eNew)
{
    // The message hook runs first when leaving the active state and last when entering it, so it
    // falls on the active side both times. A move between two non-active states, such as frozen to
    // inactive, calls nothing.
    if (eOld == kStatusActive && eNew != kStatusActive)
    {
        OnEntityDeactivateMessage();
        OnEntityDeactivate();
    }
    else if (eOld != kStatusActive && eNew == kStatusActive)
    {
        OnEntityActivate();
        OnEntityActivateMessage();
    }
}

void Tolva_Entity::Send(Tolva_Message* pxMessage, unsigned int uTargetGuid) const
{
    if (!pxMessage)
        return;
    if (uTargetGuid == TOLVA_GUID_NONE)
        uTargetGuid = m_uGuid;
    // The message is changed in place, and a classification already set is kept: one sent again
    // through another entity still carries the first sender's class.
    if (pxMessage->usEntityClassification == 0)
        pxMessage->usEntityClassification = m_usClassID;
    pxMessage->uTargetGuid = uTargetGuid;
    pxMessage->uEntityGuid = m_uGuid;
    Tolva_Network::Send(pxMessage, true, true);
}

// Active needs both bytes, frozen needs just one, and other bits come from the entity's own byte
// alone. Own active with template active and frozen gives active and frozen, which the hooks treat
// as not active.
Tolva_Entity::Status Tolva_Entity::Effective(Status ucOwn, Status ucTemplate)
{
    Status const ucActive = ucOwn & ucTemplate & kStatusActive;
    Status const ucFrozen = (ucOwn | ucTemplate) & kStatusFrozen;
    return static_cast<Status>((ucOwn & ~(kStatusActive | kStatusFrozen)) | ucActive | ucFrozen);
}

Tolva_Entity::Status Tolva_Entity::GetEffectiveStatus() const { return Effective(m_ucStatus, m_ucTemplateInstanceStatus); }

void Tolva_Entity::ReportStatus(Status ucOldEffective, bool bReportFirst)
{
    if (!IsStatusInitialised())
    {
        // Template changes made before the first report are stored silently; they show up in the
        // merged status once the entity's own status is set.
        if (!bReportFirst)
            return;
        // Set before the hook, so that a status change made inside it takes the ordinary path
        // instead of initialising again.
        SetFlag(kFlagStatusInitialised, true);
        OnStatusInitialsed(GetEffectiveStatus());
        return;
    }
    Status const ucNew = GetEffectiveStatus();
    if (ucNew != ucOldEffective)
        OnStatusChanged(ucOldEffective, ucNew);
}

// On a new entity SetEntityActive(true) changes no bit but still triggers the first report, and
// with it OnEntityActivate.
void Tolva_Entity::SetEntityActive(bool bActive)
{
    Status const ucOld = GetEffectiveStatus();
    m_ucStatus = static_cast<Status>(bActive ? (m_ucStatus | kStatusActive) : (m_ucStatus & ~kStatusActive));
    ReportStatus(ucOld, true);
}

void Tolva_Entity::SetEntityFrozen(bool bFrozen)
{
    // Only freezing is refused; unfreezing goes through even if the entity has since stopped being
    // freezable.
    if (bFrozen && !IsFreezable())
        return;
    Status const ucOld = GetEffectiveStatus();
    m_ucStatus = static_cast<Status>(bFrozen ? (m_ucStatus | kStatusFrozen) : (m_ucStatus & ~kStatusFrozen));
    ReportStatus(ucOld, true);
}

void Tolva_Entity::SetTemplateInstanceActive(bool bActive)
{
    Status const ucOld = GetEffectiveStatus();
    m_ucTemplateInstanceStatus = static_cast<Status>(bActive ? (m_ucTemplateInstanceStatus | kStatusActive)
                                                             : (m_ucTemplateInstanceStatus & ~kStatusActive));
    ReportStatus(ucOld, false);
}

void Tolva_Entity::SetTemplateInstanceFrozen(bool bFrozen)
{
    if (bFrozen && !IsFreezable())
        return;
    Status const ucOld = GetEffectiveStatus();
    m_ucTemplateInstanceStatus = static_cast<Status>(bFrozen ? (m_ucTemplateInstanceStatus | kStatusFrozen)
                                                             : (m_ucTemplateInstanceStatus & ~kStatusFrozen));
    ReportStatus(ucOld, false);
}

// Calls no hook. Clearing the flag makes the next SetEntityActive or accepted SetEntityFrozen
// report the restored status as an initial one.
void Tolva_Entity::SetStoredStatus(Status ucStatus, Status ucTemplateInstanceStatus)
{
    m_ucStatus = ucStatus;
    m_ucTemplateInstanceStatus = ucTemplateInstanceStatus;
    SetFlag(kFlagStatusInitialised, false);
}

void Tolva_Entity::InitFromBlueprint()
{
    if (Tolva_Blueprint const* pxBlueprint = GetBlueprint())
        InitialiseFromBlueprint(*pxBlueprint);
}

// Looked up afresh on each call from the two hashes; either one being 0 means no blueprint.
Tolva_Blueprint* Tolva_Entity::GetBlueprint() const
{
    if (m_uBlueprintHash == 0 || m_uBlueprintTypeHash == 0)
        return nullptr;
    return Tolva_Blueprint_System::GetBlueprintByHashID(m_uBlueprintTypeHash, m_uBlueprintHash);
}

Tolva_Entity_PeriodicClientUpdateList& Tolva_Entity::GetPeriodicClientUpdateList() { return Tolva_Entity_System::GetPeriodicClientUpdateList(); }

Tolva_EntityHashTable<Tolva_Entity_Server>& Tolva_Entity::GetConstantClientUpdateList() { return Tolva_Entity_System::GetConstantClientUpdateList(); }
