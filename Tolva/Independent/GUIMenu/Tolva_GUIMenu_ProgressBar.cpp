/*
 * Turns a value between a minimum and a maximum into a fraction, and draws chosen child images cut
 * to that fraction or swept as a pie. Update refreshes the three sources from their console
 * variables or commands, then ClampCurrentValueAndUpdateBarPos derives the fraction or starts the
 * spin used for values out of range. Render matches children to the overlay slots by image id and
 * draws each match with a temporary rectangle and texture area; the spin position advances there,
 * not in Update. Notifications set, step or report the value, in hundredths. Slots refer to child
 * images, so the children must exist before slots are filled, both when reading and when copying.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ProgressBar.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Rendering/Tolva_Overlay_CircularProgress.h"

#include <cmath>
#include <cstdio>

namespace Tolva_GUIMenu_ProgressBar_Local
{
namespace
{
using Notify = Tolva_Message_GUIMenu_Notify;
using Source = Tolva_GUIMenu_ProgressBar_ValueVarOrCmd;
using Overlay = Tolva_GUIMenu_ProgressBar_Overlay_Info;

constexpr float kfBarTwoPi = 6.28318530718f;
constexpr unsigned int kuListBoxEntryType = 2011;
// Object flag: announce the fraction when the page closes.
constexpr unsigned int kuBarAnnounceOnDeInit = 0x80;

// The last number a value command printed.
float g_fProgressBarConsoleOutput = 0.0f;
// Cleared before a command runs and set by ConsoleOutput, so a command that prints no number can
// be told from one that prints the old value.
bool g_bProgressBarOutputIsNumber = false;

// Truncates, so 0.756 gives 75. The step through int matters because converting a negative float
// straight to unsigned is undefined in C++.
unsigned int Percent(float fValue) { return static_cast<unsigned int>(static_cast<int>(fValue * 100.0f)); }
} // namespace
} // namespace Tolva_GUIMenu_ProgressBar_Local

using namespace Tolva_GUIMenu_ProgressBar_Local;

// Derives the kind from which name is set, for records that do not store it. A variable wins over
// a command when both are named.
void Source::UpdateUseVarOrCmd()
{
    uKind = xVariable.m_uNameHash ? kuVariable : xCommand.m_uNameHash ? kuCommand : kuConstant;
}

bool Source::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uUnused = 0;
    unsigned int uReadKind = 0;
    float fReadValue = 0.0f;
    if (!rxIn.Read(uUnused) || !rxIn.Read(uReadKind) || !rxIn.Read(fReadValue) || uReadKind > kuCommand)
        return false;
    if ((uReadKind == kuVariable && !xVariable.ReadFromChunkStream(rxIn)) ||
        (uReadKind == kuCommand && !xCommand.ReadFromChunkStream(rxIn)))
        return false;
    // The kind is set once its variable or command has been read, so a failed read does not switch
    // the source over. A value that is not finite leaves the previous one in place.
    uKind = uReadKind;
    if (std::isfinite(fReadValue))
        fValue = fReadValue;
    return true;
}

void Source::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The leading 0 fills the word that the reader discards. After the value comes the body of the
    // current kind alone, which is how the reader knows what to expect.
    rxStream << 0u << uKind << fValue;
    if (uKind == kuVariable)
        xVariable.WriteToChunkStream(rxStream);
    else if (uKind == kuCommand)
        xCommand.WriteToChunkStream(rxStream);
}

void Source::Copy(Source const& rxOther)
{
    uKind = rxOther.uKind;
    fValue = rxOther.fValue;
    xVariable.Copy(&rxOther.xVariable);
    xCommand.Copy(&rxOther.xCommand);
}

// Leaves the slot's movement, flags and start angle alone, so a filled slot can be refreshed from
// its image without losing its set-up.
void Overlay::CopyFromElementImage(Tolva_GUIMenu_Element_Image const& rxImage)
{
    uImageID = rxImage.GetID();
    axImageUV[0] = rxImage.GetUV(0);
    axImageUV[1] = rxImage.GetUV(1);
}

// The nearest enclosing entry decides, even in nested list boxes; -1 means there is none.
int Tolva_GUIMenu_Widget_ProgressBar::GetListBoxEntryIndex(Tolva_GUIMenu_Root const& rxObject)
{
    // The entry holding the object, by its place in its list box's entries.
    for (Tolva_GUIMenu_Root const* pxAbove = rxObject.GetParent(); pxAbove; pxAbove = pxAbove->GetParent())
        if (pxAbove->GetType() == Tolva_GUIMenu_Widget_ListBoxEntry::kuType)
        {
            auto const* pxEntry = dynamic_cast<Tolva_GUIMenu_Widget_ListBoxEntry const*>(pxAbove);
            return pxEntry ? pxEntry->GetIndexInList() : -1;
        }
    return -1;
}

// Receives a command's printed text with no bar to refer to, so the result goes through the two
// variables at the top. When several numbers are printed the last one wins, and other text changes
// nothing.
void Tolva_GUIMenu_Widget_ProgressBar::ConsoleOutput(char const* szText)
{
    float fRead = 0.0f;
    if (szText && Tolva_StringUtil::GetFloatValue(szText, &fRead) && std::isfinite(fRead))
    {
        g_fProgressBarConsoleOutput = fRead;
        g_bProgressBarOutputIsNumber = true;
    }
}

void Tolva_GUIMenu_Widget_ProgressBar::ProgressBarPopulationCallback(char const* szText)
{
    auto* pxBar = dynamic_cast<Tolva_GUIMenu_Widget_ProgressBar*>(GetPopulationObject());
    if (!pxBar)
        return;
    float fRead = pxBar->m_fFraction;
    // Text that does not read as a finite number keeps the current value.
    if (szText && *szText && (!Tolva_StringUtil::GetFloatValue(szText, &fRead) || !std::isfinite(fRead)))
        fRead = pxBar->m_xValue.fValue;
    pxBar->m_xValue.fValue = fRead;
    pxBar->ClampCurrentValueAndUpdateBarPos();
}

// Refreshes one source in place. A constant is left as it is, and a variable or command that
// yields no usable number keeps the last value, so the bar holds its position.
void Tolva_GUIMenu_Widget_ProgressBar::UpdateFromVarOrCmd(Source& rxSource)
{
    if (rxSource.uKind == Source::kuCommand)
    {
        char acArgument[16];
        char const* szArgument = nullptr; // the command's own argument
        // The entry's index is passed when the command has no argument of its own and the bar's
        // direct parent is a list box entry. The bar in the entry with index 2 then runs the
        // command with "2", so one command can serve a whole list.
        int const iEntry = !rxSource.xCommand.m_xArgument.empty() || !GetParent() || GetParent()->GetType() != kuListBoxEntryType ? -1 : GetListBoxEntryIndex(*this);
        if (iEntry >= 0)
        {
            std::snprintf(acArgument, sizeof acArgument, "%d", iEntry);
            szArgument = acArgument;
        }
        // Both variables are shared by all bars and by the three sources of one bar, so they are
        // reset here; otherwise a result from an earlier command could be taken for this one's.
        g_fProgressBarConsoleOutput = rxSource.fValue;
        g_bProgressBarOutputIsNumber = false;
        if (rxSource.xCommand.Execute(szArgument, &ConsoleOutput) && g_bProgressBarOutputIsNumber)
            rxSource.fValue = g_fProgressBarConsoleOutput;
    }
    else if (rxSource.uKind == Source::kuVariable)
    {
        // The type has to be known before a getter can be chosen. While it stays unknown, the
        // lookup is tried again on each call.
        if (rxSource.xVariable.GetType() == Tolva_GUIMenu_ConsoleVar::kiTypeUnknown)
            rxSource.xVariable.Update();
        int iValue = 0;
        float fRead = 0.0f;
        if (rxSource.xVariable.GetType() == Tolva_GUIMenu_ConsoleVar::kiTypeInt && rxSource.xVariable.GetIntValue(iValue))
            rxSource.fValue = static_cast<float>(iValue);
        else if (rxSource.xVariable.GetType() == Tolva_GUIMenu_ConsoleVar::kiTypeFloat &&
                 rxSource.xVariable.GetFloatValue(fRead) && std::isfinite(fRead))
            rxSource.fValue = fRead;
    }
}

// Derives the fraction from the value and limits: 50 between 0 and 200 gives 0.25, or 0.75 when
// inverted. Out of range, the value is either pulled to the nearer limit or, with
// m_bSpinWhenOutOfRange, left as it is while the bar spins.
void Tolva_GUIMenu_Widget_ProgressBar::ClampCurrentValueAndUpdateBarPos()
{
    float& rfValue = m_xValue.fValue;
    float const fMin = m_xMinimum.fValue;
    float const fMax = m_xMaximum.fValue;
    bool const bBelow = rfValue < fMin;
    if (bBelow || rfValue > fMax)
    {
        if (m_bSpinWhenOutOfRange)
        {
            // The start is taken on entering the spin alone. This runs on every update, so setting
            // it each time would hold the spin at its starting place.
            if (!m_bSpinning)
                m_fSpinPosition = m_fFraction;
            m_bSpinning = true;
        }
        else
        {
            rfValue = bBelow ? fMin : fMax;
            m_fFraction = bBelow ? 0.0f : 1.0f;
            m_bSpinning = false;
        }
    }
    else
    {
        // A range of zero width shows an empty bar.
        float const fWidth = fMax - fMin;
        float const fFraction = fWidth > 0.0f ? (rfValue - fMin) / fWidth : 0.0f;
        m_fFraction = fFraction < 0.0f ? 0.0f : fFraction > 1.0f ? 1.0f : fFraction;
        m_bSpinning = false;
    }
    // Outside the spin the fraction has just been computed afresh, so it is inverted once. While
    // spinning it is not recomputed, and inverting it here would flip it back and forth on each
    // call.
    if (m_bInvert && !m_bSpinning)
        m_fFraction = 1.0f - m_fFraction;
}

// A minimum at or above the maximum is ignored, so order matters when moving the whole range: from
// 0..1 to 5..10, set the maximum first or use SetMinAndMaxValue. The fraction follows at the next
// clamp, not here.
void Tolva_GUIMenu_Widget_ProgressBar::SetMinimumValue(float fValue)
{
    if (std::isfinite(fValue) && fValue < m_xMaximum.fValue)
        m_xMinimum.fValue = fValue;
}

void Tolva_GUIMenu_Widget_ProgressBar::SetMaximumValue(float fValue)
{
    if (std::isfinite(fValue) && fValue > m_xMinimum.fValue)
        m_xMaximum.fValue = fValue;
}

// Accepts the limits in either order. Equal limits are allowed here, unlike in the single setters,
// and show an empty bar.
void Tolva_GUIMenu_Widget_ProgressBar::SetMinAndMaxValue(float fA, float fB)
{
    if (!std::isfinite(fA) || !std::isfinite(fB))
        return;
    m_xMinimum.fValue = fA < fB ? fA : fB;
    m_xMaximum.fValue = fA < fB ? fB : fA;
}

// A step wider than the range is ignored, so the limits must be in place before the step is set.
void Tolva_GUIMenu_Widget_ProgressBar::SetStepValue(float fStep)
{
    if (std::isfinite(fStep) && fStep <= m_xMaximum.fValue - m_xMinimum.fValue)
        m_fStep = fStep;
}

// A value that is not finite is dropped, but the clamp still runs and picks up changed limits. If
// the value comes from a variable or command, the next Update that reads a number replaces what
// was set here.
void Tolva_GUIMenu_Widget_ProgressBar::SetValue(float fValue)
{
    if (std::isfinite(fValue))
        m_xValue.fValue = fValue;
    ClampCurrentValueAndUpdateBarPos();
}

// Going through SetValue applies the limits: from 0.9 with a step of 0.25 and a maximum of 1, the
// value ends at 1, or the bar spins if that is enabled.
void Tolva_GUIMenu_Widget_ProgressBar::AddStep() { SetValue(m_xValue.fValue + m_fStep); }

void Tolva_GUIMenu_Widget_ProgressBar::SubstractStep() { SetValue(m_xValue.fValue - m_fStep); }

void Tolva_GUIMenu_Widget_ProgressBar::Update(float fDeltaTime)
{
    // The object base update also updates the children.
    Tolva_GUIMenu_Root::Update(fDeltaTime);
    // Clicked, roll-on and roll-off last until the next update, then settle into highlighted or
    // default.
    if (m_uState == eSTATE_CLICKED || m_uState == eSTATE_ROLL_ON)
        EnterState(eSTATE_HIGHLIGHTED);
    else if (m_uState == eSTATE_ROLL_OFF)
        EnterState(eSTATE_DEFAULT);
    // All three sources are refreshed before the clamp, so the fraction is not computed from a mix
    // of old and new numbers.
    UpdateFromVarOrCmd(m_xMinimum);
    UpdateFromVarOrCmd(m_xMaximum);
    UpdateFromVarOrCmd(m_xValue);
    ClampCurrentValueAndUpdateBarPos();
}

// An id of 0 marks an empty slot. Items of another type give null, so callers can use the result
// as an image after one test.
Tolva_GUIMenu_Element_Image* Tolva_GUIMenu_Widget_ProgressBar::SearchForOverlayContainerItem(unsigned int uID) const
{
    Tolva_GUIMenu_Root* pxObject = uID ? FindContainerObject(uID) : nullptr;
    if (!pxObject || pxObject->GetType() != Tolva_GUIMenu_Element_Image::kuType)
        return nullptr;
    return dynamic_cast<Tolva_GUIMenu_Element_Image*>(pxObject);
}

// The slot is reset before the image is looked up, so an id that matches no child image leaves it
// empty rather than half filled.
void Tolva_GUIMenu_Widget_ProgressBar::SetActiveOverlayImageData(unsigned int uSlot, unsigned int uImageID, unsigned int uMovement,
                                                                 unsigned int uFlags, float fStartAngle)
{
    if (uSlot >= kuSlotCount)
        return;
    Overlay& rxSlot = m_axOverlays[uSlot];
    rxSlot.Reset();
    Tolva_GUIMenu_Element_Image const* pxImage = SearchForOverlayContainerItem(uImageID);
    if (!pxImage)
        return;
    rxSlot.CopyFromElementImage(*pxImage);
    rxSlot.uMovement = uMovement;
    rxSlot.uOverlayFlags = uFlags;
    rxSlot.fStartAngle = std::isfinite(fStartAngle) ? fStartAngle : 0.0f;
}

void Tolva_GUIMenu_Widget_ProgressBar::UpdateActiveOverlayImageData()
{
    for (Overlay& rxSlot : m_axOverlays)
        if (Tolva_GUIMenu_Element_Image const* pxImage = SearchForOverlayContainerItem(rxSlot.uImageID))
            rxSlot.CopyFromElementImage(*pxImage);
}

Overlay Tolva_GUIMenu_Widget_ProgressBar::GetActiveOverlayImageData(unsigned int uSlot) const
{
    return uSlot < kuSlotCount ? m_axOverlays[uSlot] : Overlay();
}

Overlay* Tolva_GUIMenu_Widget_ProgressBar::GetActiveOverlayImageDataPtr(unsigned int uSlot)
{
    return uSlot < kuSlotCount ? &m_axOverlays[uSlot] : nullptr;
}

// The test on uID keeps a child with id 0 from matching the empty slots. If two slots name the
// same image, the first one is used.
int Tolva_GUIMenu_Widget_ProgressBar::IsImageOverlay(unsigned int uID) const
{
    for (unsigned int u = 0; uID && u < kuSlotCount; ++u)
        if (m_axOverlays[u].uImageID == uID)
            return static_cast<int>(u);
    return -1;
}

// Advances the spin by the frame time: radians for a pie, a share of the free travel from 0 to 1
// for the others. With a period of 2 seconds, a frame of 0.1 seconds adds 0.05 to a bar and about
// 0.314 to a pie. A period that is not above 0 leaves it standing still.
void Tolva_GUIMenu_Widget_ProgressBar::UpdateSpinPosition(unsigned int uSlot)
{
    if (!m_bSpinning || uSlot >= kuSlotCount || !(m_fSpinPeriod > 0.0f))
        return;
    float const fTime = Tolva_Timers::GetFrameTime();
    unsigned int const uMovement = m_axOverlays[uSlot].uMovement;
    if (m_axOverlays[uSlot].IsPie())
    {
        float const fStep = fTime * kfBarTwoPi / m_fSpinPeriod;
        m_fSpinPosition += uMovement == eAXIS_PIE_INCREASING ? fStep : -fStep;
        if (m_fSpinPosition > kfBarTwoPi)
            m_fSpinPosition -= kfBarTwoPi;
        if (m_fSpinPosition < -kfBarTwoPi)
            m_fSpinPosition += kfBarTwoPi;
    }
    else
    {
        m_fSpinPosition += fTime / m_fSpinPeriod;
        if (m_fSpinPosition > 1.0f)
            m_fSpinPosition -= 1.0f;
    }
}

// Computes the slot's cut rectangle and texture corners from the image's current bounds without
// changing the image, so those bounds must be the full, uncut ones.
void Tolva_GUIMenu_Widget_ProgressBar::UpdateProgressBarElementInfo(unsigned int uSlot, Tolva_GUIMenu_Element_Image const& rxImage)
{
    if (uSlot >= kuSlotCount)
        return;
    Overlay& rxSlot = m_axOverlays[uSlot];
    float const fSize = m_fSpinSize / 100.0f;
    float const fExtent = m_bSpinning ? fSize : m_fFraction;
    // The part of the image the spinning block does not cover. Scaling the position by it keeps
    // the block inside: at position 1 it ends exactly at the far edge.
    float const fRest = 1.0f - fSize;
    float const fPos = m_bSpinning ? m_fSpinPosition : 0.0f;
    Tolva_Bounding_Rectangle const xBounds = rxImage.GetScaledWorldBounds();
    float fL = xBounds.x0, fT = xBounds.y0, fR = xBounds.x1, fB = xBounds.y1;
    float const fH = fB - fT;
    float const fW = fR - fL;
    switch (rxSlot.uMovement)
    {
    case eAXIS_BOTTOM_UP:
        fB -= fRest * fH * fPos;
        fT = fB - fExtent * fH;
        break;
    case eAXIS_LEFT_RIGHT:
        // For an image from x 100 to 300, a fraction of 0.25 gives 100 to 150. Spinning with size
        // 20 at position 0.5, the left edge is 100 + 200 * 0.5 * 0.8 = 180 and the right edge 220.
        fL += fW * fPos * fRest;
        fR = fL + fW * fExtent;
        break;
    case eAXIS_TOP_DOWN:
        fT += fH * fPos * fRest;
        fB = fT + fH * fExtent;
        break;
    case eAXIS_RIGHT_LEFT:
        fR -= fRest * fW * fPos;
        fL = fR - fExtent * fW;
        break;
    default:
        break;
    }
    rxSlot.afRect[0] = fL;
    rxSlot.afRect[1] = fT;
    rxSlot.afRect[2] = fR;
    rxSlot.afRect[3] = fB;
    Tolva_GUIMenu_UV const xUV0 = rxImage.GetUV(0);
    Tolva_GUIMenu_UV const xUV1 = rxImage.GetUV(1);
    rxSlot.axWorkingUV[0] = xUV0;
    rxSlot.axWorkingUV[1] = xUV1;
    // Without the crop flag the whole texture is squeezed into the cut rectangle.
    if (!(rxSlot.uOverlayFlags & Overlay::kuFlagCropUVs))
        return;
    // The texture is cropped in the proportion the rectangle was cut.
    float const fDU = xUV1.u - xUV0.u;
    float const fDV = xUV1.v - xUV0.v;
    if (fW != 0.0f && (rxSlot.uMovement == eAXIS_LEFT_RIGHT || rxSlot.uMovement == eAXIS_RIGHT_LEFT))
    {
        // For that 180 to 220 block and a texture u from 0 to 1, the corners become 0.4 and 0.6.
        // The test on the width avoids a division by zero for an image with no area.
        rxSlot.axWorkingUV[0].u = xUV0.u + fDU * (fL - xBounds.x0) / fW;
        rxSlot.axWorkingUV[1].u = xUV0.u + fDU * (fR - xBounds.x0) / fW;
    }
    else if (fH != 0.0f && (rxSlot.uMovement == eAXIS_BOTTOM_UP || rxSlot.uMovement == eAXIS_TOP_DOWN))
    {
        rxSlot.axWorkingUV[0].v = xUV0.v + fDV * (fT - xBounds.y0) / fH;
        rxSlot.axWorkingUV[1].v = xUV0.v + fDV * (fB - xBounds.y0) / fH;
    }
}

// Does not check uSlot; the caller must have done so. It overwrites the image's own bounds and
// texture corners, which the caller has to save first.
void Tolva_GUIMenu_Widget_ProgressBar::ApplyOverlayInfoToImage(unsigned int uSlot, Tolva_GUIMenu_Element_Image& rxImage) const
{
    Overlay const& rxSlot = m_axOverlays[uSlot];
    rxImage.SetScaledWorldBounds(Tolva_Bounding_Rectangle(rxSlot.afRect[0], rxSlot.afRect[1], rxSlot.afRect[2], rxSlot.afRect[3]));
    rxImage.SetUV(0, rxSlot.axWorkingUV[0]);
    rxImage.SetUV(1, rxSlot.axWorkingUV[1]);
}

// Draws one slot's image. A pie goes through the circular renderer with a start and an end angle;
// the other movements change the image, draw it and put it back.
void Tolva_GUIMenu_Widget_ProgressBar::RenderImageOverlay(unsigned int uSlot, unsigned int uChild, unsigned int uFlags)
{
    auto* pxImage = dynamic_cast<Tolva_GUIMenu_Element_Image*>(GetContainerItem(uChild));
    if (!pxImage || uSlot >= kuSlotCount)
        return;
    Overlay const& rxSlot = m_axOverlays[uSlot];
    if (rxSlot.IsPie())
    {
        Tolva_Overlay_CircularProgress xProgress;
        if (m_bSpinning)
        {
            UpdateSpinPosition(uSlot);
            // The size is a percentage of a full turn, so 25 sweeps a quarter turn from the spin
            // position.
            xProgress.SetAngles(m_fSpinPosition, m_fSpinPosition + m_fSpinSize / 100.0f * kfBarTwoPi);
        }
        else if (m_fFraction <= 0.0f)
            return;
        else if (m_fFraction >= 1.0f)
        {
            // A full pie needs no sweep and is drawn as the plain image; an empty one has already
            // returned without drawing.
            pxImage->Render(uFlags);
            return;
        }
        else
        {
            float const fSweep = m_fFraction * kfBarTwoPi;
            float const fEnd = rxSlot.uMovement == eAXIS_PIE_INCREASING ? rxSlot.fStartAngle + fSweep : rxSlot.fStartAngle - fSweep;
            xProgress.SetAngles(rxSlot.fStartAngle, fEnd);
        }
        pxImage->Render_CircularProgress(uFlags, xProgress);
        return;
    }
    UpdateSpinPosition(uSlot);
    UpdateProgressBarElementInfo(uSlot, *pxImage);
    // Saved after the cut is computed and restored after drawing. If the cut stayed on the image,
    // the next frame would cut it again: at 0.25, a width of 200 would go to 50 and then 12.5.
    Tolva_Bounding_Rectangle const xSavedBounds = pxImage->GetScaledWorldBounds();
    Tolva_GUIMenu_UV const axSavedUV[2] = {pxImage->GetUV(0), pxImage->GetUV(1)};
    ApplyOverlayInfoToImage(uSlot, *pxImage);
    pxImage->Render(uFlags);
    pxImage->SetScaledWorldBounds(xSavedBounds);
    pxImage->SetUV(0, axSavedUV[0]);
    pxImage->SetUV(1, axSavedUV[1]);
}

void Tolva_GUIMenu_Widget_ProgressBar::Render(unsigned int uFlags)
{
    if (m_uFlags & kuFlagRenderingDisabled)
        return;
    for (unsigned int u = 0; u < GetNumContainerItems(); ++u)
    {
        Tolva_GUIMenu_Root* pxChild = m_apxChildren[u];
        // A child is drawn when its flags share a bit with the widget's current state, which lets
        // each state have its own images.
        if (!(pxChild->GetFlags() & m_uState))
            continue;
        int const iSlot = IsImageOverlay(pxChild->GetID());
        if (iSlot >= 0)
            RenderImageOverlay(static_cast<unsigned int>(iSlot), u, uFlags | m_uState);
        else
            pxChild->Render(uFlags | m_uState);
    }
}

void Tolva_GUIMenu_Widget_ProgressBar::Resize(Tolva_Bounding_Rectangle const& rxRect)
{
    Tolva_GUIMenu_Widget_Base::Resize(rxRect);
    // Comes after the base resize so that the slots take their texture corners from the images as
    // they then are.
    UpdateActiveOverlayImageData();
}

void Tolva_GUIMenu_Widget_ProgressBar::ApplyScalingFlagsToChildren()
{
    Tolva_GUIMenu_Widget_Base::ApplyScalingFlagsToChildren();
    // The slot images take the bar's own flags after the base has dealt with the children, so the
    // bar's setting is the one that stays on them.
    for (Overlay const& rxSlot : m_axOverlays)
        if (Tolva_GUIMenu_Element_Image* pxImage = SearchForOverlayContainerItem(rxSlot.uImageID))
            pxImage->SetScalingFlags(GetScalingFlags());
}

void Tolva_GUIMenu_Widget_ProgressBar::ApplyAnchoringFlagsToChildren()
{
    Tolva_GUIMenu_Widget_Base::ApplyAnchoringFlagsToChildren();
    for (Overlay const& rxSlot : m_axOverlays)
        if (Tolva_GUIMenu_Element_Image* pxImage = SearchForOverlayContainerItem(rxSlot.uImageID))
            pxImage->SetAnchoring(GetAnchoring(0), GetAnchoring(1));
}

// Ids belong to each bar's own items, so a slot's id cannot simply be copied. The source image is
// found by id, then this bar's counterpart by name hash, and the slot is filled with the
// counterpart's id. Slots without a counterpart keep what they had.
void Tolva_GUIMenu_Widget_ProgressBar::CopyOverlayInfo(Tolva_GUIMenu_Widget_ProgressBar const& rxSource)
{
    for (unsigned int u = 0; u < kuSlotCount; ++u)
    {
        Overlay const& rxFrom = rxSource.m_axOverlays[u];
        Tolva_GUIMenu_Root const* pxSourceImage = nullptr;
        for (unsigned int c = 0; rxFrom.uImageID && c < rxSource.GetNumContainerItems(); ++c)
            if (rxSource.GetContainerItem(c)->GetID() == rxFrom.uImageID)
                pxSourceImage = rxSource.GetContainerItem(c);
        Tolva_GUIMenu_Root const* pxMine = pxSourceImage ? FindContainerItemByLocalNameHash(pxSourceImage->GetNameHash(), true) : nullptr;
        if (pxMine)
            SetActiveOverlayImageData(u, pxMine->GetID(), rxFrom.uMovement, rxFrom.uOverlayFlags, rxFrom.fStartAngle);
    }
}

void Tolva_GUIMenu_Widget_ProgressBar::Copy(Tolva_GUIMenu_Root const* pxSource)
{
    Tolva_GUIMenu_Widget_Base::Copy(pxSource);
    auto const* pxBar = dynamic_cast<Tolva_GUIMenu_Widget_ProgressBar const*>(pxSource);
    if (!pxBar || pxBar == this)
        return;
    // The limits are copied before the step because SetStepValue checks it against the range. The
    // fraction and the running spin are not copied; the next Update works them out from the copied
    // sources.
    m_xMinimum.Copy(pxBar->m_xMinimum);
    m_xMaximum.Copy(pxBar->m_xMaximum);
    m_xValue.Copy(pxBar->m_xValue);
    SetStepValue(pxBar->m_fStep);
    m_bInvert = pxBar->m_bInvert;
    m_bSpinWhenOutOfRange = pxBar->m_bSpinWhenOutOfRange;
    m_fSpinPeriod = pxBar->m_fSpinPeriod;
    m_fSpinSize = pxBar->m_fSpinSize;
    CopyOverlayInfo(*pxBar);
}

// Sends the number in hundredths, so 0.5 travels as 50, matching the division by 100 in
// OnDataChange.
void Tolva_GUIMenu_Widget_ProgressBar::Announce(unsigned int uTarget, float fValue) const
{
    Tolva_GUIMenu_System::DispatchMessage(uTarget, GetID(), Notify::kuDataChange, kuType, Percent(fValue));
}

bool Tolva_GUIMenu_Widget_ProgressBar::OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    Tolva_GUIMenu_Widget_Base::OnInit(pxNotify);
    // Asks outside listeners for data once the base has initialised. The bar is the sender, which
    // is why the handlers below turn away messages carrying its own id.
    Tolva_GUIMenu_System::DispatchMessage(Notify::kuTargetExternal, GetID(), Notify::kuDataRequest, kuType, 0);
    return !pxNotify || pxNotify->uSenderID != GetID();
}

bool Tolva_GUIMenu_Widget_ProgressBar::OnDeInit(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    Tolva_GUIMenu_Widget_Base::OnDeInit(pxNotify);
    // With the flag set, what is sent is the fraction, after any inversion, whereas OnDataRequest
    // answers with the value itself.
    if (m_uFlags & kuBarAnnounceOnDeInit)
        Announce(Notify::kuTargetExternal, m_fFraction);
    return !pxNotify || pxNotify->uSenderID != GetID();
}

// Answers whoever asked, not the external target.
bool Tolva_GUIMenu_Widget_ProgressBar::OnDataRequest(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    if (!pxNotify || pxNotify->uSenderID == GetID())
        return false;
    Announce(pxNotify->uSenderID, m_xValue.fValue);
    return true;
}

bool Tolva_GUIMenu_Widget_ProgressBar::OnDataChange(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    if (!pxNotify || pxNotify->uSenderID == GetID())
        return false;
    if (pxNotify->uSenderType != kuType)
        return true;
    // The upper 16 bits of the type hold the sub-command. Setting takes hundredths, so 75 sets
    // 0.75, and then goes through the same clamp as any other value. Messages from other widget
    // types have already been accepted without effect.
    switch (pxNotify->uType >> 16)
    {
    case kuSubSetValue:
        SetValue(static_cast<float>(pxNotify->uValue) / 100.0f);
        break;
    case kuSubAskValue:
        Announce(pxNotify->uSenderID, m_xValue.fValue);
        break;
    case kuSubAddStep:
        AddStep();
        break;
    case kuSubSubtractStep:
        SubstractStep();
        break;
    default:
        break;
    }
    return true;
}

bool Tolva_GUIMenu_Widget_ProgressBar::OnRollIn(Tolva_Message_GUIMenu_Notify const*)
{
    // A passing state: the next Update turns it into highlighted, as it turns roll-off into
    // default.
    EnterState(eSTATE_ROLL_ON);
    return true;
}

bool Tolva_GUIMenu_Widget_ProgressBar::OnRollOut(Tolva_Message_GUIMenu_Notify const*)
{
    EnterState(eSTATE_ROLL_OFF);
    return true;
}

bool Tolva_GUIMenu_Widget_ProgressBar::OnEnable(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    // A missing notification counts as a value of 0.
    EnterEnableState(pxNotify ? pxNotify->uValue : 0);
    return true;
}

// Reads the limits, step and value, the maximum before the minimum. From version 5 each of the
// three is a full source; before that the limits are plain floats and the value has no stored
// number, just a variable from version 1 and a command from version 2.
bool Tolva_GUIMenu_Widget_ProgressBar::ReadSources(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    float fMax = m_xMaximum.fValue;
    float fMin = m_xMinimum.fValue;
    if (uVersion >= 5)
    {
        if (!m_xMaximum.ReadFromChunkStream(rxIn) || !m_xMinimum.ReadFromChunkStream(rxIn))
            return false;
    }
    else if (!rxIn.Read(fMax) || !rxIn.Read(fMin))
        return false;
    // Must come before SetStepValue, which would otherwise test the step against the old range.
    if (uVersion < 5)
        SetMinAndMaxValue(fMin, fMax);
    float fStep = 0.0f;
    if (!rxIn.Read(fStep))
        return false;
    SetStepValue(fStep);
    if (uVersion >= 5)
        return m_xValue.ReadFromChunkStream(rxIn);
    if ((uVersion >= 1 && !m_xValue.xVariable.ReadFromChunkStream(rxIn)) || (uVersion >= 2 && !m_xValue.xCommand.ReadFromChunkStream(rxIn)))
        return false;
    // These older records hold no kind, so it is derived from the names just read.
    m_xValue.UpdateUseVarOrCmd();
    return true;
}

// Later versions add fields: inversion from 3, a start angle per slot from 4 and the spin settings
// from 6. Older records leave the inversion and spin settings as they were and give each slot a
// start angle of 0.
bool Tolva_GUIMenu_Widget_ProgressBar::ReadSpinAndSlots(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    if (uVersion >= 3 && !rxIn.ReadBool(m_bInvert))
        return false;
    for (unsigned int u = 0; u < kuSlotCount; ++u)
    {
        unsigned int uID = 0, uMovement = 0, uFlags = 0;
        float fAngle = 0.0f;
        if (!rxIn.Read(uID) || !rxIn.Read(uMovement) || !rxIn.Read(uFlags) || (uVersion >= 4 && !rxIn.Read(fAngle)))
            return false;
        // Looks the image up among the children at once. All slots are read whether or not their
        // image is found, so the reader stays in step.
        SetActiveOverlayImageData(u, uID, uMovement, uFlags, fAngle);
    }
    if (uVersion < 6)
        return true;
    float fPeriod = 0.0f, fSize = 0.0f;
    if (!rxIn.ReadBool(m_bSpinWhenOutOfRange) || !rxIn.Read(fPeriod) || !rxIn.Read(fSize))
        return false;
    if (std::isfinite(fPeriod))
        m_fSpinPeriod = fPeriod;
    if (std::isfinite(fSize))
        m_fSpinSize = fSize;
    return true;
}

bool Tolva_GUIMenu_Widget_ProgressBar::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion)
{
    // The order of these calls is the order of the record, and the first failure stops the rest.
    // The children come before the slots, which look their images up among them.
    return uVersion <= kuNewestVersion && Tolva_GUIMenu_Widget_Base::ReadFromChunkStream(rxIn, pxParent, uVersion) &&
           ReadAllChildObjects(rxIn, this) && ReadSources(rxIn, uVersion) && ReadSpinAndSlots(rxIn, uVersion);
}

// Writes the layout the reader expects from version 6 on. Any change to the fields or their order
// here has to be matched in ReadSources and ReadSpinAndSlots.
void Tolva_GUIMenu_Widget_ProgressBar::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const
{
    Tolva_GUIMenu_Widget_Base::WriteToChunkStream(rxStream, szName);
    WriteAllChildObjects(rxStream);
    m_xMaximum.WriteToChunkStream(rxStream);
    m_xMinimum.WriteToChunkStream(rxStream);
    rxStream << m_fStep;
    m_xValue.WriteToChunkStream(rxStream);
    rxStream << m_bInvert;
    for (Overlay const& rxSlot : m_axOverlays)
        rxStream << rxSlot.uImageID << rxSlot.uMovement << rxSlot.uOverlayFlags << rxSlot.fStartAngle;
    rxStream << m_bSpinWhenOutOfRange << m_fSpinPeriod << m_fSpinSize;
}
