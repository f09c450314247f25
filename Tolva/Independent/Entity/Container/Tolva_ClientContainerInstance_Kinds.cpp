/*
 * Ties each container kind to the function that creates its client instance, and implements the
 * simpler kinds: health, blueprint, waypoint blocker and shake. Registration fills the slots in
 * order, with a generic leaf class offered last. The instances share the base class's begin and
 * end initialisation steps and its disabled flag, which blueprint and shake parts may set while
 * being constructed. The blocker rebuilds its world volumes only when they are asked for after a
 * move, and the shake drives itself through a timer that it registers again at each expiry.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Kinds.h"

#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Attachment.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Constraints.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Effects.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Forces.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Lights.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Mesh.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerEvents.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_LightShaft.h"

#include <cmath>

namespace K = Tolva_ContainerClass;

// Order matters throughout: a slot that is already taken keeps its class, so the specific class
// for a kind must be added before any fallback for it.
void Tolva_ClientContainerInstance_Kinds::RegisterAll(Tolva_ContainerRegistry& rxRegistry)
{
    Tolva_ContainerEvents::EnsureRegistered();
    rxRegistry.AddClientInstance(K::kuMesh, &Tolva_ContainerRegisterClientInstance<Tolva_ClientContainerInstance_Mesh>::CreateInstance, false);
    rxRegistry.AddClientInstance(K::kuCollection,
                                 &Tolva_ContainerRegisterClientInstance<Tolva_ClientContainerInstance_Collection>::CreateInstance, false);
    rxRegistry.AddClientInstance(K::kuHealth, &Tolva_ContainerRegisterClientInstance<Tolva_ClientContainerInstance_Health>::CreateInstance,
                                 false);
    rxRegistry.AddClientInstance(K::kuPhysics, &Tolva_ContainerRegisterClientInstance<Tolva_ClientContainerInstance_Physics>::CreateInstance,
                                 false);
    rxRegistry.AddClientInstance(K::kuBlueprint,
                                 &Tolva_ContainerRegisterClientInstance<Tolva_ClientContainerInstance_Blueprint>::CreateInstance, false);
    rxRegistry.AddClientInstance(K::kuWaypointBlocker,
                                 &Tolva_ContainerRegisterClientInstance<Tolva_ClientContainerInstance_WaypointBlocker>::CreateInstance, false);
    rxRegistry.AddClientInstance(K::kuShake, &Tolva_ContainerRegisterClientInstance<Tolva_ClientContainerInstance_Shake>::CreateInstance,
                                 false);
    // Built kinds first: the leaves below fill only the slots still empty.
    rxRegistry.AddClientInstance(K::kuSoundEvent,
                                 &Tolva_ContainerRegisterClientInstance<Tolva_ClientContainerInstance_SoundEvent>::CreateInstance, false);
    rxRegistry.AddClientInstance(K::kuStrobe, &Tolva_ContainerRegisterClientInstance<Tolva_ClientContainerInstance_Strobe>::CreateInstance,
                                 false);
    rxRegistry.AddClientInstance(K::kuGraphColour,
                                 &Tolva_ContainerRegisterClientInstance<Tolva_ClientContainerInstance_GraphColour>::CreateInstance, false);
    rxRegistry.AddClientInstance(K::kuAttachment,
                                 &Tolva_ContainerRegisterClientInstance<Tolva_ClientContainerInstance_Attachment>::CreateInstance, false);
    rxRegistry.AddClientInstance(K::kuPFX, &Tolva_ContainerRegisterClientInstance<Tolva_ClientContainerInstance_PFX>::CreateInstance, false);
    rxRegistry.AddClientInstance(K::kuCorona, &Tolva_ContainerRegisterClientInstance<Tolva_ClientContainerInstance_Corona>::CreateInstance,
                                 false);
    rxRegistry.AddClientInstance(K::kuLightShaft,
                                 &Tolva_ContainerRegisterClientInstance<Tolva_ClientContainerInstance_LightShaft>::CreateInstance, false);
    rxRegistry.AddClientInstance(K::kuProjector,
                                 &Tolva_ContainerRegisterClientInstance<Tolva_ClientContainerInstance_Projector>::CreateInstance, false);
    rxRegistry.AddClientInstance(K::kuPhoton, &Tolva_ContainerRegisterClientInstance<Tolva_ClientContainerInstance_Photon>::CreateInstance,
                                 false);
    rxRegistry.AddClientInstance(K::kuRadialForce,
                                 &Tolva_ContainerRegisterClientInstance<Tolva_ClientContainerInstance_RadialForce>::CreateInstance, false);
    rxRegistry.AddClientInstance(K::kuLinearForce,
                                 &Tolva_ContainerRegisterClientInstance<Tolva_ClientContainerInstance_LinearForce>::CreateInstance, false);
    rxRegistry.AddClientInstance(K::kuTwoBodyConstraint,
                                 &Tolva_ContainerRegisterClientInstance<Tolva_ClientContainerInstance_TwoBodyConstraint>::CreateInstance, false);
    rxRegistry.AddClientInstance(K::kuOneBodyConstraint,
                                 &Tolva_ContainerRegisterClientInstance<Tolva_ClientContainerInstance_OneBodyConstraint>::CreateInstance, false);
    // Each kind in this list has had its own class offered above. Running this loop earlier would
    // let the plain leaf take those slots, and the parts would lose their specific behaviour.
    static constexpr unsigned int kauLeaves[] = {K::kuSoundEvent,  K::kuAttachment,  K::kuPFX,         K::kuCorona,
                                                 K::kuLightShaft,  K::kuProjector,   K::kuPhoton,      K::kuStrobe,
                                                 K::kuGraphColour};
    for (unsigned int const uKind : kauLeaves)
        rxRegistry.AddClientInstance(uKind, &Tolva_ContainerRegisterClientInstance<Tolva_ClientContainerInstance_Leaf>::CreateInstance, false);
}

// ---------------------------------------------------------------- health

Tolva_ClientContainerInstance_Health::Tolva_ClientContainerInstance_Health(Tolva_Container const& rxDefinition,
                                                                           Tolva_ContainerInterface_ClientInstance* pxInterface)
    : Tolva_ClientContainerInstance(rxDefinition, pxInterface), m_fHealth(GetInitialHealth())
{
}

void Tolva_ClientContainerInstance_Health::Initialise(Tolva_ClientContainerInstance_Collection* pxParent,
                                                      Tolva_ContainerInstance_Properties& rxProperties)
{
    BeginInitialisation(pxParent, rxProperties);
    // Counts this part in the properties object handed in by the caller, so parts initialised with
    // the same object add up. The count rises on each call, with no guard against initialising
    // twice.
    ++rxProperties.m_uHealthParts;
    EndInitialisation();
}

// Stores the value clamped between 0 and the maximum: with a maximum of 100, -5 becomes 0 and 130
// becomes 100. Nothing else is told of the change.
void Tolva_ClientContainerInstance_Health::SetHealth(float fValue)
{
    // Without this test a NaN would not survive the clamp but would turn into 0, because fmax
    // returns its other argument, and the part would lose all its health. The old value is kept
    // instead.
    if (std::isnan(fValue))
        return;
    float const fMax = GetMaxHealth();
    m_fHealth = std::fmin(std::fmax(fValue, 0.0f), fMax);
}

float Tolva_ClientContainerInstance_Health::GetHealthPercent() const
{
    float const fMax = GetMaxHealth();
    // Gives 30 of 120 as 25. A maximum of 0 or less reports 0, which also avoids the division by
    // zero.
    return fMax > 0.0f ? 100.0f * m_fHealth / fMax : 0.0f;
}

// The answer belongs to the parent collection, which is given both percentages on the 0 to 100
// scale of GetHealthPercent. A part without a parent reports no change.
bool Tolva_ClientContainerInstance_Health::HasDamageOverrideChanged(float fOldPercent, float fNewPercent) const
{
    Tolva_ClientContainerInstance_Collection const* const pxParent = GetParentCollection();
    return pxParent && pxParent->HasDamageOverrideChanged(fOldPercent, fNewPercent);
}

// ---------------------------------------------------------------- blueprint

Tolva_ClientContainerInstance_Blueprint::Tolva_ClientContainerInstance_Blueprint(Tolva_Container const& rxDefinition,
                                                                                 Tolva_ContainerInterface_ClientInstance* pxInterface)
    : Tolva_ClientContainerInstance(rxDefinition, pxInterface)
{
    // A transition-only blueprint part made during a create or activate pass is switched off
    // before anyone can initialise it. Made at any other time, it starts enabled.
    if ((Tolva_Container_System::IsDoingCreate() || Tolva_Container_System::IsDoingActivate()) &&
        static_cast<Tolva_Container_Blueprint const&>(rxDefinition).IsTransitionOnly())
    {
        SetFlag(kuFlagDisabled, true);
        // Here the disable step runs at once, whereas the shake constructor below sets only the
        // flag.
        OnDisableInstance();
    }
}

// ---------------------------------------------------------------- waypoint blocker

void Tolva_ClientContainerInstance_WaypointBlocker::MarkDirtyIfMoved(Tolva_Vector_3 const& rxPosition,
                                                                     Tolva_Matrix_3x3 const& rxOrientation)
{
    // Compares with the pose the instance still holds, so each caller below has to run this before
    // handing the new pose to the base class; afterwards there would be no difference left to
    // find. An unchanged pose leaves the flag as it was, so a pending rebuild is not forgotten.
    if (HasPositionChanged(rxPosition, rxOrientation))
        m_bVolumesDirty = true;
}

void Tolva_ClientContainerInstance_WaypointBlocker::TeleportAndInitialise(Tolva_Vector_3 const& rxPosition,
                                                                          Tolva_Matrix_3x3 const& rxOrientation)
{
    MarkDirtyIfMoved(rxPosition, rxOrientation);
    Tolva_ClientContainerInstance::TeleportAndInitialise(rxPosition, rxOrientation);
}

void Tolva_ClientContainerInstance_WaypointBlocker::TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    MarkDirtyIfMoved(rxPosition, rxOrientation);
    Tolva_ClientContainerInstance::TeleportTo(rxPosition, rxOrientation);
}

void Tolva_ClientContainerInstance_WaypointBlocker::OnPositionChange(Tolva_Vector_3 const& rxPosition,
                                                                     Tolva_Matrix_3x3 const& rxOrientation, bool bNotifyParent)
{
    MarkDirtyIfMoved(rxPosition, rxOrientation);
    Tolva_ClientContainerInstance::OnPositionChange(rxPosition, rxOrientation, bNotifyParent);
}

// Starts again from the definition's local volumes instead of moving the old world copy, which
// would need the previous pose and gather rounding errors.
void Tolva_ClientContainerInstance_WaypointBlocker::UpdateVolumePosition()
{
    m_xWorldVolumes.Clear();
    m_xWorldVolumes.Copy(&static_cast<Tolva_Container_WaypointBlocker const&>(GetDefinition()).m_xVolumes);
    // The turn is about the local origin and so has to precede the shift. A volume 2 along x on a
    // part at (10,0,0), turned half round about the vertical, ends at (8,0,0); shifted first, it
    // would land at (-12,0,0).
    m_xWorldVolumes.RotateVolumesAbout(Tolva_Vector_3(), GetOrientation());
    m_xWorldVolumes.DisplaceVolumes(GetPosition());
    // Cleared only once the copy matches the current pose. The counter beside it tells how often
    // the rebuild really ran.
    m_bVolumesDirty = false;
    ++m_uRebuilds;
}

// Rebuilds on demand, so three moves followed by one request cost a single rebuild. The reference
// points at the member itself: its contents go stale after a move and change on the next request,
// so callers should ask again instead of keeping it.
Tolva_VolumeGroup const& Tolva_ClientContainerInstance_WaypointBlocker::GetWorldSpaceVolumeGroup()
{
    if (m_bVolumesDirty)
        UpdateVolumePosition();
    return m_xWorldVolumes;
}

// ---------------------------------------------------------------- shake

Tolva_ClientContainerInstance_Shake::Tolva_ClientContainerInstance_Shake(Tolva_Container const& rxDefinition,
                                                                         Tolva_ContainerInterface_ClientInstance* pxInterface)
    : Tolva_ClientContainerInstance(rxDefinition, pxInterface)
{
    auto const& rxShake = static_cast<Tolva_Container_Shake const&>(rxDefinition);
    // Setting the flag is enough to keep the part quiet. Its first timer is still registered by
    // Initialise, but the expiry is then ignored.
    if ((Tolva_Container_System::IsDoingCreate() || Tolva_Container_System::IsDoingActivate()) &&
        (rxShake.m_uShakeFlags & Tolva_Container_Shake::kuFlagTransitionOnly) != 0)
        SetFlag(kuFlagDisabled, true);
}

void Tolva_ClientContainerInstance_Shake::Initialise(Tolva_ClientContainerInstance_Collection* pxParent,
                                                     Tolva_ContainerInstance_Properties& rxProperties)
{
    BeginInitialisation(pxParent, rxProperties);
    // The part has its own guard, so initialising it again does not start a second chain of
    // timers, which would double the shakes. The disabled state is not tested here.
    if (!m_bTimerRegistered)
    {
        m_bTimerRegistered = true;
        RegisterEvent_OnTimerExpired(static_cast<Tolva_Container_Shake const&>(GetDefinition()).m_fStartDelay, kuTimerApplyShake);
    }
    EndInitialisation();
}

// One expiry starts one shake and, for a repeating part, queues the next. With a start delay of 1
// and an interval of 2 the shakes come at 1, 3 and 5.
void Tolva_ClientContainerInstance_Shake::OnTimerExpired(unsigned int uTimerID)
{
    // Returning before the timer is registered again ends the chain, so a part disabled between
    // shakes does not resume by itself.
    if (uTimerID != kuTimerApplyShake || IsDisabled())
        return;
    auto const& rxShake = static_cast<Tolva_Container_Shake const&>(GetDefinition());
    // An interval of 0 or less means a single shake. The part is disabled first, but the shake
    // below still starts, since the flag was only tested on entry.
    if (rxShake.m_fRepeatInterval <= 0.0f)
    {
        SetFlag(kuFlagDisabled, true);
        OnDisableInstance();
    }
    else
        RegisterEvent_OnTimerExpired(rxShake.m_fRepeatInterval, kuTimerApplyShake);
    // Without the hook no shake starts, though the timers run on as usual. The position is read at
    // expiry, so a part that has moved shakes where it is now, not where it was initialised.
    if (s_pfnStartShake)
        s_pfnStartShake(rxShake.GetBlueprintHash(), GetPosition());
}
