/*
 * Builds, owns and looks up the game's item types. Initialise walks the published item blueprints
 * one meta type at a time and makes an object for each combination of upgrade options whose
 * identifier is still free, while a temporary catalogue records which variants belong to which
 * item. Group building then reads that catalogue to tie variants to ammo groups and usage groups.
 * One static instance sits behind the static calls. The tables hold raw pointers that Shutdown
 * frees, so pointers handed out die with it or with ReInitialiseStatic.
 */
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"

#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeInitialiser.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <unordered_map>
#include <vector>

namespace ZT_ItemTypeStore_Local
{
std::unique_ptr<ZT_ItemTypeStore> s_pxInstance;
// Held outside the instance, so it keeps its last value after ShutdownStatic until the next
// InitialiseStatic.
unsigned int s_uContentsChecksum = 0;

// Lookups are a mask and a short chain: the bucket count only sets speed.
constexpr unsigned int kuTypeBuckets = 4096;
constexpr unsigned int kuGroupBuckets = 256;

// The numbered hash values of a list, at most uMax.
class HashList_Enumerator final : public Tolva_Blueprint_ParameterEnumerator_ByHash
{
public:
    explicit HashList_Enumerator(unsigned int uMax) : m_uMax(uMax) {}
    bool Enumerate(unsigned int, unsigned int, Tolva_Value const& xValue) override
    {
        // Tested before adding, so the list never exceeds m_uMax. Values that are not hashes use
        // up no place: hash, int, hash gives a list of two.
        if (m_xHashes.size() >= m_uMax)
            return false;
        if (xValue.GetValueType() == Tolva_Value::VALUE_TYPE_HASH)
            m_xHashes.push_back(xValue.GetHash());
        return true;
    }
    std::vector<unsigned int> m_xHashes;

private:
    unsigned int m_uMax;
};

// One upgrade slot of an item: its index and option hashes (none: one 0).
struct UpgradeSlot
{
    int m_iIndex = -1;
    std::vector<unsigned int> m_xOptions;
};

static std::vector<UpgradeSlot> ReadUpgradeSlots(unsigned int uItem)
{
    using System = Tolva_Blueprint_System;
    // Slots and options are two levels of one blueprint type: the item's children are its slots
    // and each slot's children are its options. Reading at most kuMaxUpgradeSlots slots keeps
    // BuildMetaType inside its fixed array.
    constexpr unsigned int uType = ZT_ItemTypeStore::kuUpgradeSlotBlueprintType;
    std::vector<UpgradeSlot> xSlots;
    unsigned int const uSlots = System::GetNumChildBlueprints(uType, uItem, true);
    for (unsigned int s = 0; s < uSlots && s < ZT_ItemTypeStore::kuMaxUpgradeSlots; ++s)
    {
        Tolva_Blueprint const* pxSlot = System::GetChildBlueprint(uType, uItem, true, s);
        if (!pxSlot)
            continue;
        UpgradeSlot xSlot;
        xSlot.m_iIndex = pxSlot->GetParameterAsInt(ZT_ItemTypeStore::kuUpgradeSlotHash, -1);
        unsigned int const uOptions = System::GetNumChildBlueprints(uType, pxSlot->GetHashID(), true);
        for (unsigned int o = 0; o < uOptions && o < ZT_ItemTypeStore::kuMaxUpgradeOptions; ++o)
            if (Tolva_Blueprint const* pxOption = System::GetChildBlueprint(uType, pxSlot->GetHashID(), true, o))
                xSlot.m_xOptions.push_back(pxOption->GetParameterAsHash(ZT_ItemTypeStore::kuUpgradeHash, 0));
        // BuildMetaType reads option 0 of each slot before any stepping, so a list must never be
        // empty.
        if (xSlot.m_xOptions.empty())
            xSlot.m_xOptions.push_back(0);
        xSlots.push_back(std::move(xSlot));
    }
    return xSlots;
}

// Steps the combination (slot 0 fastest); false after the last.
static bool NextCombination(std::vector<UpgradeSlot> const& rxSlots, std::vector<unsigned int>& rxChoice)
{
    // Counts like an odometer. Slots with 2 and 3 options go 00, 10, 01, 11, 02, 12, then wrap to
    // 00 and return false. With no slots it returns false at once.
    for (unsigned int s = 0; s < rxSlots.size(); ++s)
    {
        if (++rxChoice[s] < rxSlots[s].m_xOptions.size())
            return true;
        rxChoice[s] = 0;
    }
    return false;
}

static bool IsShownUpgrade(unsigned int uUpgrade)
{
    // A hash with no blueprint and a default upgrade both count as not shown; an upgrade without
    // the shown flag counts as shown.
    Tolva_Blueprint const* pxUpgrade = Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ItemTypeStore::kuItemBlueprintType, uUpgrade);
    return pxUpgrade && !pxUpgrade->GetParameterAsBool(ZT_ItemTypeInitialiser::kuIsDefaultHash, false) &&
           pxUpgrade->GetParameterAsBool(ZT_ItemTypeStore::kuUpgradeShownHash, true);
}

template <class T>
static T const* OfMetaType(ZT_ItemType const* pxType, ZT_EITEMMETATYPE eMetaType)
{
    // The static_cast holds only while each tag goes with the class that ConstructOfMetaType
    // builds for it. Null or another tag gives null.
    return pxType && pxType->GetMetaType() == eMetaType ? static_cast<T const*>(pxType) : nullptr;
}
} // namespace ZT_ItemTypeStore_Local

struct ZT_ItemTypeStore::Tables
{
    Tolva_Collection_HashTable<unsigned int, ZT_ItemType*> m_xTypes{ZT_ItemTypeStore_Local::kuTypeBuckets};
    Tolva_Collection_HashTable<unsigned int, ZT_ItemTypeGroup*> m_xGroups{ZT_ItemTypeStore_Local::kuGroupBuckets};
};

// Item hash to the identifiers and upgrade XORs of its variants, in the
// order they were made.
struct ZT_ItemTypeStore::Catalogue
{
    // The XOR is kept beside the identifier because BuildUsageGroups passes it on for each
    // variant.
    struct Variant
    {
        unsigned int m_uTypeID;
        unsigned int m_uUpgradeXor;
    };
    std::unordered_map<unsigned int, std::vector<Variant>> m_xItems;
};

ZT_ItemTypeStore::ZT_ItemTypeStore() : m_pxTables(std::make_unique<Tables>()) {}

// The tables hold raw pointers, so dropping them without Shutdown would leak the types and groups.
ZT_ItemTypeStore::~ZT_ItemTypeStore() { Shutdown(); }

void ZT_ItemTypeStore::InitialiseStatic()
{
    if (ZT_ItemTypeStore_Local::s_pxInstance)
        return;
    // The instance is published before it fills, so Instance and GetItemType already answer during
    // Initialise with whatever has been built so far. The checksum has to wait until the build
    // ends.
    ZT_ItemTypeStore_Local::s_pxInstance = std::make_unique<ZT_ItemTypeStore>();
    ZT_ItemTypeStore_Local::s_pxInstance->Initialise();
    ZT_ItemTypeStore_Local::s_uContentsChecksum = ZT_ItemTypeStore_Local::s_pxInstance->CalculateChecksum();
    Tolva_CommandConsole::Printf("Item type store: %u types, checksum 0x%08x\n", ZT_ItemTypeStore_Local::s_pxInstance->GetCount(), ZT_ItemTypeStore_Local::s_uContentsChecksum);
}

void ZT_ItemTypeStore::ShutdownStatic() { ZT_ItemTypeStore_Local::s_pxInstance.reset(); }

void ZT_ItemTypeStore::ReInitialiseStatic()
{
    // InitialiseStatic does nothing while an instance exists, so the old one has to go first.
    ShutdownStatic();
    InitialiseStatic();
}

ZT_ItemTypeStore* ZT_ItemTypeStore::Instance() { return ZT_ItemTypeStore_Local::s_pxInstance.get(); }

unsigned int ZT_ItemTypeStore::GetContentsChecksum() { return ZT_ItemTypeStore_Local::s_uContentsChecksum; }

ZT_ItemType const* ZT_ItemTypeStore::GetItemType(unsigned int uTypeID)
{
    return ZT_ItemTypeStore_Local::s_pxInstance ? ZT_ItemTypeStore_Local::s_pxInstance->GetType(uTypeID) : nullptr;
}

void ZT_ItemTypeStore::Initialise()
{
    Shutdown();
    Catalogue xCatalogue;
    // The order matters: groups attach to types already made, so BuildGroups runs after these
    // five. Items of meta types 5, 8 and 9 are not in the catalogue by then and get no group. An
    // earlier meta type also wins if two identifiers clash.
    for (unsigned int uMetaType : {7u, 3u, 2u, 1u, 4u})
        BuildMetaType(xCatalogue, uMetaType);
    BuildGroups(xCatalogue, kuAmmoGroupListHash);
    BuildGroups(xCatalogue, kuUsageGroupListHash);
    for (unsigned int uMetaType : {5u, 8u, 9u})
        BuildMetaType(xCatalogue, uMetaType);
}

void ZT_ItemTypeStore::Shutdown()
{
    // Both tables end up empty, so the destructor can call this again after an explicit call
    // without deleting anything twice.
    for (auto xIt = m_pxTables->m_xGroups.Begin(); xIt.IsValid(); xIt.Next())
        delete xIt.GetValue();
    m_pxTables->m_xGroups.Clear();
    for (auto xIt = m_pxTables->m_xTypes.Begin(); xIt.IsValid(); xIt.Next())
        delete xIt.GetValue();
    m_pxTables->m_xTypes.Clear();
}

void ZT_ItemTypeStore::BuildMetaType(Catalogue& rxCatalogue, unsigned int uMetaType)
{
    Tolva_BlueprintType* pxType = Tolva_Blueprint_System::GetType(kuItemBlueprintType);
    if (!pxType)
        return;
    for (auto xIt = pxType->GetBlueprints().Begin(); xIt.IsValid(); xIt.Next())
    {
        Tolva_Blueprint const* pxBP = xIt.GetValue();
        // A blueprint without the published flag is skipped, and one without a meta type reads as
        // 0, which Initialise never asks for.
        if (!pxBP->GetParameterAsBool(kuPublishedHash, false) ||
            pxBP->GetParameterAsInt(ZT_ItemType::kuMetaTypeHash, 0) != static_cast<int>(uMetaType))
            continue;
        std::vector<ZT_ItemTypeStore_Local::UpgradeSlot> const xSlots = ZT_ItemTypeStore_Local::ReadUpgradeSlots(pxBP->GetHashID());
        std::vector<unsigned int> xChoice(xSlots.size(), 0);
        auto& rxVariants = rxCatalogue.m_xItems[pxBP->GetHashID()];
        unsigned int const uComponents = static_cast<unsigned int>(pxBP->GetParameterAsInt(ZT_ItemType::kuComponentsHash, 0));
        // A do loop, so that an item without slots still gets one variant, under its own hash. Two
        // slots with 2 and 3 options are tried in 6 combinations.
        do
        {
            unsigned int auUpgrades[kuMaxUpgradeSlots] = {};
            for (unsigned int s = 0; s < xSlots.size(); ++s)
                auUpgrades[s] = xSlots[s].m_xOptions[xChoice[s]];
            ZT_ItemTypeInitialiser const xInit(pxBP, static_cast<unsigned int>(xSlots.size()), auUpgrades);
            ZT_ItemType* pxNew = ConstructOfMetaType(uMetaType, pxBP->GetHashID(), xInit.GetTypeID(), uComponents);
            // In a do loop, continue jumps to the condition, so NextCombination still steps.
            // Identifiers can repeat within one item, since default upgrades add nothing to them;
            // the first combination's values are then the ones kept.
            if (!pxNew)
                continue; // a variant of that identifier exists: the first keeps it
            rxVariants.push_back({xInit.GetTypeID(), xInit.GetUpgradeXor()});
            if (uMetaType == ZT_ITEMMETATYPE_ACTIVE)
            {
                // Slots are marked by m_iIndex, of which 0 to 3 are accepted, not by the loop
                // position s. The marks are in place before InitialiseFromBlueprintSet runs.
                for (unsigned int s = 0; s < xSlots.size(); ++s)
                    if (xSlots[s].m_iIndex >= 0 && xSlots[s].m_iIndex <= 3 && auUpgrades[s] && ZT_ItemTypeStore_Local::IsShownUpgrade(auUpgrades[s]))
                        static_cast<ZT_ActiveType*>(pxNew)->SetUpgradeAppliedForSlot(xSlots[s].m_iIndex, auUpgrades[s]);
            }
            pxNew->InitialiseFromBlueprintSet(xInit);
        } while (ZT_ItemTypeStore_Local::NextCombination(xSlots, xChoice));
    }
}

ZT_ItemType* ZT_ItemTypeStore::ConstructOfMetaType(unsigned int uMetaType, unsigned int uBaseID, unsigned int uTypeID,
                                                   unsigned int uComponents)
{
    // Null means either a meta type with no class here or an identifier already taken.
    switch (uMetaType)
    {
    case ZT_ITEMMETATYPE_ACTIVE: return ConstructActiveType(uBaseID, uTypeID, uComponents);
    case ZT_ITEMMETATYPE_AMMO: return ConstructAmmoType(uTypeID, uComponents);
    case ZT_ITEMMETATYPE_CLOTHING: return ConstructClothingType(uTypeID, uComponents);
    case ZT_ITEMMETATYPE_RANDOMISED: return ConstructRandomisedType(uTypeID, uComponents);
    case ZT_ITEMMETATYPE_SUBSTITUTED: return ConstructSubstitutedType(uTypeID, uComponents);
    case ZT_ITEMMETATYPE_PLAIN:
    case ZT_ITEMMETATYPE_FIRST:
    case ZT_ITEMMETATYPE_LAST: return ConstructItemType(uTypeID, uComponents, static_cast<ZT_EITEMMETATYPE>(uMetaType));
    default: return nullptr;
    }
}

void ZT_ItemTypeStore::BuildGroups(Catalogue const& rxCatalogue, unsigned int uListHash)
{
    Tolva_BlueprintType* pxType = Tolva_Blueprint_System::GetType(kuGroupBlueprintType);
    if (!pxType)
        return;
    for (auto xIt = pxType->GetBlueprints().Begin(); xIt.IsValid(); xIt.Next())
    {
        Tolva_Blueprint const* pxBP = xIt.GetValue();
        // Group blueprints are matched to items by equal hash. Passing over items that were not
        // catalogued also means the at calls in the two builders cannot throw.
        if (!rxCatalogue.m_xItems.count(pxBP->GetHashID()))
            continue;
        ZT_ItemTypeStore_Local::HashList_Enumerator xList(ZT_ItemTypeGroup::kuMaxEntries);
        pxBP->EnumerateParameters(uListHash, 2, xList);
        if (xList.m_xHashes.size() < 2)
            continue;
        unsigned int const uCount = static_cast<unsigned int>(xList.m_xHashes.size());
        if (uListHash == kuAmmoGroupListHash)
            BuildAmmoGroup(rxCatalogue, pxBP->GetHashID(), uCount, xList.m_xHashes.data());
        else
            BuildUsageGroups(rxCatalogue, pxBP->GetHashID(), uCount, xList.m_xHashes.data());
    }
}

void ZT_ItemTypeStore::BuildAmmoGroup(Catalogue const& rxCatalogue, unsigned int uItem, unsigned int uCount,
                                      unsigned int const* puHashes)
{
    // The item's own hash finds the variant whose upgrade XOR is 0. If that one is not a firearm,
    // no variant of the item gets an ammo group.
    ZT_ActiveType const* pxBase = GetActiveType(uItem);
    if (!pxBase || !pxBase->GetFirearm())
        return;
    ZT_ItemTypeGroup* pxGroup = ConstructItemTypeGroup(uItem, true);
    if (!pxGroup)
        return;
    pxGroup->InitialiseFromBlueprintParameters(uCount, puHashes, 0);
    // All firearm variants share the one group. The getters return const, but this store made the
    // objects non-const, so casting back is well defined.
    for (Catalogue::Variant const& rxVariant : rxCatalogue.m_xItems.at(uItem))
        if (ZT_ActiveType const* pxVariant = GetActiveType(rxVariant.m_uTypeID); pxVariant && pxVariant->GetFirearm())
            const_cast<ZT_ActiveType*>(pxVariant)->GetFirearm()->SetAmmoGroup(pxGroup);
}

void ZT_ItemTypeStore::BuildUsageGroups(Catalogue const& rxCatalogue, unsigned int uItem, unsigned int uCount,
                                        unsigned int const* puHashes)
{
    for (Catalogue::Variant const& rxVariant : rxCatalogue.m_xItems.at(uItem))
    {
        // Unlike ammo groups, each variant gets a group of its own, keyed by its identifier and
        // initialised with its own upgrade XOR.
        ZT_ItemTypeGroup* pxGroup = GetType(rxVariant.m_uTypeID) ? ConstructItemTypeGroup(rxVariant.m_uTypeID, false) : nullptr;
        if (!pxGroup)
            continue;
        pxGroup->InitialiseFromBlueprintParameters(uCount, puHashes, rxVariant.m_uUpgradeXor);
        // Goes over the full entry range rather than uCount; OfMetaType passes over a null type or
        // another meta type.
        for (unsigned int u = 0; u < ZT_ItemTypeGroup::kuMaxEntries; ++u)
            if (ZT_ActiveType const* pxMember = ZT_ItemTypeStore_Local::OfMetaType<ZT_ActiveType>(pxGroup->GetEntry(u).m_pxType, ZT_ITEMMETATYPE_ACTIVE))
                const_cast<ZT_ActiveType*>(pxMember)->SetUsageModeGroup(pxGroup);
    }
}

// ---------------------------------------------------------------------------

template <class T>
T* ZT_ItemTypeStore::Insert(unsigned int uTypeID, std::unique_ptr<T> pxType)
{
    // The unique_ptr lets go only after the table has accepted the pointer. On refusal it deletes
    // the new object and the caller gets null.
    if (!m_pxTables->m_xTypes.Insert(uTypeID, pxType.get()))
        return nullptr;
    return pxType.release();
}

ZT_ActiveType* ZT_ItemTypeStore::ConstructActiveType(unsigned int uBaseID, unsigned int uTypeID, unsigned int)
{
    return Insert(uTypeID, std::make_unique<ZT_ActiveType>(uBaseID, uTypeID));
}

ZT_AmmoType* ZT_ItemTypeStore::ConstructAmmoType(unsigned int uTypeID, unsigned int)
{
    return Insert(uTypeID, std::make_unique<ZT_AmmoType>());
}

ZT_ClothingType* ZT_ItemTypeStore::ConstructClothingType(unsigned int uTypeID, unsigned int)
{
    return Insert(uTypeID, std::make_unique<ZT_ClothingType>());
}

ZT_ItemType* ZT_ItemTypeStore::ConstructItemType(unsigned int uTypeID, unsigned int, ZT_EITEMMETATYPE eMetaType)
{
    // Meta types without a class of their own share ZT_ItemType, so the tag has to be passed in.
    return Insert(uTypeID, std::make_unique<ZT_ItemType>(eMetaType));
}

ZT_RandomisedType* ZT_ItemTypeStore::ConstructRandomisedType(unsigned int uTypeID, unsigned int)
{
    return Insert(uTypeID, std::make_unique<ZT_RandomisedType>());
}

ZT_SubstitutedType* ZT_ItemTypeStore::ConstructSubstitutedType(unsigned int uTypeID, unsigned int)
{
    return Insert(uTypeID, std::make_unique<ZT_SubstitutedType>());
}

ZT_ItemTypeGroup* ZT_ItemTypeStore::ConstructItemTypeGroup(unsigned int uHash, bool bAmmoGroup)
{
    auto pxGroup = std::make_unique<ZT_ItemTypeGroup>();
    // Ammo groups use the hash itself and usage groups its complement, so 0x0000000F and
    // 0xFFFFFFF0 are separate entries and one item can have both. GetItemTypeGroup must form the
    // key the same way.
    if (!m_pxTables->m_xGroups.Insert(bAmmoGroup ? uHash : ~uHash, pxGroup.get()))
        return nullptr;
    return pxGroup.release();
}

// ---------------------------------------------------------------------------

unsigned int ZT_ItemTypeStore::CalculateChecksum() const
{
    // XOR makes the result independent of table order, and an empty store gives 0. Identifiers
    // alone go in: a change to a type's other values leaves the checksum as it was.
    unsigned int uChecksum = 0;
    for (auto xIt = m_pxTables->m_xTypes.Begin(); xIt.IsValid(); xIt.Next())
        uChecksum ^= xIt.GetValue()->GetTypeID();
    return uChecksum;
}

unsigned int ZT_ItemTypeStore::GetCount() const { return m_pxTables->m_xTypes.GetCount(); }

ZT_ItemType const* ZT_ItemTypeStore::GetType(unsigned int uTypeID) const
{
    ZT_ItemType* const* ppxType = m_pxTables->m_xTypes.Find(uTypeID);
    return ppxType ? *ppxType : nullptr;
}

ZT_ActiveType const* ZT_ItemTypeStore::GetActiveType(unsigned int uTypeID) const
{
    // An identifier that belongs to another meta type gives null, just like an unknown one.
    return ZT_ItemTypeStore_Local::OfMetaType<ZT_ActiveType>(GetType(uTypeID), ZT_ITEMMETATYPE_ACTIVE);
}

ZT_AmmoType const* ZT_ItemTypeStore::GetAmmoType(unsigned int uTypeID) const
{
    return ZT_ItemTypeStore_Local::OfMetaType<ZT_AmmoType>(GetType(uTypeID), ZT_ITEMMETATYPE_AMMO);
}

ZT_ClothingType const* ZT_ItemTypeStore::GetClothingType(unsigned int uTypeID) const
{
    return ZT_ItemTypeStore_Local::OfMetaType<ZT_ClothingType>(GetType(uTypeID), ZT_ITEMMETATYPE_CLOTHING);
}

ZT_RandomisedType const* ZT_ItemTypeStore::GetRandomisedType(unsigned int uTypeID) const
{
    return ZT_ItemTypeStore_Local::OfMetaType<ZT_RandomisedType>(GetType(uTypeID), ZT_ITEMMETATYPE_RANDOMISED);
}

ZT_SubstitutedType const* ZT_ItemTypeStore::GetSubstitutedType(unsigned int uTypeID) const
{
    return ZT_ItemTypeStore_Local::OfMetaType<ZT_SubstitutedType>(GetType(uTypeID), ZT_ITEMMETATYPE_SUBSTITUTED);
}

ZT_ItemType const* ZT_ItemTypeStore::GetDefaultItemType(ZT_EITEMCATEGORY eCategory) const
{
    // The range test keeps the array index in bounds. Null also comes back when the default item
    // itself was not built.
    return eCategory < kuNumCategories ? GetType(kauCategoryDefaults[eCategory]) : nullptr;
}

ZT_ItemType const* ZT_ItemTypeStore::GetDefaultItemType(ZT_EINVENTORYSLOT eSlot) const
{
    return eSlot < kuNumSlots ? GetType(kauSlotDefaults[eSlot]) : nullptr;
}

ZT_ItemTypeGroup const* ZT_ItemTypeStore::GetItemTypeGroup(unsigned int uHash, bool bAmmoGroup) const
{
    // Ammo groups are found by the item's own hash, whichever variant is in use; usage groups by
    // the variant's type identifier.
    ZT_ItemTypeGroup* const* ppxGroup = m_pxTables->m_xGroups.Find(bAmmoGroup ? uHash : ~uHash);
    return ppxGroup ? *ppxGroup : nullptr;
}

bool ZT_ItemTypeStore::DoesItemHaveUpgradeEquipped(unsigned int uTypeID, int iUpgradeSlot) const
{
    // Identifier 0 skips the lookup, and a type that is not active gives false.
    ZT_ActiveType const* pxType = uTypeID ? GetActiveType(uTypeID) : nullptr;
    return pxType && pxType->IsUpgradeAppliedForSlot(iUpgradeSlot);
}
