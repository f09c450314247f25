/*
 * Works out how a text is drawn and carries its optional font settings and effects through load,
 * save and copy. ApplyModifiers and ApplyAnimators both edit a Working record owned by the caller,
 * one entry after another, so a later replacement wins while scale and alpha factors build up. Two
 * groups of types go elsewhere: animators 24 to 32 write to the font settings passed in, and types
 * 37 to 40 write to one tag colour table shared by every caller. BeginDropShadow and EndDropShadow
 * change state held by Tolva_Font_System, so they belong in pairs around the shadow draw.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text_Draw.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/Rendering/Tolva_DF_Font_Settings.h"
#include "Tolva/Independent/Rendering/Tolva_Font.h"
#include "Tolva/Independent/Rendering/Tolva_Font_Special_Effects.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

#include <cmath>

namespace Tolva_GUIMenu_TextDraw
{
namespace
{
// One table for the whole program, indexed by type minus 37, so type 37 sets entry 0 and type 40
// entry 3. A colour stays until something writes that entry again.
Tolva_GUIMenu_Element_Text_TagColours g_xTextDrawTagTable;

unsigned int Channel(float f)
{
    // The conversion cuts off rather than rounds: 0.5 gives 127.5 and so 127.
    float const fByte = f * 255.0f;
    // Out of range (and NaN) values stay inside the byte.
    return fByte >= 255.0f ? 255u : fByte > 0.0f ? static_cast<unsigned int>(fByte) : 0u;
}

void Move(Tolva_Bounding_Rectangle& rxRect, float fX, float fY)
{
    // Both edges of each axis shift together, so the size is kept.
    rxRect.x0 += fX;
    rxRect.x1 += fX;
    rxRect.y0 += fY;
    rxRect.y1 += fY;
}

// Absolute values, because a rectangle whose edges are swapped has a negative width or height.
Tolva_Vector_2 Size(Tolva_Bounding_Rectangle const& rxRect) { return Tolva_Vector_2(std::fabs(rxRect.GetWidth()), std::fabs(rxRect.GetHeight())); }

// Scales only the top byte and keeps the colour bits: alpha 128 times 0.5 gives 64. A factor above
// 1 stops at 255, and a negative or NaN product gives 0.
unsigned int AlphaTimes(unsigned int uColour, float fFactor)
{
    float const fAlpha = static_cast<float>(uColour >> 24) * fFactor;
    unsigned int const uAlpha = fAlpha >= 255.0f ? 255u : fAlpha > 0.0f ? static_cast<unsigned int>(fAlpha) : 0u;
    return (uColour & 0x00FFFFFFu) | (uAlpha << 24);
}

unsigned int ColourToARGB(Tolva_RGBA const& rx) { return Tolva_GUIMenu_TextDraw::ToARGB(rx.r, rx.g, rx.b, rx.a); }

// Modifier and animator types 34 and 35 and 20: moves by a share of a size.
bool MoveByShare(unsigned int uType, Tolva_GUIMenu_Root const& rxOwner, Tolva_Vector_2 const& rxShare, Tolva_Bounding_Rectangle& rxRect)
{
    // The type picks whose size the share is taken of: the owner's page, the owner itself or its
    // parent. A share of 0.5 on an object 200 wide moves the rectangle by 100.
    Tolva_GUIMenu_Root const* pxOf = nullptr;
    if (uType == 20)
        pxOf = rxOwner.FindOwnerPage();
    else if (uType == 34)
        pxOf = &rxOwner;
    else if (uType == 35)
        pxOf = rxOwner.GetParent();
    // With no page or parent to measure, the rectangle stays where it was; both callers ignore the
    // result.
    if (!pxOf)
        return false;
    Tolva_Vector_2 const xSize = Size(pxOf->GetScaledWorldBounds());
    Move(rxRect, rxShare.x * xSize.x, rxShare.y * xSize.y);
    return true;
}

// The types a Status draw accepts. Scroll speed, rotation, spacing and tag colours (18, 19, 33, 37
// to 40) are left out, so they cannot alter such a draw.
bool StatusModifierApplies(unsigned int uType) { return (uType >= 1 && uType <= 12) || uType == 15 || uType == 20 || uType == 34 || uType == 35; }

bool StatusAnimatorApplies(unsigned int uType)
{
    switch (uType)
    {
    case 1: case 2: case 7: case 8: case 11: case 15: case 16: case 17: case 20: case 34: case 35:
        return true;
    default:
        return uType >= 24 && uType <= 32;
    }
}

void ApplyModifier(Tolva_GUIMenu_Root const& rxOwner, Tolva_GUIMenu_Modifier const& rxModifier, unsigned int uOwnPage, bool bTags,
                   Working& rxDraw)
{
    unsigned int const uType = rxModifier.m_uModifyType;
    switch (uType)
    {
    case 1:
    {
        Tolva_Vector_2 const xBy = rxModifier.GetVector2Data();
        // The clip rectangle moves along with the box here; the share moves of types 20, 34 and 35
        // touch the box alone.
        Move(rxDraw.xRect, xBy.x, xBy.y);
        Move(rxDraw.xClip, xBy.x, xBy.y);
        break;
    }
    // Replaces alpha as well as colour, so a type 15 modifier must come later in the list to have
    // an effect.
    case 2: rxDraw.uColour = ColourToARGB(rxModifier.GetColourData()); break;
    case 3: rxDraw.uTranslucency = static_cast<unsigned int>(rxModifier.GetIntData()); break;
    case 4: rxDraw.xRect.x1 = rxDraw.xRect.x0 + rxModifier.GetFloatData(); break;
    case 5: rxDraw.xRect.y1 = rxDraw.xRect.y0 + rxModifier.GetFloatData(); break;
    case 6: rxDraw.pwcText = rxModifier.GetUnicodeCharStringData(); break;
    case 7: rxDraw.fX = rxModifier.GetFloatData(); break;
    case 8: rxDraw.fY = rxModifier.GetFloatData(); break;
    case 9: rxDraw.uFlags = rxModifier.GetUIntData(); break;
    case 10:
    {
        Tolva_GUIMenu_TextPageAndID const xText = rxModifier.GetTextPageAndIDData();
        // A page of 0 stands for the page the caller passed in.
        rxDraw.pwcText = Tolva_HashedLocalisedText::GetString(xText.uPage ? xText.uPage : uOwnPage, xText.uID);
        break;
    }
    case 11:
        // Multiplies instead of setting, so modifiers of 2 and 0.5 cancel out.
        rxDraw.fXScale *= rxModifier.GetFloatData();
        rxDraw.fYScale *= rxModifier.GetFloatData();
        break;
    case 12: rxDraw.iFont = Tolva_Font_System::GetFontHandle(rxModifier.GetCharStringData()); break;
    case 15: rxDraw.uColour = AlphaTimes(rxDraw.uColour, rxModifier.GetFloatData()); break;
    case 18: rxDraw.fScrollSpeed = rxModifier.GetFloatData(); break;
    case 19: rxDraw.fRotation = rxModifier.GetFloatData(); break;
    case 20: case 34: case 35: MoveByShare(uType, rxOwner, rxModifier.GetVector2Data(), rxDraw.xRect); break;
    case 33: rxDraw.fSpacing = rxModifier.GetFloatData(); break;
    case 37: case 38: case 39: case 40:
        if (bTags)
            g_xTextDrawTagTable.m_auColours[uType - 37] = ColourToARGB(rxModifier.GetColourData());
        break;
    default: break;
    }
}

// Animator types 24 to 32: the element's own settings (they persist).
void ApplyAnimatorToSettings(unsigned int uType, Tolva_GUIMenu_Animator& rxAnimator, Tolva_DF_Font_Settings& rx)
{
    switch (uType)
    {
    case 24: rx.m_fEdgeThreshold = rxAnimator.GetFloatData(); break;
    case 25:
    {
        Tolva_Vector_2 const x = rxAnimator.GetVector2Data();
        rx.m_afDropShadowOffset[0] = x.x;
        rx.m_afDropShadowOffset[1] = x.y;
        break;
    }
    case 26:
    {
        Tolva_Vector_2 const x = rxAnimator.GetVector2Data();
        rx.m_fShadowGlowStart = x.x;
        rx.m_fShadowGlowEnd = x.y;
        break;
    }
    case 28:
    {
        Tolva_Vector_2 const x = rxAnimator.GetVector2Data();
        rx.m_fGlowStart = x.x;
        rx.m_fGlowEnd = x.y;
        break;
    }
    case 27: case 29: case 32:
    {
        Tolva_RGBA const x = rxAnimator.GetRGBAData();
        // The three colours differ only in their target: 27 is the shadow, 29 the glow and 32 the
        // outline.
        float* pf = uType == 27 ? rx.m_afShadowColour : uType == 29 ? rx.m_afGlowColour : rx.m_afOutlineColour;
        pf[0] = x.r;
        pf[1] = x.g;
        pf[2] = x.b;
        pf[3] = x.a;
        break;
    }
    case 30: rx.m_fGlowStrength = rxAnimator.GetFloatData(); break;
    case 31: rx.m_fOutlineWidth = rxAnimator.GetFloatData(); break;
    default: break;
    }
}

// rxOwner is the object that holds the animator, which may be an ancestor of the text being drawn;
// the share moves are measured from it.
void ApplyAnimator(Tolva_GUIMenu_Root const& rxOwner, Tolva_GUIMenu_Animator& rxAnimator, Tolva_DF_Font_Settings* pxSettings, bool bTags,
                   Working& rxDraw)
{
    unsigned int const uType = rxAnimator.GetModifyType();
    switch (uType)
    {
    case 1:
    {
        Tolva_Vector_2 const xBy = rxAnimator.GetVector2Data();
        Move(rxDraw.xRect, xBy.x, xBy.y);
        break;
    }
    case 2:
    {
        Tolva_RGBA const x = rxAnimator.GetRGBAData();
        // Keeps the current alpha and replaces only red, green and blue, unlike modifier type 2.
        // Fading is left to type 15.
        rxDraw.uColour = (rxDraw.uColour & 0xFF000000u) | (Tolva_GUIMenu_TextDraw::ToARGB(x.r, x.g, x.b, 0.0f) & 0x00FFFFFFu);
        break;
    }
    case 7: rxDraw.fX = rxAnimator.GetFloatData(); break;
    case 8: rxDraw.fY = rxAnimator.GetFloatData(); break;
    case 11:
    {
        float const f = rxAnimator.GetFloatData();
        rxDraw.fXScale *= f;
        rxDraw.fYScale *= f;
        break;
    }
    case 15: rxDraw.uColour = AlphaTimes(rxDraw.uColour, rxAnimator.GetFloatData()); break;
    // The box's right (bottom) edge follows its width (height) times the value.
    case 16: rxDraw.xRect.x1 = rxDraw.xRect.x0 + rxDraw.xRect.GetWidth() * rxAnimator.GetFloatData(); break;
    case 17: rxDraw.xRect.y1 = rxDraw.xRect.y0 + rxDraw.xRect.GetHeight() * rxAnimator.GetFloatData(); break;
    case 18: rxDraw.fScrollSpeed = rxAnimator.GetFloatData(); break;
    case 19: rxDraw.fRotation = rxAnimator.GetFloatData(); break;
    case 20: case 34: case 35: MoveByShare(uType, rxOwner, rxAnimator.GetVector2Data(), rxDraw.xRect); break;
    case 21:
    {
        Tolva_Vector_2 const x = rxAnimator.GetVector2Data();
        rxDraw.xRect.x1 = rxDraw.xRect.x0 + rxDraw.xRect.GetWidth() * x.x;
        rxDraw.xRect.y1 = rxDraw.xRect.y0 + rxDraw.xRect.GetHeight() * x.y;
        break;
    }
    case 33: rxDraw.fSpacing = rxAnimator.GetFloatData(); break;
    case 37: case 38: case 39: case 40:
        if (bTags)
            g_xTextDrawTagTable.m_auColours[uType - 37] = ColourToARGB(rxAnimator.GetRGBAData());
        break;
    default:
        // These write to the settings object, not to rxDraw, so they outlast this draw. Without
        // settings they do nothing.
        if (uType >= 24 && uType <= 32 && pxSettings)
            ApplyAnimatorToSettings(uType, rxAnimator, *pxSettings);
        break;
    }
}
} // namespace

// Ratio of the size on screen to the unscaled local size: a 100 by 50 object shown at 200 by 50
// gives (2, 1).
Tolva_Vector_2 DisplayScale(Tolva_GUIMenu_Root const& rxObject)
{
    Tolva_Bounding_Rectangle const& rxLocal = rxObject.GetUnscaledLocalBounds();
    float const fW = std::fabs(rxLocal.GetWidth());
    float const fH = std::fabs(rxLocal.GetHeight());
    // A flat object would divide by zero, so it counts as unscaled.
    if (fW == 0.0f || fH == 0.0f)
        return Tolva_Vector_2(1.0f, 1.0f);
    Tolva_Vector_2 const xSize = Size(rxObject.GetScaledWorldBounds());
    return Tolva_Vector_2(xSize.x / fW, xSize.y / fH);
}

unsigned int ToARGB(float fRed, float fGreen, float fBlue, float fAlpha)
{
    // Alpha ends up in the top byte and blue in the lowest: (1, 0.5, 0, 1) gives 0xFFFF7F00.
    return Channel(fAlpha) << 24 | Channel(fRed) << 16 | Channel(fGreen) << 8 | Channel(fBlue);
}

// A hash of 0 means no font and gives -1, which IsDFFont answers with false.
int ResolveFont(unsigned int uNameHash) { return uNameHash ? Tolva_Font_System::GetFontHandle(uNameHash) : -1; }

bool IsDFFont(int iHandle)
{
    Tolva_Font const* pxFont = iHandle >= 0 ? Tolva_Font_System::GetFont_Internal(iHandle) : nullptr;
    return pxFont && pxFont->IsDistanceField();
}

bool ReadEffects(Tolva_RecordReader& rxIn, std::unique_ptr<Tolva_Font_Special_Effects>& rpxEffects)
{
    bool bPresent = false;
    if (!rxIn.ReadBool(bPresent))
        return false;
    if (!bPresent)
    {
        // An absent record clears the effects held so far; ReadDFSettings keeps its old settings
        // in the same case.
        rpxEffects.reset();
        return true;
    }
    // Read into a separate object first, so a failed read leaves the caller's effects as they
    // were.
    std::unique_ptr<Tolva_Font_Special_Effects> pxRead = std::make_unique<Tolva_Font_Special_Effects>();
    bool const bOk = pxRead->ReadFromChunkStream(rxIn.GetStream());
    // The object read straight from the underlying stream, past the record reader, so the reader
    // has to catch up before its state is checked or another field is read.
    rxIn.Resynchronise();
    if (!bOk || !rxIn.IsOk())
    {
        rxIn.Fail();
        return false;
    }
    rpxEffects = std::move(pxRead);
    return true;
}

bool ReadDFSettings(Tolva_RecordReader& rxIn, std::unique_ptr<Tolva_DF_Font_Settings>& rpxSettings, bool bKeep)
{
    bool bPresent = false;
    if (!rxIn.ReadBool(bPresent))
        return false;
    if (!bPresent)
        return true;
    Tolva_DF_Font_Settings xRead;
    bool const bOk = xRead.ReadFromChunkStream(rxIn.GetStream());
    rxIn.Resynchronise();
    if (!bOk || !rxIn.IsOk())
    {
        rxIn.Fail();
        return false;
    }
    // Without bKeep the settings are still read, because the stream must move past them for the
    // next field, and are then dropped.
    if (bKeep)
        rpxSettings = std::make_unique<Tolva_DF_Font_Settings>(xRead);
    return true;
}

void WriteEffects(Tolva_Chunk_Stream& rxStream, Tolva_Font_Special_Effects const* pxEffects)
{
    // The flag goes first, as ReadEffects expects; a null pointer writes the flag alone.
    rxStream << (pxEffects != nullptr);
    if (pxEffects)
        pxEffects->WriteToChunkStream(rxStream);
}

void WriteDFSettings(Tolva_Chunk_Stream& rxStream, Tolva_DF_Font_Settings const* pxSettings)
{
    rxStream << (pxSettings != nullptr);
    if (pxSettings)
        pxSettings->WriteToChunkStream(rxStream);
}

void CopyEffects(std::unique_ptr<Tolva_Font_Special_Effects>& rpxTo, Tolva_Font_Special_Effects const* pxFrom)
{
    if (!pxFrom)
    {
        rpxTo.reset();
        return;
    }
    // An existing target object is reused, so pointers to it stay valid. A null source has already
    // emptied the target.
    if (!rpxTo)
        rpxTo = std::make_unique<Tolva_Font_Special_Effects>();
    rpxTo->Copy(*pxFrom);
}

void CopyDFSettings(std::unique_ptr<Tolva_DF_Font_Settings>& rpxTo, Tolva_DF_Font_Settings const* pxFrom)
{
    // A null source leaves the target's settings in place. Otherwise the object is replaced, so
    // older raw pointers to it no longer hold.
    if (pxFrom)
        rpxTo = std::make_unique<Tolva_DF_Font_Settings>(*pxFrom);
}

Tolva_GUIMenu_Element_Text_TagColours& SharedTagTable() { return g_xTextDrawTagTable; }

void ApplyModifiers(Tolva_GUIMenu_Root const& rxOwner, unsigned int uRenderState, unsigned int uOwnPage, bool bTags, Kind eKind,
                    Working& rxDraw)
{
    for (unsigned int u = 0, uCount = rxOwner.GetModifierCount(); u < uCount; ++u)
    {
        Tolva_GUIMenu_Modifier const& rxModifier = *rxOwner.GetModifier(u);
        // The state filter applies to both kinds of draw, the type filter only to Status.
        if (!rxModifier.AppliesInState(uRenderState) || (eKind == Kind::Status && !StatusModifierApplies(rxModifier.m_uModifyType)))
            continue;
        ApplyModifier(rxOwner, rxModifier, uOwnPage, bTags, rxDraw);
    }
}

void ApplyAnimators(Tolva_GUIMenu_Root& rxOwner, unsigned int uRenderState, Tolva_DF_Font_Settings* pxSettings, bool bTags, Kind eKind,
                    Working& rxDraw)
{
    // Climbs from the owner through all its parents, so animators on a containing object also
    // affect this text, after the text's own.
    for (Tolva_GUIMenu_Root* pxAt = &rxOwner; pxAt; pxAt = pxAt->GetParent())
        for (unsigned int u = 0, uCount = pxAt->GetAnimatorCount(); u < uCount; ++u)
        {
            Tolva_GUIMenu_Animator& rxAnimator = *pxAt->GetAnimator(u);
            if (!rxAnimator.ShouldUseAnimator(uRenderState))
            {
                // An animator not used in this state is started again on every pass, so it is at
                // its start when the state comes back. This happens before the Status filter.
                rxAnimator.Start();
                continue;
            }
            if (eKind == Kind::Status && !StatusAnimatorApplies(rxAnimator.GetModifyType()))
                continue;
            // Passes pxAt, not rxOwner, so type 34 on a parent takes its share of the parent's
            // size.
            ApplyAnimator(*pxAt, rxAnimator, pxSettings, bTags, rxDraw);
        }
}

// Draws the shadow through the glow: the shadow's range and colour take the place of the glow's in
// a copy. Shadow mode stays on until EndDropShadow, which needs the original settings to put them
// back.
void BeginDropShadow(Tolva_DF_Font_Settings const& rxSettings)
{
    Tolva_DF_Font_Settings xShadow = OutlinePassSettings(rxSettings);
    xShadow.m_fGlowStart = rxSettings.m_fShadowGlowStart;
    xShadow.m_fGlowEnd = rxSettings.m_fShadowGlowEnd;
    for (unsigned int u = 0; u < 4; ++u)
        xShadow.m_afGlowColour[u] = rxSettings.m_afShadowColour[u];
    Tolva_Font_System::SetRenderingDropShadow(true);
    Tolva_Font_System::SetDFFontSettings(xShadow);
}

void EndDropShadow(Tolva_DF_Font_Settings const& rxSettings)
{
    Tolva_Font_System::SetDFFontSettings(rxSettings);
    Tolva_Font_System::SetRenderingDropShadow(false);
}

// Works on a copy, so the element's settings are untouched. Glow is forced on and outline off
// whatever the settings say; BeginDropShadow builds on this result.
Tolva_DF_Font_Settings OutlinePassSettings(Tolva_DF_Font_Settings const& rxSettings)
{
    // The font system calls the outline group "glow" and switch E "outline".
    Tolva_DF_Font_Settings xPass = rxSettings;
    xPass.m_fEdgeThreshold = 2.0f;
    xPass.m_bOutline = false;
    xPass.m_bGlow = true;
    return xPass;
}
} // namespace Tolva_GUIMenu_TextDraw
