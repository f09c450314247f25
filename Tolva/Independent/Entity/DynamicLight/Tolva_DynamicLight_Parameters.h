#pragma once
// Tolva_DynamicLight_Parameters: the authored settings of a dynamic light
// (entity class 71), shared by both halves; and the light state that runs its
// trigger ramp and timed fades (Tolva_ServerEntity_DynamicLight_State, which
// the client state extends with the colour of the frame and the blinking).
//
// Level record of the parameters (version 17 written; 1 to 17 read, older
// fields converted on the spot: degrees before 11, the three per-axis swing
// records before 11, retired words skipped). Network form: a bit-packed block
// of at most kuPackedBlockSize bytes behind its u32 byte length, then the two
// curves in their chunk form.
//
//   Tolva_DynamicLight_Parameters xParams;
//   Tolva_RecordReader xIn(rxStream);
//   if (!Tolva_DynamicLight_Parameters::ReadFromRecord(xParams, xIn, uVersion)) ...damaged...;
//
// A record that is cut short fails (what was read stays, the rest keeps its
// defaults); a version outside 1..17 reads nothing and succeeds, so the
// defaults stay. Values that cannot be used are mended where they are used:
// a cycle period of 0 or less (or not a number) holds the curves at 0 and
// ends a ramp at once; attenuation A is held below 1 when the photon gets
// 1 / (1 - A).
//
// Threads: values only.
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Colour.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_ObjectPayloads.h"
#include "Tolva/Independent/Shadows/Tolva_ShadowParameters.h"

#include <cstdint>

class Tolva_BitUnpacker;
class Tolva_Chunk_Stream;
class Tolva_Message;
class Tolva_RecordReader;

struct Tolva_DynamicLight_Parameters
{
    static constexpr uint32_t kuVersion = 17;
    static constexpr uint32_t kuOldestVersion = 1;
    static constexpr uint32_t kuPackedBlockSize = 408;
    static constexpr uint32_t kuNetworkFlagBits = 18;
    static constexpr uint32_t kuGuidNone = 999;
    static constexpr uint32_t kuCurvePoints = 16;

    enum LIGHT_TYPE : uint32_t
    {
        LIGHT_TYPE_OMNI = 0,
        LIGHT_TYPE_PROJECTOR = 1,
        LIGHT_TYPE_SPOT = 2,
        LIGHT_TYPE_ORIENTED_OMNI = 3,
    };
    // Parameter flags.
    static constexpr uint32_t kuFlagRotate = 1u << 1;
    static constexpr uint32_t kuFlagProjectorOption = 1u << 2;
    static constexpr uint32_t kuFlagCycleCurves = 1u << 3;
    static constexpr uint32_t kuFlagCurveTint = 1u << 4;
    static constexpr uint32_t kuFlagCurveRange = 1u << 5;
    static constexpr uint32_t kuFlagFlicker = 1u << 6;
    static constexpr uint32_t kuFlagBlink = 1u << 7;
    static constexpr uint32_t kuFlagsAnimated = kuFlagCurveTint | kuFlagCurveRange | kuFlagFlicker | kuFlagBlink;
    static constexpr uint32_t kuFlagCorona = 1u << 9;
    static constexpr uint32_t kuFlagCoronaOption = 1u << 10;
    static constexpr uint32_t kuFlagCustomVolume = 1u << 11;
    static constexpr uint32_t kuFlagDirectionalFalloff = 1u << 14;
    static constexpr uint32_t kuFlagCustomVolumeInLightFrame = 1u << 16;
    static constexpr uint32_t kuFlagPhotonOption = 1u << 17;
    static constexpr uint32_t kuDefaultFlags = 0x1108;

    Tolva_DynamicLight_Parameters();

    uint32_t m_uLightType = LIGHT_TYPE_OMNI;
    uint32_t m_uFlags = kuDefaultFlags;
    Tolva_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
    Tolva_Matrix_3x3 m_xOrientation{};
    float m_fFadeDistance = 100.0f;
    float m_fFadeLength = 10.0f;
    bool m_abOscillate[3] = {false, false, false};
    Tolva_Euler_3 m_xRotationSpeed{0.17453292f, 0.17453292f, 0.17453292f};
    Tolva_Euler_3 m_xSwingAmplitude{0.17453292f, 0.17453292f, 0.17453292f};
    float m_fRotationPhase = 0.0f;
    float m_fRange = 10.0f;
    Tolva_Bounding_Box m_xCustomVolume{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    Tolva_Quat m_xCustomVolumeOrientation{};
    float m_fDirectionalInner = 3.14159265f;
    float m_fDirectionalOuter = 3.4906585f;
    uint32_t m_uOmniTextureHash = 0;
    uint32_t m_uOmniSecondTextureHash = 0;
    float m_fOmniTextureValue = 5.0f;
    uint32_t m_uProjectorTextureHash = 0;
    uint32_t m_uProjectorSecondTextureHash = 0;
    float m_fProjectorA = 4.0f;
    float m_fProjectorB = 4.0f;
    float m_fNearDistance = 0.0f;
    float m_fFarDistance = 15.0f;
    float m_fConeAngle = 0.7853982f;
    float m_fConeInnerAngle = 0.3926991f;
    float m_fProjectorC = 1.0f;
    float m_fProjectorD = 1.0f;
    uint32_t m_uAttachGuid = kuGuidNone;
    Tolva_Vector_3 m_xAttachOffset{0.0f, 0.0f, 0.0f};
    uint32_t m_uAttachMarkerHash = 0;
    uint32_t m_uLightShaftGuid = kuGuidNone;
    float m_fCoronaRadius = 1.0f;
    uint32_t m_uCoronaTextureHash = 0;
    float m_fCoronaDepthScale;
    float m_fAttenuationA = 0.0f;
    float m_fAttenuationB = 1.0f;
    float m_fIntensity = 1.0f;
    float m_afColour[3] = {1.0f, 1.0f, 1.0f};
    float m_fCyclePeriod = 10.0f;
    float m_fCycleOffset = 0.0f;
    float m_fOffTimeMin = 1.0f;
    float m_fOffTimeMax = 1.0f;
    float m_fOnTimeMin = 1.0f;
    float m_fOnTimeMax = 1.0f;
    float m_afProjectorAnimation[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Tolva_Graph<Tolva_RGBA> m_xColourCurve;
    Tolva_Graph<float> m_xFlickerCurve;
    Tolva_ShadowParameters m_xShadow;

    bool IsAnimated() const { return (m_uFlags & kuFlagsAnimated) != 0; }
    // What the photon receives for attenuation A: 1 / (1 - A), with A held
    // below 1 so that an authored 1 (or more) gives a large finite value.
    float GetAttenuationReciprocal() const;

    // Copies the groups that are switched on: 0 type and flags, 1 placement
    // (position, orientation, attachment, shaft), 2 animation (rotation,
    // cycle, blinking), 3 photon shape (fade, range, cones, volume,
    // projector values, attenuation), 4 textures and corona, 5 colour and
    // intensity, 6 curves and shadows.
    void CopyToThis(Tolva_DynamicLight_Parameters const& rxSource, bool const abGroups[7]);

    // The level record of that version (see the top); false when cut short.
    static bool ReadFromRecord(Tolva_DynamicLight_Parameters& rxParams, Tolva_RecordReader& rxIn, uint32_t uVersion);
    static void WriteToChunkStream(Tolva_DynamicLight_Parameters const& rxParams, Tolva_Chunk_Stream& rxStream);
    // The network form; false (what was read stays) for a block length above
    // kuPackedBlockSize or the bytes left, bits that run out, or damaged curves.
    static bool ReadFromNetworkRecord(Tolva_DynamicLight_Parameters& rxParams, Tolva_RecordReader& rxIn);
    static void WriteToNetworkChunkStream(Tolva_DynamicLight_Parameters const& rxParams, Tolva_Chunk_Stream& rxStream);
};

// Static message 85 (payload Tolva_Message_DynamicLight_Fade: colour R, G,
// B, then range as the first target, intensity as the second, duration and
// the fade flags): its flags and its reading from a delivered message.
struct Tolva_DynamicLight_Fade
{
    static constexpr unsigned short kusMsgID = 85;
    static constexpr unsigned int kuPayloadSize = sizeof(Tolva_Message_DynamicLight_Fade);
    static constexpr uint32_t kuFadeColour = 1u << 0;
    static constexpr uint32_t kuFadeRange = 1u << 1;
    static constexpr uint32_t kuFadeIntensity = 1u << 2;
    static constexpr uint32_t kuActivateAtStart = 1u << 3;
    static constexpr uint32_t kuDeactivateAtEnd = 1u << 4;

    // False for a payload shorter than kuPayloadSize (nothing changed).
    static bool ReadFromMessage(Tolva_Message const* pxMessage, Tolva_Message_DynamicLight_Fade& rxOut);
};

class Tolva_ServerEntity_DynamicLight_State
{
public:
    static constexpr uint32_t kuFlagBlinkOn = 1u << 0;
    static constexpr uint32_t kuFlagFading = 1u << 1;
    static constexpr uint32_t kuFlagAttachFound = 1u << 2;
    static constexpr uint32_t kuFlagSleeping = 1u << 3;
    static constexpr uint32_t kuFlagRamping = 1u << 4;
    // The retired bytes after the flags of state records up to version 15.
    static constexpr uint32_t kuRetiredStateBytes = 64;

    // Colour R, G, B, intensity, range.
    struct Values
    {
        float m_afColour[3] = {1.0f, 1.0f, 1.0f};
        float m_fIntensity = 1.0f;
        float m_fRange = 10.0f;
        bool operator==(Values const&) const = default;
    };

    void InitialiseFromParams(Tolva_DynamicLight_Parameters const& rxParams);
    void Trigger();
    void Untrigger();
    void StartFade(Tolva_Message_DynamicLight_Fade const& rxFade);
    // Advances the ramp and the fade by the frame; false when a fade that
    // deactivates the light at its end has ended.
    bool UpdateFade(Tolva_DynamicLight_Parameters const& rxParams);

    // The state record of that version; false when cut short. The fade
    // start is kept as stored, relative to the local scaled time, until
    // PlaceFadeStart: a record may be read on the loader's thread, and the
    // clock belongs to the main thread.
    bool ReadFromRecord(Tolva_RecordReader& rxIn, uint32_t uVersion);
    // A fade start still relative becomes fNow plus the stored value; an
    // absolute one stays. Main thread (the light's post-load step, or at
    // once where the record was read on it).
    void PlaceFadeStart(float fNow);
    bool IsFadeStartRelative() const { return m_bFadeStartRelative; }
    // With bWithTime the fade start relative to now, else 0 (create streams).
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, bool bWithTime) const;

    uint32_t m_uFlags = 0;
    float m_fRampRate = 1.0f;
    float m_fRampPosition = 0.0f;
    float m_fFadeStart = 0.0f;
    float m_fFadeDuration = 0.0f;
    uint32_t m_uFadeFlags = 0;
    float m_fCurveTime = 0.0f;
    Values m_xStart;
    Values m_xTarget;
    Values m_xCurrent;

private:
    // m_fFadeStart holds the stored relative value (not saved).
    bool m_bFadeStartRelative = false;
};

// Message 168 of a dynamic light: the server's trigger direction and fade
// targets, 16 bytes.
class Tolva_Message_DynamicLight_ClientUpdate
{
public:
    static constexpr unsigned short kusMsgID = 168;
    static constexpr unsigned int kuPayloadSize = 16;
    static constexpr unsigned char kucRampUp = 1;
    static constexpr unsigned char kucRampDown = 255;

    // Colour byte of a component: x 255, half away from zero, clamped.
    static unsigned char QuantiseColour(float fValue);
    static void FillInLight(Tolva_ServerEntity_DynamicLight_State const& rxState, unsigned char aucOut[kuPayloadSize]);
    // Starts the ramp the server runs and, when a target differs, a fade to
    // the server's targets; false (nothing changed) for a short payload.
    static bool FillOutLight(Tolva_Message const* pxMessage, Tolva_ServerEntity_DynamicLight_State& rxState);
    // The replicated description, only for id 168; answers whether it registered.
    static bool RegisterFields(unsigned short usMsgID, unsigned short usClassification);
};
