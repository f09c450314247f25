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
// oriented-box shapes, a clip volume that fades the sound around the
// listener, a time-budgeted occlusion test (each positional voice once a
// pass, 1 ms of tests an update) and the reverb-bus send. What the voice asks
// of the acoustic environment, reverb management and HDR goes through the
// installable Neighbours object (SetNeighbours).
//
// Threads: the audio update's thread; owners set values between updates.
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_Audio_Graph;
class Tolva_Audio_Listener;
class Tolva_VolumeGroup;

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

    // The voice's neighbours. By default: occlusion updates follow the audio
    // update's flag 0x40; occlusion is tested with a line of sight against
    // the environment; the acoustic architecture says where occlusion is
    // not tested and how much it occludes; reverb is reverb management's; the HDR
    // contribution goes nowhere.
    class Neighbours
    {
    public:
        virtual ~Neighbours() = default;
        virtual bool AreOcclusionUpdatesOn() const;
        virtual bool IgnoresOcclusionAt(Tolva_Vector_3 const& xPosition) const;
        virtual float GetOcclusionModifierAt(Tolva_Vector_3 const& xPosition) const;
        // True when the unit ray from the start hits the environment within the distance.
        virtual bool IsRayBlocked(Tolva_Vector_3 const& xStart, Tolva_Vector_3 const& xDirection, float fDistance,
                                  unsigned int uIgnoreGuid) const;
        virtual bool IsReverbActive() const;
        virtual void AddReverbContribution(Tolva_Vector_3 const& xPosition, float fWeight);
        // False when reverb management declines.
        virtual bool GetReverbBus(Tolva_Vector_3 const& xPosition, unsigned short& rusBus, float& rfLevel);
        virtual void AddHDRContribution(float fLoudness);
    };
    // Null puts the default back. Outside the audio update.
    static void SetNeighbours(Neighbours* pxNeighbours);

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
    // Clip volume (not owned), sends and mixes: plain stores.
    void SetClipVolume(Tolva_VolumeGroup const* pxGroup) { m_pxClipVolume = pxGroup; }
    void SetInvertClipVolume(bool bInvert) { m_bInvertClipVolume = bInvert; }
    void SetClipFadeRange(float fRange) { m_fClipFadeRange = fRange; }
    void SetReverbSendLevel(float fLevel) { m_fReverbSend = fLevel; }
    void SetUsingReverb(bool bUsing) { m_fReverbSend = bUsing ? 1.0f : 0.0f; }
    void SetMasterDSPWetDry(float fWetDry) { m_fMasterDSPWetDry = fWetDry; }
    void SetUsingMasterDSP(bool bUsing) { m_fMasterDSPWetDry = bUsing ? 1.0f : 0.0f; }
    void SetBinauralWetDry(float fWetDry) { m_fBinauralWetDry = fWetDry; }
    void SetContributesToHDR(bool bContributes) { m_bContributesToHDR = bContributes; }
    // Ignored while the voice plays.
    void SetOcclusionScaleFactor(float fScale);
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
    float GetMasterDSPWetDry() const { return m_fMasterDSPWetDry; }
    float GetBinauralWetDry() const { return m_fBinauralWetDry; }
    // The send into one reverb bus (0 unless it is the voice's bus).
    float GetReverbBusSendLevel(unsigned int uBus) const;
    unsigned short GetReverbBus() const { return m_usReverbBus; }
    // Whether the line from the listener to the voice is blocked.
    bool IsListenerOccluded(unsigned int uListener) const;
    bool ShouldUpdateOcclusion(bool bForce) const;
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
    // Starts a new occlusion pass after an update that tested no voice.
    static void PostUpdate();
    static constexpr float kfOcclusionCPUTimePerFrame = 0.001f;

protected:
    // What one update measures of a positional voice against listener 0,
    // once: the offset to the voice, its length, and the listener-relative
    // angle when the panning or the rear filter first needs it.
    struct ListenerFrame
    {
        Tolva_Audio_Listener const* m_pxListener = nullptr;
        Tolva_Vector_3 m_xTo{};
        float m_fDistanceSqd = 0.0f;
        float m_fDistance = 0.0f;
        float m_fAngle = 0.0f;
        bool m_bHasAngle = false;
    };
    void MeasureListener(ListenerFrame& rxFrame) const;
    float ListenerAngle(ListenerFrame& rxFrame) const;
    float RelativeDistance(ListenerFrame const& rxFrame, unsigned int& ruListener) const;
    float DistanceFilterFactor(ListenerFrame const& rxFrame) const;
    void UpdateDopplerFactor();
    void UpdateDopplerFactor(Tolva_Vector_3 const& xTo, float fLength);
    void UpdateDopplerFactor(ListenerFrame const& rxFrame);
    void UpdateRearLowpassFactor(float fRelativeDistance);
    void UpdateRearLowpassFactor(float fRelativeDistance, ListenerFrame& rxFrame);
    void UpdateFilterParams(bool bSnap);
    void UpdateFilterParams(bool bSnap, float fDistanceFactor);
    void UpdateClippedAmplitude();
    void UpdateOcclusion(bool bFirst);
    void UpdateReverb();
    void AddHDRContribution(float fGain);
    // The acoustic environment's occlusion modifier at the voice.
    float OcclusionModifier() const;
    // Pans a sound at the point over the active speakers.
    void UpdateSpeakerAmplitudes(float fGain, Tolva_Vector_3 const& xPoint, unsigned int uListener, float fMinimum);
    // The same for a sound at the angle (radians, 0 ahead, positive right).
    void PanAtAngle(float fGain, float fAngle, float fMinimum);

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
    // Clip volume, occlusion, sends.
    Tolva_VolumeGroup const* m_pxClipVolume = nullptr;
    float m_fClipFadeRange = 0.0f;
    bool m_bInvertClipVolume = false;
    bool m_bContributesToHDR = false;
    float m_fMasterDSPWetDry = 0.0f;
    float m_fReverbSend = 0.0f;
    float m_fBinauralWetDry = 1.0f;
    float m_fReverbBusSendLevel = 0.0f;
    unsigned short m_usReverbBus = 255;
    float m_fOcclusionScale = 0.0f;
    float m_fSmoothedOcclusion = -1.0f;
    unsigned short m_usOcclusionStamp = 0;
    static inline unsigned short s_uActiveOcclusionCounter = 0;
    static inline int64_t s_iTicksSpentOnOcclusion = 0;
};
