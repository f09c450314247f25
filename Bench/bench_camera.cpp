// The camera's per-frame work next to a plain form of the same maths.
//   Frame matrices: Tolva_CameraData's view x projection for a camera pose
//   vs building the two row-vector matrices by hand and multiplying them
//   with a triple loop over float[4][4].
//   Screen projection: ProjectWorldCoordsToScreenSpace (pixels) vs a point
//   times the hand-built view-projection (a row vector times a 4x4), the
//   divide and the viewport mapping.
// Both sides run over the same 1024 poses or points.
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
// Also the number of items each benchmark iteration reports, so the rates count matrices in the
// first pair of rows and points in the second.
constexpr int kCount = 1024;

struct Pose
{
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
};

// The static is filled on the first call, which both matrix rows make ahead of their timed loops,
// so building the poses is not measured. Index 2, for example, gives position (2, -1, 4) and
// angles (0.002, 0.006, -0.001).
std::vector<Pose> const& Poses()
{
    static std::vector<Pose> const s_axPoses = [] {
        std::vector<Pose> ax;
        for (int i = 0; i < kCount; ++i)
        {
            float const f = static_cast<float>(i);
            ax.push_back({Tolva_Vector_3(f, -0.5f * f, 2.0f * f),
                          Tolva_Euler_3(0.001f * f, 0.003f * f, -0.0005f * f).GetMatrix()});
        }
        return ax;
    }();
    return s_axPoses;
}

// The plain rows read the field of view, aspect and clip distances back from this camera instead
// of repeating numbers, so a change here reaches both sides of each comparison.
Tolva_CameraData MakeCamera()
{
    Tolva_Camera::Test_Reset();
    Tolva_CameraData x;
    x.SetVerticalFieldOfView(Tolva_Camera::GetDefaultFOV(), 1.0f);
    x.SetPosition(Tolva_Vector_3(1, 2, 3));
    x.SetOrientation(Tolva_Euler_3(0.1f, 0.4f, 0.0f));
    return x;
}

// The same view and projection as the camera builds, by hand.
void PlainViewProjection(Pose const& rxPose, float fCot, float fAspect, float fNear, float fFar, float afOut[4][4])
{
    Tolva_Matrix_3x3 const& R = rxPose.xOrientation;
    Tolva_Vector_3 const r = R.GetColumn(0), u = R.GetColumn(1), f = R.GetColumn(2), &p = rxPose.xPosition;
    // Points are row vectors on the left, so the camera axes stand in the columns and the
    // translation fills the last row. The negated dot products bring the camera's own position to
    // the origin: for p itself, x becomes r.Dot(p) - r.Dot(p) = 0.
    float const afView[4][4] = {{r.x, u.x, f.x, 0}, {r.y, u.y, f.y, 0}, {r.z, u.z, f.z, 0},
                                {-r.Dot(p), -u.Dot(p), -f.Dot(p), 1}};
    // Depth after the divide runs from 0 at the near distance to 1 at the far one. With near 1 and
    // far 101, fDepth is 1.01: z = 1 gives 1.01 - 1.01 = 0, and z = 101 gives 102.01 - 1.01 = 101,
    // which over w = 101 is 1. The two distances must differ.
    float const fDepth = fFar / (fFar - fNear);
    float const afProjection[4][4] = {{fCot / fAspect, 0, 0, 0}, {0, -fCot, 0, 0}, {0, 0, fDepth, 1},
                                      {0, 0, -fNear * fDepth, 0}};
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            float fSum = 0.0f;
            for (int k = 0; k < 4; ++k)
                fSum += afView[i][k] * afProjection[k][j];
            afOut[i][j] = fSum;
        }
    }
}

void BM_FrameMatrices_Camera(benchmark::State& state)
{
    Tolva_CameraData x = MakeCamera();
    std::vector<Pose> const& axPoses = Poses();
    for (auto _ : state)
    {
        for (Pose const& rxPose : axPoses)
        {
            // Copying the pose into the camera happens inside the timed loop, so its cost is part
            // of this row.
            x.m_xPosition = rxPose.xPosition;
            x.m_xOrientation = rxPose.xOrientation;
            Tolva_AMatrix4x4 xViewProjection;
            x.GetViewProjectionMatrix(xViewProjection);
            benchmark::DoNotOptimize(xViewProjection);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_FrameMatrices_Plain(benchmark::State& state)
{
    Tolva_CameraData const x = MakeCamera();
    // The tangent of a quarter turn less the half angle is its cotangent: 0.5 radians gives about
    // 1.83. It is worked out once, ahead of the timed loop.
    float const fCot = std::tan(1.5707964f - x.m_fHalfVerticalFOV);
    std::vector<Pose> const& axPoses = Poses();
    for (auto _ : state)
    {
        for (Pose const& rxPose : axPoses)
        {
            float afViewProjection[4][4];
            PlainViewProjection(rxPose, fCot, x.m_fAspectRatio, x.m_fNearClipDistance, x.m_fFarClipDistance,
                                afViewProjection);
            benchmark::DoNotOptimize(afViewProjection);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

std::vector<Tolva_Vector_3> const& Points()
{
    static std::vector<Tolva_Vector_3> const s_axPoints = [] {
        std::vector<Tolva_Vector_3> ax;
        for (int i = 0; i < kCount; ++i)
        {
            float const f = static_cast<float>(i);
            ax.emplace_back(std::sin(f) * 20.0f, std::cos(f) * 10.0f, 5.0f + 0.1f * f);
        }
        return ax;
    }();
    return s_axPoints;
}

void BM_ScreenProjection_Camera(benchmark::State& state)
{
    Tolva_CameraData const x = MakeCamera();
    // These sizes must match fWidth and fHeight in BM_ScreenProjection_Plain, or the two rows map
    // to different pixels.
    Tolva_Viewport::SetSize(1280, 720);
    std::vector<Tolva_Vector_3> const& axPoints = Points();
    for (auto _ : state)
    {
        for (Tolva_Vector_3 const& rxPoint : axPoints)
        {
            // The call writes its result over its argument, so each point is copied to leave the
            // shared list unchanged for later passes.
            Tolva_Vector_3 xInOut = rxPoint;
            bool const bOn = x.ProjectWorldCoordsToScreenSpace(xInOut, true);
            benchmark::DoNotOptimize(bOn);
            benchmark::DoNotOptimize(xInOut);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_ScreenProjection_Plain(benchmark::State& state)
{
    Tolva_CameraData const x = MakeCamera();
    float afViewProjection[4][4];
    // Built once before the loop, so this row times just the transform, divide and viewport
    // mapping.
    PlainViewProjection({x.m_xPosition, x.m_xOrientation}, std::tan(1.5707964f - x.m_fHalfVerticalFOV),
                        x.m_fAspectRatio, x.m_fNearClipDistance, x.m_fFarClipDistance, afViewProjection);
    float const fWidth = 1280.0f, fHeight = 720.0f;
    std::vector<Tolva_Vector_3> const& axPoints = Points();
    for (auto _ : state)
    {
        for (Tolva_Vector_3 const& p : axPoints)
        {
            float afClip[4];
            for (int j = 0; j < 4; ++j)
                afClip[j] = p.x * afViewProjection[0][j] + p.y * afViewProjection[1][j] +
                            p.z * afViewProjection[2][j] + afViewProjection[3][j];
            // Maps -1..1 after the divide to 0..1 across the screen. Clip x = 5 with w = 10 gives
            // 0.75, which is pixel 960 of 1280.
            float const fSX = 0.5f + 0.5f * afClip[0] / afClip[3];
            float const fSY = 0.5f - 0.5f * afClip[1] / afClip[3];
            bool const bOn = fSX >= 0.0f && fSX <= 1.0f && fSY >= 0.0f && fSY <= 1.0f;
            // The third component carries w, the depth along the camera's forward axis, not the
            // 0..1 depth.
            Tolva_Vector_3 xOut(fSX * fWidth, fSY * fHeight, afClip[3]);
            benchmark::DoNotOptimize(bOn);
            benchmark::DoNotOptimize(xOut);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
}  // namespace

BENCHMARK(BM_FrameMatrices_Camera);
BENCHMARK(BM_FrameMatrices_Plain);
BENCHMARK(BM_ScreenProjection_Camera);
BENCHMARK(BM_ScreenProjection_Plain);
BENCHMARK_MAIN();
