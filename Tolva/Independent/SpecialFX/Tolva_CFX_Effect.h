#pragma once
// Tolva_CFX_Effect: what one contact looks and sounds like, as the
// collision-effect system sees it: configuration flags (low 24 bits), state
// bits (top 8), the destroy delay of its entry and the restart rules. The
// parts themselves (particles, sound, decal) belong to the derived effects.
//
//   class MyEffect : public Tolva_CFX_Effect
//   {
//       void Start(Report const& rx) override { ...; Tolva_CFX_Effect::Start(rx); }
//       void Stop(bool b) override { ...; Tolva_CFX_Effect::Stop(b); }
//   };
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_CFX_Decal_Handle;
class Tolva_CFX_PFX_Handle;
class Tolva_CFX_SE_Handle;
class Tolva_CFX_SoundAutomation_Handle;
class Tolva_CollisionFX_Entry;
class Tolva_Physics_CollisionFX_Report;

class Tolva_CFX_Effect
{
public:
    // Configuration.
    static constexpr uint32_t kuFollow = 0x01;
    static constexpr uint32_t kuOrient = 0x02;
    static constexpr uint32_t kuRestartWhenFinished = 0x04;
    static constexpr uint32_t kuTimedRepeat = 0x08;
    static constexpr uint32_t kuRestartOnParameterChange = 0x10;
    static constexpr uint32_t kuDecalTopFromVelocity = 0x20;
    static constexpr uint32_t kuLocalOnly = 0x40;
    static constexpr uint32_t kuOnePerReport = 0x80;
    static constexpr uint32_t kuConfigurationMask = 0x00FFFFFFu;
    // State.
    static constexpr uint32_t kuStarted = 1u << 24;
    static constexpr uint32_t kuCreatedBySliding = 1u << 25;
    static constexpr uint32_t kuSoundStartedSinceSend = 1u << 26;
    static constexpr uint32_t kuParticlesStartedSinceSend = 1u << 27;
    static constexpr uint32_t kuPositionChangedSinceSend = 1u << 28;
    static constexpr uint32_t kuDirectionChangedSinceSend = 1u << 29;
    static constexpr uint32_t kuVolumeChangedSinceSend = 1u << 30;
    static constexpr uint32_t kuAutomationChangedSinceSend = 1u << 31;

    explicit Tolva_CFX_Effect(uint32_t uFlags) : m_uFlags(uFlags & kuConfigurationMask) {}
    virtual ~Tolva_CFX_Effect() = default;
    Tolva_CFX_Effect(Tolva_CFX_Effect const&) = delete;
    Tolva_CFX_Effect& operator=(Tolva_CFX_Effect const&) = delete;

    // Derived effects start their parts, then call this common part:
    // started, the last environment face, the next repeat time, the last
    // position; with kuOnePerReport, ReleaseHandles.
    virtual void Start(Tolva_Physics_CollisionFX_Report const& rxReport) = 0;
    virtual void Update(Tolva_Physics_CollisionFX_Report const& rxReport) = 0;
    // Common part: started cleared.
    virtual void Stop(bool bImmediate) = 0;
    virtual bool UpdateParameters(Tolva_Physics_CollisionFX_Report const&) { return false; }
    // The parts, for effects that have them.
    virtual Tolva_CFX_PFX_Handle* GetPFXHandle() { return nullptr; }
    virtual Tolva_CFX_SE_Handle* GetSEHandle() { return nullptr; }
    virtual Tolva_CFX_SoundAutomation_Handle* GetSoundAutomationHandle() { return nullptr; }
    virtual Tolva_CFX_Decal_Handle* GetDecalHandle() { return nullptr; }
    // A remote client's copy, driven by the network messages.
    virtual void StartClient(Tolva_Vector_3 const&, Tolva_Vector_3 const&, float) {}
    virtual void UpdateClient(Tolva_Vector_3 const*, Tolva_Vector_3 const*, float const*) {}
    virtual void StopClient() {}
    virtual void ReleaseHandles() {}

    uint32_t GetFlags() const { return m_uFlags; }
    bool HasFlag(uint32_t uBit) const { return (m_uFlags & uBit) != 0; }
    // Replaces the configuration; the state byte stays.
    void SetFlags(uint32_t uFlags) { m_uFlags = (m_uFlags & ~kuConfigurationMask) | (uFlags & kuConfigurationMask); }
    void SetState(uint32_t uBits, bool bOn) { m_uFlags = bOn ? (m_uFlags | uBits) : (m_uFlags & ~uBits); }
    void SetStartedState(bool bStarted) { SetState(kuStarted, bStarted); }
    bool IsStarted() const { return HasFlag(kuStarted); }
    void SetLastFaceID(Tolva_Physics_CollisionFX_Report const& rxReport);
    void SetLastPosition(Tolva_Physics_CollisionFX_Report const& rxReport);
    void SetLastPosition(Tolva_Vector_3 const& rxPosition) { m_xLastPosition = rxPosition; }
    // With kuTimedRepeat: now plus a random delay between the minimum and
    // maximum repeat delays; else 0.
    void SetNextRepeatTime();
    bool HasRepeatDelayExpired() const;
    bool ShouldRestart(bool bPlaying) const;
    // Stop(false) then Start(report) when the rules ask for it; true then.
    bool CheckForRestart(Tolva_Physics_CollisionFX_Report const& rxReport, bool bPlaying);

    Tolva_CollisionFX_Entry* GetEntry() const { return m_pxEntry; }
    void SetEntry(Tolva_CollisionFX_Entry* pxEntry) { m_pxEntry = pxEntry; }
    float GetDestroyDelay() const { return m_fDestroyDelay; }
    void SetDestroyDelay(float fDelay) { m_fDestroyDelay = fDelay; }
    void SetRepeatDelays(float fMinimum, float fMaximum)
    {
        m_fMinimumRepeatDelay = fMinimum;
        m_fMaximumRepeatDelay = fMaximum;
    }
    float GetNextRepeatTime() const { return m_fNextRepeatTime; }
    uint32_t GetLastFace() const { return m_uLastFace; }
    Tolva_Vector_3 const& GetLastPosition() const { return m_xLastPosition; }
    Tolva_Vector_3 const& GetTopDirection() const { return m_xTopDirection; }
    void SetTopDirection(Tolva_Vector_3 const& rxTop) { m_xTopDirection = rxTop; }

private:
    Tolva_CollisionFX_Entry* m_pxEntry = nullptr;
    float m_fDestroyDelay = 2.0f;
    uint32_t m_uFlags = 0;
    float m_fMinimumRepeatDelay = 0.3f;
    float m_fMaximumRepeatDelay = 0.5f;
    float m_fNextRepeatTime = 0.0f;
    uint32_t m_uLastFace = 0;
    Tolva_Vector_3 m_xLastPosition;
    Tolva_Vector_3 m_xTopDirection;
};
