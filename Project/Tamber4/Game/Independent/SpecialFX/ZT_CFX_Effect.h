#pragma once
// ZT_CFX_Effect: the game's collision effect. The composite effect plus extra
// particle effects and sounds, a decal on an animated object when the
// contact is with one (an actor's skin, a helmet, a container part), and a
// flipped normal for entity contacts seen from the struck side.
//
//   auto* pxEffect = new ZT_CFX_Effect(uSpark, uHit, 0, -1, false, &xDecals, 0x1D, 1.0f);
//   pxEffect->AddExtraPFX(&xMoreSparks);
//   pxEffect->Start(rxReport);
//
// Threads: main thread only.
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/SpecialFX/Tolva_CFX_Effect_DefaultImplementation.h"
#include "Tolva/Independent/SpecialFX/Tolva_CFX_Handles.h"

class Tolva_Animation;

class ZT_CFX_Effect : public Tolva_CFX_Effect_DefaultImplementation
{
public:
    // The skin radius above which a non-actor object takes decals.
    static constexpr float kfMinimumDecalSkinRadius = 0.25f;

    ZT_CFX_Effect(uint32_t uPFXHash, uint32_t uSoundHash, uint32_t uAutomationHash, int32_t iAttachmentID, bool bNoActorDecals,
                  Tolva_DecalSet_Properties const* pxDecalProperties, uint32_t uFlags, float fVolume);

    void AddExtraPFX(Tolva_Collection_Vector<uint32_t> const* pxHashes);
    void AddExtraSounds(Tolva_Collection_Vector<uint32_t> const* pxHashes);

    void Start(Tolva_Physics_CollisionFX_Report const& rxReport) override;
    void Update(Tolva_Physics_CollisionFX_Report const& rxReport) override;
    void Stop(bool bImmediate) override;
    void ReleaseHandles() override;
    void StartClient(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal, float fParameter) override;
    void UpdateClient(Tolva_Vector_3 const* pxPosition, Tolva_Vector_3 const* pxNormal, float const* pfVolume) override;
    void StopClient() override;

    void SetFlipNormal(bool bFlip) { m_bFlipNormal = bFlip; }
    bool GetFlipNormal() const { return m_bFlipNormal; }
    int32_t GetAttachmentID() const { return m_iAttachmentID; }
    bool GetNoActorDecals() const { return m_bNoActorDecals; }
    float GetVolume() const { return m_fVolume; }
    unsigned GetNumExtraPFX() const { return m_xExtraPFX.GetCount(); }
    unsigned GetNumExtraSounds() const { return m_xExtraSounds.GetCount(); }
    Tolva_CFX_PFX_Handle const& GetExtraPFX(unsigned u) const { return m_xExtraPFX[u]; }

    // Whether a decal may go on this animation (the skin tests).
    static bool CanTakeObjectDecal(Tolva_Animation const* pxAnimation, bool bActor, bool bHelmet, bool bNoActorDecals);

private:
    Tolva_Physics_CollisionFX_Report Oriented(Tolva_Physics_CollisionFX_Report const& rxReport) const;
    void StartObjectDecal(Tolva_Physics_CollisionFX_Report const& rxReport);

    Tolva_Collection_Vector<Tolva_CFX_PFX_Handle> m_xExtraPFX;
    Tolva_Collection_Vector<Tolva_CFX_SE_Handle> m_xExtraSounds;
    float m_fVolume = 1.0f;
    int32_t m_iAttachmentID = -1;
    bool m_bNoActorDecals = false;
    bool m_bFlipNormal = false;
};
