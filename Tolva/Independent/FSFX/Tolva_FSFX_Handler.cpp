/*
 * Runs a small array of owned effect items, each moving an intensity along a timed envelope. The
 * setters find or create an item and restart its envelope, Update advances the items by the frame
 * time and drops finished ones at zero, and Render draws what is above zero in array order.
 * Dropping an item moves the last one into its place, so SortActiveFSFX has to run after Update
 * and before Render for the priority order to hold. Resets only zero an item and leave the array
 * alone until the next Update, which lets them run inside loops over it.
 */
#include "Tolva/Independent/FSFX/Tolva_FSFX_Handler.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_InterpolatedTemplate.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Tolva_FSFX_Handler_Local
{
namespace
{
// Returns the end points themselves instead of computing them, so equal or finished blends carry
// no rounding error. Halfway from 1.0 to 0.2 gives 0.6.
float HandlerBlend(float fFrom, float fTo, float fT)
{
    if (fT <= 0.0f || fFrom == fTo)
        return fFrom;
    if (fT >= 1.0f)
        return fTo;
    return fFrom * (1.0f - fT) + fTo * fT;
}

// Keeps the right and bottom edges within 1. The position is limited first because the room left
// for the size depends on it: x 0.75 with width 0.5 gives width 0.25.
void HandlerLimitViewport(float (&afViewport)[4], float fX, float fY, float fWidth, float fHeight)
{
    fX = std::min(fX, 1.0f);
    fY = std::min(fY, 1.0f);
    afViewport[0] = fX;
    afViewport[1] = fY;
    afViewport[2] = std::min(fWidth, 1.0f - fX);
    afViewport[3] = std::min(fHeight, 1.0f - fY);
}
} // namespace
} // namespace Tolva_FSFX_Handler_Local

using namespace Tolva_FSFX_Handler_Local;

// ---------------------------------------------------------------------------
// Items.

Tolva_FSFX_HandlerItem::Tolva_FSFX_HandlerItem(unsigned int uID, Tolva_FSFX_InterpolatedTemplate* pxInterpolated)
    : m_uID(uID), m_pxInterpolated(pxInterpolated)
{
}

// The item does not own the interpolated template. It only tells it that the link has ended, so
// deleting an item leaves that object alive.
Tolva_FSFX_HandlerItem::~Tolva_FSFX_HandlerItem()
{
    if (m_pxInterpolated)
        m_pxInterpolated->DetachFromHandler();
}

// Leaves a zero-length envelope ending at 0, which makes the next handler Update remove the item.
// The viewport, priority and interpolated link stay as they are until then.
void Tolva_FSFX_HandlerItem::Reset()
{
    m_fElapsed = m_fValue = m_fStart = m_fPeak = m_fEnd = 0.0f;
    m_fAttackEnd = m_fSustainEnd = m_fDecayEnd = 0.0f;
}

void Tolva_FSFX_HandlerItem::SetViewport(float fX, float fY, float fWidth, float fHeight)
{
    HandlerLimitViewport(m_afViewport, fX, fY, fWidth, fHeight);
}

void Tolva_FSFX_HandlerItem::Restart(float fPeak, float fEnd, float fAttackEnd, float fSustainEnd, float fDecayEnd)
{
    m_fElapsed = 0.0f;
    // Starting from the present value lets a new envelope take over in mid-fade without a jump.
    // m_fValue itself is not touched here, so even a zero-length envelope shows its end value only
    // after an Update.
    m_fStart = m_fValue;
    m_fPeak = fPeak;
    m_fEnd = fEnd;
    m_fAttackEnd = fAttackEnd;
    m_fSustainEnd = fSustainEnd;
    m_fDecayEnd = fDecayEnd;
}

// With peak 1.0, end 0.2 and end times 0.5, 1.5 and 2.0, an item starting at 0 has value 0.5 at
// 0.25 s, 1.0 throughout the hold, and 0.6 at 1.75 s, halfway through the decay.
void Tolva_FSFX_HandlerItem::Update(float fFrameTime)
{
    // Handles finished and zero-length envelopes before any division by a phase length.
    if (m_fElapsed >= m_fDecayEnd)
    {
        m_fValue = m_fEnd;
        return;
    }
    m_fElapsed += fFrameTime;
    float fFrom = 0.0f, fTo = 0.0f, fT = 0.0f;
    if (m_fElapsed < m_fAttackEnd)
    {
        fFrom = m_fStart;
        fTo = m_fPeak;
        fT = m_fElapsed / m_fAttackEnd;
    }
    else if (m_fElapsed < m_fSustainEnd)
    {
        m_fValue = m_fPeak;
        return;
    }
    else if (m_fDecayEnd - m_fSustainEnd > 0.0f && m_fElapsed - m_fSustainEnd < m_fDecayEnd - m_fSustainEnd)
    {
        fFrom = m_fPeak;
        fTo = m_fEnd;
        fT = (m_fElapsed - m_fSustainEnd) / (m_fDecayEnd - m_fSustainEnd);
    }
    else
    {
        Restart(m_fEnd, m_fEnd, 0.0f, 0.0f, 0.0f);
        return;
    }
    m_fValue = HandlerBlend(fFrom, fTo, fT);
}

// Can return null when neither source has a template, so callers check the result. The lookup is
// repeated on each call and no template pointer is kept in the item.
Tolva_FSFX_Template const* Tolva_FSFX_HandlerItem::GetTemplate() const
{
    if (m_pxInterpolated)
        if (Tolva_FSFX_Template const* pxTemplate = m_pxInterpolated->GetTemplate())
            return pxTemplate;
    return Tolva_FSFX_System::FindTemplate(m_uID);
}

// Caches the priority so that sorting needs no template lookups. An item without a template gets 0
// and sorts to the front.
void Tolva_FSFX_HandlerItem::UpdatePriority()
{
    Tolva_FSFX_Template const* pxTemplate = GetTemplate();
    m_uPriority = pxTemplate ? static_cast<unsigned int>(pxTemplate->m_iPriority) : 0u;
}

bool Tolva_FSFX_HandlerItem::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
        return false;
    if (uVersion == Tolva_FSFX_Handler::kuItemRecordVersion)
    {
        // The values go into a local array first, so a record that is cut short leaves the item
        // unchanged.
        float af[8] = {};
        for (float& rf : af)
            rxIn.Read(rf);
        if (!rxIn.IsOk())
            return false;
        // This order has to match WriteToChunkStream, since the record holds bare floats with
        // nothing to tell them apart.
        m_fElapsed = af[0];
        m_fValue = af[1];
        m_fStart = af[2];
        m_fPeak = af[3];
        m_fEnd = af[4];
        m_fAttackEnd = af[5];
        m_fSustainEnd = af[6];
        m_fDecayEnd = af[7];
        return true;
    }
    if (uVersion != 1)
        return true;
    float fTarget = 0.0f, fSecond = 0.0f, fThird = 0.0f;
    if (!rxIn.Read(fTarget) || !rxIn.Read(fSecond) || !rxIn.Read(fThird))
        return false;
    // Old records kept a rate, not times: a third value of 0 gives no time.
    float const fTime = fSecond == fTarget || fThird == 0.0f ? 0.0f : std::fabs((fTarget - fThird) / fThird);
    // Peak and end are both the target, and one shared time leaves the hold and decay empty, so
    // only the attack phase moves the value.
    Restart(fTarget, fTarget, fTime, fTime, fTime);
    return true;
}

// The identifier is not part of this record; the handler writes it just before. The viewport and
// priority are not saved either. Changing the fields or their order needs a new
// kuItemRecordVersion and a matching branch in the reader.
void Tolva_FSFX_HandlerItem::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    rxOut << Tolva_FSFX_Handler::kuItemRecordVersion << m_fElapsed << m_fValue << m_fStart << m_fPeak << m_fEnd
          << m_fAttackEnd << m_fSustainEnd << m_fDecayEnd;
}

// ---------------------------------------------------------------------------
// Handlers.

void Tolva_FSFX_Handler::ResetAllTemplates()
{
    for (unsigned int u = 0; u < m_uNumItems; ++u)
    {
        delete m_apxItems[u];
        // Slots at or beyond m_uNumItems are kept null, here as in RemoveItemAt.
        m_apxItems[u] = nullptr;
    }
    m_uNumItems = 0;
}

// Identifiers are unique in the array because both places that add items search here first. The
// pointer survives a sort, but an index would not, and Update may delete the item.
Tolva_FSFX_HandlerItem* Tolva_FSFX_Handler::GetHandlerItemByHash(unsigned int uID) const
{
    for (unsigned int u = 0; u < m_uNumItems; ++u)
        if (m_apxItems[u]->m_uID == uID)
            return m_apxItems[u];
    return nullptr;
}

// An existing item is returned even when the array is full. A new one has value 0 and an empty
// envelope, so the caller must restart it before the next Update, which would otherwise remove it.
Tolva_FSFX_HandlerItem* Tolva_FSFX_Handler::FindOrAddItem(unsigned int uID, Tolva_FSFX_Template const& rxTemplate)
{
    if (Tolva_FSFX_HandlerItem* pxItem = GetHandlerItemByHash(uID))
        return pxItem;
    if (m_uNumItems >= kuMaxItems)
        return nullptr;
    auto* pxItem = new (std::nothrow) Tolva_FSFX_HandlerItem(uID, nullptr);
    if (!pxItem)
        return nullptr;
    pxItem->SetViewport(rxTemplate.m_afViewport[0], rxTemplate.m_afViewport[1], rxTemplate.m_afViewport[2],
                        rxTemplate.m_afViewport[3]);
    m_apxItems[m_uNumItems++] = pxItem;
    return pxItem;
}

void Tolva_FSFX_Handler::SetValue(unsigned int uID, float fValue, float fTime)
{
    Tolva_FSFX_Template const* pxTemplate = Tolva_FSFX_System::FindTemplate(uID);
    if (!pxTemplate)
        return;
    Tolva_FSFX_HandlerItem* pxItem = GetHandlerItemByHash(uID);
    // An effect that is not held has nothing to fade out, so no slot is spent on it.
    if (!pxItem && fValue <= 0.0f)
        return;
    if (!pxItem)
        pxItem = FindOrAddItem(uID, *pxTemplate);
    if (!pxItem)
        return;
    // Environmental effects replace each other at once, without a fade. Fading one out with a
    // value of 0 leaves the others running.
    if (fValue > 0.0f && pxTemplate->m_bEnvironmental)
        ResetEnvironmentalTemplates(pxItem);
    // Three equal times make a plain linear ramp: from 0.2 to 0.8 over 2 s, the value is 0.5 after
    // 1 s.
    pxItem->Restart(fValue, fValue, fTime, fTime, fTime);
}

void Tolva_FSFX_Handler::SetAttackSustainDecayValues(unsigned int uID, float fPeak, float fEnd, float fAttack,
                                                     float fSustain, float fDecay)
{
    Tolva_FSFX_Template const* pxTemplate = Tolva_FSFX_System::FindTemplate(uID);
    if (!pxTemplate)
        return;
    Tolva_FSFX_HandlerItem* pxItem = FindOrAddItem(uID, *pxTemplate);
    if (!pxItem)
        return;
    if (pxTemplate->m_bEnvironmental)
        ResetEnvironmentalTemplates(pxItem);
    // The arguments are durations, while the item stores end times measured from the start: 0.5,
    // 1.0 and 0.5 become 0.5, 1.5 and 2.0.
    pxItem->Restart(fPeak, fEnd, fAttack, fAttack + fSustain, fAttack + fSustain + fDecay);
}

void Tolva_FSFX_Handler::ResetValue(unsigned int uID)
{
    if (Tolva_FSFX_HandlerItem* pxItem = GetHandlerItemByHash(uID))
        pxItem->Reset();
}

// The return value tells an item standing at 0 apart from no item at all; both give rfValue 0.
bool Tolva_FSFX_Handler::GetValue(unsigned int uID, float& rfValue) const
{
    Tolva_FSFX_HandlerItem const* pxItem = GetHandlerItemByHash(uID);
    rfValue = pxItem ? pxItem->m_fValue : 0.0f;
    return pxItem != nullptr;
}

// Asks about the other items: the one with identifier uID is skipped, so the result is true only
// if a different environmental effect has a value above 0.
bool Tolva_FSFX_Handler::IsEnviromentalEffectActive(unsigned int uID) const
{
    for (unsigned int u = 0; u < m_uNumItems; ++u)
    {
        Tolva_FSFX_HandlerItem const* pxItem = m_apxItems[u];
        Tolva_FSFX_Template const* pxTemplate = pxItem->m_uID != uID ? pxItem->GetTemplate() : nullptr;
        if (pxTemplate && pxTemplate->m_bEnvironmental && pxItem->m_fValue > 0.0f)
            return true;
    }
    return false;
}

// Affects only an item already held. The setting is lost when that item is removed, as a new one
// starts with its template's viewport.
void Tolva_FSFX_Handler::SetViewport(unsigned int uID, float fX, float fY, float fWidth, float fHeight)
{
    if (!Tolva_FSFX_System::FindTemplate(uID))
        return;
    if (Tolva_FSFX_HandlerItem* pxItem = GetHandlerItemByHash(uID))
        pxItem->SetViewport(fX, fY, fWidth, fHeight);
}

bool Tolva_FSFX_Handler::AddInterpolatedTemplate(Tolva_FSFX_InterpolatedTemplate* pxInterpolated)
{
    if (!pxInterpolated)
        return false;
    unsigned int const uID = pxInterpolated->GetNameHash();
    Tolva_FSFX_HandlerItem* pxItem = GetHandlerItemByHash(uID);
    // One identifier cannot serve two sources, so a clash with a plain item or another
    // interpolated template is refused. Adding the same object again just restarts its item.
    if (pxItem && pxItem->m_pxInterpolated != pxInterpolated)
        return false;
    if (!pxItem)
    {
        if (m_uNumItems >= kuMaxItems)
            return false;
        pxItem = new (std::nothrow) Tolva_FSFX_HandlerItem(uID, pxInterpolated);
        if (!pxItem)
            return false;
        m_apxItems[m_uNumItems++] = pxItem;
    }
    // The value goes to 1 at the next Update and stays there, leaving the visible strength to
    // GetIntensity, which Render multiplies in.
    pxItem->Restart(1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    if (pxInterpolated->IsEnvironmentalEffect())
        ResetEnvironmentalTemplates(pxItem);
    return true;
}

// Needs u below m_uNumItems. Filling the gap with the last item is quick but breaks the sorted
// order. If u is the last slot, it is copied onto itself and then cleared.
void Tolva_FSFX_Handler::RemoveItemAt(unsigned int u)
{
    delete m_apxItems[u];
    m_apxItems[u] = m_apxItems[--m_uNumItems];
    m_apxItems[m_uNumItems] = nullptr;
}

// Needs a non-null pointer, because plain items hold null in this field and would match.
void Tolva_FSFX_Handler::RemoveInterpolatedTemplate(Tolva_FSFX_InterpolatedTemplate* pxInterpolated)
{
    for (unsigned int u = 0; u < m_uNumItems; ++u)
        if (m_apxItems[u]->m_pxInterpolated == pxInterpolated)
        {
            RemoveItemAt(u);
            return;
        }
}

// A null pxKeep spares nothing. Items whose template cannot be found are left as they are, since
// their kind is unknown.
void Tolva_FSFX_Handler::ResetEnvironmentalMatching(Tolva_FSFX_HandlerItem const* pxKeep, bool bEnvironmental)
{
    for (unsigned int u = 0; u < m_uNumItems; ++u)
    {
        Tolva_FSFX_HandlerItem* pxItem = m_apxItems[u];
        if (pxItem == pxKeep)
            continue;
        Tolva_FSFX_Template const* pxTemplate = pxItem->GetTemplate();
        if (pxTemplate && pxTemplate->m_bEnvironmental == bEnvironmental)
            pxItem->Reset();
    }
}

void Tolva_FSFX_Handler::ResetEnvironmentalTemplates(Tolva_FSFX_HandlerItem const* pxKeep)
{
    ResetEnvironmentalMatching(pxKeep, true);
}

void Tolva_FSFX_Handler::ResetNonEnvironmentalTemplates(Tolva_FSFX_HandlerItem const* pxKeep)
{
    ResetEnvironmentalMatching(pxKeep, false);
}

void Tolva_FSFX_Handler::Update()
{
    float const fFrameTime = Tolva_Timers::GetFrameTime();
    unsigned int u = 0;
    while (u < m_uNumItems)
    {
        Tolva_FSFX_HandlerItem* pxItem = m_apxItems[u];
        pxItem->Update(fFrameTime);
        // A value of 0 is not enough for removal, because an envelope can pass through 0 on its
        // way to a later end value.
        if (pxItem->m_fValue == 0.0f && pxItem->m_fElapsed >= pxItem->m_fDecayEnd)
            RemoveItemAt(u); // the last item moves here and is updated next
        else
            ++u;
    }
}

// Lower priorities come first and are therefore drawn first. The identifier settles ties, so the
// order does not vary between frames even though std::sort is not stable.
int Tolva_FSFX_Handler::SortActiveFSFXCallback(Tolva_FSFX_HandlerItem const* pxA, Tolva_FSFX_HandlerItem const* pxB)
{
    if (pxA->m_uPriority != pxB->m_uPriority)
        return pxA->m_uPriority < pxB->m_uPriority ? -1 : 1;
    if (pxA->m_uID != pxB->m_uID)
        return pxA->m_uID < pxB->m_uID ? -1 : 1;
    return 0;
}

void Tolva_FSFX_Handler::SortActiveFSFX()
{
    for (unsigned int u = 0; u < m_uNumItems; ++u)
    {
        // Validation comes before UpdatePriority, which reads the template through this same
        // object.
        if (m_apxItems[u]->m_pxInterpolated)
            m_apxItems[u]->m_pxInterpolated->ValidateTemplate();
        m_apxItems[u]->UpdatePriority();
    }
    std::sort(m_apxItems, m_apxItems + m_uNumItems,
              [](Tolva_FSFX_HandlerItem const* pxA, Tolva_FSFX_HandlerItem const* pxB) {
                  return SortActiveFSFXCallback(pxA, pxB) < 0;
              });
}

void Tolva_FSFX_Handler::Render(int* piCounts, int const* piFirst, int const* piLimits) const
{
    if (!Tolva_Render::IsSystemEnabled(4))
        return;
    for (unsigned int u = 0; u < m_uNumItems; ++u)
    {
        Tolva_FSFX_HandlerItem const* pxItem = m_apxItems[u];
        Tolva_FSFX_Template const* pxTemplate = pxItem->GetTemplate();
        // Written as a negated comparison so that a NaN value is skipped too.
        if (!pxTemplate || !(pxItem->m_fValue > 0.0f))
            continue;
        float fIntensity = pxItem->m_fValue;
        float const* pfViewport = pxItem->m_afViewport;
        if (pxItem->m_pxInterpolated)
        {
            fIntensity *= pxItem->m_pxInterpolated->GetIntensity();
            // An interpolated item uses the viewport of the template just looked up, so one set
            // through SetViewport has no effect on it.
            pfViewport = pxTemplate->m_afViewport;
        }
        Tolva_FSFX_System::SetViewport(pfViewport[0], pfViewport[1], pfViewport[2], pfViewport[3]);
        pxTemplate->Render(fIntensity, piCounts, piFirst, piLimits);
    }
}

// Reports the envelope value alone; for interpolated items this lacks the GetIntensity factor that
// Render applies.
void Tolva_FSFX_Handler::EnumerateRenderedTemplates(EnumerateCallback pfnCallback, void* pUser, unsigned int uFilter) const
{
    if (!Tolva_Render::IsSystemEnabled(4))
        return;
    for (unsigned int u = 0; u < m_uNumItems; ++u)
    {
        Tolva_FSFX_HandlerItem const* pxItem = m_apxItems[u];
        Tolva_FSFX_Template const* pxTemplate = pxItem->GetTemplate();
        if (pxTemplate && pxItem->m_fValue > 0.0f && (uFilter == 0 || pxItem->m_uID == uFilter))
            pfnCallback(pUser, pxItem->m_uID, pxItem->m_fValue, pxTemplate);
    }
}

bool Tolva_FSFX_Handler::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0, uCount = 0;
    if (!rxIn.Read(uVersion))
        return false;
    if (uVersion != kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Full-screen effect handler %u: saved record version %u not known; nothing read", m_uID,
                                     uVersion);
        return false;
    }
    // Checking the count before the loop rejects a damaged one before any item is created or
    // changed.
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 8))
    {
        Tolva_CommandConsole::Printf("Full-screen effect handler %u: the item count cannot be right; nothing read", m_uID);
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uItemID = 0;
        if (!rxIn.Read(uItemID))
            return false;
        // SetValue creates nothing for a value of 0, so 1 is passed just to obtain an item; its
        // record then replaces the envelope.
        if (!GetHandlerItemByHash(uItemID))
            SetValue(uItemID, 1.0f, 0.0f);
        // Takes the record when the template is not stored or the array is full. The bytes still
        // have to be consumed, or the next identifier would be read from the wrong place.
        Tolva_FSFX_HandlerItem xThrowAway(uItemID, nullptr);
        Tolva_FSFX_HandlerItem* pxItem = GetHandlerItemByHash(uItemID);
        if (!(pxItem ? pxItem : &xThrowAway)->ReadFromChunkStream(rxIn))
        {
            Tolva_CommandConsole::Printf("Full-screen effect handler %u: item %u of %u is cut short", m_uID, u, uCount);
            return false;
        }
    }
    return true;
}

void Tolva_FSFX_Handler::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    // The count precedes the items in the stream, so it takes a pass of its own. Both loops must
    // use the same condition, or the reader would expect a different number of items.
    unsigned int uCount = 0;
    for (unsigned int u = 0; u < m_uNumItems; ++u)
        if (m_apxItems[u]->IsLive() && !m_apxItems[u]->m_pxInterpolated)
            ++uCount;
    rxOut << kuRecordVersion << uCount;
    for (unsigned int u = 0; u < m_uNumItems; ++u)
        if (m_apxItems[u]->IsLive() && !m_apxItems[u]->m_pxInterpolated)
        {
            rxOut << m_apxItems[u]->m_uID;
            m_apxItems[u]->WriteToChunkStream(rxOut);
        }
}
