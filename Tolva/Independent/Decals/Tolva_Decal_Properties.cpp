/*
 * Packs decal requests into a few bits and turns them, with a hit position and a surface direction
 * or matrix, into a placed decal. The constructors that take properties copy position and scale,
 * resolve the template, then set the orientation; a null template is how failure shows. A set's
 * random rotation is drawn when its properties are constructed, so it travels with the record,
 * while a template's random turn is drawn at placement. Unpack has to read the same widths in the
 * same order as Pack writes them.
 */
#include "Tolva/Independent/Decals/Tolva_Decal_Properties.h"

#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"
#include "Tolva/Independent/Decals/Tolva_Decal_System.h"

#include <cmath>

namespace
{
constexpr float kfDecalPropsTwoPi = 6.2831855f;

unsigned int DecalProps_ScaleToByte(float fScale)
{
    // 0 and 255 are kept for the two ends, with 254 steps numbered from 1 between them: 2.0 gives
    // 50.8 + 1 = 51.8, cut to 51. NaN would pass both tests and reach the cast, so Pack replaces
    // it beforehand.
    if (fScale <= 0.0f)
        return 0u;
    if (fScale >= 10.0f)
        return 255u;
    return static_cast<unsigned int>(fScale / 10.0f * 254.0f + 1.0f);
}

float DecalProps_ByteToScale(unsigned int uQ)
{
    if (uQ == 0u)
        return 0.0f;
    if (uQ >= 255u)
        return 10.0f;
    // Taking off 0.5 lands in the middle of the step, which limits the error to half a step, about
    // 0.02: 51 gives 50.5 / 254 * 10, about 1.988.
    return (static_cast<float>(uQ) - 0.5f) / 254.0f * 10.0f;
}
} // namespace

bool Tolva_Decal_Properties_Base::IsFinite() const
{
    return std::isfinite(m_fScale) && std::isfinite(m_fRotation);
}

void Tolva_Decal_Properties_Base::Pack(Tolva_BitPacker& rxOut) const
{
    float const fScale = std::isfinite(m_fScale) ? m_fScale : 1.0f;
    if (fScale >= 0.99f && fScale <= 1.01f)
        rxOut.Pack(0u, 1);
    else
    {
        rxOut.Pack(1u, 1);
        rxOut.Pack(DecalProps_ScaleToByte(fScale), 8);
    }
    // fmod keeps the sign of its input, so -1.5708 stays negative and gains a turn to become
    // 4.7124. Whole turns come out as 0 and take the one-bit form below.
    float fRotation = std::isfinite(m_fRotation) ? std::fmod(m_fRotation, kfDecalPropsTwoPi) : 0.0f;
    if (fRotation < 0.0f)
        fRotation += kfDecalPropsTwoPi;
    if (fRotation == 0.0f)
    {
        rxOut.Pack(0u, 1);
        return;
    }
    rxOut.Pack(1u, 1);
    // A quarter turn gives 63.5 + 1 = 64.5, cut to 64, which Unpack reads as 63.5 / 254, a quarter
    // again. A tiny negative angle can round to a full turn in the addition above, which gives
    // 255.
    unsigned int const uQ = static_cast<unsigned int>(fRotation / kfDecalPropsTwoPi * 254.0f + 1.0f);
    rxOut.Pack(uQ > 255u ? 255u : uQ, 8);
}

void Tolva_Decal_Properties_Base::Unpack(Tolva_BitUnpacker& rxIn)
{
    // The byte is read only when the flag bit is 1; reading it regardless would shift the fields
    // that follow.
    m_fScale = rxIn.Unpack(1) ? DecalProps_ByteToScale(rxIn.Unpack(8)) : 1.0f;
    if (!rxIn.Unpack(1))
    {
        m_fRotation = 0.0f;
        return;
    }
    unsigned int const uQ = rxIn.Unpack(8);
    m_fRotation = uQ == 0u ? 0.0f
                  : uQ > 254u ? kfDecalPropsTwoPi
                             : (static_cast<float>(uQ) - 0.5f) / 254.0f * kfDecalPropsTwoPi;
}

Tolva_DecalSet_Properties::Tolva_DecalSet_Properties(uint32_t uSetHash, int iIndex, float fScale, float fRotation,
                                                     uint32_t uMaterialHash)
    : Tolva_Decal_Properties_Base(fScale, fRotation, uMaterialHash), m_uSetHash(uSetHash), m_iIndex(iIndex)
{
    // An unknown set leaves the given rotation in place. Unpack assigns the fields directly, so a
    // received record keeps the sender's angle instead of drawing a new one.
    if (Tolva_DecalManager_DecalSet const* const pxSet = Tolva_Decal_Manager::GetDecalSet(uSetHash))
        m_fRotation = pxSet->CalculateRotation(fRotation);
}

void Tolva_DecalSet_Properties::Pack(Tolva_BitPacker& rxOut) const
{
    rxOut.Pack(m_uSetHash, 32);
    // Seven bits hold 0 to 127. An index of -1 goes out and comes back as 127, which still means a
    // random pick for a set of up to 127 decals; the pick itself happens when the template is
    // resolved.
    rxOut.Pack(static_cast<unsigned int>(m_iIndex) & 0x7Fu, 7);
    Tolva_Decal_Properties_Base::Pack(rxOut);
}

void Tolva_DecalSet_Properties::Unpack(Tolva_BitUnpacker& rxIn)
{
    m_uSetHash = rxIn.Unpack(32);
    m_iIndex = static_cast<int>(rxIn.Unpack(7));
    Tolva_Decal_Properties_Base::Unpack(rxIn);
}

void Tolva_DecalTemplateID_Properties::Pack(Tolva_BitPacker& rxOut) const
{
    rxOut.Pack(m_uTemplateID, 32);
    Tolva_Decal_Properties_Base::Pack(rxOut);
}

void Tolva_DecalTemplateID_Properties::Unpack(Tolva_BitUnpacker& rxIn)
{
    m_uTemplateID = rxIn.Unpack(32);
    Tolva_Decal_Properties_Base::Unpack(rxIn);
}

Tolva_Decal_Template const* Tolva_Decal_CreationParams::InitialiseDecalTemplate(Tolva_DecalSet_Properties const& rxProperties)
{
    Tolva_DecalManager_DecalSet const* const pxSet = Tolva_Decal_Manager::GetDecalSet(rxProperties.m_uSetHash);
    if (!pxSet)
        return nullptr;
    // An index outside the set draws from the generator on each call, so resolving the same
    // properties twice can give two different templates.
    return Tolva_Decal_System::Project_GetDecalTemplate(static_cast<uint32_t>(pxSet->GetDecalTemplateID(rxProperties.m_iIndex)));
}

Tolva_Decal_Template const* Tolva_Decal_CreationParams::InitialiseDecalTemplate(
    Tolva_DecalTemplateID_Properties const& rxProperties)
{
    return Tolva_Decal_System::Project_GetDecalTemplate(rxProperties.m_uTemplateID);
}

void Tolva_Decal_CreationParams::CopyBase(Tolva_Vector_3 const& rxPosition, Tolva_Decal_Properties_Base const& rxProperties)
{
    // Rotation is left out because it ends up in the orientation. A non-finite scale is still
    // copied; the null template marks that case.
    m_xPosition = rxPosition;
    m_fScale = rxProperties.m_fScale;
    m_uMaterialHash = rxProperties.m_uMaterialHash;
}

void Tolva_Decal_CreationParams::PlaceFromNormal(Tolva_Decal_Template const* pxTemplate, Tolva_Vector_3 const& rxNormal,
                                                 Tolva_Decal_Properties_Base const& rxProperties)
{
    m_pxTemplate = rxProperties.IsFinite() ? pxTemplate : nullptr;
    if (m_pxTemplate)
        InitialiseOrientation(m_pxTemplate, rxNormal, rxProperties);
}

void Tolva_Decal_CreationParams::PlaceFromTop(Tolva_Decal_Template const* pxTemplate, Tolva_Vector_3 const& rxNormal,
                                              Tolva_Vector_3 const& rxTop, Tolva_Decal_Properties_Base const& rxProperties)
{
    m_pxTemplate = rxProperties.IsFinite() ? pxTemplate : nullptr;
    // With no usable orientation, such as a top parallel to the normal, the template is cleared so
    // that the decal counts as unplaced.
    if (m_pxTemplate && !InitialiseOrientation(m_pxTemplate, rxNormal, rxTop, rxProperties))
        m_pxTemplate = nullptr;
}

void Tolva_Decal_CreationParams::PlaceFromMatrix(Tolva_Decal_Template const* pxTemplate,
                                                 Tolva_Matrix_3x3 const& rxOrientation,
                                                 Tolva_Decal_Properties_Base const& rxProperties)
{
    m_pxTemplate = rxProperties.IsFinite() ? pxTemplate : nullptr;
    // The matrix is taken as it stands: neither m_fRotation nor the random-rotation flag turns it,
    // though a non-finite m_fRotation still clears the template.
    m_xOrientation = rxOrientation;
}

// One expansion defines three constructors for a properties type. Overload resolution picks the
// matching InitialiseDecalTemplate, so a new type needs its own overload too.
#define TOLVA_DECAL_PARAMS_FAMILY(PropsType)                                                                            \
    Tolva_Decal_CreationParams::Tolva_Decal_CreationParams(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal, \
                                                           PropsType const& rxProperties)                                \
    {                                                                                                                   \
        CopyBase(rxPosition, rxProperties);                                                                             \
        PlaceFromNormal(InitialiseDecalTemplate(rxProperties), rxNormal, rxProperties);                                 \
    }                                                                                                                   \
    Tolva_Decal_CreationParams::Tolva_Decal_CreationParams(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal, \
                                                           Tolva_Vector_3 const& rxTop, PropsType const& rxProperties)   \
    {                                                                                                                   \
        CopyBase(rxPosition, rxProperties);                                                                             \
        PlaceFromTop(InitialiseDecalTemplate(rxProperties), rxNormal, rxTop, rxProperties);                             \
    }                                                                                                                   \
    Tolva_Decal_CreationParams::Tolva_Decal_CreationParams(Tolva_Vector_3 const& rxPosition,                            \
                                                           Tolva_Matrix_3x3 const& rxOrientation,                       \
                                                           PropsType const& rxProperties)                                \
    {                                                                                                                   \
        CopyBase(rxPosition, rxProperties);                                                                             \
        PlaceFromMatrix(InitialiseDecalTemplate(rxProperties), rxOrientation, rxProperties);                            \
    }

TOLVA_DECAL_PARAMS_FAMILY(Tolva_DecalSet_Properties)
TOLVA_DECAL_PARAMS_FAMILY(Tolva_DecalTemplateID_Properties)
TOLVA_DECAL_PARAMS_FAMILY(Tolva_DecalTemplate_Properties)
#undef TOLVA_DECAL_PARAMS_FAMILY

Tolva_Decal_CreationParams::Tolva_Decal_CreationParams(Tolva_Vector_3 const& rxPosition,
                                                       Tolva_Matrix_3x3 const& rxOrientation,
                                                       Tolva_Decal_Template const* pxTemplate)
    : m_pxTemplate(pxTemplate), m_xPosition(rxPosition), m_xOrientation(rxOrientation)
{
}

bool Tolva_Decal_CreationParams::InitialiseOrientation(Tolva_Decal_Template const* pxTemplate,
                                                       Tolva_Vector_3 const& rxNormal,
                                                       Tolva_Decal_Properties_Base const& rxProperties)
{
    Tolva_Maths::OrientationFromDirection(m_xOrientation, rxNormal);
    // The normal goes on unscaled, so it must already have unit length for the turn to be a pure
    // rotation.
    UpdateOrientation(pxTemplate, rxProperties, rxNormal);
    return true;
}

bool Tolva_Decal_CreationParams::InitialiseOrientation(Tolva_Decal_Template const* pxTemplate,
                                                       Tolva_Vector_3 const& rxNormal, Tolva_Vector_3 const& rxTop,
                                                       Tolva_Decal_Properties_Base const& rxProperties)
{
    // The negated comparison rejects NaN along with 0, before the length is used to normalise.
    if (!(rxNormal.MagnitudeSqd() > 0.0f))
        return false;
    Tolva_Vector_3 xNormal = rxNormal;
    xNormal.Normalise();
    // Top (0,1,0) and normal (0,0,1) give X (1,0,0) and then Y (0,1,0). A slanted top is allowed:
    // Y is its part at right angles to the normal, scaled to unit length.
    Tolva_Vector_3 xX = rxTop.Cross(xNormal);
    if (!(xX.MagnitudeSqd() > 0.0f))
        return false;
    xX.Normalise();
    Tolva_Vector_3 const xY = xNormal.Cross(xX);
    m_xOrientation = Tolva_Matrix_3x3::FromColumns(xX, xY, xNormal);
    UpdateOrientation(pxTemplate, rxProperties, xNormal);
    return true;
}

void Tolva_Decal_CreationParams::UpdateOrientation(Tolva_Decal_Template const* pxTemplate,
                                                   Tolva_Decal_Properties_Base const& rxProperties,
                                                   Tolva_Vector_3 const& rxNormal)
{
    float fAngle = rxProperties.m_fRotation;
    if (pxTemplate && (pxTemplate->m_uFlags & Tolva_Decal_Template::kuFlagRandomRotation))
        fAngle = Tolva_Random::s_xSharedGenerator.GetUnitFloat() * kfDecalPropsTwoPi;
    if (fAngle == 0.0f || !std::isfinite(fAngle))
        return;
    // A quaternion takes the half angle: a quarter turn gives a sine and cosine of about 0.7071.
    float const fSin = std::sin(fAngle * 0.5f);
    Tolva_Quat const xTurn(rxNormal.x * fSin, rxNormal.y * fSin, rxNormal.z * fSin, std::cos(fAngle * 0.5f));
    Tolva_Matrix_3x3 xRotation;
    xTurn.ToMatrix(xRotation);
    // Multiplying from the left turns the columns about the normal in world space; the reverse
    // order would read the axis in the decal's own space.
    m_xOrientation = xRotation * m_xOrientation;
}
