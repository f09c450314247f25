#pragma once
// ZT_BulletCam2_Guaranteed_Hit_ViewBoth: a hit section that frames the
// firer and the victim together. The camera slides along a line set in the
// frame of the victim-to-firer axis (side offsets along its right axis,
// "Camera.Offset" along its forward axis, from a marker on the victim)
// while its look target moves from a point on the firer to one on the
// victim and the bullet crosses the gap. It never has a stretch before it;
// every wound shows at the impact. The camera line must keep a path-blend
// share free that sees the victim (it is cut to that share).
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_Hit.h"

class ZT_BulletCam2_Guaranteed_Hit_ViewBoth final : public ZT_BulletCam2_Guaranteed_Hit
{
public:
    static constexpr unsigned int kuClassHash = 0x30892C24u;

    unsigned int GetClassHash() const override { return kuClassHash; }
    bool MatchClassHash(unsigned int uHash) const override { return uHash == kuClassHash; }
    bool Initialise(ZT_BulletCam2* pxCamera, Tolva_Blueprint const& rxBlueprint, unsigned int uNodeIndex,
                    bool bSynchronised) override;
    void UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos, Tolva_Vector_3& rxBulletDir,
                         Tolva_Vector_3& rxCameraPos, Tolva_Matrix_3x3& rxCameraOrientation,
                         Tolva_Vector_3& rxLookTarget) override;
    // The post-impact scale from the impact time on; the curve is not used.
    float GetGameTimeScale(float fTime) const override
    {
        return fTime >= m_fImpactTime ? m_fPostImpactTimeScale : m_fTimeScale;
    }
    bool CanHaveStretchSection() const override { return false; }
    bool ValidateAndFixCameraPath() override;
    // Flips the sides and negates both side offsets.
    bool ToggleMirrorSection(bool bValidate) override;

    float GetSideOffsetInitial() const { return m_fSideOffsetInitial; }
    float GetSideOffsetFinal() const { return m_fSideOffsetFinal; }
    float GetCameraOffsetInitial() const { return m_fCameraOffsetInitial; }
    float GetCameraOffsetFinal() const { return m_fCameraOffsetFinal; }
    // Between the near view (at or below the near distance) and the
    // section's initial view (at or beyond the far distance); kept for the
    // data, the view played is the section's own.
    float GetBlendedFieldOfView() const { return m_fBlendedFOV; }

private:
    // The frame of the victim-to-firer axis; false when the two coincide
    // (the frame then faces +z).
    bool GetFrame(Tolva_Matrix_3x3& rxFrame) const;
    Tolva_Vector_3 CameraAt(Tolva_Matrix_3x3 const& rxFrame, float fK) const;
    bool SeesVictim(Tolva_Vector_3 const& rxFrom) const;

    unsigned int m_uFirerTargetMarker = 0;
    unsigned int m_uVictimTargetMarker = 0;
    float m_fLookBlendInitial = 0.0f;
    float m_fLookBlendFinal = 0.0f;
    unsigned int m_uCameraAnchorMarker = 0;
    float m_fSideOffsetInitial = 0.0f;
    float m_fSideOffsetFinal = 0.0f;
    float m_fNearFOV = fZT_DEFAULT_FOV_RAD;
    float m_fFarDistance = 0.0f;
    float m_fNearDistance = 0.0f;
    Tolva_Vector_3 m_xFirerTarget;
    Tolva_Vector_3 m_xVictimTarget;
    Tolva_Vector_3 m_xCameraAnchor;
    float m_fBlendedFOV = 0.0f;
    float m_fPreviousHitDistance = 0.0f;
    float m_fSectionImpactDistance = 0.0f;
    float m_fSectionEndDistance = 0.0f;
};
