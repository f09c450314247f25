#pragma once
// Tolva_Entity_Renderable: the client half of everything that is drawn or
// can be hit by a line of sight. It smooths the positions its server half
// reports through an owned Tolva_PosAndOriInterpolator, caches the pose once
// per frame, tracks why it is invisible, and keeps itself on the list of
// drawable entities from which one bounding-volume tree is built per frame
// for rendering and line-of-sight tests.
//
//   class Crate_Client : public Tolva_Entity_Renderable
//   {
//   public:
//       Crate_Client(unsigned int g) : Tolva_Entity(kusCrate, g), Tolva_Entity_Renderable(kusCrate, g) {}
//       void Render() override;
//       void GetLineOfSightAABB(Tolva_Bounding_Box& rxBox) const override;
//   };
//
// Invisibility reasons (explicit, physical object, cutscene, deactivation)
// are independent bits; while bit 3 of the renderable flags is set (the
// default) the entity is on the drawable list exactly when no reason is set.
// Leaving the list also empties the tree leaf that held the entity, so a tree
// built earlier in the frame never reaches it.
//
// The tree (GetRenderableBVH) is built anew when the drawable list changed
// or after 100 refits; otherwise each frame refits one half of its nodes.
//
// Threads: main thread; the tree may be walked by several threads once
// UpdateRenderableBVH has run for the frame. The pose getters may be called
// from any thread (the workers' threaded updates read each other's poses),
// and TeleportInterpolatorFromNextFrame from the entity's own worker.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"

#include <atomic>
#include <cstdint>

class Tolva_Bounding_Box;
class Tolva_Euler_3;
class Tolva_LOS_InputData;
class Tolva_LOS_OutputData;
class Tolva_PosAndOriInterpolator;
class Tolva_Quat;
template <class T>
class Tolva_Classified_List;
template <class T>
class Tolva_DynamicBVH;

class Tolva_Entity_Renderable : public Tolva_Entity_Client
{
public:
    // Renderable flags.
    static constexpr unsigned char kFlagCurrentlyMoving = 1u << 1;
    static constexpr unsigned char kFlagAlwaysMoving = 1u << 2;
    static constexpr unsigned char kFlagVisibilityDrivesList = 1u << 3;
    static constexpr unsigned char kFlagOnRenderableList = 1u << 4;
    static constexpr unsigned char kFlagOnLineOfSightList = 1u << 5;
    static constexpr unsigned char kFlagsOfDerivedClasses = (1u << 6) | (1u << 7);
    // Invisibility reasons; none set means visible.
    static constexpr unsigned char kInvisibleExplicit = 1u << 0;
    static constexpr unsigned char kInvisiblePhysical = 1u << 1;
    static constexpr unsigned char kInvisibleCutscene = 1u << 2;
    static constexpr unsigned char kInvisibleDeactivation = 1u << 3;

    // A guid of 999 takes the guid set aside for the message being
    // delivered (see Tolva_Entity_Client). Visible, on s_xList and on the
    // drawable list, with a new interpolator.
    Tolva_Entity_Renderable(unsigned short usClassID, unsigned int uGuid);
    explicit Tolva_Entity_Renderable(unsigned int uGuid = TOLVA_GUID_NONE) : Tolva_Entity_Renderable(0, uGuid) {}
    ~Tolva_Entity_Renderable() override;

    // Activation clears the deactivation reason, deactivation sets it (and
    // leaves the line-of-sight list).
    void OnEntityActivate() override;
    void OnEntityDeactivate() override;
    bool GetPositionForDialogue(Tolva_Vector_3& rxPosition) const override;

    // The interpolated pose, computed at most once per frame number (by the
    // first thread to ask; any thread may ask).
    virtual Tolva_Vector_3 const& GetCurrentPosition() const;
    virtual Tolva_Matrix_3x3 const& GetCurrentOrientation() const;
    // This frame's pose asked for once, as the two getters above ask one
    // after the other (a threaded update's first step); a class whose
    // getters would only pass on to the interpolator's pose takes both
    // halves at once (TakeInterpolatedPose).
    virtual void TakeFramePose() const;
    // Zero without an interpolator.
    virtual void GetCurrentVelocity(Tolva_Vector_3& rxVelocity) const;
    // Moves at once (no smoothing) at the current server time.
    virtual void TeleportTo(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation);
    // The interpolator moved at once from a worker while other threads may
    // read the pose: this frame's pose stays the one from before (taken now
    // when nobody has asked yet), whichever thread asks first and whether
    // before or after; the new one shows from the next frame. Nothing
    // without an interpolator.
    void TeleportInterpolatorFromNextFrame(Tolva_Vector_3 const& xPosition, Tolva_Quat const& xOrientation, float fServerTime,
                                           Tolva_Vector_3 const* pxVelocity);
    // This frame's interpolated pose (as the base's getters give it, the
    // velocity with it); without an interpolator the stored pose.
    void GetShownPose(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation, Tolva_Vector_3& rxVelocity) const;
    // This frame's pose becomes the one given (a saved game's entity shows
    // what the saved one showed in the frame it was saved); the
    // interpolator is left as it is and gives the pose from the next frame.
    void HoldPoseThisFrame(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation, Tolva_Vector_3 const& xVelocity);
    virtual void OnVisibilityChanged() {}
    virtual void Render() = 0;
    virtual void RenderShadow() {}
    virtual bool HasShadow() const { return false; }
    virtual void SetTexturePriority() {}
    // The box lines of sight are tested against; the base leaves it as given.
    virtual void GetLineOfSightAABB(Tolva_Bounding_Box&) const {}
    // False: no hit.
    virtual bool LOSTest(Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) { return false; }
    // The box the tree holds; GetLineOfSightAABB unless a class draws more.
    virtual void GetRenderAABB(Tolva_Bounding_Box& rxBox) const { GetLineOfSightAABB(rxBox); }
    virtual bool IsVisibleToCurrentCamera() const { return true; }
    // Told when the interpolator starts or stops moving; the base keeps
    // nothing (classes that care track kFlagCurrentlyMoving).
    virtual void SetEntityCurrentlyMoving(bool) {}

    void AddToList();
    void RemoveFromList();
    void AddToRenderableList();
    void RemoveFromRenderableList();
    void AddToLineOfSightList() { m_ucRenderableFlags |= kFlagOnLineOfSightList; }
    void RemoveFromLineOfSightList() { m_ucRenderableFlags &= static_cast<unsigned char>(~kFlagOnLineOfSightList); }

    void GetCurrentAngularVelocity(Tolva_Euler_3& rxAngularVelocity) const;
    void InitialiseMovingObject(Tolva_Vector_3 const& xPosition, Tolva_Quat const& xOrientation, Tolva_Vector_3 const& xVelocity,
                                float fServerTime);
    // The newest sample; without an interpolator the stored pose.
    Tolva_Vector_3 GetLastReportedPosition() const;
    Tolva_Quat GetLastReportedOrientation() const;
    void GetLastReportedOrientationMatrix(Tolva_Matrix_3x3& rxOrientation) const;
    // A pose from the server, stamped with its server time.
    void ProcessNewPositionAndOrientationData(Tolva_Vector_3 const& xPosition, Tolva_Quat const& xOrientation, float fServerTime);
    void SetTimeLagType(int iTimeLagType);

    void SetInvisibleFlag(bool bInvisible) { SetInvisibilityReason(kInvisibleExplicit, bInvisible); }
    void SetInvisibleByPhysicalFlag(bool bInvisible) { SetInvisibilityReason(kInvisiblePhysical, bInvisible); }
    void SetInvisibleByCutscene(bool bInvisible) { SetInvisibilityReason(kInvisibleCutscene, bInvisible); }
    void SetInvisibleByDeactivation(bool bInvisible) { SetInvisibilityReason(kInvisibleDeactivation, bInvisible); }
    unsigned char GetInvisibilityReasons() const { return m_ucInvisibilityReasons; }
    bool IsInvisible() const { return m_ucInvisibilityReasons != 0; }
    unsigned char GetRenderableFlags() const { return m_ucRenderableFlags; }
    bool IsOnRenderableList() const { return (m_ucRenderableFlags & kFlagOnRenderableList) != 0; }
    bool IsOnLineOfSightList() const { return (m_ucRenderableFlags & kFlagOnLineOfSightList) != 0; }
    Tolva_PosAndOriInterpolator* GetInterpolator() const { return m_pxInterpolator; }

    // Empties the tree (before a load, and at reset) and clears the in-use flag.
    static void Reset();
    // The tree for this frame (updated first when the drawable list changed:
    // by the first thread to ask, the others waiting for it).
    static Tolva_DynamicBVH<Tolva_Entity_Renderable> const& GetRenderableBVH();
    static Tolva_DynamicBVH<Tolva_Entity_Renderable> const& GetLineOfSightBVH() { return GetRenderableBVH(); }
    // Frame step: marks the tree in use; builds it after a list change or
    // 100 refits, otherwise refits one half of it, once per frame number.
    static void UpdateRenderableBVH();
    static void FinishedWithRenderableBVH() { s_bRenderableBVHInUse = false; }
    static bool IsRenderableBVHInUse() { return s_bRenderableBVHInUse; }
    static bool HasRenderableListChanged() { return s_bRenderableListChanged; }
    static Tolva_Classified_List<Tolva_Entity_Renderable>& GetRenderableList();

    static Tolva_EntityHashTable<Tolva_Entity_Renderable> s_xList;

protected:
    // Both halves of this frame's interpolated pose kept, under one take of
    // the pose lock (the getters of the base would take it once each).
    // Nothing without an interpolator.
    void TakeInterpolatedPose() const;
    // Classes that smooth differently replace the interpolator, or drop it
    // (null): the pose then is what ProcessNewPositionAndOrientationData or
    // TeleportTo stored. The old one is deleted.
    void SetInterpolator(Tolva_PosAndOriInterpolator* pxInterpolator);
    void SetRenderableFlag(unsigned char ucFlag, bool bSet)
    {
        m_ucRenderableFlags = bSet ? (m_ucRenderableFlags | ucFlag) : (m_ucRenderableFlags & static_cast<unsigned char>(~ucFlag));
    }

private:
    void SetInvisibilityReason(unsigned char ucReason, bool bSet);
    // Joins or leaves the drawable list when whether any reason is set
    // differs from before (and visibility drives the list).
    void SetInvisibleInternal(bool bInvisible, bool bAnyReasonBefore);

    // The cached pose's frames: the frame number times two plus one once
    // set, 0 for none (0xFFFFFFFF is also a frame the counter reaches). A
    // reader that finds its frame's tag reads the pose without a lock; the
    // pose is written under the entity's pose lock before its tag. The lock
    // is the entity's own flag, on the line of the tags it guards: a lock
    // shared with other entities would move between the workers' caches.
    void CachePosition(uint32_t uFrame) const;
    void CacheOrientation(uint32_t uFrame) const;
    // The same under the pose lock; the kept pose's half.
    Tolva_Vector_3 const& TakePosition(uint32_t uFrame) const;
    Tolva_Matrix_3x3 const& TakeOrientation(uint32_t uFrame) const;

    Tolva_PosAndOriInterpolator* m_pxInterpolator = nullptr;
    mutable std::atomic<uint64_t> m_uPositionTag{0};
    mutable std::atomic<uint64_t> m_uOrientationTag{0};
    mutable Tolva_Vector_3 m_xPosition;
    mutable Tolva_Matrix_3x3 m_xOrientation;
    mutable Tolva_Vector_3 m_xVelocity;
    unsigned char m_ucRenderableFlags = 0;
    unsigned char m_ucInvisibilityReasons = 0;
    mutable std::atomic<bool> m_bPoseLocked{false};

    static std::atomic<bool> s_bRenderableListChanged;
    static bool s_bRenderableBVHInUse;
};
