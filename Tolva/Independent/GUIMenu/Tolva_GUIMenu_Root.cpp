/*
 * Builds the base behaviour of a tree of menu objects, in which each object owns its children.
 * Layout runs from the top down: Resize turns a rectangle into screen bounds, then places each
 * child from its pivot, anchoring and scaling flags. Update tests the display conditions, runs the
 * hide timer, population, animators and condition triggers, and then goes on to the children
 * unless the object is hidden. Hiding and showing go through trigger events, so rendering stops
 * only after the longest hide animation. Layout values, the stack of objects being evaluated and
 * the last visibility answer are shared by all objects, so calls must not overlap between threads.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Sequence.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Storage.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Sound/Tolva_DMS_Automation.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Tolva_GUIMenu_Root_Local
{
namespace
{
// Objects whose population or conditions are being evaluated, innermost last. A population
// callback receives nothing but text, so it finds its object through GetPopulationObject.
std::vector<Tolva_GUIMenu_Root*> g_xPopulationObjects;
// The latest visibility answer. VisibilityCallback writes it while a command runs, and
// UpdateHiddenByConditionVar then replaces it with the evaluated result.
bool g_bVisibleFromCallback = false;

constexpr unsigned int kuEventHidden = 21;
constexpr unsigned int kuEventShown = 22;
// A sequence with either bit has no end to wait for, so the duration searches leave it out.
constexpr unsigned int kuSequenceLoops = 0x01 | 0x04; // loop, ping-pong

// Most objects have no display conditions and are never blocked: nothing
// to ask then. Blocked conditions do not hold even when there are none (a
// group or button waiting for its show delay).
bool HasConditionsToTest(Tolva_GUIMenu_ConditionVarManager const& rxConditions)
{
    return !rxConditions.IsEmpty() || rxConditions.m_bBlocked;
}

// 1 for an old extent of 0 or a result that is not a number; a select, so
// that nothing waits on the division.
float Ratio(float fNew, float fOld)
{
    // 0 / 0 gives a NaN, the one value that differs from itself, and the comparison turns it into
    // 1. A size over 0 gives infinity, which the last select replaces. Signs are dropped: 300 over
    // -200 gives 1.5.
    float const fRatio = std::fabs(fNew) / std::fabs(fOld);
    float const fKept = fRatio == fRatio ? fRatio : 1.0f;
    return fOld == 0.0f ? 1.0f : fKept;
}

// Per axis: the child's pivot coordinate q is replaced or kept, and the
// offset of its pivot from the parent's new edge.
void Anchor(unsigned int uMode, float& rfQ, float& rfOffset, float fOwnSize, float fNewSize, float fOwnRatio, float fOtherRatio)
{
    // Modes 0, 1 and 2 swap the pivot for the parent's near edge, middle or far edge, so the child
    // keeps its distance from that line. With a parent growing from 200 to 300 and an unscaled
    // child at 150 to 190, mode 2 gives q 200 and offset 300: the child lands at 250 to 290, still
    // 10 from the far edge.
    switch (uMode)
    {
    case 0:
        rfQ = 0.0f;
        rfOffset = 0.0f;
        break;
    case 1:
        rfQ = fOwnSize * 0.5f;
        rfOffset = fNewSize * 0.5f;
        break;
    case 2:
        rfQ = fOwnSize;
        rfOffset = fNewSize;
        break;
    // From here on the child's own pivot is kept and its distance from the edge is scaled. For q
    // 50, own ratio 1.5 and other ratio 2, mode 4 gives 100, mode 5 gives 75, mode 6 gives 100 and
    // the default gives 75.
    case 4:
        rfOffset = rfQ * fOtherRatio;
        break;
    case 5:
        rfOffset = rfQ * std::min(fOwnRatio, fOtherRatio);
        break;
    case 6:
        rfOffset = rfQ * std::max(fOwnRatio, fOtherRatio);
        break;
    default:
        rfOffset = rfQ * fOwnRatio;
        break;
    }
}

// The page-turn shift of an object that moves with page turns, given the
// screen scale of the virtual resolution (none: (1, 1)).
float PageTurnShift(Tolva_GUIMenu_Root const& rxObject, Tolva_GUIMenu_Menu_Page const* pxPage, Tolva_Vector_2 const& rxScreenScale)
{
    // FindOwnerPage returns a page as its own owner, so the page has to be excluded here or it
    // would shift itself. For an offset of 100, a turn scale of 0.5 and a screen scale of 2 the
    // result is 25.
    if (!pxPage || pxPage == &rxObject || !rxObject.IsPageTurnElement())
        return 0.0f;
    float const fShift = pxPage->m_fPageTurnOffset * rxObject.GetPageTurnScale();
    // Without a viewport yet the scale is 0: no shift to undo.
    return rxScreenScale.x != 0.0f ? fShift / rxScreenScale.x : fShift;
}

Tolva_Vector_2 ScreenScale()
{
    return Tolva_GUIMenu_System::HasVirtualResolution() ? Tolva_GUIMenu_System::GetVirtualScreenScale() : Tolva_Vector_2(1.0f, 1.0f);
}

// What a resize of a tree asks once, not once per object: the screen scale
// and the owner page's virtual-size ratios. Kept while a resize runs (the
// outermost call fills it; the nested ones of the same page reuse it).
struct LayoutPass
{
    // Number of live LayoutPassScope objects. At 0 the other fields are left over from an earlier
    // resize and must not be used.
    unsigned int uDepth;
    // The page that afVirtual and bVirtual were worked out for; the screen scale does not depend
    // on it.
    Tolva_GUIMenu_Menu_Page const* pxPage;
    float afScreenScale[2];
    float afVirtual[2];
    bool bVirtual;
};
// One pass shared by every tree. Resize reads it through a reference, so a change made by a nested
// scope must be undone before control returns to the outer object.
LayoutPass g_xRootLayoutPass = {};

// Keeps the shared pass valid for the length of one Resize call. The outermost scope fills
// everything; a nested one for the same page only counts; a nested one for another page replaces
// the page values and puts the old ones back when it ends.
class LayoutPassScope
{
public:
    explicit LayoutPassScope(Tolva_GUIMenu_Menu_Page const* pxPage)
    {
        LayoutPass& rxPass = g_xRootLayoutPass;
        // Read once per outermost resize, so the whole tree is laid out with one scale.
        if (rxPass.uDepth == 0)
        {
            Tolva_Vector_2 const xScale = ScreenScale();
            rxPass.afScreenScale[0] = xScale.x;
            rxPass.afScreenScale[1] = xScale.y;
        }
        // At depth 0 the page values are refreshed even when the page pointer is the same, because
        // its sizes may have changed since the last pass.
        if (rxPass.uDepth == 0 || rxPass.pxPage != pxPage)
        {
            m_xSaved = rxPass;
            m_bRestore = rxPass.uDepth != 0;
            rxPass.pxPage = pxPage;
            rxPass.bVirtual = pxPage && pxPage->HasVirtualSize();
            // Factor from the page's local units to its virtual size: a page 640 wide with a
            // virtual width of 1280 gives 2. Without a virtual size both factors are 1 and change
            // nothing.
            rxPass.afVirtual[0] = rxPass.bVirtual ? Ratio(pxPage->m_xVirtualSize.x, pxPage->GetUnscaledLocalBounds().GetWidth()) : 1.0f;
            rxPass.afVirtual[1] = rxPass.bVirtual ? Ratio(pxPage->m_xVirtualSize.y, pxPage->GetUnscaledLocalBounds().GetHeight()) : 1.0f;
        }
        ++rxPass.uDepth;
    }
    ~LayoutPassScope()
    {
        LayoutPass& rxPass = g_xRootLayoutPass;
        // The values stay in place for siblings still to be laid out; only a scope that switched
        // pages puts back what it replaced.
        unsigned int const uDepth = --rxPass.uDepth;
        if (m_bRestore)
        {
            rxPass = m_xSaved;
            rxPass.uDepth = uDepth;
        }
    }
    LayoutPassScope(LayoutPassScope const&) = delete;
    LayoutPassScope& operator=(LayoutPassScope const&) = delete;

private:
    LayoutPass m_xSaved; // only filled to be restored
    bool m_bRestore = false;
};
} // namespace
} // namespace Tolva_GUIMenu_Root_Local

using namespace Tolva_GUIMenu_Root_Local;

// Deletes the whole subtree. The object does not take itself out of its parent's list, so it must
// be removed from there before it is deleted on its own, or the parent would delete it again.
Tolva_GUIMenu_Root::~Tolva_GUIMenu_Root()
{
    for (Tolva_GUIMenu_Root* pxChild : m_apxChildren)
        delete pxChild;
    // A voice must not keep the address a new object may take.
    Tolva_GUIMenu_System::ForgetSoundOwner(this);
}

// A null name gives hash 0, the same value for every object named this way, so a search for hash 0
// finds the first of them.
void Tolva_GUIMenu_Root::SetName(char const* szName) { m_uNameHash = szName ? Tolva_GetHashID(szName) : 0; }

void Tolva_GUIMenu_Root::SetID(unsigned int uID)
{
    // The parent is told after the new ID is stored, so it sees the child as it now is. Setting
    // the same ID again, or having no parent, sends nothing.
    unsigned int const uOld = m_uID;
    m_uID = uID;
    if (uOld != uID && m_pxParent)
        m_pxParent->ChildIDChanged(uOld, uID);
}

void Tolva_GUIMenu_Root::GenerateHashID()
{
    // An existing ID is kept, since other objects may refer to this one by it.
    if (m_uID)
        return;
    unsigned int uID = 0;
    do
    {
        // Drops one bit, then maps the result to 1 to 0x7FFFFFFF: 0 becomes 1, 0x7FFFFFFE becomes
        // 0x7FFFFFFF, and 0x7FFFFFFF wraps to 1. So 0, which means no ID yet, cannot come out. The
        // loop draws again while the system already knows an object by that ID.
        unsigned int const uHalf = Tolva_Random::s_xSharedGenerator.Step() >> 1;
        uID = uHalf == 0x7FFFFFFFu ? 1u : uHalf + 1u;
    } while (Tolva_GUIMenu_System::FindRootObjectByID(uID));
    SetID(uID);
}

void Tolva_GUIMenu_Root::SetColour(float fRed, float fGreen, float fBlue, float fAlpha)
{
    m_afColour[0] = fRed;
    m_afColour[1] = fGreen;
    m_afColour[2] = fBlue;
    m_afColour[3] = fAlpha;
}

Tolva_GUIMenu_Menu_Page* Tolva_GUIMenu_Root::FindOwnerPage() const
{
    // Only a page that was found is cached. A tree that does not hang below a page yet is walked
    // again on each call, so it finds its page as soon as it is attached.
    if (m_pxOwnerPage)
        return m_pxOwnerPage;
    Tolva_GUIMenu_Root const* pxTop = this;
    while (pxTop->m_pxParent)
        pxTop = pxTop->m_pxParent;
    // The top object can be this one, in which case a page becomes its own owner.
    if (pxTop->GetType() == kuTypeMenuPage)
        m_pxOwnerPage = static_cast<Tolva_GUIMenu_Menu_Page*>(const_cast<Tolva_GUIMenu_Root*>(pxTop));
    return m_pxOwnerPage;
}

void Tolva_GUIMenu_Root::AllocateContainerArraySpace(unsigned int uCount)
{
    // m_uChildCapacity is kept beside the vector's own capacity and never shrinks;
    // AddToThisContainer compares the child count with it.
    m_apxChildren.reserve(uCount);
    m_uChildCapacity = std::max(m_uChildCapacity, uCount);
}

bool Tolva_GUIMenu_Root::AddToThisContainer(Tolva_GUIMenu_Root* pxObject)
{
    // On success the container owns the object and deletes it with itself. The object must not
    // still be in another container, because both would then delete it.
    if (!pxObject)
        return false;
    // Grows in steps of five: with 10 children and a capacity of 10, the next one reserves room
    // for 15.
    if (m_apxChildren.size() >= m_uChildCapacity)
        AllocateContainerArraySpace(static_cast<unsigned int>(m_apxChildren.size()) + 5);
    m_apxChildren.push_back(pxObject);
    pxObject->m_pxParent = this;
    // The subtree may have come from another page: its cached owner goes.
    pxObject->ForgetOwnerPage();
    return true;
}

void Tolva_GUIMenu_Root::ForgetOwnerPage()
{
    // Each descendant has its own cached page, so clearing only the top of a moved subtree would
    // leave the rest laid out against the old page.
    m_pxOwnerPage = nullptr;
    for (Tolva_GUIMenu_Root* pxChild : m_apxChildren)
        pxChild->ForgetOwnerPage();
}

bool Tolva_GUIMenu_Root::RemoveFromThisContainer(Tolva_GUIMenu_Root* pxObject)
{
    auto const xAt = std::find(m_apxChildren.begin(), m_apxChildren.end(), pxObject);
    if (!pxObject || xAt == m_apxChildren.end())
        return false;
    // Nothing is deleted here: ownership goes to the caller, who must delete the object or add it
    // to another container.
    m_apxChildren.erase(xAt);
    pxObject->m_pxParent = nullptr;
    pxObject->ForgetOwnerPage();
    return true;
}

Tolva_GUIMenu_Root* Tolva_GUIMenu_Root::FindContainerItemByLocalNameHash(unsigned int uHash, bool bRecursive) const
{
    // Goes depth first: a child's whole subtree is searched before its next sibling, and the first
    // match wins. The object the search starts from is not tested.
    for (Tolva_GUIMenu_Root* pxChild : m_apxChildren)
    {
        if (pxChild->m_uNameHash == uHash)
            return pxChild;
        if (bRecursive)
            if (Tolva_GUIMenu_Root* pxFound = pxChild->FindContainerItemByLocalNameHash(uHash, true))
                return pxFound;
    }
    return nullptr;
}

Tolva_GUIMenu_Root* Tolva_GUIMenu_Root::FindContainerObject(unsigned int uID) const
{
    // Same order as the search by name, but always through all levels. ID 0 would match the first
    // object that has no ID.
    for (Tolva_GUIMenu_Root* pxChild : m_apxChildren)
    {
        if (pxChild->m_uID == uID)
            return pxChild;
        if (Tolva_GUIMenu_Root* pxFound = pxChild->FindContainerObject(uID))
            return pxFound;
    }
    return nullptr;
}

Tolva_GUIMenu_Modifier const* Tolva_GUIMenu_Root::FindModifier(unsigned int uModifyType) const
{
    // The pointer leads into m_axModifiers, so it must not be kept across a change to that list.
    // With two modifiers of one type the first one counts.
    for (Tolva_GUIMenu_Modifier const& rxModifier : m_axModifiers)
        if (rxModifier.m_uModifyType == uModifyType)
            return &rxModifier;
    return nullptr;
}

bool Tolva_GUIMenu_Root::IsMenuSoundSuppressed(int iSoundBit) const
{
    // The modifier's number is a mask: with data 5, sound bits 1 and 4 are suppressed and bit 2 is
    // not. Without such a modifier no sound is.
    Tolva_GUIMenu_Modifier const* pxModifier = FindModifier(TOLVA_GUIMENU_MODIFY_SOUND_SUPPRESSION);
    return pxModifier && (pxModifier->GetIntData() & iSoundBit) != 0;
}

void Tolva_GUIMenu_Root::RefreshModifiers(bool bRecurse)
{
    // An object's own modifiers are refreshed even when it is hidden; only the walk to the
    // children stops there. Update passes false because each child refreshes its own in its own
    // Update.
    for (Tolva_GUIMenu_Modifier& rxModifier : m_axModifiers)
        rxModifier.UpdateCachedData();
    if (!bRecurse || (m_uFlags & kuFlagHiddenByCondition))
        return;
    for (Tolva_GUIMenu_Root* pxChild : m_apxChildren)
        pxChild->RefreshModifiers(true);
}

bool Tolva_GUIMenu_Root::AddAnimator(Tolva_GUIMenu_Animator const& rxAnimator)
{
    // An object holds at most one animator per sequence and 255 in all. False means that nothing
    // was added.
    for (Tolva_GUIMenu_Animator const& rxHeld : m_axAnimators)
        if (rxHeld.m_uSequenceHash == rxAnimator.m_uSequenceHash)
            return false;
    if (m_axAnimators.size() >= 0xFF)
        return false;
    m_axAnimators.push_back(rxAnimator);
    return true;
}

Tolva_GUIMenu_Trigger_Collection& Tolva_GUIMenu_Root::CreateTriggers()
{
    // Created on first use, so objects without triggers carry only a null pointer. The reference
    // lasts until Copy or CopySpecial kind 6 replaces the collection.
    if (!m_pxTriggers)
        m_pxTriggers = std::make_unique<Tolva_GUIMenu_Trigger_Collection>();
    return *m_pxTriggers;
}

Tolva_GUIMenu_Root::Functions& Tolva_GUIMenu_Root::AllocateFunctions()
{
    if (!m_pxFunctions)
        m_pxFunctions = std::make_unique<Functions>();
    return *m_pxFunctions;
}

// Layout.

Tolva_Vector_2 Tolva_GUIMenu_Root::GetRelativeDimensionScale(Tolva_Vector_2 const& rxRatios) const
{
    // Fit wins over fill, and both win over the per-axis flags. For ratios 1.5 and 2, fit gives
    // 1.5 on both axes and fill gives 2 on both; with only width-by-X set the result is 1.5 and 1,
    // as an axis without a flag keeps its size.
    unsigned char const ucFlags = m_ucScalingFlags;
    if (ucFlags & kucScaleFit)
    {
        float const f = std::min(rxRatios.x, rxRatios.y);
        return Tolva_Vector_2(f, f);
    }
    if (ucFlags & kucScaleFill)
    {
        float const f = std::max(rxRatios.x, rxRatios.y);
        return Tolva_Vector_2(f, f);
    }
    float const fWidth = (ucFlags & kucScaleWidthByX) ? rxRatios.x : (ucFlags & kucScaleWidthByY) ? rxRatios.y : 1.0f;
    float const fHeight = (ucFlags & kucScaleHeightByY) ? rxRatios.y : (ucFlags & kucScaleHeightByX) ? rxRatios.x : 1.0f;
    return Tolva_Vector_2(fWidth, fHeight);
}

void Tolva_GUIMenu_Root::SetScaledWorldBounds(Tolva_Bounding_Rectangle const& rxRect)
{
    Tolva_Bounding_Rectangle xRect = rxRect;
    Tolva_Vector_2 const xScale = Tolva_GUIMenu_System::GetVirtualScreenScale();
    // The rectangle is in screen units, and Resize multiplies by the screen scale, so it is
    // divided out first: with a scale of 2, an edge at 100 is passed on as 50 and ends at 100
    // again. A scale of 0 would divide by zero, so the rectangle is then passed on as it is.
    if (Tolva_GUIMenu_System::HasVirtualResolution() && xScale.x != 0.0f && xScale.y != 0.0f)
    {
        xRect = Tolva_Bounding_Rectangle(xRect.x0 / xScale.x, xRect.y0 / xScale.y, xRect.x1 / xScale.x, xRect.y1 / xScale.y);
    }
    Resize(xRect);
}

void Tolva_GUIMenu_Root::Resize(Tolva_Bounding_Rectangle const& rxRect)
{
    Tolva_GUIMenu_Menu_Page const* pxPage = FindOwnerPage();
    // The scope must live until the last child is done, as the nested Resize calls reuse its
    // values.
    LayoutPassScope const xScope(pxPage);
    LayoutPass const& rxPass = g_xRootLayoutPass;
    Tolva_Vector_2 const xScreenScale(rxPass.afScreenScale[0], rxPass.afScreenScale[1]);
    m_xScaledWorldBounds = Tolva_Bounding_Rectangle(rxRect.x0 * xScreenScale.x, rxRect.y0 * xScreenScale.y,
                                                    rxRect.x1 * xScreenScale.x, rxRect.y1 * xScreenScale.y);
    Tolva_Vector_2 const xVirtual(rxPass.afVirtual[0], rxPass.afVirtual[1]);
    bool const bVirtual = rxPass.bVirtual;
    float const fShift = PageTurnShift(*this, pxPage, xScreenScale);
    m_xScaledWorldBounds.x0 += fShift;
    m_xScaledWorldBounds.x1 += fShift;
    unsigned int const uCount = GetResizeChildCount();
    if (uCount == 0)
        return; // a leaf: nothing to divide

    // The old size of this object in virtual units. Child rectangles are multiplied by the same
    // factors below, so sizes and positions stay in one unit. Absolute values let mirrored bounds
    // give positive sizes.
    Tolva_Vector_2 const xOwnSize(std::fabs(m_xUnscaledLocalBounds.GetWidth()) * xVirtual.x,
                                  std::fabs(m_xUnscaledLocalBounds.GetHeight()) * xVirtual.y);
    Tolva_Vector_2 const xNewSize(std::fabs(rxRect.GetWidth()), std::fabs(rxRect.GetHeight()));
    Tolva_Vector_2 const xRatios(Ratio(xNewSize.x, xOwnSize.x), Ratio(xNewSize.y, xOwnSize.y));
    Tolva_Vector_2 xChildOffset = GetChildPosOffset();
    // Most objects have no child offset: no divisions for them.
    if ((xChildOffset.x != 0.0f || xChildOffset.y != 0.0f) && xScreenScale.x != 0.0f && xScreenScale.y != 0.0f)
        xChildOffset = Tolva_Vector_2(xChildOffset.x / xScreenScale.x, xChildOffset.y / xScreenScale.y);
    // Origin for all children in unscaled units. It carries this object's page-turn shift, so
    // children move with it.
    float const fX0 = xChildOffset.x + rxRect.x0 + fShift;
    float const fY0 = xChildOffset.y + rxRect.y0;

    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_GUIMenu_Root* pxChild = GetResizeChild(u);
        if (!pxChild)
            continue;
        Tolva_Bounding_Rectangle xChild = pxChild->m_xUnscaledLocalBounds;
        if (bVirtual)
            xChild = Tolva_Bounding_Rectangle(xChild.x0 * xVirtual.x, xChild.y0 * xVirtual.y, xChild.x1 * xVirtual.x, xChild.y1 * xVirtual.y);
        // The child's pivot point in the parent's old space: a child from 150 to 190 with pivot
        // 0.5 gives 170.
        Tolva_Vector_2 xQ(xChild.x0 + std::fabs(xChild.GetWidth()) * pxChild->m_xPivot.x,
                          xChild.y0 + std::fabs(xChild.GetHeight()) * pxChild->m_xPivot.y);
        Tolva_Vector_2 xOffset;
        Anchor(pxChild->m_auAnchoring[0], xQ.x, xOffset.x, xOwnSize.x, xNewSize.x, xRatios.x, xRatios.y);
        Anchor(pxChild->m_auAnchoring[1], xQ.y, xOffset.y, xOwnSize.y, xNewSize.y, xRatios.y, xRatios.x);
        Tolva_Vector_2 const xScale = pxChild->GetRelativeDimensionScale(xRatios);
        float const fX = xOffset.x + fX0;
        float const fY = xOffset.y + fY0;
        // Scales the edges about the pivot, then moves the pivot to its new place. With a parent
        // going from 200 wide to 10 to 310, that child, default anchoring and width-by-X scaling:
        // ratio 1.5, offset 255, fX 265, so the edges are -20 * 1.5 + 265 = 235 and 20 * 1.5 + 265
        // = 295. Unscaled it would be 245 to 285 about the same pivot.
        pxChild->Resize(Tolva_Bounding_Rectangle((xChild.x0 - xQ.x) * xScale.x + fX, (xChild.y0 - xQ.y) * xScale.y + fY,
                                                 (xChild.x1 - xQ.x) * xScale.x + fX, (xChild.y1 - xQ.y) * xScale.y + fY));
    }
}

void Tolva_GUIMenu_Root::Translate(Tolva_Vector_2 const& rxDelta)
{
    // Moves the laid-out bounds only; the local bounds stay, so the next Resize replaces the
    // result. A step of at most 0.01 on both axes is dropped, not saved up, so a slow movement has
    // to be gathered by the caller.
    if (std::fabs(rxDelta.x) <= 0.01f && std::fabs(rxDelta.y) <= 0.01f)
        return;
    m_xScaledWorldBounds.x0 += rxDelta.x;
    m_xScaledWorldBounds.x1 += rxDelta.x;
    m_xScaledWorldBounds.y0 += rxDelta.y;
    m_xScaledWorldBounds.y1 += rxDelta.y;
    for (unsigned int u = 0, uCount = GetResizeChildCount(); u < uCount; ++u)
        if (Tolva_GUIMenu_Root* pxChild = GetResizeChild(u))
            pxChild->Translate(rxDelta);
}

bool Tolva_GUIMenu_Root::ContainsPos(Tolva_Vector_2 const& rxPos) const
{
    // An object that is not drawn cannot be hit, even while its bounds cover the position.
    if (m_uFlags & kuFlagRenderingDisabled)
        return false;
    Tolva_Bounding_Rectangle xBounds = GetScaledWorldBounds();
    // Resize added this shift to the stored bounds. It is worked out afresh from the page's
    // present offset, so the two cancel only if the offset is the one used by the last layout.
    float const fShift = PageTurnShift(*this, FindOwnerPage(), ScreenScale());
    xBounds.x0 -= fShift;
    xBounds.x1 -= fShift;
    return xBounds.Contains(rxPos);
}

// Update, hiding and triggers.

void Tolva_GUIMenu_Root::Update(float fDeltaTime)
{
    // Modifiers come first so that the conditions and animators below work with this update's
    // values.
    RefreshModifiers(false);
    UpdateHiddenByConditionVar(true);
    // Also covers an object whose hidden flag was set without an animation: its timer is 0, so
    // rendering stops in this same update. A timer of 0.5 with steps of 0.25 stops it in the
    // second step, counting the update that started the timer.
    bool const bHiding = (m_uFlags & kuFlagHiddenByCondition) && !(m_uFlags & kuFlagRenderingDisabled);
    if (bHiding || m_fHideTimer > 0.0f)
    {
        m_fHideTimer -= fDeltaTime;
        if (m_fHideTimer <= 0.0f)
        {
            m_fHideTimer = 0.0f;
            m_uFlags |= kuFlagRenderingDisabled;
        }
    }
    UpdatePopulation();
    for (Tolva_GUIMenu_Animator& rxAnimator : m_axAnimators)
        rxAnimator.Update();
    UpdateConditionalTriggers();
    // The object itself has to go on testing its conditions to be able to come back; its children
    // wait until it does.
    if (m_uFlags & kuFlagHiddenByCondition)
        return;
    // The count is asked again on each turn, and children are reached by index, because a child's
    // update may change the list.
    for (unsigned int u = 0; u < GetNumContainerItems(); ++u)
        m_apxChildren[u]->Update(fDeltaTime);
}

void Tolva_GUIMenu_Root::UpdatePopulation()
{
    if (!m_pxFunctions || !m_pxFunctions->xPopulation.m_uNameHash)
        return;
    // Must be in place before the command runs, since the callback asks for the object at the top
    // of the stack.
    PopulationObjectScoper const xScope(this);
    PopulationCallback const pfnCallback = GetStaticPopulationCallback();
    if (!pfnCallback || IsParentPageTransitioningOut())
        return;
    char acIndex[12];
    // A command without an argument of its own gets this object's index, so one command can serve
    // many entries. Twelve characters hold the ten digits of the largest 32-bit number and the
    // closing zero.
    std::snprintf(acIndex, sizeof acIndex, "%u", m_pxFunctions->uPopulationIndex);
    Tolva_GUIMenu_ConsoleCmd const& rxCommand = m_pxFunctions->xPopulation;
    char const* szArgument = rxCommand.m_xArgument.empty() ? acIndex : rxCommand.m_xArgument.c_str();
    m_pxFunctions->bPopulationResult = Tolva_GUIMenu_Binding_Neighbours::Get().pfnExecute(rxCommand, szArgument, pfnCallback);
    // Null text tells the callback that the command gave no result.
    if (!m_pxFunctions->bPopulationResult)
        pfnCallback(nullptr);
}

void Tolva_GUIMenu_Root::UpdateConditionalTriggers()
{
    unsigned int const uBits = m_pxTriggers ? m_pxTriggers->EvaluateConditionalTriggers() : 0;
    // Fires when a condition starts to hold, not while it holds: if the bits go from 0011 to 0110,
    // only bit 2 fires. A condition must fail in some update before it can fire again.
    for (unsigned int u = 0; u < 4; ++u)
        if ((uBits >> u & 1u) && !(m_uLastConditionalTriggerBits >> u & 1u))
            ProcessTriggerEvent(Tolva_GUIMenu_Trigger::kuFirstConditionEvent + u, false);
    m_uLastConditionalTriggerBits = uBits;
}

bool Tolva_GUIMenu_Root::UpdateHiddenByConditionVar(bool bAnimate)
{
    // Objects keep their present state while their page closes, so nothing appears or vanishes
    // during the closing animation.
    if (IsParentPageTransitioningOut())
        return false;
    PopulationObjectScoper const xScope(this);
    Tolva_GUIMenu_Binding_Neighbours const& rxBindings = Tolva_GUIMenu_Binding_Neighbours::Get();
    bool bHidden = HasConditionsToTest(m_xDisplayConditions) && !rxBindings.pfnIsConditionMet(m_xDisplayConditions);
    if (m_pxFunctions && m_pxFunctions->xVisibility.HasName())
    {
        char acIndex[12];
        std::snprintf(acIndex, sizeof acIndex, "%u", m_pxFunctions->uVisibilityIndex);
        Tolva_GUIMenu_ConditionVar const& rxCondition = m_pxFunctions->xVisibility;
        char const* szArgument = rxCondition.m_xCommand.m_xArgument.empty() ? acIndex : rxCondition.m_xCommand.m_xArgument.c_str();
        // Cleared first so that an answer left by another object cannot be taken for this one's.
        g_bVisibleFromCallback = false;
        bool bValid = false;
        bool const bAnswer = rxBindings.pfnEvaluateCondition(rxCondition, szArgument, bValid);
        g_bVisibleFromCallback = bValid && bAnswer;
        // The visibility condition can only hide. A valid yes does not override failed display
        // conditions, and an answer that is not valid changes nothing.
        if (bValid && !bAnswer)
            bHidden = true;
    }
    // Only a change goes further, so the hide and show events fire once per change and not in
    // every update. The return value reports such a change.
    if (bHidden == ((m_uFlags & kuFlagHiddenByCondition) != 0))
        return false;
    SetHiddenByConditionVar(bHidden);
    if (bAnimate)
        SetRenderingDisabledFlag(bHidden, false);
    return true;
}

void Tolva_GUIMenu_Root::SetRenderingDisabledFlag(bool bDisabled, bool bImmediate)
{
    // Sets the flag without events and without touching the hide timer.
    if (bImmediate)
    {
        ChangeFlag(kuFlagRenderingDisabled, bDisabled);
        return;
    }
    bool const bOff = (m_uFlags & kuFlagRenderingDisabled) != 0;
    bool const bHiding = m_fHideTimer > 0.0f;
    if (bDisabled && !bOff && !bHiding)
    {
        // The duration must be taken while rendering is still enabled, because
        // GetTriggerAnimationDuration returns 0 for an object that is not drawn. A second hide
        // request during the wait is ignored and does not restart the timer.
        m_fHideTimer = GetTriggerAnimationDuration(kuEventHidden);
        ProcessTriggerEvent(kuEventHidden, true);
        // No animation answers the event, so there is nothing to wait for.
        if (m_fHideTimer <= 0.0f)
        {
            m_fHideTimer = 0.0f;
            m_uFlags |= kuFlagRenderingDisabled;
        }
    }
    else if (!bDisabled && (bOff || bHiding))
    {
        // Stops a hide that is still running; otherwise Update would switch rendering off after
        // the object was shown again.
        m_fHideTimer = 0.0f;
        ProcessTriggerEvent(kuEventShown, true);
        m_uFlags &= ~kuFlagRenderingDisabled;
    }
}

float Tolva_GUIMenu_Root::GetTriggerAnimationDuration(unsigned int uEvent) const
{
    if (m_uFlags & kuFlagRenderingDisabled)
        return 0.0f;
    float fLongest = 0.0f;
    for (Tolva_GUIMenu_Animator const& rxAnimator : m_axAnimators)
    {
        Tolva_GUIMenu_Animator_Sequence const* pxSequence = Tolva_GUIMenu_Animator_Storage::FindSequence(rxAnimator.m_uSequenceHash);
        // Counts only sequences that end by themselves and have one of the two lowest action bits
        // set for this event.
        if (!pxSequence || (pxSequence->m_uFlags & kuSequenceLoops) || !(pxSequence->m_xTriggers.GetActionSet(uEvent) & 0x3u))
            continue;
        // A negative speed plays just as long: length 2 at speed -0.5 with a start delay of 1
        // gives 4 + 1 = 5. Speed 0 counts as no playing time, which avoids a division by zero.
        float const fDuration = rxAnimator.m_fSpeed == 0.0f ? 0.0f : std::fabs(pxSequence->m_fLength / rxAnimator.m_fSpeed);
        fLongest = std::max(fLongest, fDuration + rxAnimator.m_fStartDelay);
    }
    for (Tolva_GUIMenu_Root const* pxChild : m_apxChildren)
        fLongest = std::max(fLongest, pxChild->GetTriggerAnimationDuration(uEvent));
    return fLongest;
}

void Tolva_GUIMenu_Root::ProcessTriggerEvent(unsigned int uEvent, bool bRecurse)
{
    if (uEvent == 0)
        return;
    if (Tolva_GUIMenu_Trigger const* pxTrigger = m_pxTriggers ? m_pxTriggers->GetConstTrigger(uEvent) : nullptr)
    {
        // Actions 0 to 5 act through the animators.
        for (unsigned int uAction = 6; uAction < 16; ++uAction)
            if (pxTrigger->HasAction(uAction))
                RunTriggerAction(*pxTrigger, uAction);
    }
    // Condition events run this object's own actions only; its animators are not told of them
    // here.
    if (uEvent < Tolva_GUIMenu_Trigger::kuFirstConditionEvent || uEvent > Tolva_GUIMenu_Trigger::kuLastConditionEvent)
        for (Tolva_GUIMenu_Animator& rxAnimator : m_axAnimators)
            rxAnimator.ProcessTriggerEvent(uEvent);
    if (bRecurse)
        for (unsigned int u = 0; u < GetNumContainerItems(); ++u)
            m_apxChildren[u]->ProcessTriggerEvent(uEvent, true);
}

void Tolva_GUIMenu_Root::RunTriggerAction(Tolva_GUIMenu_Trigger const& rxTrigger, unsigned int uAction)
{
    // No argument of the caller's: a command takes its argument variable's
    // value, else its own argument.
    rxTrigger.RunSideEffect(uAction, this, nullptr);
}

// Copying.

void Tolva_GUIMenu_Root::Copy(Tolva_GUIMenu_Root const* pxSource)
{
    // The test for itself matters: resetting m_pxTriggers below would destroy the triggers about
    // to be copied. Name, ID, parent and children are not taken over, so the copy keeps its own
    // place in the tree.
    if (!pxSource || pxSource == this)
        return;
    SetUnscaledLocalBounds(pxSource->m_xUnscaledLocalBounds);
    m_xScaledWorldBounds = pxSource->m_xScaledWorldBounds;
    m_uFlags = pxSource->m_uFlags;
    std::copy(pxSource->m_afColour, pxSource->m_afColour + 4, m_afColour);
    m_uTranslucencyMode = pxSource->m_uTranslucencyMode;
    m_xDisplayConditions = pxSource->m_xDisplayConditions;
    m_axModifiers = pxSource->m_axModifiers;
    m_axAnimators = pxSource->m_axAnimators;
    m_auAnchoring[0] = pxSource->m_auAnchoring[0];
    m_auAnchoring[1] = pxSource->m_auAnchoring[1];
    m_xPivot = pxSource->m_xPivot;
    m_ucScalingFlags = pxSource->m_ucScalingFlags;
    // The collection is copied by value, so later changes to one object's triggers do not reach
    // the other. A source without triggers leaves this object without them too.
    m_pxTriggers.reset();
    if (pxSource->m_pxTriggers)
        CreateTriggers() = *pxSource->m_pxTriggers;
    // A source without functions leaves the ones already here in place.
    if (pxSource->m_pxFunctions)
    {
        Functions& rxFunctions = AllocateFunctions();
        rxFunctions.xPopulation = pxSource->m_pxFunctions->xPopulation;
        rxFunctions.xVisibility = pxSource->m_pxFunctions->xVisibility;
        rxFunctions.uPopulationIndex = pxSource->m_pxFunctions->uPopulationIndex;
    }
    m_fPageTurnScale = pxSource->m_fPageTurnScale;
    m_bPageTurnElement = pxSource->m_bPageTurnElement;
    m_bExcludedFromPageTurnLimits = pxSource->m_bExcludedFromPageTurnLimits;
    m_bMuteMenuSounds = pxSource->m_bMuteMenuSounds;
}

// The population object stack.

Tolva_GUIMenu_Root::PopulationObjectScoper::PopulationObjectScoper(Tolva_GUIMenu_Root* pxObject)
{
    // Scopers nest like the calls that make them. Each removes the top entry when it ends, so they
    // must end in reverse order, as local variables do.
    g_xPopulationObjects.push_back(pxObject);
}

Tolva_GUIMenu_Root::PopulationObjectScoper::~PopulationObjectScoper() { g_xPopulationObjects.pop_back(); }

Tolva_GUIMenu_Root* Tolva_GUIMenu_Root::GetPopulationObject()
{
    // Null outside any scoper, so a callback that may be called from elsewhere has to test for it.
    return g_xPopulationObjects.empty() ? nullptr : g_xPopulationObjects.back();
}

void Tolva_GUIMenu_Root::VisibilityCallback(char const* szText)
{
    // Only the first character counts: "1" and "10" both mean visible. Any other text, or null,
    // leaves the last answer.
    if (szText && szText[0] == '1')
        g_bVisibleFromCallback = true;
    else if (szText && szText[0] == '0')
        g_bVisibleFromCallback = false;
}

bool Tolva_GUIMenu_Root::IsVisibleFromCallback() { return g_bVisibleFromCallback; }

// Durations, initialisation and the rest of the tree walks.

float Tolva_GUIMenu_Root::GetLongestAnimatorDuration(unsigned int uStateFlags) const
{
    float fLongest = 0.0f;
    for (Tolva_GUIMenu_Animator const& rxAnimator : m_axAnimators)
    {
        Tolva_GUIMenu_Animator_Sequence const* pxSequence = Tolva_GUIMenu_Animator_Storage::FindSequence(rxAnimator.m_uSequenceHash);
        // Unlike GetTriggerAnimationDuration this picks sequences by their state flags, which must
        // be equal and not merely overlap, and it also counts objects that are not drawn.
        if (!pxSequence || (pxSequence->m_uFlags & kuSequenceLoops) || pxSequence->m_uStateFlags != uStateFlags)
            continue;
        float const fDuration = rxAnimator.m_fSpeed == 0.0f ? 0.0f : std::fabs(pxSequence->m_fLength / rxAnimator.m_fSpeed);
        fLongest = std::max(fLongest, fDuration + rxAnimator.m_fStartDelay);
    }
    for (Tolva_GUIMenu_Root const* pxChild : m_apxChildren)
        fLongest = std::max(fLongest, pxChild->GetLongestAnimatorDuration(uStateFlags));
    return fLongest;
}

float Tolva_GUIMenu_Root::GetTransitionDuration(unsigned int uPageState) const
{
    // Each state is a single bit whose position is the event number: 0x20000 is bit 17 and asks
    // for event 17. Several bits at once match no case and give 0.
    switch (uPageState)
    {
    case 0x20000:
        return GetTriggerAnimationDuration(17);
    case 0x40000:
        return GetTriggerAnimationDuration(18);
    case 0x80000:
        return GetTriggerAnimationDuration(19);
    case 0x100000:
        return GetTriggerAnimationDuration(20);
    default:
        return 0.0f;
    }
}

void Tolva_GUIMenu_Root::CopySpecial(Tolva_GUIMenu_Root const* pxSource, unsigned int uKind)
{
    if (!pxSource || pxSource == this)
        return;
    // Copies one aspect and leaves the rest alone; an unknown kind does nothing.
    switch (uKind)
    {
    case 1:
        m_axAnimators = pxSource->m_axAnimators;
        break;
    case 2:
        m_axModifiers = pxSource->m_axModifiers;
        break;
    case 3:
        m_xDisplayConditions = pxSource->m_xDisplayConditions;
        break;
    case 4:
    {
        // Flag bits 0 to 7 and 10.
        constexpr unsigned int kuLayoutFlags = 0xFFu | 0x400u;
        SetUnscaledLocalBounds(pxSource->m_xUnscaledLocalBounds);
        m_xScaledWorldBounds = pxSource->m_xScaledWorldBounds;
        // Replaces the layout bits and keeps the others: 0x0A01 here and 0x0402 in the source give
        // 0x0A00 | 0x0402 = 0x0E02.
        m_uFlags = (m_uFlags & ~kuLayoutFlags) | (pxSource->m_uFlags & kuLayoutFlags);
        m_auAnchoring[0] = pxSource->m_auAnchoring[0];
        m_auAnchoring[1] = pxSource->m_auAnchoring[1];
        m_xPivot = pxSource->m_xPivot;
        m_ucScalingFlags = pxSource->m_ucScalingFlags;
        break;
    }
    case 5:
        std::copy(pxSource->m_afColour, pxSource->m_afColour + 4, m_afColour);
        m_uTranslucencyMode = pxSource->m_uTranslucencyMode;
        break;
    case 6:
        m_pxTriggers.reset();
        if (pxSource->m_pxTriggers)
            CreateTriggers() = *pxSource->m_pxTriggers;
        break;
    default:
        break;
    }
}

void Tolva_GUIMenu_Root::RecurseInitialiseAnimators(bool bReset)
{
    // Forgets which conditions held, so one that already holds fires again in the next update.
    m_uLastConditionalTriggerBits = 0;
    if (!Tolva_GUIMenu_Animator_Sequence::s_bUseOldAnimStateFlags)
    {
        ProcessTriggerEvent(23, true);
        return;
    }
    for (Tolva_GUIMenu_Animator& rxAnimator : m_axAnimators)
        rxAnimator.Initialise(bReset);
    for (Tolva_GUIMenu_Root* pxChild : m_apxChildren)
        pxChild->RecurseInitialiseAnimators(bReset);
}

void Tolva_GUIMenu_Root::ApplyDisplayConditionSettings()
{
    PopulationObjectScoper const xScope(this);
    // Asks the display conditions only, not the visibility function, and does so even while the
    // page is closing.
    bool const bHidden =
        HasConditionsToTest(m_xDisplayConditions) && !Tolva_GUIMenu_Binding_Neighbours::Get().pfnIsConditionMet(m_xDisplayConditions);
    if (bHidden != ((m_uFlags & kuFlagHiddenByCondition) != 0))
    {
        SetHiddenByConditionVar(bHidden);
        SetRenderingDisabledFlag(bHidden, false);
    }
    // The children of a hidden object are left as they are.
    if (!bHidden)
        for (Tolva_GUIMenu_Root* pxChild : m_apxChildren)
            pxChild->ApplyDisplayConditionSettings();
}

void Tolva_GUIMenu_Root::FixupBoundsFromChildren()
{
    Tolva_Vector_2 const xCorner(m_xUnscaledLocalBounds.x0, m_xUnscaledLocalBounds.y0);
    // Taken from the corner before it moves. Every child is placed relative to this point, so it
    // has to stay fixed while the bounds grow.
    Tolva_Vector_2 const xOrigin = xCorner + GetChildPosOffset();
    for (Tolva_GUIMenu_Root* pxChild : m_apxChildren)
    {
        // The child must have its final size before this object grows around it.
        pxChild->FixupBoundsFromChildren();
        Tolva_Bounding_Rectangle const& rxChild = pxChild->m_xUnscaledLocalBounds;
        m_xUnscaledLocalBounds.x0 = std::min(m_xUnscaledLocalBounds.x0, rxChild.x0 + xOrigin.x);
        m_xUnscaledLocalBounds.y0 = std::min(m_xUnscaledLocalBounds.y0, rxChild.y0 + xOrigin.y);
        m_xUnscaledLocalBounds.x1 = std::max(m_xUnscaledLocalBounds.x1, rxChild.x1 + xOrigin.x);
        m_xUnscaledLocalBounds.y1 = std::max(m_xUnscaledLocalBounds.y1, rxChild.y1 + xOrigin.y);
    }
    // The bounds only grow. When the corner moves, the children are shifted back by the same
    // amount to stay in place: with bounds 100 to 200 and a child at -20 to 50, the corner goes to
    // 80 and the child becomes 0 to 70, still covering 80 to 150.
    Tolva_Vector_2 const xMoved(m_xUnscaledLocalBounds.x0 - xCorner.x, m_xUnscaledLocalBounds.y0 - xCorner.y);
    if (xMoved.x == 0.0f && xMoved.y == 0.0f)
        return;
    for (Tolva_GUIMenu_Root* pxChild : m_apxChildren)
    {
        Tolva_Bounding_Rectangle& rxChild = pxChild->m_xUnscaledLocalBounds;
        rxChild = Tolva_Bounding_Rectangle(rxChild.x0 - xMoved.x, rxChild.y0 - xMoved.y, rxChild.x1 - xMoved.x, rxChild.y1 - xMoved.y);
    }
}

bool Tolva_GUIMenu_Root::IsChildObjectBeingScaled() const
{
    // Scaling flags count only on elements; other objects are passed through to reach the elements
    // below them.
    for (Tolva_GUIMenu_Root const* pxChild : m_apxChildren)
        if (pxChild->IsChildObjectBeingScaled() || (IsElementType(pxChild->GetType()) && pxChild->m_ucScalingFlags != 0))
            return true;
    return false;
}

bool Tolva_GUIMenu_Root::PageTurnElementExistsAtPos(Tolva_Vector_2 const& rxPos) const
{
    if (m_bPageTurnElement && ContainsPos(rxPos))
        return true;
    for (unsigned int u = GetNumContainerItems(); u-- > 0;)
        if (m_apxChildren[u]->PageTurnElementExistsAtPos(rxPos))
            return true;
    return false;
}

void Tolva_GUIMenu_Root::GetPageTurnLimitsRecursive(float& rfMin, float& rfMax) const
{
    for (Tolva_GUIMenu_Root const* pxChild : m_apxChildren)
        pxChild->GetPageTurnLimitsRecursive(rfMin, rfMax);
    // Dividing by the turn scale gives the limit in units of the page's own offset: an edge at 200
    // with scale 0.5 counts as 400. Scale 0 does not move with the page, so it sets no limit. The
    // caller must give both values a start.
    if (!m_bPageTurnElement || m_bExcludedFromPageTurnLimits || m_fPageTurnScale == 0.0f)
        return;
    rfMin = std::min(rfMin, m_xScaledWorldBounds.x0 / m_fPageTurnScale);
    rfMax = std::max(rfMax, m_xScaledWorldBounds.x1 / m_fPageTurnScale);
}

bool Tolva_GUIMenu_Root::MoveItemToIndex(Tolva_GUIMenu_Root* pxObject, unsigned int uIndex)
{
    auto const xAt = std::find(m_apxChildren.begin(), m_apxChildren.end(), pxObject);
    if (!pxObject || xAt == m_apxChildren.end())
        return false;
    m_apxChildren.erase(xAt);
    // The index counts positions after the object was taken out: moving A to 2 in A B C D gives B
    // C A D. An index past the end puts it last.
    uIndex = std::min(uIndex, static_cast<unsigned int>(m_apxChildren.size()));
    m_apxChildren.insert(m_apxChildren.begin() + static_cast<std::ptrdiff_t>(uIndex), pxObject);
    return true;
}

void Tolva_GUIMenu_Root::SetColourFromRGBA(unsigned int uColour)
{
    // Red is the highest byte and alpha the lowest: 0xFF800040 gives red 1, green about 0.5, blue
    // 0 and alpha about 0.25.
    SetColour(static_cast<float>(uColour >> 24 & 0xFFu) / 255.0f, static_cast<float>(uColour >> 16 & 0xFFu) / 255.0f,
              static_cast<float>(uColour >> 8 & 0xFFu) / 255.0f, static_cast<float>(uColour & 0xFFu) / 255.0f);
}

void Tolva_GUIMenu_Root::SetColourFromARGB(unsigned int uColour)
{
    // Here alpha is the highest byte: the same 0xFF800040 gives alpha 1, red about 0.5, green 0
    // and blue about 0.25.
    SetColour(static_cast<float>(uColour >> 16 & 0xFFu) / 255.0f, static_cast<float>(uColour >> 8 & 0xFFu) / 255.0f,
              static_cast<float>(uColour & 0xFFu) / 255.0f, static_cast<float>(uColour >> 24 & 0xFFu) / 255.0f);
}

void Tolva_GUIMenu_Root::TakeHiddenPose(Tolva_GUIMenu_Animator& rxAnimator)
{
    // A hidden object's animations wait where hiding would have left them:
    // played forwards, at their end; played in reverse, at their start.
    Tolva_GUIMenu_Animator_Sequence const* pxSequence = rxAnimator.GetSequence();
    // An animator without a sequence, without a hide trigger or with a looping sequence has no
    // hidden pose and is left alone.
    Tolva_GUIMenu_Trigger const* pxTrigger = pxSequence ? pxSequence->m_xTriggers.GetConstTrigger(kuEventHidden) : nullptr;
    if (!pxTrigger || rxAnimator.IsLooping())
        return;
    // The event goes in first so the animator takes up the hide playback, and only then jumps to
    // the resting point. If both actions are set, playing forwards wins.
    if (pxTrigger->HasAction(0))
    {
        rxAnimator.ProcessTriggerEvent(kuEventHidden);
        rxAnimator.Finish();
    }
    else if (pxTrigger->HasAction(1))
    {
        rxAnimator.ProcessTriggerEvent(kuEventHidden);
        rxAnimator.Start();
    }
}

void Tolva_GUIMenu_Root::InitialiseHideAnimations(bool bParentHidden)
{
    // A hidden parent hides every descendant, whatever their own conditions say; those are then
    // not asked at all.
    bool const bHidden = bParentHidden || (HasConditionsToTest(m_xDisplayConditions) &&
                                           !Tolva_GUIMenu_Binding_Neighbours::Get().pfnIsConditionMet(m_xDisplayConditions));
    if (bHidden != ((m_uFlags & kuFlagHiddenByCondition) != 0))
    {
        SetHiddenByConditionVar(bHidden);
        SetRenderingDisabledFlag(bHidden, false);
    }
    if (bHidden)
    {
        // Cancels the timer the call above may have started: at initialisation the object is
        // hidden at once.
        m_fHideTimer = 0.0f;
        m_uFlags |= kuFlagRenderingDisabled;
        for (Tolva_GUIMenu_Animator& rxAnimator : m_axAnimators)
            TakeHiddenPose(rxAnimator);
    }
    // Goes on below hidden objects too, so their whole subtree starts in its hidden pose.
    for (Tolva_GUIMenu_Root* pxChild : m_apxChildren)
        pxChild->InitialiseHideAnimations(bHidden);
}

void Tolva_GUIMenu_Root::Reposition(Tolva_Vector_2 const& rxPos)
{
    // Moves by the difference from the present top left corner: from (30, 40) to (100, 40) the
    // step is (70, 0). Translate's threshold applies, so a tiny difference is ignored.
    Tolva_Bounding_Rectangle const xBounds = GetScaledWorldBounds();
    Translate(Tolva_Vector_2(rxPos.x - xBounds.x0, rxPos.y - xBounds.y0));
}

Tolva_GUIMenu_Root* Tolva_GUIMenu_Root::FindSelectableWidgetAtPos(Tolva_Vector_2 const& rxPos) const
{
    // Goes from last to first, so where children overlap the later one wins. This base version
    // never returns the object itself.
    for (unsigned int u = GetNumContainerItems(); u-- > 0;)
        if (Tolva_GUIMenu_Root* pxFound = m_apxChildren[u]->FindSelectableWidgetAtPos(rxPos))
            return pxFound;
    return nullptr;
}

bool Tolva_GUIMenu_Root::GetCropRectForChildren(Tolva_Bounding_Rectangle& rxRect) const
{
    // Adds no crop of its own but passes the question upwards. False means that no ancestor crops,
    // and the rectangle is then not written here.
    return m_pxParent && m_pxParent->GetCropRectForChildren(rxRect);
}

void Tolva_GUIMenu_Root::ApplyScalingFlagsToChildren()
{
    for (unsigned int u = 0, uCount = GetResizeChildCount(); u < uCount; ++u)
        if (Tolva_GUIMenu_Root* pxChild = GetResizeChild(u))
        {
            // Set before the recursion, so the flags of this object reach all levels and replace
            // what was there. An override further down decides for its own children.
            pxChild->m_ucScalingFlags = m_ucScalingFlags;
            pxChild->ApplyScalingFlagsToChildren();
        }
}

void Tolva_GUIMenu_Root::ApplyAnchoringFlagsToChildren()
{
    for (unsigned int u = 0, uCount = GetResizeChildCount(); u < uCount; ++u)
        if (Tolva_GUIMenu_Root* pxChild = GetResizeChild(u))
        {
            pxChild->m_auAnchoring[0] = m_auAnchoring[0];
            pxChild->m_auAnchoring[1] = m_auAnchoring[1];
            pxChild->ApplyAnchoringFlagsToChildren();
        }
}

bool Tolva_GUIMenu_Root::IsAnyParentHiddenByConditionVar() const
{
    // The object's own flag is not looked at. It may be clear below a hidden parent, because
    // Update does not reach the children there.
    for (Tolva_GUIMenu_Root const* pxParent = m_pxParent; pxParent; pxParent = pxParent->m_pxParent)
        if (pxParent->m_uFlags & kuFlagHiddenByCondition)
            return true;
    return false;
}

unsigned int Tolva_GUIMenu_Root::GetDisplayConditionCountIncludingChildren() const
{
    // Counts the entries of the condition lists; a visibility function is not part of the number.
    unsigned int uCount = static_cast<unsigned int>(m_xDisplayConditions.m_axConditions.size());
    for (Tolva_GUIMenu_Root const* pxChild : m_apxChildren)
        uCount += pxChild->GetDisplayConditionCountIncludingChildren();
    return uCount;
}

bool Tolva_GUIMenu_Root::IsParentPageTransitioningOut() const
{
    Tolva_GUIMenu_Menu_Page const* pxPage = FindOwnerPage();
    // An object without a page counts as not closing, so its conditions and population still run.
    return pxPage && pxPage->IsClosing();
}
