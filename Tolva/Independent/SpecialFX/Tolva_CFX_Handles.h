#pragma once
// The four parts a composite collision effect drives, each a small handle:
// a particle effect, a sound event, a sound-automation instance and a decal.
// A handle with hash 0 (or nothing found for its hash) stays silent; calls
// on a stopped or empty handle do nothing. Each start and move marks the
// owning effect's "changed since the last send" state bits.
//
//   Tolva_CFX_PFX_Handle xSpark(uTemplateHash, 15);
//   xSpark.Start(rxEffect, rxReport);     // at the contact, along its normal
//   xSpark.Update(rxEffect, rxReport);    // follows while it plays
//   xSpark.Stop(false);
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Properties.h"

#include <cstdint>

class Tolva_Animation;
class Tolva_Audio_PSA_Instance;
class Tolva_Bounding_Box;
class Tolva_CFX_Effect;
class Tolva_Physics_CollisionFX_Report;

class Tolva_CFX_PFX_Handle
{
public:
    static constexpr uint32_t kuDefaultCreationFlags = 15;
    static constexpr uint32_t kuClientOwnerGuid = 999;

    Tolva_CFX_PFX_Handle(uint32_t uHash = 0, uint32_t uCreationFlags = kuDefaultCreationFlags)
        : m_uHash(uHash), m_uCreationFlags(uCreationFlags)
    {
    }
    void Start(Tolva_CFX_Effect& rxEffect, Tolva_Physics_CollisionFX_Report const& rxReport);
    void Start(Tolva_CFX_Effect& rxEffect, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
               uint32_t uOwnerGuid);
    // With the effect's follow bit and a live effect: moves it to the report
    // (turned to its normal with the orient bit). Forgets an effect the
    // particle system no longer knows.
    void Update(Tolva_CFX_Effect& rxEffect, Tolva_Physics_CollisionFX_Report const& rxReport);
    // The same to the effect's last position along the stored direction.
    void Update(Tolva_CFX_Effect& rxEffect);
    void Stop(bool bImmediate);
    bool IsPlaying() const;
    Tolva_Bounding_Box const* GetBoundingBox() const;

    uint32_t GetHash() const { return m_uHash; }
    uint32_t GetCreationFlags() const { return m_uCreationFlags; }
    uint32_t GetHandle() const { return m_uHandle; }
    Tolva_Vector_3 const& GetDirection() const { return m_xDirection; }
    void SetDirection(Tolva_Vector_3 const& rxDirection) { m_xDirection = rxDirection; }

private:
    void Move(Tolva_CFX_Effect& rxEffect, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const* pxNormal);

    uint32_t m_uHash = 0;
    uint32_t m_uCreationFlags = kuDefaultCreationFlags;
    uint32_t m_uHandle = 0;
    Tolva_Vector_3 m_xDirection;
};

class Tolva_CFX_SE_Handle
{
public:
    Tolva_CFX_SE_Handle(uint32_t uHash = 0, float fVolume = 1.0f) : m_uHash(uHash), m_fVolumeScale(fVolume) {}
    void Start(Tolva_CFX_Effect& rxEffect, Tolva_Physics_CollisionFX_Report const& rxReport);
    // Plays the event at the position for the entry's first guid (999 without one).
    void Start(Tolva_CFX_Effect& rxEffect, Tolva_Vector_3 const& rxPosition);
    void Update(Tolva_CFX_Effect& rxEffect, Tolva_Physics_CollisionFX_Report const& rxReport);
    void Update(Tolva_CFX_Effect& rxEffect, Tolva_Vector_3 const& rxPosition);
    bool IsPlaying() const;
    // Immediately, or once the instance has ended: cut at once; else faded
    // over the system's sound fade time.
    void Stop(bool bImmediate);
    // The instance plays out and frees itself.
    void ReleaseHandle();
    // A volume below 0 (or not a number) keeps the stored one.
    void SetVolumeScale(Tolva_CFX_Effect& rxEffect, float fVolume, bool bApply);

    uint32_t GetHash() const { return m_uHash; }
    int32_t GetHandle() const { return m_iHandle; }
    float GetVolumeScale() const { return m_fVolumeScale; }

private:
    uint32_t m_uHash = 0;
    int32_t m_iHandle = -1;
    float m_fVolumeScale = 1.0f;
};

class Tolva_CFX_SoundAutomation_Handle
{
public:
    // Creates the preset's instance (none for an unknown preset).
    explicit Tolva_CFX_SoundAutomation_Handle(uint32_t uPresetHash);
    ~Tolva_CFX_SoundAutomation_Handle();
    Tolva_CFX_SoundAutomation_Handle(Tolva_CFX_SoundAutomation_Handle const&) = delete;
    Tolva_CFX_SoundAutomation_Handle& operator=(Tolva_CFX_SoundAutomation_Handle const&) = delete;

    // Parameter: relative speed / 4, saturating at 1.
    void Play(Tolva_CFX_Effect& rxEffect, Tolva_Physics_CollisionFX_Report const& rxReport);
    void Play(Tolva_CFX_Effect& rxEffect, Tolva_Vector_3 const& rxPosition, float fParameter);
    void UpdateParameter(float fParameter);
    void UpdatePosition(Tolva_Vector_3 const& rxPosition);
    float GetParameter() const;
    static float ParameterFromSpeed(float fSpeed);

    uint32_t GetPresetHash() const { return m_uPresetHash; }
    Tolva_Audio_PSA_Instance* GetInstance() const { return m_pxInstance; }

private:
    uint32_t m_uPresetHash = 0;
    Tolva_Audio_PSA_Instance* m_pxInstance = nullptr;
};

class Tolva_CFX_Decal_Handle
{
public:
    // |cos| between the top direction and the normal from which no decal is made (about 5 degrees).
    static constexpr float kfTopAlongNormalLimit = 0.9962f;

    explicit Tolva_CFX_Decal_Handle(Tolva_DecalSet_Properties const* pxProperties = nullptr);
    // Environment contacts only; with the effect's top-from-velocity bit the
    // decal's top follows the contact velocity.
    void Start(Tolva_CFX_Effect& rxEffect, Tolva_Physics_CollisionFX_Report const& rxReport);
    // Places the decal and, unless the effect is local only, sends it to remote clients.
    void Start(Tolva_CFX_Effect& rxEffect, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal,
               Tolva_Vector_3 const* pxTop);
    // Object contacts only: a decal on the animation (never sent).
    void Start(Tolva_CFX_Effect& rxEffect, Tolva_Physics_CollisionFX_Report const& rxReport, Tolva_Animation& rxAnimation);
    void Reset();

    Tolva_DecalSet_Properties const& GetProperties() const { return m_xProperties; }
    bool IsStarted() const { return m_bStarted; }

private:
    Tolva_DecalSet_Properties m_xProperties;
    bool m_bStarted = false;
};
