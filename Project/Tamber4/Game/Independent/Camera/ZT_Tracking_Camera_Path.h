#pragma once
// ZT_Tracking_Camera_Path: where a chasing bullet camera and its bullet are
// for every distance the bullet has travelled. A spline through a shot's
// path nodes (thinned to points 15 m apart, at most 32) carries two
// schedules keyed by distance along it: linear phases giving the camera's
// offset along the travel direction (negative: behind the bullet) and
// interpolators giving a swing angle about the bullet (type 0, radians) and
// a vertical field of view (type 1, radians), each with an easing curve.
// Ranges are half-open: a key equal to an end key is past that range.
//
//   ZT_Tracking_Camera_Path xPath;
//   if (xPath.SetupPath(axNodes, 0, uCount - 1))
//   {
//       xPath.AddLinearPhase(0.0f, 50.0f, -2.0f, -0.5f);
//       xPath.AddInterpolator(0, 1, 3, 0.0f, 50.0f, 0.0f, 0.6f, true, false);
//       Tolva_Vector_3 const xCamera = xPath.GetCameraPosition(fTravelled);
//   }
//
// ZT_Tracking_Camera_Path_Set cuts a shot into sections at entity hits (the
// first at the victim's hit, then at every further entity entry) and keeps
// one path per section; neighbouring sections share their boundary node.
//
// Threads: main thread.
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_Spline.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_BulletCam2;
struct ZT_Ballistics_PathNodeExtended;

// A spline whose tangent queries follow the straight runs of the path.
class ZT_Vector3_Spline : public Tolva_Spline<Tolva_Vector_3>
{
public:
    void GetCorrectedTangentFromDistance(float fDistance, Tolva_Vector_3& rxTangent) const;
    // A straight section aims along its chord, a run of curved sections
    // along the chord of the whole run (the blend is not used).
    void GetCorrectedTangentInSection(unsigned int uSection, float fBlend, Tolva_Vector_3& rxTangent) const;
    // Drops every point (and tells OnChanged).
    void ReleasePoints();
};

class ZT_Tracking_Camera_Linear_Phase
{
public:
    void Initialise(float fStartKey, float fEndKey, float fStartOffset, float fEndOffset);
    float GetCurrentOffset(float fKey) const;
    bool ApproximatelyEquals(ZT_Tracking_Camera_Linear_Phase const& rxOther) const;

    float m_fStartKey = 0.0f;
    float m_fEndKey = 0.0f;
    float m_fStartOffset = 0.0f;
    float m_fEndOffset = 0.0f;
};

enum ZT_BULLET_INTERPOLATOR_TYPE : unsigned int
{
    ZT_BULLET_INTERPOLATOR_ROTATION = 0,
    ZT_BULLET_INTERPOLATOR_FOV = 1,
    ZT_BULLET_INTERPOLATOR_DEFAULT = 2,
};

// c is the fraction of the range, S(c) = c^2 (3 - 2c), Q(c) = c^3 (c (6c - 15) + 10).
enum ZT_INTERPOLATION_FUNCTION : unsigned int
{
    ZT_INTERPOLATION_LINEAR = 0,
    ZT_INTERPOLATION_SMOOTH_STEP = 1,
    ZT_INTERPOLATION_SMOOTHER_STEP = 2,
    ZT_INTERPOLATION_ROOT_SMOOTH_STEP = 3,   // sqrt S, by direction
    ZT_INTERPOLATION_ROOT_SMOOTHER_STEP = 4, // sqrt Q, by direction
    ZT_INTERPOLATION_CONSTANT = 5,           // and any other value: the start value
};

// Direction of the root curves: 1 eases out of the start, 2 into the end
// (mirrored in time); any other value makes them linear.
enum ZT_INTERPOLATION_DIRECTION : unsigned int
{
    ZT_INTERPOLATION_DIRECTION_NONE = 0,
    ZT_INTERPOLATION_DIRECTION_FORWARD = 1,
    ZT_INTERPOLATION_DIRECTION_BACKWARD = 2,
    ZT_INTERPOLATION_DIRECTION_DEFAULT = 3,
};

class ZT_Tracking_Camera_Interpolator
{
public:
    void Initialise(unsigned int uType, unsigned int uFunction, unsigned int uDirection, float fStartKey,
                    float fEndKey, float fStartValue, float fEndValue, bool bFlag1, bool bFlag2);
    float GetCurrentValue(float fKey) const;
    bool ApproximatelyEquals(ZT_Tracking_Camera_Interpolator const& rxOther) const;

    unsigned int m_uType = ZT_BULLET_INTERPOLATOR_DEFAULT;
    unsigned int m_uFunction = ZT_INTERPOLATION_CONSTANT;
    unsigned int m_uDirection = ZT_INTERPOLATION_DIRECTION_DEFAULT;
    float m_fStartKey = 0.0f;
    float m_fEndKey = 0.0f;
    float m_fStartValue = 0.0f;
    float m_fEndValue = 0.0f;
    bool m_bFlag1 = true;
    bool m_bFlag2 = false;
};

class ZT_Tracking_Camera_Path
{
public:
    static constexpr int kiMaxLinearPhases = 10;
    static constexpr int kiMaxInterpolators = 15;
    static constexpr unsigned int kuMaxPoints = 32;
    static constexpr float kfDefaultFieldOfView = 0.8150688f;

    // Builds the spline through nodes uFirst..uLast (at most 32 of them are
    // read); true with at least two points. Clears both schedules.
    bool SetupPath(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uFirst, unsigned int uLast);
    void DestroyPath();
    void ResetPhasesAndInterpolators()
    {
        m_iNumLinearPhases = 0;
        m_iNumInterpolators = 0;
    }
    // Beyond 10 phases or 15 interpolators the new one is dropped.
    void AddLinearPhase(float fStartKey, float fEndKey, float fStartOffset, float fEndOffset);
    void AddInterpolator(unsigned int uType, unsigned int uFunction, unsigned int uDirection, float fStartKey,
                         float fEndKey, float fStartValue, float fEndValue, bool bFlag1, bool bFlag2);
    // Negates the rotation interpolators' values (the camera changes side).
    void MirrorRotations();

    Tolva_Vector_3 GetCameraPosition(float fKey) const;
    Tolva_Vector_3 GetBulletPosition(float fKey) const;
    float GetFieldOfView(float fKey) const;
    float GetMaxInterpolationValueInRange(unsigned int uType, float fFromKey, float fToKey) const;
    float GetMinInterpolationValueInRange(unsigned int uType, float fFromKey, float fToKey) const;
    Tolva_Vector_3 GetStartPosition() const;
    Tolva_Vector_3 GetEndPosition() const;
    bool ApproximatelyEquals(ZT_Tracking_Camera_Path const& rxOther) const;

    // The camera whose main path gives the bullet's positions; null: this path.
    void SetBulletSource(ZT_BulletCam2 const* pxSource) { m_pxBulletSource = pxSource; }
    ZT_BulletCam2 const* GetBulletSource() const { return m_pxBulletSource; }
    ZT_Vector3_Spline const& GetSpline() const { return m_xSpline; }
    Tolva_Vector_3 const& GetPathDirection() const { return m_xPathDirection; }
    int GetNumLinearPhases() const { return m_iNumLinearPhases; }
    int GetNumInterpolators() const { return m_iNumInterpolators; }

private:
    int m_iNumLinearPhases = 0;
    int m_iNumInterpolators = 0;
    ZT_Tracking_Camera_Linear_Phase m_axLinearPhases[kiMaxLinearPhases];
    ZT_Tracking_Camera_Interpolator m_axInterpolators[kiMaxInterpolators];
    Tolva_Vector_3 m_xPathDirection;
    ZT_Vector3_Spline m_xSpline;
    ZT_BulletCam2 const* m_pxBulletSource = nullptr;
};

// The points of a path through nodes uFirst..uLast, at most uCapacity:
// the first node, then nodes at least 15 m from the last point; the last
// node ends the path (it replaces a nearer last point). A point's linear
// flag is 1 unless its node ends the path (flag 0x10). Answers the count.
unsigned int FillSplinePointsFromNodes(Tolva_Vector_3* pxPoints, unsigned int* puLinearFlags, unsigned int uCapacity,
                                       ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uFirst,
                                       unsigned int uLast);
// The first victim's entity entry in 1 .. count - 2; count - 1 when none, 1
// when count < 3.
unsigned int FindFirstEntityHit(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uCount);
// The first entity entry after uFirst and before uEnd; uEnd when none (or
// uFirst + 1 when that is already at or past uEnd).
unsigned int FindNextHit(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uFirst, unsigned int uEnd);

class ZT_Tracking_Camera_Path_Set
{
public:
    static constexpr unsigned int kuNoSection = 0xFFFFFFFFu;

    ZT_Tracking_Camera_Path_Set() = default;
    ZT_Tracking_Camera_Path_Set(ZT_Tracking_Camera_Path_Set const&) = delete;
    ZT_Tracking_Camera_Path_Set& operator=(ZT_Tracking_Camera_Path_Set const&) = delete;

    // Rebuilds the set from a shot's nodes (a count above 32 reads 32).
    void Initialise(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uNodeCount);
    unsigned int GetSectionIndex(float fDistance) const;
    ZT_Tracking_Camera_Path* GetSection(float fDistance);
    ZT_Tracking_Camera_Path const* GetSection(float fDistance) const;
    unsigned int GetNumSections() const { return m_xPaths.GetCount(); }
    ZT_Tracking_Camera_Path const& GetPath(unsigned int uIndex) const { return m_xPaths[uIndex]; }
    ZT_Tracking_Camera_Path& GetPath(unsigned int uIndex) { return m_xPaths[uIndex]; }

private:
    Tolva_Collection_Vector<ZT_Tracking_Camera_Path> m_xPaths;
};
