#pragma once
// The first section of a bullet-camera sequence with more than one path
// node: the camera beside the firer, the muzzle flash, the bullet leaving
// the barrel slowly. Startup sections are drawn from the "StartSet" of the
// first guaranteed section's blueprint; they never have a stretch before
// them, and their bullet distance runs from the muzzle (speed x time).
//
// ZT_BulletCam2_Guaranteed_Startup_ViewFirer ("Startup.ViewFirer") places
// the camera from markers on the firer: an anchor the camera stands off
// from along a side axis (the firer's aim turned by the side angle) and a
// target it looks at. It is refused for a prone firer (stance 1) unless its
// data allow it, when the target marker faces more than 0.35 rad away from
// the bullet's first direction (unless synchronised), and when no part of
// its camera line at least the path blend long is free (the line is then
// shortened to its free part).
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Section.h"

class ZT_BulletCam2_Guaranteed_Startup : public ZT_BulletCam2_Guaranteed_Section
{
public:
    bool Initialise(ZT_BulletCam2* pxCamera, Tolva_Blueprint const& rxBlueprint, unsigned int uNodeIndex,
                    bool bSynchronised) override;
    void Begin() override;
    void End() override;
    bool Update(float fTime, float fStep) override;
    // The section time scale; the curve is not used.
    float GetGameTimeScale(float) const override { return m_fTimeScale; }
    bool CanHaveStretchSection() const override { return false; }
    // Speed x time from the muzzle; 0 without a duration.
    float GetDistanceFromTime(float fTime) const override;
    // The firer's equipment plays the effect; nothing without a firer.
    void PlayMuzzleFlash(unsigned int uEffect) const;

    bool GetViewFromFirer() const { return m_bViewFromFirer; }
    float GetFirerAnimationRate() const { return m_fFirerAnimationRate; }

protected:
    void ReadStartupParameters(Tolva_Blueprint const& rxBlueprint);

    bool m_bViewFromFirer = false;
    float m_fFirerAnimationRate = 0.0f;
    unsigned int m_uMuzzleFlash = 0;
    unsigned int m_uSuppressedMuzzleFlash = 0;
};

class ZT_BulletCam2_Guaranteed_Startup_ViewFirer final : public ZT_BulletCam2_Guaranteed_Startup
{
public:
    static constexpr unsigned int kuClassHash = 0x56B9D346u; // "Startup.ViewFirer"
    // Most a synchronised-free target marker may face away from the bullet.
    static constexpr float kfMaxTargetAngle = 0.35f;

    unsigned int GetClassHash() const override { return kuClassHash; }
    bool MatchClassHash(unsigned int uHash) const override { return uHash == kuClassHash; }
    bool Initialise(ZT_BulletCam2* pxCamera, Tolva_Blueprint const& rxBlueprint, unsigned int uNodeIndex,
                    bool bSynchronised) override;
    void InitialiseCameraSidedness() override;
    void Begin() override;
    void UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos, Tolva_Vector_3& rxBulletDir,
                         Tolva_Vector_3& rxCameraPos, Tolva_Matrix_3x3& rxCameraOrientation,
                         Tolva_Vector_3& rxLookTarget) override;
    // True when a usable camera line exists (it may be shortened).
    bool ValidateAndFixCameraPath() override;
    // Swaps the sides, negates the side angle and validates again.
    bool ToggleMirrorSection(bool bValidate) override;

    float GetSideAngle() const { return m_fSideAngle; }
    Tolva_Vector_3 const& GetSideDirection() const { return m_xSideDirection; }
    float GetCameraOffsetInitial() const { return m_fCameraOffsetInitial; }
    float GetCameraOffsetFinal() const { return m_fCameraOffsetFinal; }

private:
    // The firer's marker: its equipment's percept first, then its own model.
    bool FindFirerMarker(unsigned int uMarker, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3* pxOrientation) const;
    bool CameraLineSeesTarget(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB) const;

    unsigned int m_uTargetMarker = 0;
    unsigned int m_uAnchorMarker = 0;
    float m_fSideAngle = 0.0f;
    Tolva_Vector_3 m_xTargetPosition;
    Tolva_Vector_3 m_xAnchorPosition;
    Tolva_Vector_3 m_xSideDirection;
    Tolva_Vector_3 m_xMuzzlePosition;
    bool m_bSynchronised = false;
};
