#pragma once
// ZT_BulletCam2_Guaranteed_Hit_CircleImpact: a hit section that flies the
// bullet on a straight line through the victim's body while the camera
// circles the point of impact on a level arc (at the camera offset, from
// initial to final, as the distance from the centre), then eases its gaze
// towards the struck organ. It is accepted only when the rotating camera
// analyser finds a clear arc at least "Camera.MinimumRotation" long (a
// standing victim is analysed over a full turn); a clear arc shorter than
// the planned sweep slows the turn so it ends at the arc's end.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_Hit.h"

class ZT_BulletCam2_Guaranteed_Hit_CircleImpact final : public ZT_BulletCam2_Guaranteed_Hit
{
public:
    static constexpr unsigned int kuClassHash = 0x5DC43F94u;
    static constexpr float kfFullTurn = 6.2831855f;

    unsigned int GetClassHash() const override { return kuClassHash; }
    bool MatchClassHash(unsigned int uHash) const override { return uHash == kuClassHash; }
    bool Initialise(ZT_BulletCam2* pxCamera, Tolva_Blueprint const& rxBlueprint, unsigned int uNodeIndex,
                    bool bSynchronised) override;
    void UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos, Tolva_Vector_3& rxBulletDir,
                         Tolva_Vector_3& rxCameraPos, Tolva_Matrix_3x3& rxCameraOrientation,
                         Tolva_Vector_3& rxLookTarget) override;
    void GetDefaultXRayPositions(float fTime, Tolva_Vector_3& rxPos, Tolva_Vector_3& rxPos2, Tolva_Matrix_3x3& rxOrientation,
                                 float& rfRadius, float& rfFade) const override;
    void GetDefaultInnerXRayPosition(float fTime, Tolva_Vector_3& rxPos, Tolva_Matrix_3x3& rxOrientation,
                                     float& rfRadius) const override;
    bool ValidateAndFixCameraPath() override;
    bool ToggleMirrorSection(bool bValidate) override;
    // With the look-at-organ switch: the look target eased towards the organ
    // over the organ blend time before the impact.
    void LerpToOrganPosition(float fLocalTime, Tolva_Vector_3& rxLookTarget) const;

    float GetAngularSpeed() const { return m_fAngularSpeed; }
    float GetTotalAngle() const { return m_fTotalAngle; }
    float GetMinimumRotation() const { return m_fMinimumRotation; }
    Tolva_Vector_3 const& GetPreferredDirection() const { return m_xPreferredDirection; }
    bool IsCounterRotating() const { return m_bCounterRotating; }
    float GetCameraOffsetInitial() const { return m_fCameraOffsetInitial; }
    float GetCameraOffsetFinal() const { return m_fCameraOffsetFinal; }

private:
    Tolva_Vector_3 TangentAtImpact() const;
    void SetRotationFromPreferred(Tolva_Vector_3 const& rxTangent);
    // The bullet's place on the straight path at local time.
    Tolva_Vector_3 BulletAt(float fLocalTime) const;

    float m_fAngularSpeed = 0.0f;
    float m_fTotalAngle = 3.14159265f;
    float m_fMinimumRotation = 0.0f;
    Tolva_Vector_3 m_xPreferredDirection{0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 m_xCircleCentre;
    bool m_bCounterRotating = true;
    bool m_bXRayFade = false;
};
