#pragma once
// ZT_Blueprint_ParameterEnumerator_CorpseItems: draws the items a body, an
// ammunition crate or a supply pouch holds from an item blueprint. The
// blueprint hands every numbered parameter under the item prefix to
// Enumerate (its value names the item type); EndEnumeration then takes the
// guaranteed items (negative base weight) and draws the rest by weight,
// the weights bent by what the searcher is short of.
//
//   ZT_Blueprint_ParameterEnumerator_CorpseItems xItems(pxSearcher, pxItemsBP, fLoot, fEmptyOverride, true);
//   pxItemsBP->EnumerateParameters(ZT_Blueprint_ParameterEnumerator_CorpseItems::kuItemPrefixHash, 2, xItems);
//   for (ZT_Actor_DiscoveredCorpseItem const& rxItem : xItems.GetResults()) ...   // hash 0: empty
//
// Guards: parameter indices past the 20 slots are ignored; a count
// multiplier that is not finite counts as 1 and is held to [0, 20]; an
// empty-weight override that is not finite counts as none; never more than
// 20 results. Without a searcher (or its facts) only the base weights count.
//
// Random numbers come from the engine's shared generator.
// Threads: main thread.
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"

class ZT_ServerEntity_Actor;

// One item found on a body: hash 0 once taken; reveal time -1 reveals it at
// the body's reveal threshold.
struct ZT_Actor_DiscoveredCorpseItem
{
    unsigned int uItemHash = 0;
    float fRevealTime = 0.0f;
    unsigned int uQuantity = 0;
    unsigned char ucRevealed = 0;
};

// What the draw reads of the searcher: its health and, per item type, the
// adjusted maximum and held quantity and whether it is the ammunition of
// inventory slot 0, 1 or 2.
class ZT_CorpseItems_SearcherFacts
{
public:
    virtual ~ZT_CorpseItems_SearcherFacts() = default;
    virtual float GetHealth() const = 0;
    virtual float GetMaxHealth() const = 0;
    virtual unsigned int GetAdjustedMaxQuantity(unsigned int uItemType) const = 0;
    virtual unsigned int GetHeldQuantity(unsigned int uItemType) const = 0;
    virtual bool IsWeaponAmmo(unsigned int uItemType) const = 0;
};

// The facts of a server actor: its health and its own inventory.
class ZT_CorpseItems_ActorFacts final : public ZT_CorpseItems_SearcherFacts
{
public:
    explicit ZT_CorpseItems_ActorFacts(ZT_ServerEntity_Actor const* pxActor) : m_pxActor(pxActor) {}
    float GetHealth() const override;
    float GetMaxHealth() const override;
    unsigned int GetAdjustedMaxQuantity(unsigned int uItemType) const override;
    unsigned int GetHeldQuantity(unsigned int uItemType) const override;
    bool IsWeaponAmmo(unsigned int uItemType) const override;

private:
    ZT_ServerEntity_Actor const* m_pxActor;
};

class ZT_Blueprint_ParameterEnumerator_CorpseItems final : public Tolva_Blueprint_ParameterEnumerator_ByHash
{
public:
    static constexpr unsigned int kuSlots = 20;
    static constexpr unsigned int kuItemPrefixHash = 0x05FDE77Bu;     // "item."
    static constexpr unsigned int kuEmptyWeightHash = 0x8ED8D48Bu;
    static constexpr unsigned int kuSettingsBlueprintType = 0x82785424u;
    static constexpr unsigned int kuSettingsBlueprintHash = 0x002E06D1u; // "Base"
    static constexpr unsigned int kuRevealMinHash = 0x1D2146D1u;
    static constexpr unsigned int kuRevealMaxHash = 0x1D2145E3u;
    static constexpr unsigned int kuMinCountHash = 0x490BF1A6u;
    static constexpr unsigned int kuMaxCountHash = 0x490BF0B8u;
    static constexpr unsigned int kauHealthBandHashes[6] = {0xE0D4AC90u, 0xE0D4ACCEu, 0xE0D4AD0Cu,
                                                             0xE0D4AD4Au, 0xE0D4AD88u, 0xFE75651Fu};
    static constexpr float kfMaxCountMultiplier = 20.0f;

    // The actor's inventory and health bend the weights (null: none).
    ZT_Blueprint_ParameterEnumerator_CorpseItems(ZT_ServerEntity_Actor const* pxSearcher, Tolva_Blueprint const* pxBlueprint,
                                                 float fCountMultiplier, float fEmptyWeightOverride, bool bWeighting);
    // The same with the searcher's facts given directly (null: none).
    ZT_Blueprint_ParameterEnumerator_CorpseItems(ZT_CorpseItems_SearcherFacts const* pxFacts, Tolva_Blueprint const* pxBlueprint,
                                                 float fCountMultiplier, float fEmptyWeightOverride, bool bWeighting);
    ZT_Blueprint_ParameterEnumerator_CorpseItems(ZT_Blueprint_ParameterEnumerator_CorpseItems const&) = delete;
    ZT_Blueprint_ParameterEnumerator_CorpseItems& operator=(ZT_Blueprint_ParameterEnumerator_CorpseItems const&) = delete;

    bool Enumerate(unsigned int uIndex, unsigned int uNameHash, Tolva_Value const& xValue) override;
    void EndEnumeration(bool bCompleted) override;

    float GetTotalWeight() const;
    float GetEmptyWeight() const { return m_fEmptyWeight; }
    float GetSlotWeight(unsigned int uSlot) const { return uSlot < kuSlots ? m_axSlots[uSlot].fWeight : 0.0f; }
    ZT_Actor_DiscoveredCorpseItem const (&GetResults() const)[kuSlots] { return m_axResults; }

private:
    struct Slot
    {
        unsigned int uItemHash = 0;
        float fWeight = 0.0f;
        unsigned int uQuantity = 0;
    };
    float SearcherModifiers(unsigned int uNameHash, unsigned int uItemHash) const;

    bool m_bWeighting = true;
    ZT_CorpseItems_SearcherFacts const* m_pxSearcher = nullptr;
    Tolva_Blueprint const* m_pxBlueprint = nullptr;
    Slot m_axSlots[kuSlots];
    ZT_Actor_DiscoveredCorpseItem m_axResults[kuSlots];
    float m_fEmptyWeight = 0.0f;
    float m_fCountMultiplier = 1.0f;
    ZT_CorpseItems_ActorFacts m_xActorFacts{nullptr};
};
