#pragma once
// Tolva_Physics_RestFrame: how a body that carries others (a moving platform,
// a vehicle) moved between the last two physics updates, so that bodies
// resting on it ride along once per frame before they move by themselves.
//
// A body that provides a frame owns it (SetUseAsRestFrame on the body);
// bodies and ragdolls resting on it hold counted links (LinkToRestFrame /
// UnlinkFromRestFrame on the body, Link / Unlink here). Every frame lives in
// one static list: UpdateAll, once per frame before the fixed steps, moves
// each frame's "latest" pose to "previous" and reads the parent's pose anew.
// A frame whose parent gave it up (Destroy) keeps its last motion until its
// last link goes; the next UpdateAll then frees it.
//
//   Tolva_Physics_RestFrame* pxFrame = Tolva_Physics_RestFrame::Create(pxPlatform);
//   pxFrame->Link();            // a body rests on it
//   pxFrame->TransformPosition(xPoint);
//   pxFrame->Unlink();
//   Tolva_Physics_RestFrame::Destroy(pxFrame);   // freed by a later UpdateAll
//
// An Unlink with no link left is a miscount (a frame freed while a body still
// points at it would follow): it is refused, counted and reported on the
// console.
//
// Threads: Create, Destroy, UpdateAll and the life cycle on the physics thread
// outside its parallel phases; Link and Unlink from any thread (the count is
// changed atomically); the transforms read a frame that nothing writes while
// the move tasks run.
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

#include <cstdint>

class Tolva_Physics_RigidBodyInstance;

class Tolva_Physics_RestFrame
{
public:
    static void Initialise();
    // Both free every frame and empty the list.
    static void Reset();
    static void Shutdown();

    // Once per frame: every frame with a parent takes its new pose; frames
    // without a parent and without links are freed.
    static void UpdateAll();
    // The pose update of this frame alone (nothing is freed).
    void Update();

    // A frame at the head of the list, unlinked, both poses the parent's
    // present ones; null when memory runs out.
    static Tolva_Physics_RestFrame* Create(const Tolva_Physics_RigidBodyInstance* pxParent);
    // Gives the frame up (clears its parent); null is ignored.
    static void Destroy(Tolva_Physics_RestFrame* pxFrame);

    void Link();
    // Refused (count, console line) when no link is left.
    void Unlink();
    void SetParent(const Tolva_Physics_RigidBodyInstance* pxParent) { m_pxParent = pxParent; }
    const Tolva_Physics_RigidBodyInstance* GetParent() const { return m_pxParent; }
    uint32_t GetLinkCount() const;

    // Carries a point / an orientation (rows) rigidly by the parent's motion
    // between the two last updates.
    void TransformPosition(Tolva_AVector3& rxPosition) const;
    void TransformOrientation(Tolva_AMatrix3x3& rxOrientation) const;
    // The parent's centre-of-mass move between the two last updates.
    void GetDisplacement(Tolva_AVector3& rxDisplacement) const;

    static Tolva_Physics_RestFrame* GetHeadOfList() { return s_pxHeadOfList; }
    Tolva_Physics_RestFrame* GetNext() const { return m_pxNext; }
    // Unlinks refused for want of a link since Initialise.
    static uint32_t GetUnlinkMiscounts();

    static void Test_Reset();

private:
    Tolva_Physics_RestFrame() = default;
    static void FreeAll();

    Tolva_AMatrix3x3 m_xPreviousInverseOrientation;   // transpose of the previous orientation
    Tolva_AMatrix3x3 m_xCurrentOrientation;
    Tolva_AVector3 m_xCurrentPosition;
    Tolva_AVector3 m_xPreviousPosition;
    const Tolva_Physics_RigidBodyInstance* m_pxParent = nullptr;
    uint32_t m_uLinkCount = 0;   // changed through std::atomic_ref
    Tolva_Physics_RestFrame* m_pxNext = nullptr;

    static inline Tolva_Physics_RestFrame* s_pxHeadOfList = nullptr;
};
