#pragma once
// ZT_BulletCam2_Stretch_Chase: the stretch that rides beside the bullet in
// flight. The camera sits on a tracking path along the trajectory at the
// stretch's camera distance, swinging from the start angle to the end
// angle (with up to three swings of the swing angle between), flattened to
// the flight line at any swing boundary where the camera would pass
// through the world; the stretch is refused when less than the minimum
// clear fraction of it is free. A whoosh plays once each time the camera
// starts grazing the scenery. Class hash 0x7CED93C5 ("Stretch.Chase").
//
// Angles in radians (data in degrees); distances along the trajectory.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Section.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Tracking_Camera_Path.h"

class ZT_BulletCam2_Stretch_Chase : public ZT_BulletCam2_Stretch_Section
{
public:
    static constexpr unsigned int kuClassHash = 0x7CED93C5u;
    static constexpr unsigned int kuMaxSwings = 3;
    static constexpr unsigned int kuBoundaries = kuMaxSwings + 2;
    static constexpr float kfStepFraction = 0.05f;

    ZT_BulletCam2_Stretch_Chase() = default;
    ZT_BulletCam2_Stretch_Chase(ZT_BulletCam2_Stretch_Chase const&) = default;
    ~ZT_BulletCam2_Stretch_Chase() override;

    unsigned int GetClassHash() const override { return kuClassHash; }
    bool MatchClassHash(unsigned int uHash) const override { return uHash == kuClassHash; }
    // The base, then the chase's values; false when the path is refused.
    bool Initialise(ZT_BulletCam2* pxCamera, Tolva_Blueprint const& rxBlueprint,
                    ZT_BulletCam2_Guaranteed_Section const* pxPrevious,
                    ZT_BulletCam2_Guaranteed_Section const* pxNext, bool bSynchronised) override;
    void Begin() override;
    void UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos, Tolva_Vector_3& rxBulletDir,
                         Tolva_Vector_3& rxCameraPos, Tolva_Matrix_3x3& rxCameraOrientation,
                         Tolva_Vector_3& rxLookTarget) override;
    bool ToggleMirrorSection(bool bValidate) override;
    // Only when mirroring is switched off in data (the default keeps the
    // chase on its side).
    bool CanMirror() const override { return !m_bAllowMirroring; }
    void UpdateWhooshSound(Tolva_Vector_3 const& rxCameraPos) override;
    void UpdateRicochetTracking(float fTime, float fStep) override;

    bool InitialiseCameraPath();
    void CreateTrackingCameraPath();
    void AddInterpolatorsForSection(float fStartAngle, float fEndAngle, float fStartDistance, float fLength,
                                    unsigned int uIndex);

    ZT_Tracking_Camera_Path const& GetTrackingPath() const { return m_xPath; }
    float GetStartAngle() const { return m_fStartAngle; }
    float GetEndAngle() const { return m_fEndAngle; }
    unsigned int GetSwingCount() const { return m_uSwingCount; }
    bool IsBoundaryFlattened(unsigned int uIndex) const { return uIndex < kuBoundaries && m_abFlattened[uIndex]; }
    float GetClearStart() const { return m_fClearStart; }
    float GetClearEnd() const { return m_fClearEnd; }
    bool IsIgnoringCollisions() const { return m_bIgnoreCollisions; }
    bool HasWhooshPlayed() const { return m_bWhooshPlayed; }
    int GetIgnoredHandle(unsigned int uIndex) const { return uIndex < 2 ? m_aiIgnoredHandles[uIndex] : -1; }

private:
    // The box swept by the path checks; true when stopped, with the
    // fraction of the move travelled.
    bool SweepStopped(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo, float fHalfSize,
                      float& rfFraction) const;
    // tan(fov) x 0.1 + 0.01 at a distance along the stretch.
    float BoxHalfSizeAt(float fDistance, float fEnd) const;

    ZT_Tracking_Camera_Path m_xPath;
    float m_fStartAngle = 0.0f;
    float m_fEndAngle = 0.0f;
    float m_fSwingAngle = 0.0f;
    unsigned int m_uSwingCount = 0;
    float m_fMinimumClearFraction = 1.0f;
    unsigned int m_uWhooshSound = 0;
    float m_fWhooshRadius = 1.0f;
    bool m_bIgnoreCollisions = false;
    bool m_bAllowMirroring = true;
    bool m_abFlattened[kuBoundaries] = {};
    float m_fClearStart = 0.0f;
    float m_fClearEnd = 0.0f;
    Tolva_Vector_3 m_xWhooshPosition;
    int m_aiIgnoredHandles[2] = {-1, -1};
    bool m_bWhooshPlayed = false;
};
