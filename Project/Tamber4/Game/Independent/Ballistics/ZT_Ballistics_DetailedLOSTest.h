#pragma once
// ZT_Ballistics_DetailedLOSTest: the result object of one bullet segment.
// It is a Tolva_LOS_OutputData (the engine writes the nearest hit into it
// as usual) with the data of a detailed test: when a request carries the
// detailed option, the game's physical objects and containers do not run
// their ordinary test but call ExecuteTest with the request and themselves.
// A skinned body is then walked bone by bone and attachment by attachment;
// every entry and exit point goes into a distance-ordered intersection list
// that is reduced to up to three entry/exit pairs: an attachment met before
// the body, the body, an attachment met after it. Among all entities along
// the ray the nearest one's values survive.
//
//   ZT_Ballistics_DetailedLOSTest xTest(true, true, xMuzzle, fMuzzleSpeed);
//   xTest.ResetValues();
//   xQuery.ucOptions |= Tolva_LOS_InputData::kucOptionDetailedBallistic;
//   Tolva_LOS::TestAgainstEverything(&xQuery, &xTest);
//   if (xTest.GetValues().m_pxBodyEntry) ...entered the body at that record...
//
// Motion compensation (request flag kuFlagMotionCompensation): a living
// entity is tested where it will be when the bullet arrives, at its
// position plus velocity x (distance from the origin / bullet speed); a
// bullet speed of 0 leads nothing.
//
// ZT_Ballistics_EntityHit: the compact record of such a hit that a node
// handler attaches to an extended path node, with its bone intersections'
// packed form.
//
// Threads: the calling thread of the line-of-sight query (main thread for
// bullets); a test object is not shared.
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_SurfaceIntersection.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"

#include <memory>

class ZT_ClientEntity_Container;
class ZT_ClientEntity_PhysicalObject;

class ZT_Ballistics_DetailedLOSTest : public Tolva_LOS_OutputData
{
public:
    static constexpr float kfNoDistance = 1e30f;
    static constexpr unsigned int kuAllSkins = 6;
    static constexpr float kfSyntheticOffset = 0.01f;
    static constexpr unsigned int kuMaxAttachmentPasses = 3;

    struct ZT_Ballistics_DetailedLOSTest_Values
    {
        ZT_Ballistics_DetailedLOSTest_Values() = default;
        ZT_Ballistics_DetailedLOSTest_Values(ZT_Ballistics_DetailedLOSTest_Values const& rxOther) { *this = rxOther; }
        // Copies every field and the bone buffer, rebuilds the list in order
        // and points the six pair ends at the copies.
        ZT_Ballistics_DetailedLOSTest_Values& operator=(ZT_Ballistics_DetailedLOSTest_Values const& rxOther);

        // Hit false, best distance fDistance, no bones marked (the buffer is
        // reallocated only when its size changes), the list and pairs empty.
        void Reset(unsigned int uBufferSize, float fDistance);
        bool HasInitialPair() const { return m_pxInitialAttachmentEntry && m_pxInitialAttachmentExit; }
        bool HasBodyPair() const { return m_pxBodyEntry && m_pxBodyExit; }
        bool HasFinalPair() const { return m_pxFinalAttachmentEntry && m_pxFinalAttachmentExit; }

        bool m_bHit = false; // a skinned entity was hit in detail
        float m_fBestDistance = kfNoDistance;
        Tolva_Vector_3 m_xEntityPosition;
        unsigned int m_uBoneBufferSize = 0;
        std::unique_ptr<unsigned char[]> m_pucBoneBuffer; // 1 for each bone hit
        ZT_Ballistics_SurfaceIntersection* m_pxInitialAttachmentEntry = nullptr;
        ZT_Ballistics_SurfaceIntersection* m_pxInitialAttachmentExit = nullptr;
        ZT_Ballistics_SurfaceIntersection* m_pxBodyEntry = nullptr;
        ZT_Ballistics_SurfaceIntersection* m_pxBodyExit = nullptr;
        ZT_Ballistics_SurfaceIntersection* m_pxFinalAttachmentEntry = nullptr;
        ZT_Ballistics_SurfaceIntersection* m_pxFinalAttachmentExit = nullptr;
        ZT_Ballistics_IntersectionList m_xIntersections;
    };

    // What the skinned test asks of a body: its bones, its bounding sphere,
    // a ray against one bone (the bone's line-of-sight mesh, else its
    // enabled box) and against one attachment. Rays are in world space with
    // the entity where the test places it. The physical object's body is the
    // engine animation's; tests give their own.
    class Body
    {
    public:
        struct RayHit
        {
            float fDistance = 0.0f;
            Tolva_Vector_3 xNormal;
            unsigned short usSurfaceFlags = 0;
            unsigned int uMaterialHash = 0; // 0 unknown
            bool bMesh = true;              // a line-of-sight mesh (a box otherwise)
            int iPart = -1;                 // attachments: the part their own test reported
        };
        virtual ~Body() = default;
        virtual unsigned int GetBoneCount() const = 0;
        virtual bool GetBoundingSphere(Tolva_Vector_3& rxCentre, float& rfRadius) const = 0;
        virtual bool TestBone(unsigned int uBone, Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxDirection,
                              float fLength, RayHit& rxHit) const = 0;
        virtual unsigned int GetAttachmentCount() const { return 0; }
        virtual int GetAttachmentBone(unsigned int) const { return -1; }
        virtual bool TestAttachment(unsigned int, Tolva_Vector_3 const&, Tolva_Vector_3 const&, float, RayHit&) const
        {
            return false;
        }
        // The skin detailed tests use (kuAllSkins: every skin); released after.
        virtual unsigned int SetDetailedLOSSkin() { return kuAllSkins; }
        virtual void UnsetDetailedLOSSkin() {}
    };

    // One candidate entity as ExecuteTest sees it.
    struct Target
    {
        unsigned int uGuid = 0;
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xVelocity;
        float fHealth = 0.0f;
        unsigned int uSurfaceTypeHash = 0;
        Body* pxBody = nullptr; // null or no bones: the ordinary test
        // The entity's ordinary line-of-sight test.
        bool (*pfnOrdinaryTest)(void const* pEntity, Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) = nullptr;
        void const* pEntity = nullptr;
    };

    ZT_Ballistics_DetailedLOSTest() = default;
    ZT_Ballistics_DetailedLOSTest(bool bDetailedSwitch, bool bAnimatedPose, Tolva_Vector_3 const& rxOrigin,
                                  float fBulletSpeed);
    ZT_Ballistics_DetailedLOSTest(ZT_Ballistics_DetailedLOSTest const& rxOther) = default;
    // From a plain output: only the base fields.
    ZT_Ballistics_DetailedLOSTest& operator=(Tolva_LOS_OutputData const& rxOutput);
    ZT_Ballistics_DetailedLOSTest& operator=(ZT_Ballistics_DetailedLOSTest const& rxOther);

    // The per-entity callbacks: whether the entity was hit and accepted.
    bool ExecuteTest(Tolva_LOS_InputData const* pxInput, ZT_ClientEntity_PhysicalObject* pxEntity);
    // A container has no bones: its engine test, led by its velocity, at its
    // last reported position.
    bool ExecuteTest(Tolva_LOS_InputData const* pxInput, ZT_ClientEntity_Container* pxContainer);
    bool ExecuteTest(Tolva_LOS_InputData const* pxInput, Target const& rxTarget);

    // The steps (public for the tests that drive them one by one).
    bool ExecuteTestForSkinnedModel(Tolva_LOS_InputData const* pxInput, Target const& rxTarget,
                                    Tolva_Vector_3 const& rxOffset, ZT_Ballistics_DetailedLOSTest_Values& rxValues);
    bool ExecuteTestWithBone(Tolva_LOS_InputData const& rxRequest, Target const& rxTarget, unsigned int uBone,
                             Tolva_Vector_3 const& rxOffset, ZT_Ballistics_DetailedLOSTest_Values& rxValues);
    bool ExecuteTestWithAttachment(Tolva_LOS_InputData const& rxRequest, Target const& rxTarget,
                                   unsigned int uAttachment, Tolva_Vector_3 const& rxOffset,
                                   ZT_Ballistics_DetailedLOSTest_Values& rxValues);
    bool CheckLOSIntersectsSphere(Tolva_LOS_InputData const& rxRequest, Tolva_Vector_3 const& rxOffset,
                                  Tolva_Vector_3 const& rxCentre, float fRadius) const;
    static void PruneAndFindEntityEntryAndExit(ZT_Ballistics_DetailedLOSTest_Values& rxValues);
    static void FindAttachmentInitialEntryAndExit(ZT_Ballistics_DetailedLOSTest_Values& rxValues,
                                                  Tolva_Vector_3 const& rxDirection);
    static void FindAttachmentFinalEntryAndExit(ZT_Ballistics_DetailedLOSTest_Values& rxValues,
                                                Tolva_Vector_3 const& rxDirection);
    static void PruneAttachmentIntersections(ZT_Ballistics_DetailedLOSTest_Values& rxValues);

    // No hit, best distance 10^30, the list empty (before each segment ray).
    void ResetValues() { m_xValues.Reset(m_xValues.m_uBoneBufferSize, kfNoDistance); }
    ZT_Ballistics_DetailedLOSTest_Values const& GetValues() const { return m_xValues; }
    ZT_Ballistics_DetailedLOSTest_Values& GetValues() { return m_xValues; }
    bool GetDetailedSwitch() const { return m_bDetailedSwitch; }
    bool GetAnimatedPose() const { return m_bAnimatedPose; }
    Tolva_Vector_3 const& GetOrigin() const { return m_xOrigin; }
    float GetBulletSpeed() const { return m_fBulletSpeed; }

private:
    // Where the entity stands for this request: velocity x time of flight
    // for a living entity when compensation is asked, else nothing.
    Tolva_Vector_3 MotionOffset(Tolva_LOS_InputData const& rxRequest, Target const& rxTarget) const;
    bool AcceptNearest(ZT_Ballistics_DetailedLOSTest_Values& rxLocal, unsigned int uGuid);

    bool m_bDetailedSwitch = false;
    bool m_bAnimatedPose = false;
    Tolva_Vector_3 m_xOrigin;
    float m_fBulletSpeed = 0.0f;
    ZT_Ballistics_DetailedLOSTest_Values m_xValues;
};

class ZT_Ballistics_EntityHit
{
public:
    ZT_Ballistics_EntityHit() = default;
    ZT_Ballistics_EntityHit(ZT_Ballistics_EntityHit const& rxOther) { *this = rxOther; }
    ZT_Ballistics_EntityHit& operator=(ZT_Ballistics_EntityHit const& rxOther);

    // Replaces the bone intersections with a copy of the test's list.
    void CopyBoneIntersections(ZT_Ballistics_DetailedLOSTest const& rxTest);
    void PackBoneIntersections(Tolva_BitPacker& rxPacker) const { m_xBoneIntersections.Pack(rxPacker); }
    bool UnpackBoneIntersections(Tolva_BitUnpacker& rxUnpacker) { return m_xBoneIntersections.Unpack(rxUnpacker); }

    Tolva_Vector_3 m_xEntityPosition;
    unsigned int m_uBodyEntrySurface = 0;
    unsigned int m_uBodyExitSurface = 0;
    unsigned int m_uNodeSurface = 0;
    unsigned int m_uNodeSurfaceAgain = 0;
    int m_iAttachmentIndex = -1;
    int m_iFinalAttachmentBone = -1;
    ZT_Ballistics_IntersectionList m_xBoneIntersections;
};
