#pragma once
// ZT_PFX_SkinEffect: the particle part of a skin effect (ZT_SkinEffect). Its
// particle sources sit on the bones of an animated model: one set of
// sources per bone whose box is large enough, one source per source-template
// slot, each releasing inside its bone's box and following the bone. It also
// plays the effect template's sound event at the model. The particle system
// owns it and it is addressed by its handle; the skin effect drives its state.
//
//   unsigned int uHandle = ZT_PFX_SkinEffect::Create();
//   auto* px = dynamic_cast<ZT_PFX_SkinEffect*>(Tolva_PFX_System::GetEffect(uHandle));
//   px->AddPFXEffectTemplate(pxTemplate, 0.001f);
//   px->UpdatePosition(pxAnimation);                   // each frame, by the owner
//   px->SetState(Tolva_PFX_Effect::STATE_PLAYING);
//
// The model's actors get no sources (their skin effects draw no particles).
// No bone past the skin's bone count is read. The effect's box (the particle
// effect's own) is the bones' boxes about the model.
//
// Threads: main thread only (it is a main-thread effect).
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"

#include <cstdint>
#include <vector>

class Tolva_Animation;
class Tolva_PFX_Particle_Source;
class Tolva_PFX_Source;

class ZT_PFX_SkinEffect : public Tolva_PFX_Effect
{
public:
    static constexpr uint32_t kuNoBone = 0xFFFFFFFFu;
    // The bone boxes' union grows this much on every side.
    static constexpr float kfBoundsMargin = 0.1f;
    // All camera masks, dormant on finish.
    static constexpr uint16_t kusCreationFlags = 0x000Fu | kusCreateDormantOnFinish;

    struct SourceEntry
    {
        Tolva_PFX_Particle_Source* m_pxSource = nullptr; // owned
        uint32_t m_uBone = kuNoBone;
        Tolva_Vector_3 m_xLastPosition{0.0f, 0.0f, 0.0f};
    };
    struct SourceTemplateEntry
    {
        uint32_t m_uHash = 0;
        float m_fMinimumVolume = 0.0f;
        uint32_t m_uSlot = 0;
    };
    struct SoundEventEntry
    {
        uint32_t m_uHash = 0;
        int m_iHandle = -1; // -1: not playing
    };

    // A new effect's handle; 0 when the particle system is full.
    static unsigned int Create();

    ZT_PFX_SkinEffect();
    // Stops its sound events at once and frees its sources.
    ~ZT_PFX_SkinEffect() override;

    // A null template gives one slot-0 entry of hash 0 (no source); otherwise
    // the template's sound event, each of its source records (by position as
    // slot) and, when it has particle lights, the photon template.
    void AddPFXEffectTemplate(Tolva_PFX_Effect_Template const* pxTemplate, float fMinimumBoneVolume);
    void AddSourceTemplate(uint32_t uHash, float fMinimumBoneVolume, uint32_t uSlot);
    void AddSoundEvent(uint32_t uHash);
    // Of the slot's source templates whose minimum volume is below the
    // volume, the one with the largest minimum (the later one on a tie): its
    // hash, or 0 when none.
    uint32_t GetSourceTemplateForVolume(uint32_t uSlot, float fVolume) const;
    // 1 without an animation or skin; 0 for a client actor's animation;
    // otherwise the bones whose box selects a slot-0 source template.
    uint32_t GetNumberOfSourcesRequired(Tolva_Animation const* pxAnimation) const;
    // The sets of sources for the animation's qualifying bones, made anew.
    void CreateSources(Tolva_Animation const* pxAnimation);
    // Follows the model: the effect at bone 0, pending sounds started, the
    // sources recreated when another number of bones qualifies, every source
    // on its bone's box, the effect's box around them all.
    void UpdatePosition(Tolva_Animation const* pxAnimation);

    void Update(float fDeltaTime) override;
    // Unless dormant, every source is drawn.
    void Render() override;
    // The photon template's lights over this effect's own sources (an entry
    // lights as its slot's record); false, leaving the photon table, without
    // a photon template or once dormant.
    bool UpdatePhotons() override;
    // 0 playing (sounds pending when it was not playing; with a photon
    // template it joins the photon table), 1 stopping, 2 dormant (its lights
    // go), 3 dead; any other value is ignored.
    void SetState(uint32_t uState);
    void StopSoundEvents(bool bImmediately);
    // The point its sources attract toward: each source its own position
    // while it updates.
    using Tolva_PFX_Effect::GetGravityPosition;
    bool GetGravityPosition(Tolva_Vector_3* pxOut) const override;

    std::vector<SourceEntry> const& GetSources() const { return m_xSources; }
    std::vector<SourceTemplateEntry> const& GetSourceTemplates() const { return m_xSourceTemplates; }
    std::vector<SoundEventEntry> const& GetSoundEvents() const { return m_xSoundEvents; }
    uint32_t GetSetCount() const { return m_uSetCount; }
    uint32_t GetSlotCount() const;
    Tolva_PFX_Effect_Template const* GetPhotonTemplate() const { return m_pxPhotonTemplate; }
    bool AreSoundsPending() const { return m_bSoundsPending; }
    void SetKeepFinishedSources(bool bKeep) { m_bKeepFinishedSources = bKeep; }

private:
    void DestroySkinSources();
    // The first bone from uFrom on whose box selects a slot-0 source
    // template, and its volume; kuNoBone (volume -1) when none.
    uint32_t FindNextBone(Tolva_Animation const& rxAnimation, uint32_t uFrom, float& rfVolume) const;
    float GetBoneVolume(Tolva_Animation const& rxAnimation, uint32_t uBone) const;
    void StartPendingSounds(Tolva_Animation const& rxAnimation);
    void PlaceSources(Tolva_Animation const& rxAnimation);
    bool AnySkinSourceRunning() const;

    std::vector<SourceEntry> m_xSources;
    std::vector<SourceTemplateEntry> m_xSourceTemplates;
    std::vector<SoundEventEntry> m_xSoundEvents;
    uint32_t m_uSetCount = 0;
    Tolva_Vector_3 m_xGravityPosition{0.0f, 0.0f, 0.0f};
    Tolva_PFX_Effect_Template const* m_pxPhotonTemplate = nullptr;
    bool m_bKeepFinishedSources = false;
    bool m_bSoundsPending = false;
    // The sources in entry order for the photon update, kept between frames.
    std::vector<Tolva_PFX_Source*> m_xPhotonSources;
};
