#pragma once
// Tolva_Physics_Ragdoll_System: the owner of every ragdoll (a handle pool in
// blocks of 16) and every ragdoll description (by the name hash of its
// name). Each physics step it runs every ragdoll's ThreadedUpdate as one
// parallel task on the worker pool while the step does other work, and once
// per frame on the main thread has each ragdoll write its bodies back into
// its animation's bones.
//
//   int iRagdoll = Tolva_Physics_Ragdoll_System::CreateRagdoll(*pxDesc, pxAnimation, xPos, xOrient, 0.2f, false);
//   Tolva_Physics_Ragdoll* pxRagdoll = Tolva_Physics_Ragdoll_System::GetRagdoll(iRagdoll);
//   Tolva_Physics_Ragdoll_System::DestroyRagdoll(iRagdoll);
//
// Per step (Tolva_Physics_System): TriggerRagdollUpdate lists at most 512
// ragdolls for the task and updates any beyond them at once on its own
// thread; FinishRagdollUpdate waits (helping); then
// UpdateBroadphaseAndIslands enters every ragdoll into the broad phases and
// islands.
//
// What ragdolls need of animations (skin, pose, bone motion, bone data and
// the write-back's refresh) goes through an installable Neighbours; the
// default answers from the animation's skin and root transform and finds no
// bone data.
//
// Threads: the life cycle and the per-step calls on the thread that steps
// physics; creation, destruction, lookups and counts from game threads
// outside the step, under the pool's lock; description lookups from any
// thread once loading is done.
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_Animation;
class Tolva_Physics_Island;
class Tolva_Physics_Ragdoll;
class Tolva_Physics_Ragdoll_Description;
class Tolva_Physics_RigidBodyInstance;
class Tolva_Physics_Solver_Data;
class Tolva_String;

class Tolva_Physics_Ragdoll_System
{
public:
    static constexpr unsigned int kuBlockSize = 16;
    static constexpr unsigned int kuMaxRagdollsInUpdateList = 512;
    static constexpr unsigned int kuUpdateTaskProfileIndex = 8;

    // What a ragdoll reads and writes of its animation.
    class Neighbours
    {
    public:
        // One bone of the animation's controller tree: position, then the
        // orientation quaternion (x, y, z, w); 28 bytes.
        struct BoneRecord
        {
            float m_afPosition[3];
            float m_afOrientation[4];
        };
        // Flag word: the low byte counts the records.
        static constexpr uint16_t kusBONE_COUNT_MASK = 0x00FF;
        static constexpr uint16_t kusBONES_WRITTEN_BY_RAGDOLL = 0x0100;
        static constexpr uint16_t kusBONES_IN_WORLD_SPACE = 0x0200;
        // The bone data of the animation's controller tree, in place: the
        // flag word, its records and the set of bones written (one bit per
        // bone, m_uWrittenBoneWords words).
        struct BoneData
        {
            uint16_t* m_pusFlags = nullptr;
            BoneRecord* m_pxRecords = nullptr;
            uint32_t* m_puWrittenBones = nullptr;
            unsigned int m_uWrittenBoneWords = 0;
            unsigned int GetNumRecords() const { return *m_pusFlags & kusBONE_COUNT_MASK; }
        };

        virtual ~Neighbours() = default;
        // Bones of the animation's skin; -1 when it has no skin.
        virtual int GetSkinBoneCount(Tolva_Animation* pxAnimation);
        // The parent of a bone, -1 for a root.
        virtual int GetBoneParent(Tolva_Animation* pxAnimation, unsigned int uBone);
        // The animation's bone data; false when it has none. By default the
        // root group's tween store: its status word (the same count and
        // world-space bits) and its bone data as the records.
        virtual bool GetBoneData(Tolva_Animation* pxAnimation, BoneData& rxData);
        // Whether the animation's bones were last written by a ragdoll (its
        // bone data's flag 0x100).
        virtual bool IsPoseWrittenByRagdoll(Tolva_Animation* pxAnimation);
        virtual void SetPositionAndOrientation(Tolva_Animation* pxAnimation, const Tolva_Vector_3& rxPosition,
                                               const Tolva_Matrix_3x3& rxOrientation);
        // The animation's world position and orientation.
        virtual Tolva_Vector_3 GetPosition(Tolva_Animation* pxAnimation);
        virtual Tolva_Matrix_3x3 GetOrientation(Tolva_Animation* pxAnimation);
        // Brings the pose up to date: timers by 0 and the bones and their
        // velocities (fAdvance 0), or advanced by fAdvance seconds first.
        virtual void UpdatePose(Tolva_Animation* pxAnimation, float fAdvance);
        // The animation's orientation as a quaternion (x, y, z, w); by
        // default that of GetOrientation.
        virtual void GetOrientationQuaternion(Tolva_Animation* pxAnimation, float (&afQuaternion)[4]);
        // The world transform of every bone for the animation at the given
        // root transform, the root offset by rxOffset: by default from the
        // bone data's records (nothing without bone data).
        virtual void GetWorldSpaceBones(Tolva_Animation* pxAnimation, const Tolva_Vector_3& rxOffset,
                                        const Tolva_Vector_3& rxPosition, const Tolva_Matrix_3x3& rxOrientation,
                                        Tolva_Matrix_3x3* pxMatrices, Tolva_Vector_3* pxPositions,
                                        unsigned int uBones);
        // The bone's transform relative to its parent.
        virtual void GetParentRelativeBone(Tolva_Animation* pxAnimation, unsigned int uBone,
                                           Tolva_Matrix_3x3& rxMatrix, Tolva_Vector_3& rxPosition);
        // The owner's world velocity per second (its physical object's, else
        // its controller group's); false when it has none.
        virtual bool GetEntityVelocity(Tolva_Animation*, Tolva_Vector_3&) { return false; }
        // The ragdoll now drives the bones: by default the animation's root
        // controller group is deactivated (its store kept), so the
        // controllers neither advance nor mix over the ragdoll's pose.
        virtual void DeactivateController(Tolva_Animation* pxAnimation);
        // The write-back's calls once the records hold the new pose: the
        // pose change counter goes up by one (both copies); the box around
        // the pose in the frame of bone 0; the refresh (bounds data takes
        // the counter, bones at detail level 0, the coarse sphere).
        // By default the counter is the controller data's bone-data version,
        // the box the animation's bounds kept for that version, and the
        // refresh the animation's bone update (which leaves the store to a
        // deactivated root and builds the model-space transforms from it)
        // with its coarse sphere.
        virtual void RaisePoseChangeCounter(Tolva_Animation* pxAnimation);
        virtual void SetBoundingBox(Tolva_Animation* pxAnimation, const Tolva_Bounding_Box& rxBox);
        virtual void RefreshPose(Tolva_Animation* pxAnimation);
        // The model-space transforms (base and bones) and the attachment
        // locations brought up to date, and the animations attached to it
        // in list order (null: an attachment without one).
        virtual void UpdateTransformsAndAttachmentLocations(Tolva_Animation* pxAnimation);
        virtual unsigned int GetNumAttachments(Tolva_Animation* pxAnimation);
        virtual Tolva_Animation* GetAttachedAnimation(Tolva_Animation* pxAnimation, unsigned int uIndex);
    };
    // Null restores the default; the object is not owned.
    static void SetNeighbours(Neighbours* pxNeighbours);
    static Neighbours& GetNeighbours();

    // Life cycle. Reset and Shutdown shut every ragdoll down (its rest-frame
    // link goes) before its handle goes back; Shutdown also destroys every
    // description.
    static void Initialise();
    static void Reset();
    static void Shutdown();
    static void DebugRender() {}

    // A new empty description under the name's hash, holding the name; null
    // when that hash is taken.
    static Tolva_Physics_Ragdoll_Description* CreateNewRagdollDescription(Tolva_String const& rxName);
    static Tolva_Physics_Ragdoll_Description* GetRagdollDescription(unsigned int uNameHash);
    static Tolva_Physics_Ragdoll_Description* GetRagdollDescription(Tolva_String const& rxName);
    static unsigned int GetNumRagdollDescriptions();

    // -1, creating nothing, without an animation or skin, when the skin's
    // bone count is not the description's node count, when the description
    // or the skin's parents name something past their arrays (a console
    // line says what), or when the pool cannot grow.
    static int CreateRagdoll(const Tolva_Physics_Ragdoll_Description& rxDescription, Tolva_Animation* pxAnimation,
                             const Tolva_Vector_3& rxPosition, const Tolva_Matrix_3x3& rxOrientation, float fBlendTime,
                             bool bAttachment);
    // Shuts the ragdoll down and frees its handle; a stale handle does nothing.
    static void DestroyRagdoll(int iHandle);
    static Tolva_Physics_Ragdoll* GetRagdoll(int iHandle);
    static int GetRagdollHandle(const Tolva_Physics_Ragdoll* pxRagdoll);

    static unsigned int GetNumberOfRagdolls();
    // Neither asleep nor attachment.
    static unsigned int GetNumberOfActiveRagdolls();
    static unsigned int GetNumberOfAttachmentRagdolls();
    static unsigned int GetNumberOfActiveAttachmentRagdolls();
    static void WakeAll();
    static float GetTimeSlice();

    // Tunables (no bounds).
    static void SetAnimationInheritanceFactor(float fFactor) { s_fRagdollAnimationInheritance = fFactor; }
    static void SetIntersectionMaxDisplacement(float fDistance) { s_fIntersectionMaxDisplacement = fDistance; }
    static void SetIntersectionMinTweenTime(float fTime) { s_fIntersectionMinTweenTime = fTime; }
    static float GetAnimationInheritanceFactor() { return s_fRagdollAnimationInheritance; }
    static float GetIntersectionMaxDisplacement() { return s_fIntersectionMaxDisplacement; }
    static float GetIntersectionMinTweenTime() { return s_fIntersectionMinTweenTime; }
    // Whether a new ragdoll steps its animation one physics step ahead to
    // take its bone motion as the bodies' start velocity (on unless set
    // off). A ragdoll made to take up saved bodies is made with it off: its
    // animation already stands where the saved ragdoll's step left it, and
    // the bodies take their saved velocities.
    static void SetStepAnimationAhead(bool bStepAhead) { s_bStepAnimationAhead = bStepAhead; }
    static bool GetStepAnimationAhead() { return s_bStepAnimationAhead; }

    // Per step.
    static void TriggerRagdollUpdate();
    static void FinishRagdollUpdate();
    // Every ragdoll into the broad phases (nearby bodies, islands), and an
    // island of its own for an awake one without; an asleep one checks
    // whether its neighbours changed. Clears flag 0x800 afterwards.
    static void UpdateBroadphaseAndIslands();
    static void UpdateAnimations();
    // The ragdolls listed for the task in the step under way, and how many
    // the trigger updated on its own thread.
    static unsigned int GetNumRagdollsInUpdateList();
    static unsigned int GetNumRagdollsUpdatedInline();

    // The island solver's pair contacts of the island's ragdolls, in list
    // order: every object against the ragdoll's nearby bodies, the
    // description's self-collision pairs (a pair naming an object past the
    // ragdoll's is skipped), then every two ragdolls that take ragdoll
    // contacts and are not both asleep.
    static void FindRagdollContacts(Tolva_Physics_Island* pxIsland, Tolva_Physics_Solver_Data* pxData);
    // The pairs of a's first 32 objects and b's objects whose boxes meet, by
    // a 4 x 4 x 4 grid over the overlap of the two ragdolls' boxes (none
    // when the boxes only touch).
    static void FindRagdollVsRagdollContacts(Tolva_Physics_Ragdoll* pxA, Tolva_Physics_Ragdoll* pxB,
                                             Tolva_Physics_Solver_Data* pxData);

    // Broad-phase reports: a body near a ragdoll (nearby list, one island),
    // two ragdolls near each other (one island).
    static void ReportRagdollAndBody(Tolva_Physics_Ragdoll* pxRagdoll, Tolva_Physics_RigidBodyInstance* pxBody);
    static void ReportRagdollAndRagdoll(Tolva_Physics_Ragdoll* pxFirst, Tolva_Physics_Ragdoll* pxSecond);

    static void Test_Reset();

private:
    static inline float s_fRagdollAnimationInheritance = 0.3f;
    static inline bool s_bStepAnimationAhead = true;
    static inline float s_fIntersectionMaxDisplacement = 0.5f;
    static inline float s_fIntersectionMinTweenTime = 0.2f;
};

// The ragdoll update task's work function: ThreadedUpdate on the listed
// ragdoll at uIndex.
void Tolva_RagdollWorkerThread(unsigned int uIndex, unsigned int uCount, unsigned int uTotal, void* pUser);
