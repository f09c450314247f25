#pragma once
// Tolva_Ragdoll_Wrapper: the entity side of a physics ragdoll. It ties one
// ragdoll to the client entity whose body it replaces, feeds the ragdoll's
// pose back into that entity, fades the ragdoll out after it has rested, and
// keeps ragdolls within budget by retiring the least useful ones.
//
//   int iID = Tolva_Ragdoll_Wrapper::Create(uGuid, 999, 1, xDesc, pxAnim, xPos, xOri,
//                                           xZero, xImpulse, xPoint, 0.2f, false, false);
//   if (Tolva_Ragdoll_Wrapper* pxWrapper = Tolva_Ragdoll_Wrapper::GetRagdollWrapper(iID))
//       pxWrapper->Update(pxAnim);
//
// Wrappers live in a table of 80 slots; the slot list keeps the slots in use
// packed at its front, so walks over the wrappers in use touch only those.
// Identifiers are never reused (they count up, skipping negatives when the
// counter wraps); slots are.
//
// Budgets kept by Create: at most 80 active ragdolls, 80 wrappers, and fewer
// than 70 wrappers that are not fading.
//
// Threads: main thread (the owners' per-frame code); no locks.
#include "Tolva/Independent/Core/Tolva_Bounds.h"

#include <cstdint>

class Tolva_Animation;
class Tolva_Entity_Renderable;
class Tolva_Matrix_3x3;
class Tolva_Physics_Ragdoll;
class Tolva_Physics_Ragdoll_Description;
class Tolva_Vector_3;

class Tolva_Ragdoll_Wrapper
{
public:
    static constexpr int kiMaxWrappers = 80;
    static constexpr unsigned int kuMaxActiveRagdolls = 80;
    static constexpr int kiMaxNotFading = 70;
    static constexpr unsigned int kuNoGuid = 999;

    static constexpr uint8_t kucFlagVisible = 0x01;
    static constexpr uint8_t kucFlagInFrustum = 0x02;
    static constexpr uint8_t kucFlagDestroyServerEntity = 0x08;
    static constexpr uint8_t kucFlagDestroyClientEntity = 0x10;
    static constexpr uint8_t kucFlagRunTimers = 0x20;
    static constexpr uint8_t kucFlagProtected = 0x40;

    // Makes room within the budgets (uGuidToKeep's wrapper is spared; 999
    // spares none), creates the wrapper and its ragdoll and applies the start
    // impulses. The wrapper identifier, or -1 (nothing created) when no room
    // could be made or the ragdoll could not be created.
    static int Create(uint32_t uEntityGuid, uint32_t uGuidToKeep, int iPriority,
                      Tolva_Physics_Ragdoll_Description const& rxDescription, Tolva_Animation* pxAnimation,
                      Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                      Tolva_Vector_3 const& rxImpulseForAll, Tolva_Vector_3 const& rxImpulse,
                      Tolva_Vector_3 const& rxImpulsePoint, float fBlendTime, bool bProtected, bool bAttachment);

    // Without a free slot the wrapper holds no slot and no ragdoll
    // (identifier, slot and handle -1, flags clear).
    Tolva_Ragdoll_Wrapper(uint32_t uEntityGuid, int iPriority, Tolva_Physics_Ragdoll_Description const& rxDescription,
                          Tolva_Animation* pxAnimation, Tolva_Vector_3 const& rxPosition,
                          Tolva_Matrix_3x3 const& rxOrientation, float fBlendTime, bool bProtected, bool bAttachment);
    ~Tolva_Ragdoll_Wrapper();
    Tolva_Ragdoll_Wrapper(Tolva_Ragdoll_Wrapper const&) = delete;
    Tolva_Ragdoll_Wrapper& operator=(Tolva_Ragdoll_Wrapper const&) = delete;

    // Deletes the wrapper of that identifier (nothing when none); unless
    // bKeepEntityFlags, its entities are left alone.
    static void Destroy(int iIdentifier, bool bKeepEntityFlags);
    static Tolva_Ragdoll_Wrapper* GetRagdollWrapper(int iIdentifier);
    static int GetNumberOfWrappers() { return s_iUsedSlots; }
    static int GetNumberOfFadingRagdolls();
    // Retires the least useful wrapper (see IsBetterToRemoveThan): destroyed
    // now, or set fading. False when no wrapper could be chosen. The camera
    // current before the pass is current after it.
    static bool RemoveMostObsoleteRagdoll(bool bDestroyNow, bool bOnlyActive, uint32_t uGuidToKeep);
    // Destroys every wrapper (entities left alone) and resets the counter.
    static void Test_Reset();

    // Per frame: the entity takes the ragdoll's pose; the rest and fade
    // timers run (flag 0x20). A finished fade deletes the wrapper: the caller
    // must not touch it after an Update that ended the fade.
    void Update(Tolva_Animation* pxAnimation);

    Tolva_Entity_Renderable* GetClientEntity() const;
    Tolva_Physics_Ragdoll* GetPhysicsRagdollPointer() const;
    bool IsActive() const;
    void Activate();
    void Deactivate();
    void SetAsFadingOut();
    bool IsFadingOut() const { return m_fFadeTimer >= 0.0f; }
    Tolva_Bounding_Box GetBB() const;
    bool IsClientEntityDestroyed() const;
    void SetServerEntityAsDestroyed() const;
    void SetClientEntityAsDestroyed() const;
    bool IsVisibleFromCurrentCamera();
    bool IsBetterToRemoveThan(Tolva_Ragdoll_Wrapper const* pxOther, bool bDestroyNow) const;

    int GetIdentifier() const { return m_iIdentifier; }
    int GetSlot() const { return m_iSlot; }
    int GetRagdollHandle() const { return m_iRagdollHandle; }
    int GetPriority() const { return m_iPriority; }
    uint32_t GetEntityGuid() const { return m_uEntityGuid; }
    uint8_t GetFlags() const { return m_ucFlags; }
    void SetFlags(uint8_t ucFlags) { m_ucFlags = ucFlags; }
    float GetFadeDuration() const { return m_fFadeDuration; }
    void SetFadeDuration(float fSeconds) { m_fFadeDuration = fSeconds; }
    float GetFadeTimer() const { return m_fFadeTimer; }
    float GetRestAllowance() const { return m_fRestAllowance; }
    // Below 0: no limit.
    void SetRestAllowance(float fSeconds)
    {
        m_fRestAllowance = fSeconds;
        m_fRestCountdown = fSeconds;
    }
    float GetRestCountdown() const { return m_fRestCountdown; }
    uint32_t GetVisibilityValidUntil() const { return m_uVisibilityValidUntil; }

    // Slot list entry i (0 .. used - 1 are the slots in use).
    static int GetSlotListEntry(int i) { return s_aiSlotList[i]; }
    static int GetNextIdentifier() { return s_iNextHandlerID; }
    static void Test_SetNextIdentifier(int iNext) { s_iNextHandlerID = iNext; }

private:
    float GetAge() const;

    int m_iRagdollHandle = -1;
    int m_iIdentifier = -1;
    int m_iSlot = -1;
    int m_iPriority = 0;
    uint32_t m_uEntityGuid = kuNoGuid;
    float m_fFadeDuration = 1.0f;
    float m_fFadeTimer = -1.0f;
    float m_fRestAllowance = -1.0f;
    float m_fRestCountdown = -1.0f;
    uint32_t m_uVisibilityValidUntil = 0;
    uint8_t m_ucFlags = 0;

    static Tolva_Ragdoll_Wrapper* s_apxHandlers[kiMaxWrappers];
    static int s_aiHandlerIDs[kiMaxWrappers];
    static int s_iNextHandlerID;
    // The slot list: entries 0 .. s_iUsedSlots - 1 are the slots in use.
    static int s_aiSlotList[kiMaxWrappers];
    static int s_iUsedSlots;
};
