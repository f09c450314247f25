#pragma once
// ZT_BulletCam2_Guaranteed_Cutscene: the section that ends a bullet-camera
// sequence by handing over to a cutscene. It plays its stretch (the bullet
// in flight); on the first update after the stretch (at once without one)
// it sends the activation message (engine message 3) to the cutscene's
// entity and ends the sequence. It is refused when the cutscene named by
// its blueprint (0x1E9F5515) is not loaded or names no entity. Its field of
// view is the one it starts with, all through.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Section.h"

class ZT_BulletCam2_Guaranteed_Cutscene final : public ZT_BulletCam2_Guaranteed_Section
{
public:
    static constexpr unsigned int kuClassHash = 0xC276F776u;
    static constexpr unsigned int kuCutsceneParameter = 0x1E9F5515u;
    static constexpr unsigned short kusMsgActivate = 3;
    static constexpr unsigned int kuNoEntity = 999;

    unsigned int GetClassHash() const override { return kuClassHash; }
    bool MatchClassHash(unsigned int uHash) const override { return uHash == kuClassHash; }
    bool Initialise(ZT_BulletCam2* pxCamera, Tolva_Blueprint const& rxBlueprint, unsigned int uNodeIndex,
                    bool bSynchronised) override;
    // False (the sequence ends) once the stretch is over.
    bool Update(float fTime, float fStep) override;
    void UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos, Tolva_Vector_3& rxBulletDir,
                         Tolva_Vector_3& rxCameraPos, Tolva_Matrix_3x3& rxCameraOrientation,
                         Tolva_Vector_3& rxLookTarget) override;
    float GetFieldOfView(float) const override { return ZT_BulletCam2_Guaranteed_Section::GetFieldOfView(0.0f); }

    unsigned int GetCutscene() const { return m_uCutscene; }
    // The activation messages sent since the start (or the last Test_Reset):
    // the sequences handed over to their cutscene.
    static unsigned int GetNumHandovers();
    static void Test_Reset();
    unsigned int GetCutsceneEntity() const { return m_uCutsceneEntity; }

private:
    unsigned int m_uCutscene = 0;
    unsigned int m_uCutsceneEntity = kuNoEntity;
};
