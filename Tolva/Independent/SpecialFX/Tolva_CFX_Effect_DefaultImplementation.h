#pragma once
// Tolva_CFX_Effect_DefaultImplementation: the composite collision effect. At
// most one particle effect, one sound event, one sound-automation instance
// and one decal, started together at the contact, moved with it while it
// lasts, restarted by the effect's rules and stopped when it ends. The
// owner stops the effect before deleting it; the destructor only frees the
// handles.
//
//   auto* pxEffect = new Tolva_CFX_Effect_DefaultImplementation(0x0C);
//   pxEffect->AllocatePFX(uSparkHash);
//   pxEffect->AllocateSoundEvent(uHitHash, 1.0f);
//   pxEffect->Start(rxReport);
//
// Threads: main thread only.
#include "Tolva/Independent/SpecialFX/Tolva_CFX_Effect.h"

struct Tolva_DecalSet_Properties;

class Tolva_CFX_Effect_DefaultImplementation : public Tolva_CFX_Effect
{
public:
    explicit Tolva_CFX_Effect_DefaultImplementation(uint32_t uFlags);
    ~Tolva_CFX_Effect_DefaultImplementation() override;

    void AllocatePFX(uint32_t uHash);
    void AllocateSoundEvent(uint32_t uHash, float fVolume);
    void AllocateSoundAutomation(uint32_t uPresetHash);
    void AllocateDecal(Tolva_DecalSet_Properties const* pxProperties);

    void Start(Tolva_Physics_CollisionFX_Report const& rxReport) override;
    void Update(Tolva_Physics_CollisionFX_Report const& rxReport) override;
    void Stop(bool bImmediate) override;
    Tolva_CFX_PFX_Handle* GetPFXHandle() override { return m_pxPFX; }
    Tolva_CFX_SE_Handle* GetSEHandle() override { return m_pxSE; }
    Tolva_CFX_SoundAutomation_Handle* GetSoundAutomationHandle() override { return m_pxAutomation; }
    Tolva_CFX_Decal_Handle* GetDecalHandle() override { return m_pxDecal; }
    void StartClient(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal, float fParameter) override;
    void UpdateClient(Tolva_Vector_3 const* pxPosition, Tolva_Vector_3 const* pxNormal, float const* pfVolume) override;
    void StopClient() override;
    void ReleaseHandles() override;

    // The particle effect is live or the sound plays.
    bool IsPlaying() const;

private:
    Tolva_CFX_PFX_Handle* m_pxPFX = nullptr;
    Tolva_CFX_SE_Handle* m_pxSE = nullptr;
    Tolva_CFX_SoundAutomation_Handle* m_pxAutomation = nullptr;
    Tolva_CFX_Decal_Handle* m_pxDecal = nullptr;
};
