// The flip-book widget: its frames and sequences, play steps, draw and record.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_FlipBook.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

#include <cmath>
#include <cstdint>

namespace Tolva_GUIMenu_FlipBook_Local
{
namespace
{
// truncate(c x 255), held to a byte (colours from data may lie outside 0-1).
unsigned int FlipChannelByte(float fChannel)
{
    float const f = fChannel * 255.0f;
    // The range tests come before the cast, since converting a float outside the target's range is
    // undefined. A NaN fails both and gives 0; 0.5 gives 127.5, cut to 127.
    return f >= 255.0f ? 255u : f > 0.0f ? static_cast<unsigned int>(f) : 0u;
}

// A frame on disk: hash, a string of at least one word, 8 floats.
constexpr unsigned int kuMinFlipFrameBytes = 4 + 4 + 32;
// A sequence on disk: fps, capacity and count.
constexpr unsigned int kuMinFlipSequenceBytes = 8;
} // namespace
} // namespace Tolva_GUIMenu_FlipBook_Local

using namespace Tolva_GUIMenu_FlipBook_Local;

bool Tolva_GUIMenu_Widget_AnimatingImage::AddToThisContainer(Tolva_GUIMenu_Root* pxObject)
{
    if (!pxObject || pxObject->GetType() != Tolva_GUIMenu_Element_Image::kuType)
        return false;
    return Tolva_GUIMenu_Widget_Base::AddToThisContainer(pxObject);
}

bool Tolva_GUIMenu_Widget_AnimatingImage::OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    Tolva_GUIMenu_Widget_Base::OnInit(pxNotify);
    return true;
}

bool Tolva_GUIMenu_Widget_AnimatingImage::OnDataChange(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    // A null message, another sender type and the widget's own message change nothing, yet still
    // answer true. The ID test keeps a flip-book from obeying a command it sent itself.
    if (!pxNotify || pxNotify->uSenderType != kuType || pxNotify->uSenderID == GetID())
        return true;
    // A value of 0xFFFF0201 asks for sequence 1, mode 2 and endless repeats. A mode above 3 is
    // passed on as it stands; Step has no case for it, so nothing moves.
    unsigned int const uSequence = pxNotify->uValue & 0xFFu;
    unsigned int const uMode = (pxNotify->uValue >> 8) & 0xFFu;
    unsigned int const uRepeats = pxNotify->uValue >> 16;
    switch (pxNotify->uType >> 16)
    {
    case kuCommandStart:
        StartAnim(uSequence, uMode, uRepeats);
        break;
    case kuCommandStartReversed:
        StartAnimReversed(uSequence, uMode, uRepeats);
        break;
    case kuCommandStop:
        StopAnim();
        break;
    default:
        break;
    }
    return true;
}

// The frame timer also carries on from before, and a caller that wants the first frame sets it
// with SetPosition. Zero repeats leave loop and back and forth standing still; play once does not
// look at the repeats.
void Tolva_GUIMenu_Widget_AnimatingImage::StartAnim(unsigned int uSequence, unsigned int uMode, unsigned int uRepeats)
{
    if (!IsValidAnimSequence(uSequence))
        return;
    m_usMode = static_cast<unsigned short>(uMode);
    m_usRepeatCount = static_cast<unsigned short>(uRepeats);
    m_usRepeatsLeft = static_cast<unsigned short>(uRepeats);
    // Back to the outward leg, so the first step follows m_sDirection even if the last run ended
    // on its return leg.
    if (uMode == eMODE_BACK_AND_FORTH)
        m_sBackAndForthStep = 1;
    m_usCurrentSequence = static_cast<unsigned short>(uSequence);
}

void Tolva_GUIMenu_Widget_AnimatingImage::StartAnimReversed(unsigned int uSequence, unsigned int uMode, unsigned int uRepeats)
{
    // Checked here as well as in StartAnim, which reports nothing back: a refused start must not
    // leave the direction turned and the position moved.
    if (!IsValidAnimSequence(uSequence))
        return;
    StartAnim(uSequence, uMode, uRepeats);
    m_sDirection = -1;
    m_uPosition = m_uFrameCount - 1;
}

// The sequence and position stay, so Render goes on drawing the frame reached. Update still spends
// the timer while stopped, so a later start does not meet a backlog of steps.
void Tolva_GUIMenu_Widget_AnimatingImage::StopAnim()
{
    m_usMode = eMODE_STOPPED;
    m_usRepeatCount = 0;
    m_usRepeatsLeft = 0;
}

void Tolva_GUIMenu_Widget_AnimatingImage::SetFPSScale(float fScale)
{
    // A NaN fails this test too and leaves the old scale. 0 is accepted and freezes play, because
    // Update then returns before the timer grows.
    if (fScale >= 0.0f)
        m_fFPSScale = fScale;
}

// The first child image with this texture index supplies the name hash that goes into the record,
// so the children must be in place before the frames. The count rises only after the entry is
// filled.
unsigned short Tolva_GUIMenu_Widget_AnimatingImage::AddFrame(int iTextureIndex, float fU0, float fV0, float fU1, float fV1,
                                                             Tolva_Bounding_Rectangle const& rxRect)
{
    if (m_uFrameCount >= kuMaxFrames || iTextureIndex < 0)
        return kusNoFrame;
    for (Tolva_GUIMenu_Root const* pxChild : m_apxChildren)
    {
        auto const* pxImage = pxChild->GetType() == Tolva_GUIMenu_Element_Image::kuType
                                  ? static_cast<Tolva_GUIMenu_Element_Image const*>(pxChild)
                                  : nullptr;
        if (!pxImage || pxImage->GetTextureIndex() != iTextureIndex)
            continue;
        Frame& rxFrame = m_axFrames[m_uFrameCount];
        rxFrame.uTextureNameHash = pxImage->GetTextureNameHash();
        rxFrame.iTextureIndex = iTextureIndex;
        rxFrame.fX = rxRect.x0;
        rxFrame.fY = rxRect.y0;
        rxFrame.fWidth = rxRect.x1 - rxRect.x0;
        rxFrame.fHeight = rxRect.y1 - rxRect.y0;
        rxFrame.fU0 = fU0;
        rxFrame.fV0 = fV0;
        rxFrame.fU1 = fU1;
        rxFrame.fV1 = fV1;
        return static_cast<unsigned short>(m_uFrameCount++);
    }
    return kusNoFrame;
}

// Takes the lowest slot without a list. bHasList marks a slot as used, so an empty sequence can
// already be started. The rate is stored unchecked because Update tests it.
unsigned int Tolva_GUIMenu_Widget_AnimatingImage::CreateSequence(unsigned short usCapacity, float fFPS)
{
    for (unsigned int u = 0; u < kuMaxSequences; ++u)
    {
        Sequence& rxSequence = m_axSequences[u];
        if (rxSequence.bHasList)
            continue;
        rxSequence.bHasList = true;
        rxSequence.usCapacity = usCapacity;
        rxSequence.fFPS = fFPS;
        rxSequence.xFrames.clear();
        return u;
    }
    return kuNoSequenceSlot;
}

// The frame index is not checked against the table, and duplicates are allowed. Play uses only the
// list's length: Update hands the count to Step, and Render draws the position. The 16-bit
// capacity keeps the size within GetCount's cast.
bool Tolva_GUIMenu_Widget_AnimatingImage::AddFrameToSequence(unsigned int uSequence, unsigned int uFrameIndex)
{
    if (!IsValidAnimSequence(uSequence))
        return false;
    Sequence& rxSequence = m_axSequences[uSequence];
    if (rxSequence.xFrames.size() >= rxSequence.usCapacity)
        return false;
    // Slots are held only once filled: a capacity from data reserves nothing.
    rxSequence.xFrames.push_back(uFrameIndex);
    return true;
}

bool Tolva_GUIMenu_Widget_AnimatingImage::DestroySequence(unsigned int uSequence)
{
    if (!IsValidAnimSequence(uSequence))
        return false;
    // A fresh Sequence frees the slot and leaves the other slots' numbers alone. If it was the
    // current one, Update's play steps and Render do nothing until the slot is used again or
    // another sequence starts.
    m_axSequences[uSequence] = Sequence();
    return true;
}

void Tolva_GUIMenu_Widget_AnimatingImage::Copy(Tolva_GUIMenu_Root const* pxSource) { Tolva_GUIMenu_Widget_Base::Copy(pxSource); }

// ---------------------------------------------------------------- playing

void Tolva_GUIMenu_Widget_AnimatingImage::Update(float fDeltaTime)
{
    Tolva_GUIMenu_Widget_Base::Update(fDeltaTime);
    // The negated test catches a NaN as well. Time that passes here is not added to the timer, so
    // a pause builds up no steps.
    if (!(m_fFPSScale > 0.0f) || !IsValidAnimSequence(m_usCurrentSequence))
        return;
    Sequence const& rxSequence = m_axSequences[m_usCurrentSequence];
    float const fRate = m_fFPSScale * rxSequence.fFPS;
    unsigned int const uCount = rxSequence.GetCount();
    // A rate that is not a positive number would never end the steps, and
    // an empty sequence has nothing to step over.
    if (!(fRate > 0.0f) || !std::isfinite(fRate) || uCount == 0)
        return;
    float const fStep = 1.0f / fRate;
    m_fFrameTimer += fDeltaTime;
    // Declared outside the loop, so a wrap or turn marks the later steps of this update too, and
    // the next update starts clear.
    bool bCounted = false;
    // A timer exactly equal to the step waits for the next update. At 10 frames a second a step
    // lasts 0.1, so 0.25 seconds on an empty timer give two steps and leave about 0.05.
    while (m_fFrameTimer > fStep)
    {
        float const fLeft = m_fFrameTimer - fStep;
        Step(uCount, bCounted);
        // A step too small to change the timer could never end the loop.
        if (!(fLeft < m_fFrameTimer))
        {
            m_fFrameTimer = 0.0f;
            break;
        }
        m_fFrameTimer = fLeft;
    }
}

// Update passes a count of at least 1, so iLast is not negative and the remainder below has a
// divisor. Signed 64 bits let a new position reach -1 or run past the end before it is folded
// back.
void Tolva_GUIMenu_Widget_AnimatingImage::Step(unsigned int uCount, bool& rbCounted)
{
    int64_t const iLast = static_cast<int64_t>(uCount) - 1;
    switch (m_usMode)
    {
    case eMODE_ONCE:
        if (m_sDirection >= 0)
        {
            m_uPosition += 1;
            // With 3 frames the position goes 0, 1, 2; the next step gives 3, is put back to 2 and
            // stops, so the last frame gets its full time. Backwards, play stops on arriving at 0.
            if (m_uPosition >= uCount)
            {
                m_uPosition = uCount - 1;
                m_usMode = eMODE_STOPPED;
            }
        }
        else
        {
            // Held at the first frame rather than wrapping below it.
            if (m_uPosition > 0)
                --m_uPosition;
            if (m_uPosition == 0)
                m_usMode = eMODE_STOPPED;
        }
        break;
    case eMODE_LOOP:
    {
        if (m_usRepeatsLeft == 0)
            break;
        int64_t const iNew = static_cast<int64_t>(m_uPosition) + m_sDirection;
        if (iNew >= static_cast<int64_t>(uCount))
        {
            rbCounted = true;
            // The remainder also folds a position already past the sequence: with 4 frames, a new
            // position of 4 gives 0 and one of 7 gives 3.
            m_uPosition = static_cast<unsigned int>(iNew % uCount);
        }
        else if (iNew < 0)
        {
            rbCounted = true;
            m_uPosition = static_cast<unsigned int>(iLast);
        }
        else
            m_uPosition = static_cast<unsigned int>(iNew);
        if (m_usRepeatsLeft != kusEndless && rbCounted && --m_usRepeatsLeft == 0)
        {
            m_usMode = eMODE_STOPPED;
            // The wrap has just put the position at the other end, so the finish sets it back:
            // forward over 3 frames, the last wrap goes from 2 to 0 and then rests on 2.
            m_uPosition = m_sDirection >= 0 ? static_cast<unsigned int>(iLast) : 0u;
        }
        break;
    }
    case eMODE_BACK_AND_FORTH:
    {
        if (m_usRepeatsLeft == 0)
            break;
        int64_t const iNew = static_cast<int64_t>(m_uPosition) + m_sDirection * m_sBackAndForthStep;
        // Held to the ends, where the step turns.
        if (iNew >= iLast)
        {
            m_uPosition = static_cast<unsigned int>(iLast);
            m_sBackAndForthStep = static_cast<short>(-m_sBackAndForthStep);
            rbCounted |= m_sDirection < 0;
        }
        else if (iNew <= 0)
        {
            m_uPosition = 0;
            m_sBackAndForthStep = static_cast<short>(-m_sBackAndForthStep);
            rbCounted |= m_sDirection > 0;
        }
        else
            m_uPosition = static_cast<unsigned int>(iNew);
        if (m_usRepeatsLeft != kusEndless && rbCounted && --m_usRepeatsLeft == 0)
            m_usMode = eMODE_STOPPED;
        break;
    }
    default:
        break;
    }
}

void Tolva_GUIMenu_Widget_AnimatingImage::Render(unsigned int)
{
    if ((m_uFlags & kuFlagRenderingDisabled) || !IsValidAnimSequence(m_usCurrentSequence))
        return;
    // The position names a frame of the table; sequences may count past it.
    if (m_uPosition >= m_uFrameCount)
        return;
    Frame const& rxFrame = m_axFrames[m_uPosition];
    Tolva_Bounding_Rectangle const xWorld = GetScaledWorldBounds();
    Tolva_Overlay_Quad xQuad{};
    xQuad.SetRectXY(xWorld.x0 + rxFrame.fX - 0.5f, xWorld.y0 + rxFrame.fY - 0.5f, rxFrame.fWidth, rxFrame.fHeight);
    xQuad.SetRectUV(rxFrame.fU0, rxFrame.fV0, rxFrame.fU1 - rxFrame.fU0, rxFrame.fV1 - rxFrame.fV0);
    // Entry 3, the alpha, goes to the top byte, followed by entries 0, 1 and 2. The colour {1,
    // 0.5, 0, 1} packs to 0xFFFF7F00.
    xQuad.m_auColour[0] = (FlipChannelByte(m_afColour[3]) << 24) | (FlipChannelByte(m_afColour[0]) << 16) |
                          (FlipChannelByte(m_afColour[1]) << 8) | FlipChannelByte(m_afColour[2]);
    xQuad.m_bPerCornerColour = false;
    xQuad.m_iTextureIndex = rxFrame.iTextureIndex;
    xQuad.m_iTranslucencyMode = static_cast<int>(GetTranslucencyMode());
    xQuad.Render(true);
}

// ---------------------------------------------------------------- record

bool Tolva_GUIMenu_Widget_AnimatingImage::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent,
                                                              unsigned int uVersion)
{
    if (uVersion > kuNewestVersion || !Tolva_GUIMenu_Widget_Base::ReadFromChunkStream(rxIn, pxParent, uVersion))
        return false;
    // The children must exist before the frames are read, because AddFrame looks for each frame's
    // texture among them.
    if (!ReadAllChildObjects(rxIn, this))
        return false;
    if (!ReadFlipBookFields(rxIn))
    {
        Tolva_CommandConsole::Printf("GUIMenu: animating image record is damaged or cut short");
        return false;
    }
    return true;
}

bool Tolva_GUIMenu_Widget_AnimatingImage::ReadFlipBookFields(Tolva_RecordReader& rxIn)
{
    unsigned int uFrames = 0;
    // The count comes from data, so it is held against 40 bytes a frame before the loop is
    // entered.
    if (!rxIn.Read(uFrames) || !rxIn.HasRoomFor(uFrames, kuMinFlipFrameBytes))
        return false;
    for (unsigned int u = 0; u < uFrames; ++u)
    {
        unsigned int uHash = 0;
        float afRect[4] = {};
        float afUV[4] = {};
        if (!rxIn.Read(uHash) || !rxIn.SkipString())
            return false;
        for (float& rf : afRect)
            rxIn.Read(rf);
        for (float& rf : afUV)
            rxIn.Read(rf);
        if (!rxIn.IsOk())
            return false;
        // The answer is ignored on purpose: a frame that AddFrame turns away is dropped, and the
        // next one accepted takes the index it would have had.
        AddFrame(Tolva_Texture_Management::GetIndexFromHashID(uHash), afUV[0], afUV[1], afUV[2], afUV[3],
                 Tolva_Bounding_Rectangle(afRect[0], afRect[1], afRect[0] + afRect[2], afRect[1] + afRect[3]));
    }
    unsigned int uSequences = 0;
    if (!rxIn.Read(uSequences) || !rxIn.HasRoomFor(uSequences, kuMinFlipSequenceBytes))
        return false;
    for (unsigned int u = 0; u < uSequences; ++u)
    {
        float fFPS = 0.0f;
        unsigned short usCapacity = 0;
        unsigned short usCount = 0;
        if (!rxIn.Read(fFPS) || !rxIn.Read(usCapacity) || !rxIn.Read(usCount) || !rxIn.HasRoomFor(usCount, 4))
            return false;
        unsigned int const uSlot = CreateSequence(usCapacity, fFPS);
        // The indices are read even without a slot, since the next sequence begins right after
        // them.
        for (unsigned int uIndex = 0; uIndex < usCount; ++uIndex)
        {
            unsigned int uFrame = 0;
            if (!rxIn.Read(uFrame))
                return false;
            if (uSlot != kuNoSequenceSlot)
                AddFrameToSequence(uSlot, uFrame);
        }
    }
    return rxIn.IsOk();
}

void Tolva_GUIMenu_Widget_AnimatingImage::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const
{
    Tolva_GUIMenu_Widget_Base::WriteToChunkStream(rxStream, szName);
    WriteAllChildObjects(rxStream);
    rxStream << m_uFrameCount;
    for (unsigned int u = 0; u < m_uFrameCount; ++u)
    {
        Frame const& rxFrame = m_axFrames[u];
        rxStream << rxFrame.uTextureNameHash;
        rxStream.WriteString(rxFrame.iTextureIndex >= 0 ? Tolva_Texture_Management::GetTextureName(rxFrame.iTextureIndex)
                                                        : Tolva_String(""));
        rxStream << rxFrame.fX << rxFrame.fY << rxFrame.fWidth << rxFrame.fHeight;
        rxStream << rxFrame.fU0 << rxFrame.fV0 << rxFrame.fU1 << rxFrame.fV1;
    }
    unsigned int uSequences = 0;
    // DestroySequence can leave gaps, and the count stands before the data, so used slots are
    // counted first. Slots 0 and 2 are read back into a new widget as 0 and 1, because
    // CreateSequence fills from the bottom.
    for (Sequence const& rxSequence : m_axSequences)
        uSequences += rxSequence.bHasList ? 1u : 0u;
    rxStream << uSequences;
    for (Sequence const& rxSequence : m_axSequences)
    {
        if (!rxSequence.bHasList)
            continue;
        rxStream << rxSequence.fFPS << rxSequence.usCapacity << rxSequence.GetCount();
        for (unsigned int uFrame : rxSequence.xFrames)
            rxStream << uFrame;
    }
}
