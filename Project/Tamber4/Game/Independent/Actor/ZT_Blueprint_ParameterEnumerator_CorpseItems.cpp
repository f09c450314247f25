/*
 * Draws the random items a searcher finds on a corpse, from a blueprint that lists candidate items
 * with weights and quantities. Enumerate turns each item parameter into a weighted slot, adjusted
 * by the searcher's health, ammunition and held stock, and EndEnumeration then draws from those
 * slots without replacement into the results. Guaranteed items come first and use up draws, and an
 * empty weight lets a draw yield nothing. The slots are consumed by the draw, so the results are
 * read only after the enumeration has ended. GenerateCorpseItems runs the whole sequence and
 * copies the results into the caller's arrays.
 */
#include "Project/Tamber4/Game/Independent/Actor/ZT_Blueprint_ParameterEnumerator_CorpseItems.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

#include <cmath>

namespace ZT_Blueprint_ParameterEnumerator_CorpseItems_Local
{
namespace
{
// The share of the empty weight the difficulty adds on top of the item
// blueprint's own: the difficulty records carry no such scale, so 1.
constexpr float kfDifficultyEmptyWeightScale = 1.0f;
// These stand when weighting is off or the settings blueprint is not found, and also replace
// single settings missing from it.
constexpr unsigned int kuDefaultMinCount = 1, kuDefaultMaxCount = 3;
constexpr float kfDefaultRevealMin = 0.0f, kfDefaultRevealMax = 10.0f;

// Both ends are included and may come in either order, so a blueprint whose minimum exceeds its
// maximum still gives a valid range.
unsigned int RandomBetween(unsigned int uLow, unsigned int uHigh)
{
    if (uLow > uHigh)
    {
        unsigned int const uSwap = uLow;
        uLow = uHigh;
        uHigh = uSwap;
    }
    unsigned int const uSpan = uHigh - uLow;
    // For 2 to 5 the span is 3, and a number below 4 gives 2 to 5. The full range is handled apart
    // because its span plus one would wrap to 0.
    return uSpan == 0xFFFFFFFFu ? Tolva_Random::s_xSharedGenerator.Step() : uLow + Tolva_Random::s_xSharedGenerator.GetIntBelow(uSpan + 1);
}

float UnitBelowOne()
{
    // A result of exactly 1 is replaced by the largest float below 1, which keeps a pick strictly
    // under the total weight it is scaled by.
    float const f = Tolva_Random::s_xSharedGenerator.GetUnitFloat();
    return f < 1.0f ? f : 0.99999994f;
}
} // namespace
} // namespace ZT_Blueprint_ParameterEnumerator_CorpseItems_Local

// ---------------------------------------------------------------------
// A server actor's facts

float ZT_CorpseItems_ActorFacts::GetHealth() const { return m_pxActor ? m_pxActor->GetHealth() : 0.0f; }

float ZT_CorpseItems_ActorFacts::GetMaxHealth() const { return m_pxActor ? m_pxActor->GetMaxHealth() : 0.0f; }

unsigned int ZT_CorpseItems_ActorFacts::GetAdjustedMaxQuantity(unsigned int uItemType) const
{
    return m_pxActor ? m_pxActor->GetInventory().GetAdjustedMaxQuantity(ZT_ItemTypeStore::GetItemType(uItemType)) : 0;
}

unsigned int ZT_CorpseItems_ActorFacts::GetHeldQuantity(unsigned int uItemType) const
{
    return m_pxActor ? m_pxActor->GetInventory().GetItemQuantity(uItemType) : 0;
}

bool ZT_CorpseItems_ActorFacts::IsWeaponAmmo(unsigned int uItemType) const
{
    // A hash of 0 is refused first, so it can never match an inventory slot that reports 0 for its
    // ammunition.
    if (!m_pxActor || uItemType == 0)
        return false;
    for (int i = 0; i < 3; ++i)
        if (m_pxActor->GetInventory().GetAmmoItemHash(static_cast<ZT_EINVENTORYSLOT>(i)) == uItemType)
            return true;
    return false;
}

// ---------------------------------------------------------------------
// The draw

ZT_Blueprint_ParameterEnumerator_CorpseItems::ZT_Blueprint_ParameterEnumerator_CorpseItems(ZT_ServerEntity_Actor const* pxSearcher,
                                                                                           Tolva_Blueprint const* pxBlueprint,
                                                                                           float fCountMultiplier,
                                                                                           float fEmptyWeightOverride, bool bWeighting)
    : ZT_Blueprint_ParameterEnumerator_CorpseItems(static_cast<ZT_CorpseItems_SearcherFacts const*>(nullptr), pxBlueprint,
                                                   fCountMultiplier, fEmptyWeightOverride, bWeighting)
{
    // The delegated constructor has already run with no searcher, so the facts are attached here.
    // m_pxSearcher then points into this same object, and a memberwise copy would go on pointing
    // at the original. A null actor leaves it null, which switches the searcher's modifiers off.
    m_xActorFacts = ZT_CorpseItems_ActorFacts(pxSearcher);
    m_pxSearcher = pxSearcher ? &m_xActorFacts : nullptr;
}

// The facts and the blueprint are kept as pointers, not copied, so both must outlive the
// enumeration.
ZT_Blueprint_ParameterEnumerator_CorpseItems::ZT_Blueprint_ParameterEnumerator_CorpseItems(ZT_CorpseItems_SearcherFacts const* pxFacts,
                                                                                           Tolva_Blueprint const* pxBlueprint,
                                                                                           float fCountMultiplier,
                                                                                           float fEmptyWeightOverride, bool bWeighting)
    : m_bWeighting(bWeighting), m_pxSearcher(pxFacts), m_pxBlueprint(pxBlueprint)
{
    using namespace ZT_Blueprint_ParameterEnumerator_CorpseItems_Local;
    // Both values come from the searcher's client: a value that is not a
    // number must not size the draws.
    m_fCountMultiplier = std::isfinite(fCountMultiplier) ? fCountMultiplier : 1.0f;
    m_fCountMultiplier = m_fCountMultiplier < 0.0f ? 0.0f : (m_fCountMultiplier > kfMaxCountMultiplier ? kfMaxCountMultiplier : m_fCountMultiplier);
    // Any finite override from 0 up wins, so 0 means that no draw comes up empty by weight; a
    // negative or non-finite one falls back to the blueprint's value.
    if (std::isfinite(fEmptyWeightOverride) && fEmptyWeightOverride >= 0.0f)
        m_fEmptyWeight = fEmptyWeightOverride;
    else
        m_fEmptyWeight = (pxBlueprint ? pxBlueprint->GetParameterAsFloat(kuEmptyWeightHash, 0.0f) : 0.0f) * kfDifficultyEmptyWeightScale;
}

// Returns the amount to add to an item's base weight, which may be negative. It checks neither the
// searcher, the blueprint nor the item type for null; Enumerate has tested all three before
// calling.
float ZT_Blueprint_ParameterEnumerator_CorpseItems::SearcherModifiers(unsigned int uNameHash, unsigned int uItemHash) const
{
    ZT_ItemType const* const pxType = ZT_ItemTypeStore::GetItemType(uItemHash);
    float fAdd = 0.0f;
    if (pxType->GetCategory() == 1 && pxType->HasComponent(ZT_ITEMCOMPONENT_MEDICAL))
    {
        float const fMax = m_pxSearcher->GetMaxHealth();
        // A maximum health of 0 counts as full health, which avoids the division and selects the
        // last band.
        float const fShare = fMax > 0.0f ? m_pxSearcher->GetHealth() / fMax : 1.0f;
        unsigned int uBand = 5;
        // Bands are a fifth of full health wide: a share of 0.35 fails 0.2, passes 0.4 and gives
        // band 1. Full health passes no test and keeps band 5, so the hash table needs six
        // entries.
        for (unsigned int u = 0; u < 5; ++u)
            if (fShare < 0.2f * static_cast<float>(u + 1))
            {
                uBand = u;
                break;
            }
        fAdd += m_pxBlueprint->GetParameterAsFloat(kauHealthBandHashes[uBand], 0.0f);
    }
    if (pxType->GetCategory() == 2 && m_pxSearcher->IsWeaponAmmo(uItemHash))
        fAdd += m_pxBlueprint->GetParameterAsFloat(Tolva_ConcatenateHashID(uNameHash, ".WeaponOwned.Mod"), 0.0f);
    unsigned int const uMax = m_pxSearcher->GetAdjustedMaxQuantity(uItemHash);
    float const fFill = uMax ? static_cast<float>(m_pxSearcher->GetHeldQuantity(uItemHash)) / static_cast<float>(uMax) : 0.0f;
    // The band is named by its lower edge: 5 held of 10 is 0.5 and reads the .33 modifier. An item
    // with a maximum of 0 counts as not held at all.
    char const* szBand = uMax == 0 || fFill < 0.33f ? ".Weight.Mod.00"
                         : fFill < 0.66f           ? ".Weight.Mod.33"
                         : fFill < 0.99f           ? ".Weight.Mod.66"
                                                   : ".Weight.Mod.Full";
    fAdd += m_pxBlueprint->GetParameterAsFloat(Tolva_ConcatenateHashID(uNameHash, szBand), 0.0f);
    return fAdd;
}

// Every path returns true, so a rejected parameter simply leaves no candidate behind.
bool ZT_Blueprint_ParameterEnumerator_CorpseItems::Enumerate(unsigned int uIndex, unsigned int uNameHash, Tolva_Value const& xValue)
{
    using namespace ZT_Blueprint_ParameterEnumerator_CorpseItems_Local;
    // The slots are addressed by the parameter's number: numbers past the
    // last slot are not kept (nothing else is written).
    if (!m_pxBlueprint || uIndex >= kuSlots)
        return true;
    unsigned int const uItem = xValue.GetHash();
    if (xValue.GetValueType() != Tolva_Value::VALUE_TYPE_HASH || !ZT_ItemTypeStore::GetItemType(uItem))
        return true;
    float fWeight = m_pxBlueprint->GetParameterAsFloat(Tolva_ConcatenateHashID(uNameHash, ".Weight.Base"), 0.0f);
    // The quantity is rolled once, here, and carried through to the result. Either bound missing
    // from the blueprint counts as 1.
    unsigned int const uQuantity = RandomBetween(m_pxBlueprint->GetParameterAsUInt(Tolva_ConcatenateHashID(uNameHash, ".Quantity.Min"), 1),
                                                 m_pxBlueprint->GetParameterAsUInt(Tolva_ConcatenateHashID(uNameHash, ".Quantity.Max"), 1));
    Slot& rxSlot = m_axSlots[uIndex];
    // Cleared before the remaining tests, so an entry with no quantity or no usable weight leaves
    // an empty slot rather than an earlier candidate.
    rxSlot = Slot();
    if (uQuantity == 0)
        return true;
    // A negative base weight marks a guaranteed item. It is stored as exactly -1, because
    // EndEnumeration compares for equality, and it skips the searcher's modifiers.
    if (fWeight < 0.0f)
    {
        rxSlot = {uItem, -1.0f, uQuantity};
        return true;
    }
    if (m_bWeighting && m_pxSearcher)
        fWeight += SearcherModifiers(uNameHash, uItem);
    // Modifiers can remove an item but never make it guaranteed: a base of 2 with -3 added gives
    // -1, and the slot stays empty.
    if (fWeight > 0.0f && std::isfinite(fWeight))
        rxSlot = {uItem, fWeight, uQuantity};
    return true;
}

float ZT_Blueprint_ParameterEnumerator_CorpseItems::GetTotalWeight() const
{
    float fTotal = m_fEmptyWeight;
    for (Slot const& rxSlot : m_axSlots)
        fTotal += rxSlot.fWeight;
    return fTotal;
}

void ZT_Blueprint_ParameterEnumerator_CorpseItems::EndEnumeration(bool bCompleted)
{
    using namespace ZT_Blueprint_ParameterEnumerator_CorpseItems_Local;
    // A broken-off enumeration draws nothing and leaves the results as they were.
    if (!bCompleted)
        return;
    unsigned int uMinCount = kuDefaultMinCount, uMaxCount = kuDefaultMaxCount;
    float fRevealMin = kfDefaultRevealMin, fRevealMax = kfDefaultRevealMax;
    Tolva_Blueprint const* const pxSettings =
        m_bWeighting ? Tolva_Blueprint_System::GetBlueprintByHashID(kuSettingsBlueprintType, kuSettingsBlueprintHash) : nullptr;
    if (pxSettings)
    {
        fRevealMin = pxSettings->GetParameterAsFloat(kuRevealMinHash, kfDefaultRevealMin);
        fRevealMax = pxSettings->GetParameterAsFloat(kuRevealMaxHash, kfDefaultRevealMax);
        // Only the minimum is scaled: 2 at a multiplier of 1.3 gives 2.6, rounded to 3. The cap is
        // applied while the value is still a double, since converting one too large for an
        // unsigned int is undefined.
        double const dMin = std::round(static_cast<double>(pxSettings->GetParameterAsUInt(kuMinCountHash, kuDefaultMinCount)) * m_fCountMultiplier);
        uMinCount = dMin > kuSlots ? kuSlots : static_cast<unsigned int>(dMin);
        uMaxCount = pxSettings->GetParameterAsUInt(kuMaxCountHash, kuDefaultMaxCount);
        if (uMaxCount > kuSlots)
            uMaxCount = kuSlots;
    }
    // If scaling lifts the minimum above the maximum, the minimum wins: 5 against 3 leaves a range
    // of 0 and no extra draws.
    unsigned int const uExtra = RandomBetween(0, (uMaxCount > uMinCount ? uMaxCount : uMinCount) - uMinCount);
    unsigned int const uDraws = uMinCount + uExtra > kuSlots ? kuSlots : uMinCount + uExtra;

    unsigned int uResults = 0;
    // Guaranteed items go in first with a reveal time of -1. Zeroing the weight marks the slot as
    // spent.
    for (Slot& rxSlot : m_axSlots)
        if (rxSlot.fWeight == -1.0f && rxSlot.uItemHash != 0)
        {
            m_axResults[uResults++] = {rxSlot.uItemHash, -1.0f, rxSlot.uQuantity, 0};
            rxSlot.fWeight = 0.0f;
        }

    // Counting starts at the guaranteed items, so they use up draws: with four of them and three
    // draws, no weighted draw takes place.
    for (unsigned int uDraw = uResults; uDraw < uDraws && uResults < kuSlots; ++uDraw)
    {
        // Summed afresh for each draw, because the previous one may have zeroed a slot, which
        // raises the empty weight's share of what remains.
        float fSum = 0.0f;
        for (Slot const& rxSlot : m_axSlots)
            if (rxSlot.fWeight > 0.0f && rxSlot.uItemHash != 0)
                fSum += rxSlot.fWeight;
        float const fTotal = fSum + m_fEmptyWeight;
        // Nothing is left to pick, so further draws could add no result.
        if (fTotal <= 0.0f)
            break;
        float const fPick = UnitBelowOne() * fTotal;
        float fRunning = 0.0f;
        for (Slot& rxSlot : m_axSlots)
        {
            if (!(rxSlot.fWeight > 0.0f && rxSlot.uItemHash != 0))
                continue;
            fRunning += rxSlot.fWeight;
            // With weights 2 and 3 and an empty weight of 5, the total is 10. A pick of 4 passes
            // the first slot at 2 and takes the second at 5, while a pick of 7 is never reached,
            // so that draw is spent without a result.
            if (fRunning >= fPick)
            {
                float const fReveal = fRevealMin + UnitBelowOne() * (fRevealMax - fRevealMin);
                m_axResults[uResults++] = {rxSlot.uItemHash, fReveal, rxSlot.uQuantity, 0};
                // Takes the item out of later draws, so a slot is found at most once.
                rxSlot.fWeight = 0.0f;
                break;
            }
        }
    }
}

// ---------------------------------------------------------------------
// The server actor's corpse-items request

void ZT_Actor_Neighbours::GenerateCorpseItems(ZT_ServerEntity_Actor const&, unsigned int uSearcherGuid, unsigned int uCorpseItemBlueprint,
                                              float fFirst, float fSecond, unsigned int (&rauHashes)[20], float (&rafReveal)[20],
                                              unsigned int (&rauQuantities)[20]) const
{
    using Enumerator = ZT_Blueprint_ParameterEnumerator_CorpseItems;
    Tolva_Blueprint const* const pxItems =
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ServerEntity_Actor::kuCorpseItemBlueprintType, uCorpseItemBlueprint);
    // An unknown blueprint leaves the caller's three arrays untouched, so they must already hold
    // what an empty find should look like.
    if (!pxItems)
        return;
    // If no actor is found for the guid, the draw still uses the settings blueprint, but item
    // weights stay at their base.
    Enumerator xItems(ZT_ServerEntity_Actor::FindActor(uSearcherGuid), pxItems, fFirst, fSecond, true);
    pxItems->EnumerateParameters(Enumerator::kuItemPrefixHash, 2, xItems);
    // All result entries are copied, including those no draw filled, so the arrays are overwritten
    // throughout this range. kuSlots must not exceed their length of 20.
    for (unsigned int u = 0; u < Enumerator::kuSlots; ++u)
    {
        ZT_Actor_DiscoveredCorpseItem const& rxItem = xItems.GetResults()[u];
        rauHashes[u] = rxItem.uItemHash;
        rafReveal[u] = rxItem.fRevealTime;
        rauQuantities[u] = rxItem.uQuantity;
    }
}
