#pragma once
// The client instances of the simple part kinds (health, physics, blueprint,
// waypoint blocker, shake) and the registration of one creator per kind.
//
// Kinds whose behaviour lives elsewhere (sound events, attachments, effects,
// lights, strobes, graph colours, forces, constraints) are created as plain
// leaves for now: they take their place in the tree, answer by kind and
// carry their definition, and do nothing else.
//
// Threads: main thread only.
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicalParts.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"

class Tolva_ContainerRegistry;

namespace Tolva_ClientContainerInstance_Kinds
{
// The engine's creators, without replacing what a game registered.
void RegisterAll(Tolva_ContainerRegistry& rxRegistry);
} // namespace Tolva_ClientContainerInstance_Kinds

class Tolva_ClientContainerInstance_Health : public Tolva_ClientContainerInstance
{
public:
    Tolva_ClientContainerInstance_Health(Tolva_Container const& rxDefinition, Tolva_ContainerInterface_ClientInstance* pxInterface);

    void Initialise(Tolva_ClientContainerInstance_Collection* pxParent, Tolva_ContainerInstance_Properties& rxProperties) override;
    void SetParam_Float(float fValue) override { SetHealth(fValue); }

    Tolva_Container_Health const& GetHealthDefinition() const { return static_cast<Tolva_Container_Health const&>(GetDefinition()); }
    float GetInitialHealth() const { return GetHealthDefinition().GetInitialHealth(); }
    float GetMaxHealth() const { return GetHealthDefinition().GetMaxHealth(); }
    float GetHealth() const { return m_fHealth; }
    // Kept within 0 and the maximum; a value that is not a number is refused.
    void SetHealth(float fValue);
    // 100 x health / maximum; 0 for a maximum that is not above 0.
    float GetHealthPercent() const;
    bool HasDamageOverrideChanged(float fOldPercent, float fNewPercent) const;

private:
    float m_fHealth;
};

class Tolva_ClientContainerInstance_Physics : public Tolva_ClientContainerInstance
{
public:
    using Tolva_ClientContainerInstance::Tolva_ClientContainerInstance;
    Tolva_Container_Physics const& GetPhysicsDefinition() const { return static_cast<Tolva_Container_Physics const&>(GetDefinition()); }
};

class Tolva_ClientContainerInstance_Blueprint : public Tolva_ClientContainerInstance
{
public:
    Tolva_ClientContainerInstance_Blueprint(Tolva_Container const& rxDefinition, Tolva_ContainerInterface_ClientInstance* pxInterface);
    unsigned int GetBlueprintHash() const { return GetDefinition().GetBlueprintHash(); }
};

class Tolva_ClientContainerInstance_WaypointBlocker : public Tolva_ClientContainerInstance
{
public:
    using Tolva_ClientContainerInstance::Tolva_ClientContainerInstance;

    void TeleportAndInitialise(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    void TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    void OnPositionChange(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, bool bNotifyParent) override;

    // Rebuilt first when the part moved since the last query.
    Tolva_VolumeGroup const& GetWorldSpaceVolumeGroup();
    void UpdateVolumePosition();
    unsigned int GetNumRebuilds() const { return m_uRebuilds; }

private:
    void MarkDirtyIfMoved(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation);

    Tolva_VolumeGroup m_xWorldVolumes;
    bool m_bVolumesDirty = true;
    unsigned int m_uRebuilds = 0;
};

class Tolva_ClientContainerInstance_Shake : public Tolva_ClientContainerInstance
{
public:
    // The name hash of "ApplyShake".
    static constexpr unsigned int kuTimerApplyShake = 0x0668C058u;
    static_assert(Tolva_GetHashID("ApplyShake") == kuTimerApplyShake, "shake timer id");

    Tolva_ClientContainerInstance_Shake(Tolva_Container const& rxDefinition, Tolva_ContainerInterface_ClientInstance* pxInterface);

    void Initialise(Tolva_ClientContainerInstance_Collection* pxParent, Tolva_ContainerInstance_Properties& rxProperties) override;
    void OnTimerExpired(unsigned int uTimerID) override;

    // Where shakes start: the camera shakes' own system unless a test
    // replaces it; null starts none.
    static inline int (*s_pfnStartShake)(unsigned int uBlueprintHash, Tolva_Vector_3 const& rxPosition) = &Tolva_Shake_System::StartShake;

private:
    bool m_bTimerRegistered = false;
};

// A part whose behaviour is not built here: a plain leaf of its kind.
class Tolva_ClientContainerInstance_Leaf : public Tolva_ClientContainerInstance
{
public:
    using Tolva_ClientContainerInstance::Tolva_ClientContainerInstance;
};
