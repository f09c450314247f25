// The human actor's ragdoll: the description its blueprint names, built on
// the actor's animation through a ragdoll wrapper, and the sleep, wake and
// asleep tests of the wrapper's physics ragdoll.
#include "Project/Tamber4/Game/Independent/Actor/Vertebrates/ZT_Vertebrate_AnimationHandler.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Ragdoll/Tolva_Ragdoll_Wrapper.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_System.h"

namespace ZT_Vertebrate_AnimationHandler_Ragdoll_Local
{
namespace
{
constexpr float kfRagdollBlendTime = 0.2f;
// Role flags bit 22: a corpse the ragdoll budget keeps first.
constexpr unsigned int kuRoleHighPriority = 1u << 22;
constexpr uint8_t kucWrapperRunTimers = 0x20;
constexpr uint8_t kucWrapperDestroyServer = 0x08;
constexpr uint8_t kucWrapperDestroyClient = 0x10;
// Added to the ignored polygons of ordinary ragdolls only; high-priority ones go without this bit.
constexpr uint16_t kusPolysIgnoredByBodies = 0x0200;
constexpr uint32_t kuRagdollGroups = 0x00000020u;
// All group bits except 1, 2, 8 and 11. Bit 5, the ragdolls' own group, is set, so the mask lets
// ragdolls meet each other.
constexpr uint32_t kuRagdollGroupsToCollideWith = 0xFFFFF6F9u;
constexpr uint8_t kucObjectFlagActorPart = 0x04;
} // namespace
} // namespace ZT_Vertebrate_AnimationHandler_Ragdoll_Local

bool ZT_Vertebrate_AnimationHandler::MakeRagdoll(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                                 Tolva_Vector_3 const& rxImpulse, Tolva_Vector_3 const& rxImpulsePosition)
{
    Tolva_Blueprint const* const pxBlueprint = m_rxActor.GetBlueprint();
    // Hash 0 covers both an actor without a blueprint and a blueprint without the parameter;
    // either way no description is looked up.
    unsigned int const uDescription = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuRagdollParameterHash, 0) : 0u;
    Tolva_Physics_Ragdoll_Description const* const pxDescription =
        uDescription ? Tolva_Physics_Ragdoll_System::GetRagdollDescription(uDescription) : nullptr;
    if (!pxDescription || !CreateRagdoll(*pxDescription, rxPosition, rxOrientation, rxImpulse, rxImpulsePosition))
        return false;
    // Reached only once the ragdoll exists: on failure the actor keeps its IK solver, as it is
    // still posed by its animation.
    m_uResetValue = 0;
    DisableIKSolver();
    return true;
}

bool ZT_Vertebrate_AnimationHandler::CreateRagdoll(Tolva_Physics_Ragdoll_Description const& rxDescription, Tolva_Vector_3 const& rxPosition,
                                                   Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxImpulse,
                                                   Tolva_Vector_3 const& rxImpulsePosition)
{
    using namespace ZT_Vertebrate_AnimationHandler_Ragdoll_Local;
    Tolva_Animation* const pxAnimation = GetAnimation();
    if (!pxAnimation)
        return false;
    m_rxActor.SetRoleFlag(ZT_ClientEntity_Actor::kuRoleRagdollMade, true);
    // The old ragdoll goes before the new one is tried, so a failure below leaves the actor
    // without either.
    DestroyRagdoll(false);
    // Read after SetRoleFlag, so the flags that decide the priority already include
    // kuRoleRagdollMade.
    unsigned int const uRoleFlags = m_rxActor.GetRoleFlags();
    bool const bDeadBody = m_rxActor.IsADeadBody();
    bool const bHighPriority = (uRoleFlags & kuRoleHighPriority) != 0;
    Tolva_Vector_3 const xVelocity = GetRagdollVelocity(m_rxActor.GetCurrentVelocity());
    int const iWrapper = Tolva_Ragdoll_Wrapper::Create(m_uGuid, Tolva_Ragdoll_Wrapper::kuNoGuid, GetRagdollPriority(uRoleFlags, bDeadBody),
                                                       rxDescription, pxAnimation, rxPosition, rxOrientation, xVelocity, rxImpulse,
                                                       rxImpulsePosition, kfRagdollBlendTime, bDeadBody || bHighPriority, false);
    // Create returns an ID rather than a pointer; whether it resolves to a wrapper is the test for
    // success, and m_iRagdollID is stored only after it.
    Tolva_Ragdoll_Wrapper* const pxWrapper = Tolva_Ragdoll_Wrapper::GetRagdollWrapper(iWrapper);
    if (!pxWrapper)
        return false;
    m_iRagdollID = iWrapper;
    // Stops the wrapper's timers bit and adds the server one while keeping the rest: 0x21 becomes
    // 0x01, then 0x09. An adversarial game mode adds 0x10, giving 0x19.
    uint8_t ucFlags = static_cast<uint8_t>((pxWrapper->GetFlags() & ~kucWrapperRunTimers) | kucWrapperDestroyServer);
    if (ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode()))
        ucFlags |= kucWrapperDestroyClient;
    pxWrapper->SetFlags(ucFlags);
    // A wrapper may have no physics ragdoll; the setup is then skipped and the call still
    // succeeds.
    if (Tolva_Physics_Ragdoll* const pxRagdoll = pxWrapper->GetPhysicsRagdollPointer())
    {
        pxRagdoll->SetEntityGuid(m_uGuid);
        pxRagdoll->SetFlags(static_cast<uint16_t>(pxRagdoll->GetFlags() | Tolva_Physics_Ragdoll::usFLAG_REPORT_ENVIRONMENT_EFFECTS));
        // Joins what the actor ignores with what the ragdoll already ignored, so neither set is
        // lost.
        uint16_t usIgnore = static_cast<uint16_t>(m_rxActor.GetCollisionFlags() | pxRagdoll->GetFlagsOfPolysToIgnore());
        if (!bHighPriority)
            usIgnore |= kusPolysIgnoredByBodies;
        pxRagdoll->SetFlagsOfPolysToIgnore(usIgnore);
        pxRagdoll->SetCollisionGroups(kuRagdollGroups, kuRagdollGroupsToCollideWith);
        // The bit is added to each collision object in turn, on top of the flags it already has.
        for (unsigned int u = 0; u < pxRagdoll->GetNumberOfObjects(); ++u)
        {
            Tolva_Physics_Ragdoll_CollisionObject& rxObject = pxRagdoll->GetCollisionObject(u);
            rxObject.SetObjectFlags(static_cast<uint8_t>(rxObject.GetObjectFlags() | kucObjectFlagActorPart));
        }
    }
    return true;
}

// Looks the wrapper up by ID on each call instead of keeping a pointer, so a wrapper that has been
// retired shows up as null. An ID of -1 means none was made.
Tolva_Ragdoll_Wrapper* ZT_Vertebrate_AnimationHandler::GetRagdollWrapper() const
{
    return m_iRagdollID == -1 ? nullptr : Tolva_Ragdoll_Wrapper::GetRagdollWrapper(m_iRagdollID);
}

Tolva_Physics_Ragdoll* ZT_Vertebrate_AnimationHandler::GetPhysicsRagdoll() const
{
    Tolva_Ragdoll_Wrapper const* const pxWrapper = GetRagdollWrapper();
    return pxWrapper ? pxWrapper->GetPhysicsRagdollPointer() : nullptr;
}

// False also when there is no physics ragdoll, so it does not by itself mean that one is awake.
bool ZT_Vertebrate_AnimationHandler::IsRagdollAsleep() const
{
    Tolva_Physics_Ragdoll const* const pxRagdoll = GetPhysicsRagdoll();
    return pxRagdoll && pxRagdoll->IsAsleep();
}

// Does nothing without a physics ragdoll, as does WakeUpRagdoll, so callers need not check first.
void ZT_Vertebrate_AnimationHandler::SetRagdollAsleep()
{
    if (Tolva_Physics_Ragdoll* const pxRagdoll = GetPhysicsRagdoll())
        pxRagdoll->Sleep();
}

void ZT_Vertebrate_AnimationHandler::WakeUpRagdoll()
{
    if (Tolva_Physics_Ragdoll* const pxRagdoll = GetPhysicsRagdoll())
        pxRagdoll->WakeUp();
}
