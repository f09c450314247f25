#pragma once
// Tolva_Shake: one camera shake as its blueprint describes it (curves over
// normalised time for the rotation amplitude and frequency and for four
// rumble motors, their durations, the distance fall-off, the switches), and
// its running state (elapsed time, scale, direction signs, source).
// Tolva_Shake_System keeps copies of the running ones.
//
// Flags: bit 0 only on the source's camera (made only for a local player),
// bit 1 full strength on the source's camera, bit 2 looping, bits 3 and 4 keep
// the Y and Z signs +1, bit 5 game time (else real frame time), bit 6 stereo
// trigger motors, bit 7 also while a cutscene holds the camera.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Blueprint;
class Tolva_Matrix_3x3;
template <class T>
class Tolva_Graph;

class Tolva_Shake
{
public:
    static constexpr unsigned int kuFlagSourceCameraOnly = 1u << 0;
    static constexpr unsigned int kuFlagFullOnSourceCamera = 1u << 1;
    static constexpr unsigned int kuFlagLooping = 1u << 2;
    static constexpr unsigned int kuFlagKeepYSign = 1u << 3;
    static constexpr unsigned int kuFlagKeepZSign = 1u << 4;
    static constexpr unsigned int kuFlagGameTime = 1u << 5;
    static constexpr unsigned int kuFlagStereoTriggers = 1u << 6;
    static constexpr unsigned int kuFlagDuringCutscenes = 1u << 7;
    static constexpr unsigned int kuNoSource = 999;
    // The blueprint type of shakes.
    static constexpr unsigned int kuBlueprintType = 0xCA24922Du;

    // Null leaves the shake as it is. Missing parameters take the
    // blueprint defaults (maximum distance and durations 0, curves null).
    void SetParametersFromBlueprint(Tolva_Blueprint const* pxBlueprint);
    void Platform_SetParametersFromBlueprint(Tolva_Blueprint const*) {}

    // Attached to a source entity, at a position, or global.
    void Start(unsigned int uSourceGuid, int iIdentifier);
    void Start(Tolva_Vector_3 const& rxPosition, int iIdentifier);
    void Start(int iIdentifier);
    void SetRandomStart();
    // bStarting: the update made at the start (the source's position only).
    void Update(bool bStarting);
    bool HasShakeFinished() const { return m_fTotalDuration < m_fElapsedTime; }

    bool IsActiveForCamera(int iCamera) const { return (m_uFlags & kuFlagSourceCameraOnly) == 0 || iCamera == m_iCameraIndex; }
    bool IsIgnoringDistanceForCamera(int iCamera) const { return (m_uFlags & kuFlagFullOnSourceCamera) != 0 && iCamera == m_iCameraIndex; }
    // The distance factor for a camera at that position; false when out of reach.
    bool CalculateDistanceCurve(Tolva_Vector_3 const& rxCameraPosition, float& rfFactor) const;
    // Adds this shake to a camera's orientation and motor strengths at the
    // distance factor; a paused shake adds nothing.
    void Apply(int iCamera, Tolva_Matrix_3x3& rxOrientation, float fFactor, float& rfMotor1, float& rfMotor2, float& rfMotor3,
               float& rfMotor4) const;

    unsigned int m_uBlueprintHash = 0;
    float m_fMaximumDistance = 10.0f;
    Tolva_Graph<float> const* m_pxDistanceCurve = nullptr;
    Tolva_Graph<Tolva_Vector_3> const* m_pxRotationCurve = nullptr;
    Tolva_Graph<float> const* m_pxFirstMotorCurve = nullptr;
    Tolva_Graph<Tolva_Vector_2> const* m_pxSecondMotorCurve = nullptr;
    Tolva_Graph<float> const* m_pxLeftTriggerCurve = nullptr;
    Tolva_Graph<float> const* m_pxRightTriggerCurve = nullptr;
    float m_fRotationDuration = 10.0f;
    float m_fFirstMotorDuration = 0.0f;
    float m_fSecondMotorDuration = 0.0f;
    float m_fTriggerMotorDuration = 0.0f;
    float m_fFirstMotorScale = 1.0f;
    float m_fSecondMotorScale = 1.0f;
    Tolva_Graph<Tolva_Vector_3> const* m_pxFrequencyCurve = nullptr;
    unsigned int m_uFlags = 0;
    float m_fTotalDuration = 10.0f;
    float m_fElapsedTime = 0.0f;
    float m_fScale = 1.0f;
    Tolva_Vector_3 m_xDirectionSigns{1.0f, 1.0f, 1.0f};
    unsigned int m_uSourceGuid = kuNoSource;
    int m_iCameraIndex = -1;
    Tolva_Vector_3 m_xSourcePosition;
    bool m_bGlobal = false;
    bool m_bPaused = false;
    int m_iIdentifier = -1;

private:
    void ApplyRotation(Tolva_Matrix_3x3& rxOrientation, float fFactor) const;
    void ApplyTriggerMotors(float fFactor, float& rfMotor3, float& rfMotor4) const;
    float GetStereoPan() const;
};
