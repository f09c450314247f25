/*
 * Decides from the camera's movement whether a frame gets motion blur, and packs the constants for
 * drawing it. Step keeps a view matrix that trails the camera, then projects five points through
 * the current and the trailing view and compares their distance on screen with a threshold. It has
 * to run once for each rendered frame, because the trailing view advances with every call,
 * including those that answer false. FillMainConstants takes such a trailing view and repeats the
 * same matrix products.
 */
#include "Tolva/Independent/FSFX/Tolva_FSFX_MotionBlur.h"

#include <algorithm>
#include <cmath>

namespace Tolva_FSFX_MotionBlur_Local
{
namespace
{
// Screen positions of the probes, in clip units.
constexpr float kafProbes[5][2] = {{0.0f, 0.0f}, {-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}};

Tolva_AVector4 Project(Tolva_AVector4 const& xWorld, Tolva_AMatrix4x4 const& xViewProjection)
{
    Tolva_AVector4 const x = xViewProjection.Transform(xWorld);
    float const fW = x.w != 0.0f ? x.w : 1.0f;
    return Tolva_AVector4(x.x / fW, x.y / fW, x.z / fW, 1.0f);
}
} // namespace
} // namespace Tolva_FSFX_MotionBlur_Local

// Returns the share of the old history that is kept. With T = 0.5 at 30 frames per second the step
// is 0.033 and k is 40, giving exp(-1.33), about 0.26. A rate of zero or less counts as the
// longest step. The value for tiny T equals 20 / 0.00001, so there is no jump at the limit.
float Tolva_FSFX_MotionBlur::HistoryBlend(float fTimeConstant, float fSmoothedFrameRate)
{
    float const fStep = fSmoothedFrameRate > 0.0f ? std::min(1.0f / fSmoothedFrameRate, kfMaxStep) : kfMaxStep;
    float const fK = fTimeConstant > 0.00001f ? 20.0f / fTimeConstant : 2000000.0f;
    return std::exp(-fStep * fK);
}

void Tolva_FSFX_MotionBlur::Reset()
{
    m_bHistoryValid = false;
}

bool Tolva_FSFX_MotionBlur::Step(void const* pInstance, Params const& rxParams, Frame const& rxFrame)
{
    using namespace Tolva_FSFX_MotionBlur_Local;
    if (pInstance != m_pLastInstance)
    {
        m_pLastInstance = pInstance;
        m_bHistoryValid = false;
    }
    else if (m_bHistoryValid)
    {
        Tolva_AVector3 const xMoved = rxFrame.m_xPosition - m_xLastPosition;
        float const fDistance = std::sqrt(xMoved.x * xMoved.x + xMoved.y * xMoved.y + xMoved.z * xMoved.z);
        // A quaternion and its negative are the same orientation, hence the absolute value. For
        // unit quaternions a dot of 0.9 is a turn of about 52 degrees.
        if (std::fabs(rxFrame.m_xOrientation.Dot(m_xLastOrientation)) < kfCutDot || fDistance > kfCutDistance)
            m_bHistoryValid = false;
        m_xLastPosition = rxFrame.m_xPosition;
        m_xLastOrientation = rxFrame.m_xOrientation;
    }

    if (!m_bHistoryValid)
    {
        // Starting from the current view makes the blend below leave it practically unchanged, so
        // a restarted frame shows no probe movement and is not blurred.
        m_xHistoryView = rxFrame.m_xView;
        m_bHistoryValid = true;
    }
    float const fE = HistoryBlend(rxParams.m_fTimeConstant, rxFrame.m_fSmoothedFrameRate);
    // Blending element by element does not in general keep a pure rotation, so the history is used
    // only for forward transforms and is not inverted.
    for (int iRow = 0; iRow < 4; ++iRow)
        for (int iColumn = 0; iColumn < 4; ++iColumn)
            m_xHistoryView(iRow, iColumn) =
                fE * m_xHistoryView(iRow, iColumn) + (1.0f - fE) * rxFrame.m_xView(iRow, iColumn);

    Tolva_AMatrix4x4 xInverseView;
    rxFrame.m_xView.Invert(xInverseView);
    Tolva_AMatrix4x4 const xCurrent = rxFrame.m_xView * rxFrame.m_xProjection;
    Tolva_AMatrix4x4 const xHistory = m_xHistoryView * rxFrame.m_xProjection;
    // The probes lie on one plane in front of the camera; the default second depth of 0.8 puts it
    // at 3.2.
    float const fZ = 2.0f + 1.5f * rxParams.m_fDepth2;
    float const fH = rxFrame.m_fScreenHeight > 0.0f ? rxFrame.m_fScreenHeight : 1.0f;
    for (auto const& afProbe : kafProbes)
    {
        // Undoes the projection: scaling by the depth and the half-angle tangents makes the point
        // land on the probe's clip position.
        Tolva_AVector4 const xView(rxFrame.m_fTanHalfVerticalFOV * rxFrame.m_fAspect * fZ * afProbe[0],
                                   rxFrame.m_fTanHalfVerticalFOV * fZ * afProbe[1], fZ, 1.0f);
        Tolva_AVector4 const xWorld = xInverseView.Transform(xView);
        Tolva_AVector4 const xNow = Project(xWorld, xCurrent);
        Tolva_AVector4 const xThen = Project(xWorld, xHistory);
        float const fDx = (xNow.x - xThen.x) * 0.5f * rxFrame.m_fRenderWidth;
        float const fDy = (xNow.y - xThen.y) * 0.5f * rxFrame.m_fRenderHeight;
        float const fD = std::sqrt(fDx * fDx + fDy * fDy);
        // Solved for the distance this is fD > 0.0241 * fH, which is 26 pixels at a height of
        // 1080. One probe over the limit is enough.
        if (3.0f * (fD * 18.0f / fH - 0.15f) > 0.85f)
            return true;
    }
    return false;
}

// Fills all 72 floats: 8 of sizes, 48 for three matrices and 16 of depth, band and scale values.
// Sizes of zero or less are replaced by 1 so that the reciprocals stay finite.
void Tolva_FSFX_Component_SM30_MotionBlur::FillMainConstants(Tolva_FSFX_MotionBlur::Params const& rxParams,
                                                             Tolva_FSFX_MotionBlur::Frame const& rxFrame,
                                                             Tolva_AMatrix4x4 const& rxHistoryView, float fIntensity,
                                                             float (&afOut)[kuMainConstants])
{
    float const fM = rxFrame.m_fRenderWidth > 0.0f ? rxFrame.m_fRenderWidth : 1.0f;
    float const fN = rxFrame.m_fRenderHeight > 0.0f ? rxFrame.m_fRenderHeight : 1.0f;
    float const fH = rxFrame.m_fScreenHeight > 0.0f ? rxFrame.m_fScreenHeight : 1.0f;
    float const afHead[8] = {fM, fN, 1.0f / fM, 1.0f / fN, fM / 2.0f, fN / 2.0f, 2.0f / fM, 2.0f / fN};
    std::copy(afHead, afHead + 8, afOut);
    Tolva_AMatrix4x4 xInverseView;
    rxFrame.m_xView.Invert(xInverseView);
    Tolva_AMatrix4x4 const axMatrices[3] = {xInverseView, rxFrame.m_xView * rxFrame.m_xProjection,
                                            rxHistoryView * rxFrame.m_xProjection};
    // Written transposed, so four consecutive floats are one matrix column and a dot product with
    // a row vector gives one output component. Element (2, 1) of the second matrix lands at 8 + 16
    // + 4 + 2 = 30.
    for (int iMatrix = 0; iMatrix < 3; ++iMatrix)
        for (int iRow = 0; iRow < 4; ++iRow)
            for (int iColumn = 0; iColumn < 4; ++iColumn)
                afOut[8 + 16 * iMatrix + 4 * iRow + iColumn] = axMatrices[iMatrix](iColumn, iRow);
    float const fTanV = rxFrame.m_fTanHalfVerticalFOV;
    // Taking the minimum here and the absolute difference below makes the order of the two depths
    // irrelevant; the small addend keeps the range above zero when they are equal.
    float const fNear = std::min(rxParams.m_fDepth1, rxParams.m_fDepth2);
    float const fBand = 2.0f * fH / 9.0f;
    Tolva_AVector4 const xProjected = rxFrame.m_xProjection.Transform(Tolva_AVector4(0.0f, 0.0f, fNear, 1.0f));
    float const afTail[16] = {fTanV * rxFrame.m_fAspect,
                              fTanV,
                              4.0f / fM,
                              4.0f / fN,
                              fNear,
                              std::fabs(rxParams.m_fDepth1 - rxParams.m_fDepth2) + 0.00001f,
                              0.0f,
                              0.0f,
                              fM / fBand,
                              fN / fBand,
                              fBand / fM,
                              fBand / fN,
                              xProjected.w != 0.0f ? xProjected.z / xProjected.w : 0.0f,
                              fIntensity,
                              fH / 18.0f,
                              18.0f / fH};
    std::copy(afTail, afTail + 16, afOut + 56);
}
