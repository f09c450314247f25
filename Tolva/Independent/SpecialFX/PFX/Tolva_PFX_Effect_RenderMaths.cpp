/*
 * Turns a particle's state and its template into what drawing needs: colour, size, angle, texture
 * coordinates, quad corners or a mesh transform, and the draw request itself. The functions keep
 * no state, so the caller carries results from one to the next. Size comes before the texture
 * coordinates, which may rescale its width, and both come before the corners. The angle feeds the
 * axes and the rotated corners, and a colour must be filled in before it is lit and faded.
 * Variation comes from one random value per particle, put through different multipliers where
 * several results must differ.
 */
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Flags.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Particle_Source.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

#include <cmath>
#include <cstring>

namespace
{
namespace PF = Tolva_PFX_ParticleFlags;
constexpr float kfRenderMathsTwoPi = 6.28318530717958647692f;

// Floor rather than truncation keeps the result from going negative: -0.25 gives 0.75.
inline float RenderMaths_Frac(float f) { return f - std::floor(f); }

inline uint32_t RenderMaths_Bits(float f)
{
    // Copying the bytes reads the bits without breaking the aliasing rules, as a pointer cast
    // would.
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

inline Tolva_Vector_3 RenderMaths_Centre(Tolva_PFX_Particle const& rxParticle, bool bCameraRelative, Tolva_Vector_3 const& rxCamera)
{
    // Adding the camera to a relative position gives callers a world position in both modes.
    return bCameraRelative ? rxParticle.m_xPosition + rxCamera : rxParticle.m_xPosition;
}

// Corners c -/+ along +/- side, less the pivot's offset; tail replaces c on the back edge.
void RenderMaths_AlongSideCorners(Tolva_Vector_3 axCorners[4], Tolva_Vector_3 const& rxTail, Tolva_Vector_3 const& rxCentre,
                                  Tolva_Vector_3 const& rxAlong, Tolva_Vector_3 const& rxSide, Tolva_Vector_2 const& rxPivot)
{
    // The pivot counts in half extents, so 1 shifts the quad by half its length. The corner order
    // must match the texture coordinates: left top, right top, right bottom, left bottom.
    Tolva_Vector_3 const xPivot = rxAlong * rxPivot.x + rxSide * rxPivot.y;
    axCorners[0] = rxTail - rxAlong + rxSide - xPivot;
    axCorners[1] = rxCentre + rxAlong + rxSide - xPivot;
    axCorners[2] = rxCentre + rxAlong - rxSide - xPivot;
    axCorners[3] = rxTail - rxAlong - rxSide - xPivot;
}

// Fades by an unclamped ramp from the zero distance to the full one; 0 when they meet.
inline float RenderMaths_Fade(float fDistance, float fFull, float fZero)
{
    // Full 4 and zero 2 give 0.5 at distance 3. It also runs the other way: full 80 and zero 100
    // give 0.5 at distance 90.
    return fFull == fZero ? 0.0f : (fDistance - fZero) / (fFull - fZero);
}
} // namespace

void Tolva_PFX_Effect::RenderParticles(uint32_t uCount, Tolva_PFX_Particle_Template const& rxTemplate, float const afColour[3],
                                       int32_t iFirstVertex) const
{
    // Only -1 skips the draw. Another negative index goes on, and GetFlagsNumber then gets false
    // as its first argument.
    if (rxTemplate.GetTextureIndex() == -1)
        return;
    Tolva_PFX_ParticleDraw xDraw;
    xDraw.m_bHasTemplate = true;
    xDraw.m_uNumParticles = uCount;
    xDraw.m_iFirstVertex = iFirstVertex;
    xDraw.m_bVariant = (rxTemplate.m_uFlags & PF::kuFlat) != 0;
    xDraw.m_uTranslucencyMode = static_cast<uint32_t>(rxTemplate.m_xTexture.m_eTranslucencyMode);
    xDraw.m_iTextureIndex = rxTemplate.GetTextureIndex();
    // Takes everything from bit 12 up without a mask, so a flag set above the render type would
    // make the comparison below fail.
    uint32_t const uRenderType = static_cast<uint32_t>(GetFlags() >> 12);
    xDraw.m_uFlagsNumber = Tolva_PFX_RenderData::GetFlagsNumber(xDraw.m_iTextureIndex >= 0, rxTemplate.m_fSoftDepthFade,
                                                                uRenderType == Tolva_PFX_RenderData::kuSkyObjects, rxTemplate.m_uFlags);
    xDraw.m_bLit = (rxTemplate.m_uFlags & PF::kuLit) != 0;
    // Both lighting colours get the same values, so the choice between them makes no difference to
    // this draw.
    for (int i = 0; i < 3; ++i)
        xDraw.m_afLightingColour[i] = xDraw.m_afLightingColourNoSun[i] = afColour[i];
    Tolva_PFX_System::Platform_RenderParticles(xDraw);
}

void Tolva_PFX_Effect::GetInitialParticleColour(Tolva_PFX_Particle const& rxParticle, Tolva_PFX_Particle_Template const& rxTemplate,
                                                float afColour[4])
{
    // Gives the plain template colour at this age. CalculateParticleColour multiplies into its
    // array, so that array needs starting values such as these.
    Tolva_RGBA const xColour = rxTemplate.m_xColourGraph.GetValueAtTime_Discrete(rxParticle.m_fAge);
    afColour[0] = xColour.r;
    afColour[1] = xColour.g;
    afColour[2] = xColour.b;
    afColour[3] = xColour.a;
}

void Tolva_PFX_Effect::CalculateParticleColour(Tolva_PFX_Particle const& rxParticle, Tolva_PFX_Particle_Template const& rxTemplate,
                                               float const afLighting[3], float afColour[4], bool bCameraRelative,
                                               Tolva_Vector_3 const& rxCamera, float fFarScale, float fNearScale)
{
    if (rxParticle.m_fAge >= 1.0f)
    {
        // Alpha 0 hides a particle whose life is over; the other channels keep what the caller put
        // there.
        afColour[3] = 0.0f;
        return;
    }
    uint32_t const uFlags = rxTemplate.m_uFlags;
    // kuUnlitWithSun switches the lighting off only while there is an active sun. Without one, a
    // lit particle is still lit.
    if ((uFlags & PF::kuLit) && !((uFlags & PF::kuUnlitWithSun) && Tolva_CSM::GetActiveSun()))
        for (int i = 0; i < 3; ++i)
            afColour[i] *= afLighting[i];
    if (!(uFlags & (PF::kuNearFade | PF::kuFarFade)))
        return;
    float const fDistance = (RenderMaths_Centre(rxParticle, bCameraRelative, rxCamera) - rxCamera).Magnitude();
    // The ramp applies only nearer than the full distance, as beyond it the factor would pass 1.
    if ((uFlags & PF::kuNearFade) && fDistance * fNearScale < rxTemplate.m_fNearFadeFullDistance)
        afColour[3] *= RenderMaths_Fade(fDistance * fNearScale, rxTemplate.m_fNearFadeFullDistance, rxTemplate.m_fNearFadeZeroDistance);
    // The start distance acts as the full end and the cull distance as the zero end. Both fades
    // multiply, so one particle can be dimmed by the two together.
    if ((uFlags & PF::kuFarFade) && fDistance * fFarScale > rxTemplate.m_fFarFadeStartDistance)
        afColour[3] *= RenderMaths_Fade(fDistance * fFarScale, rxTemplate.m_fFarFadeStartDistance, rxTemplate.m_fFarCullDistance);
}

Tolva_Vector_2 Tolva_PFX_Effect::CalculateParticleSize(float fSizeScale, Tolva_PFX_Particle const& rxParticle,
                                                       Tolva_PFX_Particle_Template const& rxTemplate)
{
    float const s = (rxTemplate.m_uFlags & PF::kuSizeScale) ? fSizeScale : 1.0f;
    // Random 0.5 and randomness 0.4 scale the size by 0.8. Width and height share the factor, so
    // the proportions hold.
    float const fRandom = 1.0f - rxParticle.m_fRandom * rxTemplate.m_xSizeRandomnessGraph.GetValueAtTime_Discrete(rxParticle.m_fAge);
    return rxTemplate.m_xSizeGraph.GetValueAtTime_Discrete(rxParticle.m_fAge) * (s * fRandom);
}

float Tolva_PFX_Effect::CalculateParticleAngle(Tolva_PFX_Particle const& rxParticle, Tolva_PFX_Particle_Template const& rxTemplate)
{
    uint32_t const uFlags = rxTemplate.m_uFlags;
    // Blurred quads take their direction from the velocity, so they have no use for an angle.
    if ((uFlags & PF::kuBlurred) && !(uFlags & PF::kuFlat))
        return 0.0f;
    float const r = rxParticle.m_fRandom;
    // Without kuInitialAngle the start is spread over a full turn: random 0.25 gives a quarter
    // turn.
    float fStart = kfRenderMathsTwoPi * r;
    if (uFlags & PF::kuInitialAngle)
    {
        fStart = rxTemplate.m_fInitialAngle * (kfRenderMathsTwoPi / 360.0f);
        uint32_t const uSteps = rxTemplate.m_uAngleSteps;
        // Picks one of uSteps evenly spaced angles: 4 steps and random 0.6 cut 2.4 down to 2,
        // which adds half a turn.
        if (uSteps >= 2)
            fStart += std::trunc(r * static_cast<float>(uSteps)) * kfRenderMathsTwoPi / static_cast<float>(uSteps);
        // The offset runs from minus to plus the range. The factor 23 makes it vary within a
        // single step too: random 0.6 gives 13.8, fraction 0.8, and so 0.6 of the range.
        if (rxTemplate.m_fRandomAngleRange != 0.0f)
            fStart += rxTemplate.m_fRandomAngleRange * (kfRenderMathsTwoPi / 360.0f) * (2.0f * RenderMaths_Frac(23.0f * r) - 1.0f);
    }
    // The graph counts in whole turns, unlike the template's angles, which are in degrees.
    float fAngle = fStart + rxTemplate.m_xRotationGraph.GetValueAtTime_Discrete(rxParticle.m_fAge) * kfRenderMathsTwoPi;
    // The lowest bit of the random value acts as a coin toss, so the sign holds for as long as
    // that value does. The start angle is negated along with the rotation.
    if ((uFlags & PF::kuRandomNegate) && (RenderMaths_Bits(r) & 1u))
        fAngle = -fAngle;
    return fAngle;
}

void Tolva_PFX_Effect::CalculateParticleDimensions(Tolva_Matrix_3x3 const& rxM, Tolva_PFX_Particle const&,
                                                   Tolva_PFX_Particle_Template const& rxTemplate, Tolva_Vector_3 const& rxCameraRight,
                                                   Tolva_Vector_3 const& rxCameraUp, Tolva_Vector_3& rxRight, Tolva_Vector_3& rxUp,
                                                   float fAngle)
{
    // The first matching flag wins, so the order of the tests is their priority. With none set,
    // the quad takes the camera's own axes.
    uint32_t const uFlags = rxTemplate.m_uFlags;
    if (uFlags & PF::kuFlat)
    {
        // The two vectors stay at right angles and of unit length at any angle: 0 gives +X and +Y,
        // a quarter turn gives -Z and +X.
        float const s = std::sin(fAngle), c = std::cos(fAngle);
        rxRight = Tolva_Vector_3(c, 0.0f, -s);
        rxUp = Tolva_Vector_3(s * s, c, s * c);
    }
    else if (uFlags & PF::kuAxesYZ)
    {
        rxRight = rxM.GetColumn(1);
        rxUp = rxM.GetColumn(2);
    }
    else if (uFlags & PF::kuAxesXZ)
    {
        rxRight = rxM.GetColumn(0);
        rxUp = rxM.GetColumn(2);
    }
    else if (uFlags & PF::kuAxesXY)
    {
        rxRight = rxM.GetColumn(0);
        rxUp = rxM.GetColumn(1);
    }
    else if (uFlags & PF::kuCameraRightAxisZ)
    {
        rxRight = rxCameraRight;
        rxUp = rxM.GetColumn(2);
    }
    else if (uFlags & PF::kuCameraRightAxisY)
    {
        rxRight = rxCameraRight;
        rxUp = rxM.GetColumn(1);
    }
    else
    {
        rxRight = rxCameraRight;
        rxUp = rxCameraUp;
    }
}

uint32_t Tolva_PFX_Effect::GetEightDirectionRow(Tolva_Vector_3 const& rxVelocity, Tolva_Vector_3 const& rxFromCamera)
{
    float const fHv = std::sqrt(rxVelocity.x * rxVelocity.x + rxVelocity.z * rxVelocity.z);
    float const fHd = std::sqrt(rxFromCamera.x * rxFromCamera.x + rxFromCamera.z * rxFromCamera.z);
    // Without a horizontal part there is no heading to compare, so row 0 stands in.
    if (!(fHv > 0.0f) || !(fHd > 0.0f))
        return 0;
    float const fHeading = std::atan2(rxVelocity.x / fHv, rxVelocity.z / fHv);
    float const fView = std::atan2(rxFromCamera.x / fHd, rxFromCamera.z / fHd);
    // The extra pi / 8 is half a sector and centres each row on its direction. Motion straight
    // away from the camera gives row 0; motion towards it gives (pi + pi / 8) / (pi / 4) = 4.5, so
    // row 4.
    float m = std::fmod(fHeading + 0.3926991f - fView, kfRenderMathsTwoPi);
    if (m < 0.0f)
        m += kfRenderMathsTwoPi;
    // A tiny negative m can round to a full turn when 2 pi is added, which gives 8; the mask
    // brings that back to 0.
    return static_cast<uint32_t>(m / 0.7853982f) & 7u;
}

void Tolva_PFX_Effect::CalculateParticleTextureCoords(float aafA[4][2], float aafB[4][2], float& rfCrossfade,
                                                      Tolva_PFX_Particle const& rxParticle, Tolva_PFX_Particle_Template const& rxTemplate,
                                                      Tolva_Vector_2& rxSize, Tolva_Vector_3 const& rxCamera)
{
    Tolva_PFX_TextureInfo const& rxTexture = rxTemplate.m_xTexture;
    uint32_t const uOffset = rxTexture.m_bRandomStartFrame ? RenderMaths_Bits(rxParticle.m_fRandom) : 0u;
    Tolva_PFX_TextureFrame const* pxFirst = nullptr;
    Tolva_PFX_TextureFrame const* pxSecond = nullptr;
    rfCrossfade = 0.0f;
    rxTexture.GetTextureFrames(rxParticle.m_fAge, rxTemplate.m_fLifetime, rxParticle.m_fRandom, pxFirst, pxSecond, rfCrossfade, uOffset);
    Tolva_PFX_TextureFrame const xWhole{0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
    // A missing first frame becomes the whole texture and a missing second one repeats the first,
    // so a crossfade between them changes nothing.
    Tolva_PFX_TextureFrame xA = pxFirst ? *pxFirst : xWhole;
    Tolva_PFX_TextureFrame xB = pxSecond ? *pxSecond : xA;
    uint32_t const uFlags = rxTemplate.m_uFlags;
    // Taken before the flips, which can swap top and bottom and make it negative.
    float const fHeight = xA.m_fBottom - xA.m_fTop;
    // Changes the caller's size, so the corners must be built afterwards. A frame 0.5 wide and
    // 0.25 high doubles the width.
    if ((uFlags & PF::kuFrameAspect) && fHeight != 0.0f)
        rxSize.x *= (xA.m_fRight - xA.m_fLeft) / fHeight;
    if (uFlags & PF::kuEightDirections)
    {
        // The rows lie one frame height apart: height 0.125 and row 3 move both frames down by
        // 0.375.
        float const fMove = static_cast<float>(GetEightDirectionRow(rxParticle.m_xVelocity, rxParticle.m_xPosition - rxCamera)) * fHeight;
        for (Tolva_PFX_TextureFrame* px : {&xA, &xB})
        {
            px->m_fTop += fMove;
            px->m_fBottom += fMove;
        }
    }
    float const r = rxParticle.m_fRandom;
    for (Tolva_PFX_TextureFrame* px : {&xA, &xB})
    {
        // The overlapping ranges give four cases from one random value: no flip up to 0.25, V up
        // to 0.5, both up to 0.75, and U alone above. Both frames flip alike, so a crossfade does
        // not blend a mirrored image with a plain one.
        if ((uFlags & PF::kuFlipU) && r > 0.5f)
            std::swap(px->m_fLeft, px->m_fRight);
        if ((uFlags & PF::kuFlipV) && r > 0.25f && r <= 0.75f)
            std::swap(px->m_fTop, px->m_fBottom);
    }
    auto const Corners = [](Tolva_PFX_TextureFrame const& rx, float aaf[4][2]) {
        float const aafCorner[4][2] = {{rx.m_fLeft, rx.m_fTop}, {rx.m_fRight, rx.m_fTop}, {rx.m_fRight, rx.m_fBottom}, {rx.m_fLeft, rx.m_fBottom}};
        std::memcpy(aaf, aafCorner, sizeof aafCorner);
    };
    Corners(xA, aafA);
    Corners(xB, aafB);
}

void Tolva_PFX_Effect::CalculateParticlePosition_Rotated(Tolva_Vector_3 axCorners[4], Tolva_PFX_Particle const& rxParticle,
                                                         Tolva_PFX_Particle_Template const& rxTemplate, float fAngle,
                                                         Tolva_Vector_2 const& rxSize, Tolva_Vector_3 const& rxRight,
                                                         Tolva_Vector_3 const& rxUp, bool bCameraRelative, Tolva_Vector_3 const& rxCamera)
{
    Tolva_Vector_3 const c = RenderMaths_Centre(rxParticle, bCameraRelative, rxCamera);
    Tolva_Vector_2 const& rxPivot = rxTemplate.m_xPivot;
    if (rxTemplate.m_uFlags & PF::kuVelocityAligned)
    {
        Tolva_Vector_3 const u = rxParticle.m_xVelocity.GetNormalised();
        // Projects the direction of motion onto the plane of right and up, so the quad turns
        // within that plane and keeps its facing. fAngle plays no part here.
        Tolva_Vector_3 a = rxRight * u.Dot(rxRight) + rxUp * u.Dot(rxUp);
        a.Normalise();
        // With right on X and up on Y, n is -Z, and the side vector for motion along X is -Y. That
        // puts the corners in the same order as in the unaligned case.
        Tolva_Vector_3 const n = rxUp.Cross(rxRight);
        RenderMaths_AlongSideCorners(axCorners, c, c, a * rxSize.x, n.Cross(a) * rxSize.y, rxPivot);
        return;
    }
    // right (cos w x - sin h y) + up (sin w x + cos h y), gathered by x and y.
    float const s = std::sin(fAngle), co = std::cos(fAngle);
    // Size is a half extent: (2, 1) at angle 0 spans 4 along right and 2 along up.
    Tolva_Vector_3 const xAlongX = rxRight * (co * rxSize.x) + rxUp * (s * rxSize.x);
    Tolva_Vector_3 const xAlongY = rxUp * (co * rxSize.y) - rxRight * (s * rxSize.y);
    // A pivot x of 1 moves the quad back by its half width, so its right edge passes through the
    // particle's centre.
    Tolva_Vector_3 const xPivoted = c - xAlongX * rxPivot.x - xAlongY * rxPivot.y;
    axCorners[0] = xPivoted - xAlongX - xAlongY;
    axCorners[1] = xPivoted + xAlongX - xAlongY;
    axCorners[2] = xPivoted + xAlongX + xAlongY;
    axCorners[3] = xPivoted - xAlongX + xAlongY;
}

void Tolva_PFX_Effect::CalculateParticlePosition_Blurred(Tolva_Vector_3 axCorners[4], Tolva_PFX_Particle const& rxParticle,
                                                         Tolva_PFX_Particle_Template const& rxTemplate, Tolva_Vector_2 const& rxSize,
                                                         Tolva_Vector_3 const& rxView, bool bCameraRelative, Tolva_Vector_3 const& rxCamera,
                                                         float fTimeScale)
{
    uint32_t const uFlags = rxTemplate.m_uFlags;
    Tolva_Vector_3 const c = RenderMaths_Centre(rxParticle, bCameraRelative, rxCamera);
    float const k = (uFlags & PF::kuBlurTimeScale) ? fTimeScale : 1.0f;
    Tolva_Vector_3 const u = rxParticle.m_xVelocity.GetNormalised();
    // Lies across both the motion and the view, so the streak turns its broad side to the viewer.
    Tolva_Vector_3 const xSide = u.Cross(rxView).GetNormalised() * rxSize.y;
    if (uFlags & PF::kuVelocityBlur)
    {
        // Stretches equally to both sides of the centre: speed 10, blur time 0.2, k = 1 and size
        // 0.5 give a half length of 1 + 0.5.
        Tolva_Vector_3 const xAlong = rxParticle.m_xVelocity * (k * rxTemplate.m_fBlurTime * 0.5f) + u * rxSize.x;
        RenderMaths_AlongSideCorners(axCorners, c, c, xAlong, xSide, rxTemplate.m_xPivot);
        return;
    }
    float const fLifetime =
        Tolva_PFX_GetParticleLifetime(rxTemplate.m_fLifetime, rxTemplate.m_fRandomExtraLifetime, uFlags, rxParticle.m_fRandom);
    // The tail trails behind the particle by this much time. The cap at the time lived keeps a
    // young one from trailing back past its start: blur time 0.2 with age 0.05 of lifetime 2 gives
    // 0.1 at k = 1.
    float const t = k * std::fmin(rxTemplate.m_fBlurTime, rxParticle.m_fAge * fLifetime);
    RenderMaths_AlongSideCorners(axCorners, c - rxParticle.m_xVelocity * t, c, u * rxSize.x, xSide, rxTemplate.m_xPivot);
}

Tolva_Vector_2 Tolva_PFX_Effect::CalculateParticleAlphaRamp(Tolva_PFX_Particle const& rxParticle, Tolva_PFX_Particle_Template const& rxTemplate)
{
    if (!(rxTemplate.m_uFlags & PF::kuAlphaRamp))
        return Tolva_Vector_2(1.0f, 0.0f);
    Tolva_Vector_2 const xRamp = rxTemplate.m_xAlphaRampGraph.GetValueAtTime_Discrete(rxParticle.m_fAge);
    float const d = xRamp.y - xRamp.x;
    // The pair fits the form alpha * scale - offset: a ramp from 0.2 to 0.7 gives 2 and 0.4, which
    // takes 0.2 to 0 and 0.7 to 1. Ends that meet or cross give 0 for both, not a huge or negative
    // scale.
    float const fScale = d > 0.00002f ? 1.0f / d : 0.0f;
    return Tolva_Vector_2(fScale, xRamp.x * fScale);
}

void Tolva_PFX_Effect::CalculateMeshTransform(Tolva_PFX_Particle const& rxParticle, Tolva_PFX_Particle_Template const& rxTemplate,
                                              Tolva_Matrix_3x3 const& rxEffectOrientation, Tolva_Matrix_3x3& rxOut)
{
    float const r = rxParticle.m_fRandom;
    float const fAge = rxParticle.m_fAge;
    if (rxTemplate.m_uFlags & PF::kuVelocityAligned)
    {
        // This default stays when the velocity is zero, as there is then no direction to build an
        // orientation from.
        rxOut = Tolva_Matrix_3x3();
        if (rxParticle.m_xVelocity.MagnitudeSqd() > 0.0f)
            Tolva_Maths::OrientationFromDirection(rxOut, rxParticle.m_xVelocity);
    }
    else
    {
        Tolva_Vector_3 const g = rxTemplate.m_xMeshRotationGraph.GetValueAtTime_Discrete(fAge);
        // Scales the graph's turn down per particle: random 0.5 gives 14.5, fraction 0.5, and with
        // randomness 0.4 the factor is 0.8.
        float const e = 1.0f - RenderMaths_Frac(29.0f * r) * rxTemplate.m_xMeshRotationRandomnessGraph.GetValueAtTime_Discrete(fAge);
        // The factors 31, 37 and 41 give the axes different starting angles from one random value.
        // The graph then adds its turns, so 0.25 with e = 0.8 adds a fifth of a turn.
        rxOut = Tolva_PFX_Particle_Source::MakeRandomTurn(31.0f * r + kfRenderMathsTwoPi * g.x * e, 37.0f * r + kfRenderMathsTwoPi * g.y * e,
                                                          41.0f * r + kfRenderMathsTwoPi * g.z * e);
        if (rxTemplate.m_uMeshFlags & Tolva_PFX_Particle_Template::kuMeshFlagRelativeOrientation)
            rxOut = rxEffectOrientation * rxOut;
    }
    float const fScale = rxTemplate.m_xMeshScaleGraph.GetValueAtTime_Discrete(fAge) *
                         (1.0f - RenderMaths_Frac(23.0f * r) * rxTemplate.m_xMeshScaleRandomnessGraph.GetValueAtTime_Discrete(fAge));
    // Must come last, since both branches assign the whole matrix. One factor for every element
    // keeps the mesh's proportions.
    for (float& rf : rxOut.m)
        rf *= fScale;
}
