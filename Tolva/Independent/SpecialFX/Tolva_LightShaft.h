#pragma once
// Tolva_LightShaft: one volumetric light shaft (a cone of visible light) and
// its corona (the glow at its source), as the device side reads it. Shafts
// live in Tolva_LightShaft_System's pool: an owner (a light-shaft entity, a
// container instance) fills its record and calls UpdateBoundingBox after
// moving or reshaping it; each frame the system's walk writes the values
// for the camera being drawn (SetParamsForCurrentCamera) and the device
// side turns a shaft into a render task
// (Tolva_LightShaft_System::Platform_RenderLightShaft).
//
// Threads: written by the main thread, read by the thread that renders the
// light shafts after the front end's walk; not locked.
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_LightShaft;

// Called just before a shaft is handed to the device side (a container's
// shaft takes its colour from its graph this way).
class Tolva_LightShaft_PreRenderFunctor
{
public:
    virtual ~Tolva_LightShaft_PreRenderFunctor() = default;
    virtual void Execute(Tolva_LightShaft& rxShaft) = 0;
};

class Tolva_LightShaft
{
public:
    // What the shaft looks like from the current camera.
    struct CameraParams
    {
        float m_fIntensity = 0.0f;
        // 0 (finest) to 3; the device side clamps anything else.
        int m_iDetailLevel = 0;
        float m_fCoronaIntensity = 0.0f;
        float m_afCoronaValues[2] = {};
    };

    void GetParamsForCurrentCamera(float& rfIntensity, int& riDetailLevel, float& rfCoronaIntensity,
                                   float& rfCoronaValue0, float& rfCoronaValue1) const
    {
        rfIntensity = m_xCameraParams.m_fIntensity;
        riDetailLevel = m_xCameraParams.m_iDetailLevel;
        rfCoronaIntensity = m_xCameraParams.m_fCoronaIntensity;
        rfCoronaValue0 = m_xCameraParams.m_afCoronaValues[0];
        rfCoronaValue1 = m_xCameraParams.m_afCoronaValues[1];
    }
    // The camera values for a camera at rxCamera: the fade (1 between the
    // near and far fades, not clamped; 0 or less draws nothing), the detail
    // level (one more each quarter of max(end distance, 2 x end radius) of
    // distance, at most 3; 3 when both are 0) and the corona factor (0
    // without a corona texture or with a corona angle of 0 or less), with
    // the corona size and distance it scales.
    CameraParams CalcParamsForCamera(Tolva_Vector_3 const& rxCamera) const;

    // Whether the cone itself is drawn this frame (as the walk found it).
    bool IsShaftDrawn() const { return m_bShaftDrawn; }
    void SetParamsForCurrentCamera(CameraParams const& rxParams, bool bShaftDrawn)
    {
        m_xCameraParams = rxParams;
        m_bShaftDrawn = bShaftDrawn;
    }

    // A pooled record's values before its owner fills it: radii 0 and 2.5,
    // distances 0 and 10, white to black, no textures, the default fades,
    // corona size 3 at distance 2, enabled, no functor. The handle stays.
    void ResetToDefaults();
    // The world box of the cone and its corona: the start radius raised to
    // the corona size and the end distance to the corona distance when
    // those are larger, across both radii and between both depths along the
    // third axis, turned by the orientation and moved to the position.
    void UpdateBoundingBox();
    // Whether the cone can show at all: some width, some length, a colour
    // that is not black at 8 bits and a texture.
    bool IsShaftVisible() const;
    bool IsCoronaVisible() const { return m_iCoronaTextureIndex != -1 && m_afCoronaSize[0] > 0.0f; }
    // A disabled shaft draws nothing; otherwise the functor, then the
    // device side.
    void Render();

    Tolva_Vector_3 m_xPosition;
    // Axes as columns: right, up, forward.
    Tolva_Matrix_3x3 m_xOrientation;
    float m_afConeShape[4] = {};
    float m_aafColour[2][4] = {};
    float m_afTint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_afTextureScale[2] = {1.0f, 1.0f};
    float m_afScrollSpeed[2] = {};
    // Engine texture indices (-1: none).
    int m_aiTextureIndex[2] = {-1, -1};
    int m_iCoronaTextureIndex = -1;
    float m_afCoronaSize[2] = {};   // size, distance along the axis
    float m_fCoronaScale = 1.0f;
    // Metres from the camera.
    float m_fFarFadeStart = 150.0f;
    float m_fFarFadeRange = 10.0f;
    float m_fNearFadeStart = 0.0f;
    float m_fNearFadeRange = 10.0f;
    // The corona's cone of view around the shaft's axis (1 or more: seen
    // from everywhere); its size and distance along the axis are
    // m_afCoronaSize.
    float m_fCoronaAngle = 0.6f;

    // The pool's handle (-1 outside the pool), the owner's switch, the box
    // the walk's tree reads (UpdateBoundingBox) and the functor (not owned).
    int m_iHandle = -1;
    bool m_bEnabled = true;
    Tolva_Bounding_Box m_xWorldBox;
    Tolva_LightShaft_PreRenderFunctor* m_pxPreRenderFunctor = nullptr;

private:
    CameraParams m_xCameraParams;
    bool m_bShaftDrawn = false;
};
