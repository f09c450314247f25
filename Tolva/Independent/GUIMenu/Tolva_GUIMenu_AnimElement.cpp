// The animation element: its record, model, camera and turn.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_AnimElement.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <cmath>

namespace Tolva_GUIMenu_AnimElement_Local
{
namespace
{
constexpr float kfAnimPi = 3.14159265f;
constexpr float kfAnimTwoPi = 6.2831853f;

// a + pi, wrapped into [-pi, pi).
float TurnStartHalf(float fAngle)
{
    // One pi is the half turn; the other shifts the range so that the remainder lands in [0, 2pi)
    // before pi is taken off again. An angle of 1 gives fmod(7.28, 6.28) = 1, then 1 - 3.14 =
    // -2.14, which is 1 + pi less a full turn.
    float fTurned = std::fmod(fAngle + kfAnimPi + kfAnimPi, kfAnimTwoPi);
    // fmod keeps the sign of its first argument, so an angle below -2pi comes out negative here.
    if (fTurned < 0.0f)
        fTurned += kfAnimTwoPi;
    fTurned -= kfAnimPi;
    // Adding 2pi to a tiny negative remainder can round to exactly 2pi, which leaves +pi. The
    // range excludes that end, so it becomes -pi.
    return fTurned >= kfAnimPi ? fTurned - kfAnimTwoPi : fTurned;
}

// The rectangle grown out to whole pixels.
Tolva_Bounding_Rectangle RoundedOutToPixels(Tolva_Bounding_Rectangle const& rxRect)
{
    // Both corners move outwards, so the size can depend on the position: x from 1 to 11 stays 10
    // wide, while x from 0.5 to 10.5 becomes 0 to 11.
    return Tolva_Bounding_Rectangle(std::floor(rxRect.x0), std::floor(rxRect.y0), std::ceil(rxRect.x1), std::ceil(rxRect.y1));
}

Tolva_Vector_2 RectSize(Tolva_Bounding_Rectangle const& rxRect) { return Tolva_Vector_2(rxRect.x1 - rxRect.x0, rxRect.y1 - rxRect.y0); }

// Stops at the first component that fails, when earlier ones may already be written; a caller that
// must keep its old values reads into locals.
bool ReadAnimVector(Tolva_RecordReader& rxIn, float& rfX, float& rfY, float& rfZ)
{
    return rxIn.Read(rfX) && rxIn.Read(rfY) && rxIn.Read(rfZ);
}
} // namespace
} // namespace Tolva_GUIMenu_AnimElement_Local

using namespace Tolva_GUIMenu_AnimElement_Local;

Tolva_GUIMenu_Element_Animation::Tolva_GUIMenu_Element_Animation()
    : Tolva_GUIMenu_Element_Base(kuType), m_pxCamera(std::make_unique<Tolva_CameraData>())
{
}

Tolva_GUIMenu_Element_Animation::~Tolva_GUIMenu_Element_Animation()
{
    // The mark is set by the first rebuild that has a skin, so an element that never had one skips
    // the hook. The skin instance and the camera still exist here, since members are destroyed
    // after this body.
    if (m_bPlatformSetUp)
        Platform_Destroy();
}

void Tolva_GUIMenu_Element_Animation::Render(unsigned int uRenderState) { Tolva_GUIMenu_Element_Base::Render(uRenderState); }

void Tolva_GUIMenu_Element_Animation::Render(unsigned int, Tolva_Bounding_Rectangle const& rxRect)
{
    if (m_uFlags & kuFlagRenderingDisabled)
        return;
    Tolva_Bounding_Rectangle const xRounded = RoundedOutToPixels(rxRect);
    Tolva_Vector_2 const xSize = RectSize(xRounded);
    // Only the size is compared: a box that moves by whole pixels is drawn at its new place
    // without a resize.
    if (xSize.x != m_xRenderSize.x || xSize.y != m_xRenderSize.y)
    {
        m_xRenderSize = xSize;
        Platform_Resize(m_xRenderSize);
    }
    Platform_Render(xRounded);
}

void Tolva_GUIMenu_Element_Animation::Update(float fDeltaTime)
{
    Tolva_GUIMenu_Element_Base::Update(fDeltaTime);
    // The rebuild comes before the turn because it puts the orientation back to the start pose;
    // this frame's turn is then added to that.
    if (m_bRenderDataDirty)
    {
        UpdateRenderData();
        m_bRenderDataDirty = false;
    }
    m_xCurrentOri.x += m_xTurnRates.x * fDeltaTime;
    m_xCurrentOri.y += m_xTurnRates.y * fDeltaTime;
    m_xCurrentOri.z += m_xTurnRates.z * fDeltaTime;
    // Without a skin the orientation still turns, but neither the model nor the platform is
    // touched.
    if (m_uSkinHash == 0)
        return;
    m_xSkin.SetNewPosAndOri(m_xModelPos, m_xCurrentOri.GetMatrix());
    if (Tolva_Animation* pxAnimation = m_xSkin.GetAnimation())
        pxAnimation->DeprecatedAnimationUpdate(-1.0f, true);
    // The platform gets the unrounded box size here, unlike in setup and drawing, which use whole
    // pixels.
    Platform_Update(RectSize(GetScaledWorldBounds()));
}

void Tolva_GUIMenu_Element_Animation::UpdateRenderData()
{
    // These steps run for skin hash 0 too, so that clearing the skin also reaches the skin
    // instance and ends a pending restart.
    m_xCurrentOri = m_xModelStartOri;
    m_xSkin.SetSkinAndAnimID(m_uSkinHash, m_uAnimID, m_iAnimFlags, 0.0f, Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
    m_bRestart = false;
    if (m_uSkinHash == 0)
        return;
    // Done once in the element's life. Later rebuilds keep the render size, which Render then
    // follows as the box changes.
    if (!m_bPlatformSetUp)
    {
        m_xRenderSize = RectSize(RoundedOutToPixels(GetScaledWorldBounds()));
        Platform_Setup(m_xRenderSize);
        m_bPlatformSetUp = true;
    }
    Tolva_CameraData& rxCamera = *m_pxCamera;
    rxCamera.SetPosition(m_xCameraPos);
    rxCamera.SetOrientation(m_xCameraOri);
    rxCamera.SetFarClip(kfFarClip);
    rxCamera.SetNearClip(kfNearClip);
    // The camera draws into a target of the render size: all of it.
    rxCamera.SetViewingArea(Tolva_ViewingArea());
    // The setters refuse an angle or aspect that is no number of use (a
    // divisor of 0, an empty box), leaving the last good view.
    float const fPhysical = Tolva_Camera::GetPhysicalScreenAspectRatio();
    if (m_fFOVDivisor == 0.0f || m_xRenderSize.y == 0.0f || fPhysical == 0.0f)
        return;
    float const fFOV = m_fFOV / m_fFOVDivisor;
    // Width over height, then divided by the physical screen ratio below: a 200 by 100 target on a
    // screen ratio of 1.6 passes 2 / 1.6 = 1.25.
    float const fAspect = m_bSquareAspect ? 1.0f : m_xRenderSize.x / m_xRenderSize.y;
    if (m_bVerticalFOV)
        rxCamera.SetVerticalFieldOfView(fFOV, fAspect / fPhysical);
    else
        rxCamera.SetHorizontalFieldOfView(fFOV, fAspect / fPhysical);
}

unsigned int Tolva_GUIMenu_Element_Animation::GetSkinID(unsigned int uIndex) const
{
    // Slot 0 answers the stored hash, which may be ahead of the model until the next update
    // rebuilds it. Other slots are asked of the live animation.
    if (uIndex == 0)
        return m_uSkinHash;
    Tolva_Animation const* pxAnimation = m_xSkin.GetAnimation();
    Tolva_Hierarchy_Skin const* pxSkin = pxAnimation ? pxAnimation->GetSkinSlot(uIndex) : nullptr;
    return pxSkin ? pxSkin->m_uNameHash : 0u;
}

void Tolva_GUIMenu_Element_Animation::SetSkin(unsigned int uSkinHash, unsigned int uSlot)
{
    // Slot 0 is part of the render data, so the change waits for the next update; any other slot
    // changes on the skin instance at once.
    if (uSlot == 0)
    {
        m_uSkinHash = uSkinHash;
        m_bRenderDataDirty = true;
        return;
    }
    m_xSkin.SetSkinID(uSkinHash, uSlot);
}

void Tolva_GUIMenu_Element_Animation::SetFrameValues(unsigned int uValue0, unsigned int uValue1)
{
    m_auFrameValues[0] = uValue0;
    m_auFrameValues[1] = uValue1;
    // The model starts again from its start pose on the next update.
    m_bRestart = true;
    m_bRenderDataDirty = true;
}

// Takes over the recorded fields and lets the next update build this element's own model from
// them. The running orientation, the frame values and the skins in other slots are not taken.
void Tolva_GUIMenu_Element_Animation::Copy(Tolva_GUIMenu_Root const* pxSource)
{
    Tolva_GUIMenu_Element_Base::Copy(pxSource);
    // A source of another type has given its base part by now and has nothing more to offer.
    auto const* pxAnim = dynamic_cast<Tolva_GUIMenu_Element_Animation const*>(pxSource);
    if (!pxAnim || pxAnim == this)
        return;
    m_uSkinHash = pxAnim->m_uSkinHash;
    m_uAnimID = pxAnim->m_uAnimID;
    m_iAnimFlags = pxAnim->m_iAnimFlags;
    m_fFOV = pxAnim->m_fFOV;
    m_fFOVDivisor = pxAnim->m_fFOVDivisor;
    m_xCameraPos = pxAnim->m_xCameraPos;
    m_xModelStartOri = pxAnim->m_xModelStartOri;
    m_xModelPos = pxAnim->m_xModelPos;
    m_xCameraOri = pxAnim->m_xCameraOri;
    m_xTurnRates = pxAnim->m_xTurnRates;
    m_bVerticalFOV = pxAnim->m_bVerticalFOV;
    m_bSquareAspect = pxAnim->m_bSquareAspect;
    m_bRenderDataDirty = true;
}

bool Tolva_GUIMenu_Element_Animation::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion)
{
    // A version newer than this reader knows is refused before anything is read.
    if (uVersion > kuNewestVersion || !Tolva_GUIMenu_Element_Base::ReadFromChunkStream(rxIn, pxParent, uVersion))
        return false;
    return ReadAnimationFields(rxIn, uVersion) && ReadAllChildObjects(rxIn, this);
}

bool Tolva_GUIMenu_Element_Animation::ReadAnimationFields(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    // Read aside: a damaged record leaves the fields as they were.
    unsigned int uSkin = 0;
    unsigned int uAnim = 0;
    int iFlags = 1;
    float fFOV = 0.0f;
    float fDivisor = 0.0f;
    // Fields that older versions lack start from the element's present values, so an old record
    // leaves them unchanged when everything is stored below.
    Tolva_Vector_3 xCameraPos, xModelPos, xRates = m_xTurnRates;
    Tolva_Euler_3 xStart, xCameraOri = m_xCameraOri;
    xModelPos = m_xModelPos;
    bool bVertical = m_bVerticalFOV;
    bool bSquare = m_bSquareAspect;
    if (!rxIn.Read(uSkin))
        return false;
    // A version 0 record with skin 0 has neither value: its field of view follows the hash
    // directly.
    if ((uVersion >= 1 || uSkin != 0) && (!rxIn.Read(uAnim) || !rxIn.Read(iFlags)))
        return false;
    if (!rxIn.Read(fFOV) || !rxIn.Read(fDivisor) || !ReadAnimVector(rxIn, xCameraPos.x, xCameraPos.y, xCameraPos.z) ||
        !ReadAnimVector(rxIn, xStart.x, xStart.y, xStart.z))
        return false;
    // The version 5 block lies before the version 2 rates, so these checks must stay in stream
    // order and not in version order.
    if (uVersion >= 5 && (!ReadAnimVector(rxIn, xModelPos.x, xModelPos.y, xModelPos.z) ||
                          !ReadAnimVector(rxIn, xCameraOri.x, xCameraOri.y, xCameraOri.z)))
        return false;
    if (uVersion >= 2 && !ReadAnimVector(rxIn, xRates.x, xRates.y, xRates.z))
        return false;
    if (uVersion >= 3 && !rxIn.Skip(1))
        return false;
    if (uVersion >= 4 && (!rxIn.ReadBool(bVertical) || !rxIn.ReadBool(bSquare)))
        return false;
    if (uVersion < 5)
        xStart.y = TurnStartHalf(xStart.y);
    m_uSkinHash = uSkin;
    // The same test as for the read: when the two values were absent, the element keeps its own
    // and not the placeholders 0 and 1.
    if (uVersion >= 1 || uSkin != 0)
    {
        m_uAnimID = uAnim;
        m_iAnimFlags = iFlags;
    }
    m_fFOV = fFOV;
    m_fFOVDivisor = fDivisor;
    m_xCameraPos = xCameraPos;
    m_xModelStartOri = xStart;
    m_xModelPos = xModelPos;
    m_xCameraOri = xCameraOri;
    m_xTurnRates = xRates;
    m_bVerticalFOV = bVertical;
    m_bSquareAspect = bSquare;
    m_bRenderDataDirty = true;
    return rxIn.IsOk();
}

void Tolva_GUIMenu_Element_Animation::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const
{
    Tolva_GUIMenu_Element_Base::WriteToChunkStream(rxStream, szName);
    // The order must match ReadAnimationFields at the newest version, where the animation id and
    // flags are present even for skin 0.
    rxStream << m_uSkinHash << m_uAnimID << m_iAnimFlags << m_fFOV << m_fFOVDivisor;
    rxStream << m_xCameraPos.x << m_xCameraPos.y << m_xCameraPos.z;
    rxStream << m_xModelStartOri.x << m_xModelStartOri.y << m_xModelStartOri.z;
    rxStream << m_xModelPos.x << m_xModelPos.y << m_xModelPos.z;
    rxStream << m_xCameraOri.x << m_xCameraOri.y << m_xCameraOri.z;
    rxStream << m_xTurnRates.x << m_xTurnRates.y << m_xTurnRates.z;
    // The zero byte fills the place that the reader skips from version 3 on.
    rxStream << static_cast<unsigned char>(0) << m_bVerticalFOV << m_bSquareAspect;
    WriteAllChildObjects(rxStream);
}
