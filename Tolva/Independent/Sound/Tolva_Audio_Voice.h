#pragma once
// Tolva_Audio_Voice: the portable half of one playing sound. Its owner sets
// it up (shape, position, volume, pitch, panning) and the platform's voice
// subclass, once per audio update, calls the base Update and applies the
// volume, the speaker amplitudes and the pitch to the real output.
//
//   pxVoice->SetRadii(2.0f, 30.0f);
//   pxVoice->SetPositional(true);
//   pxVoice->SetPos(xWhere);
//   pxVoice->Start();                    // Update(true), then output starts
//   ... each update: Update(false); GetVolume(false) x GetSpeakerAmplitude(n)
//
// The spatial model covers the listener, nine speaker slots (see
// Tolva_Audio_System::Speakers), point and sphere shapes, four attenuation
// curves, the spatialisation sources, a near-field spread and a smoothed
// doppler factor, a rear low-pass and the environmental filter's values
// (distance and rear; F, Q, E, A for the platform), for point, sphere and
// oriented-box shapes. Occlusion, reverb sends and clip volumes are not
// modelled yet: their factors stay neutral (clipped amplitude 1, not
// occluded).
//
// Threads: the audio update's thread; owners set values between updates.
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Audio_Graph;

enum TOLVA_AUDIO_SPATIAL_SOURCE : unsigned int
{
    TOLVA_AUDIO_SPATIAL_SOURCE_POSITION = 0,
    TOLVA_AUDIO_SPATIAL_SOURCE_FIXED_SOUNDFIELD = 1,
    TOLVA_AUDIO_SPATIAL_SOURCE_RANDOM_AROUND_LISTENER = 2,
    TOLVA_AUDIO_SPATIAL_SOURCE_RANDOM_FIXED_SOUNDFIELD = 3,
    TOLVA_AUDIO_SPATIAL_SOURCE_LISTENER_OFFSET = 4,
};

class Tolva_Audio_Voice
{
public:
    static constexpr unsigned int kuNumSpeakers = 9;
    static constexpr unsigned int kuNoListener = 0xFFFF;

    Tolva_Audio_Voice();
    virtual ~Tolva_Audio_Voice();
    Tolva_Audio_Voice(Tolva_Audio_Voice const&) = delete;
    Tolva_Audio_Voice& operator=(Tolva_Audio_Voice const&) = delete;

    virtual bool IsBinaural(bool bDefault) const;
    // The per-update model; bFirst is true only for the update Start runs.
    virtual void Update(bool bFirst);
    virtual bool IsStreamingQuery() const { return false; }
    virtual void EnqueueWave(unsigned int) {}
    virtual void Start() = 0;
    virtual bool IsPlaying() const = 0;
    virtual float GetPlayPosition() const = 0;
    virtual bool SetSubmixOutputs(int const* piOutputs, unsigned int uCount) = 0;
    virtual void ClearSubmixOutputs() = 0;
    virtual bool IsPreparing() const { return false; }
    virtual void Pause() = 0;
    virtual void Unpause() = 0;
    virtual void FadeIn(float fSeconds) = 0;
    virtual void FadeOut(float fSeconds) = 0;
    virtual float GetLevelForHDRContribution() const { return 1.0f; }
    virtual bool IsLooped() const { return false; }
    virtual void SetLooping(bool) {}
    virtual unsigned int GetNumChannels() const = 0;
    virtual bool Platform_SupportsControllerOutput() const { return false; }

    // Configuration. A position with a not-a-number component is ignored.
    void SetPos(Tolva_Vector_3 const& xPosition);
    void SetRadii(float fInner, float fOuter);
    // Inner and outer half-extents of a box turned by the orientation.
    void SetCuboid(Tolva_Vector_3 const& xInner, Tolva_Vector_3 const& xOuter, Tolva_Quat const& xOrientation);
    void SetFixedPos(Tolva_Vector_3 const& xOffset) { m_xFixedOffset = xOffset; }
    void SetVolume(float fVolume) { m_fVolume = fVolume; }
    void SetPitch(float fPitch) { m_fPitch = fPitch; }
    void SetPitchUsesTimescale(bool bUses) { m_bPitchUsesTimescale = bUses; }
    void SetPanningMode(unsigned int uMode) { m_uPanningMode = uMode; }
    void SetPositional(bool bPositional) { m_bPositional = bPositional; }
    void SetVolumetric(bool bVolumetric) { m_bVolumetric = bVolumetric; }
    void SetAttenuationCurve(unsigned int uCurve) { m_uAttenuationCurve = uCurve; }
    void SetAttenuationGraph(Tolva_Audio_Graph const* pxGraph) { m_pxAttenuationGraph = pxGraph; }
    void SetLowFrequencyLevel(float fLevel) { m_fLowFrequencyLevel = fLevel; }
    void SetLowFrequencyOnly(bool bOnly) { m_bLowFrequencyOnly = bOnly; }
    void SetOutputTarget(unsigned int uTarget) { m_uOutputTarget = uTarget; }
    // Ignored while the voice plays.
    void SetRearFill(float fFill);
    void SetUsingDoppler(bool bUsing);
    void SetUsingDistanceFiltering(bool bUsing);
    void SetDistanceFilterOverrides(float fMinimum, float fMaximum)
    {
        m_fDistanceFilterMin = fMinimum;
        m_fDistanceFilterMax = fMaximum;
    }
    void SetSpatialisationSource(TOLVA_AUDIO_SPATIAL_SOURCE eSource);
    // Freezes the amplitudes of a sound at (x, y) around the listener.
    void SetFixedSoundFieldPos(Tolva_Vector_2 const& xPosition);
    void SetAllSpeakerAmplitudes(float fAmplitude, bool bLowFrequency);
    void SetAllSpeakerMinAmplitudes(float fMinimum);

    // 0 for controller output the platform cannot play, else the volume.
    float GetVolume(bool bForHDR) const;
    // 0 while the system is paused, else pitch x (game time scale when it
    // follows it) x the doppler factor.
    float GetPitch() const;
    // 0 for an inactive speaker.
    float GetSpeakerAmplitude(unsigned int uSpeaker) const;
    float GetAttenuationFactor() const { return m_fAttenuation; }
    float GetClippedAmplitude() const { return m_fClippedAmplitude; }
    float GetDopplerFactor() const { return m_fDopplerFactor; }
    // 0 when binaural.
    float GetRearLowpassFactor() const { return IsBinaural(false) ? 0.0f : m_fRearLowpassFactor; }
    // 0 nearer than the minimum range, 1 beyond the maximum, linear between;
    // 0 for a voice that is not positional.
    float GetDistanceFilterFactor() const;
    // Writes F, Q, A, E; true when A > 0.01.
    bool GetEnvFilterParameters(float& rfF, float& rfQ, float& rfA, float& rfE) const;
    Tolva_Vector_3 GetPosition() const { return m_bPositional ? m_xPosition : Tolva_Vector_3(); }
    bool IsOccluded() const { return m_bOccluded; }
    unsigned int GetNearestListener(unsigned int* puListener) const;
    float GetRelativeSoundDistanceFromInner(unsigned int* puListener) const;
    float GetSoundDistanceFromPoint(unsigned int uListener) const;
    float CalculateAttenuation(float fRelativeDistance) const;
    // The point of the inner box nearest to the point (the point itself inside).
    void GetNearestPointOnCuboidVolume(Tolva_Vector_3 const& xPoint, Tolva_Vector_3& rxNearest) const;

    // Once per audio update, before and after the platform updates the
    // voices: the listener's previous and current position (a jump of more
    // than 10 units is not a movement).
    static void PreUpdate();
    static void PostUpdate() {}

protected:
    void UpdateDopplerFactor();
    void UpdateRearLowpassFactor(float fRelativeDistance);
    void UpdateFilterParams(bool bSnap);
    // Pans a sound at the point over the active speakers.
    void UpdateSpeakerAmplitudes(float fGain, Tolva_Vector_3 const& xPoint, unsigned int uListener, float fMinimum);

    float m_fInnerRadius = 0.0f;
    float m_fOuterRadius = 0.0f;
    Tolva_Vector_3 m_xInnerExtents{};
    Tolva_Vector_3 m_xOuterExtents{};
    Tolva_Quat m_xInverseOrientation{};
    float m_afSpeakerAmplitudes[kuNumSpeakers] = {};
    float m_afFixedAmplitudes[kuNumSpeakers] = {};
    Tolva_Vector_3 m_xPosition{};
    Tolva_Vector_3 m_xDisplacement{};
    Tolva_Vector_3 m_xFixedOffset{};
    float m_fVolume = 1.0f;
    float m_fAttenuation = 1.0f;
    float m_fPitch = 1.0f;
    float m_fClippedAmplitude = 1.0f;
    unsigned int m_uShape = 0;
    unsigned int m_uPanningMode = 1;
    TOLVA_AUDIO_SPATIAL_SOURCE m_eSpatialSource = TOLVA_AUDIO_SPATIAL_SOURCE_POSITION;
    float m_fDopplerFactor = 1.0f;
    bool m_bDoppler = false;
    float m_fRearLowpassFactor = 0.0f;
    float m_afFilter[4] = {100.0f, 1.0f, 0.0f, 0.0f};  // F, Q, E, A
    float m_fDistanceFilterMin = 50.0f;
    float m_fDistanceFilterMax = 150.0f;
    bool m_bDistanceFiltering = false;
    static inline Tolva_Vector_3 s_axListenerPosition[2]{};  // previous, current
    float m_fRearFill = 0.0f;
    unsigned int m_uAttenuationCurve = 1;
    unsigned int m_uOutputTarget = 0;
    Tolva_Audio_Graph const* m_pxAttenuationGraph = nullptr;
    float m_fLowFrequencyLevel = 0.0f;
    bool m_bOccluded = false;
    bool m_bPitchUsesTimescale = true;
    bool m_bPositional = false;
    bool m_bPositionSetThisUpdate = false;
    bool m_bVolumetric = false;
    bool m_bLowFrequencyOnly = false;
};
