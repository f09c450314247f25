#pragma once
// Camera motion blur: the smoothed history of the view matrix, the camera-cut
// rules that restart it and the five-probe test that decides whether a frame
// is blurred. The device half draws the velocity map and blur passes when
// Step answers true.
//
// Matrices are row-vector (v x M): clip = world x view x projection.
//
// Threads: main thread only (the frame's render step).
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Component.h"

#include <cstdint>

namespace mtl
{
class Device;
}

class Tolva_FSFX_MotionBlur
{
public:
    struct Params
    {
        float m_fWeight = 1.0f;
        float m_fTimeConstant = 0.5f; // T
        float m_fUnused = 0.0f;
        float m_fDepth1 = 1.2f;
        float m_fDepth2 = 0.8f;
    };
    // What one frame sees of the camera and the screen.
    struct Frame
    {
        Tolva_AMatrix4x4 m_xView;
        Tolva_AMatrix4x4 m_xProjection;
        Tolva_AVector3 m_xPosition;
        Tolva_Quat m_xOrientation;
        float m_fSmoothedFrameRate = 30.0f;
        float m_fTanHalfVerticalFOV = 1.0f;
        float m_fAspect = 1.0f;
        float m_fRenderWidth = 1.0f;  // M
        float m_fRenderHeight = 1.0f; // N
        float m_fScreenHeight = 1.0f; // H
    };
    static constexpr float kfCutDot = 0.9f;
    static constexpr float kfCutDistance = 3.0f;
    static constexpr float kfMaxStep = 0.05f;

    // e = exp(-dt k), dt = min(1 / rate, 0.05), k = 20 / T (2,000,000 for T
    // of 0.00001 or less).
    static float HistoryBlend(float fTimeConstant, float fSmoothedFrameRate);

    // Forgets the history (initialisation, reset).
    void Reset();
    // One rendered frame of instance pInstance: keeps the history up (a new
    // instance, a cut or a jump restarts it), blends it towards this frame's
    // view and answers whether the probes moved far enough to blur.
    bool Step(void const* pInstance, Params const& rxParams, Frame const& rxFrame);

    bool IsHistoryValid() const { return m_bHistoryValid; }
    Tolva_AMatrix4x4 const& GetHistoryView() const { return m_xHistoryView; }

private:
    Tolva_AMatrix4x4 m_xHistoryView;
    bool m_bHistoryValid = false;
    void const* m_pLastInstance = nullptr;
    Tolva_AVector3 m_xLastPosition = Tolva_AVector3(0.0f, 0.0f, 0.0f);
    Tolva_Quat m_xLastOrientation = Tolva_Quat(0.0f, 0.0f, 0.0f, 0.0f);
};

// The motion-blur component's device half: velocity map, downsample along
// it, three blur iterations and the apply pass, on frames Step blurs.
class Tolva_FSFX_Component_SM30_MotionBlur : public Tolva_FSFX_Component
{
public:
    // Record version 3: view smoothing time, second value, blur values A
    // and B (f32 each).
    Tolva_FSFX_Component_SM30_MotionBlur() { m_iHeaderValue = -1; }
    Tolva_FSFX_Component* CreateCopy() const override;
    unsigned int GetType() const override { return TYPE_MOTION_BLUR; }
    bool Deserialize(Tolva_RecordReader& rxReader, unsigned int uVersion, unsigned int uSize) override;
    void Interpolate(Tolva_FSFX_Component const& rxA, Tolva_FSFX_Component const& rxB, float fT) override;
    unsigned int GetCurrentVersion() const override { return 3; }
    void SerializeBody(Tolva_Chunk_Stream& rxOut) const override;
    // 0 downsample, 1 velocity map, 2 blur iteration, 3 apply.
    static constexpr uint32_t kauPipelineHashes[4] = {
        Tolva_GetHashID("FSFX_MotionBlur_Downsample"), Tolva_GetHashID("FSFX_MotionBlur_VelocityMap"),
        Tolva_GetHashID("FSFX_MotionBlur_Blur"), Tolva_GetHashID("FSFX_MotionBlur_Apply")};
    static constexpr uint32_t kuMainConstants = 72;
    static constexpr uint32_t kuNoiseSide = 64;

    static void Platform_Initialise();
    // Forgets the view history.
    static void Platform_Reset();
    static void Platform_Shutdown();
    // Device bytes of the two half-screen targets and the velocity map.
    static uint32_t CalculateRenderTargetMemoryUsage(mtl::Device const& rxDevice);
    // Nothing unless motion blur is on in the graphics options.
    void Platform_Render(float fIntensity, unsigned int uIndex) const override;

    // The main constant block for this frame.
    static void FillMainConstants(Tolva_FSFX_MotionBlur::Params const& rxParams, Tolva_FSFX_MotionBlur::Frame const& rxFrame,
                                  Tolva_AMatrix4x4 const& rxHistoryView, float fIntensity,
                                  float (&afOut)[kuMainConstants]);

    Tolva_FSFX_MotionBlur::Params m_xParams;
};
