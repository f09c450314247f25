// 10,000 item type lookups by identifier among the store's types (a rifle
// with two upgrade slots, pistol, binoculars, grenade, tripmine, medkit,
// rounds, clothing and 2,000 synthetic plain items): ZT_ItemTypeStore's
// GetType vs a std::unordered_map from identifier to the same types.
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace bench_item_type_store_local
{
constexpr unsigned int kuLookups = 10000;
constexpr unsigned int kuSynthetic = 2000;

void SetParameter(Tolva_Blueprint& rxBP, unsigned int uHash, Tolva_Value const& xValue) { rxBP.AddParameter(uHash, xValue); }

// Makes one blueprint under uHash and puts it in its type's table, keyed by the same hash. It runs
// thousands of times for one type, so CreateType has to cope with a type that is already there.
Tolva_Blueprint& AddBlueprint(unsigned int uType, unsigned int uHash, unsigned int uParent = 0)
{
    Tolva_BlueprintType* pxType = Tolva_Blueprint_System::CreateType(uType);
    // Buckets are allocated by the first call for a type only, since later calls find a count
    // above zero. The item type receives 2,012 blueprints here: 8 named items, 4 upgrades and
    // 2,000 synthetic ones.
    if (!pxType->GetBlueprints().GetBucketCount())
        pxType->GetBlueprints().AllocateBuckets(4096);
    auto* pxBP = new Tolva_Blueprint();
    pxBP->SetHashIDs(uHash, uParent);
    pxType->GetBlueprints().Insert(uHash, pxBP);
    return *pxBP;
}

void AddItem(unsigned int uHash, int iMetaType, int iComponents)
{
    Tolva_Blueprint& rxBP = AddBlueprint(ZT_ItemTypeStore::kuItemBlueprintType, uHash);
    Tolva_Value xValue;
    xValue.SetValue(true);
    SetParameter(rxBP, ZT_ItemTypeStore::kuPublishedHash, xValue);
    xValue.SetValue(iMetaType);
    SetParameter(rxBP, ZT_ItemType::kuMetaTypeHash, xValue);
    xValue.SetValue(iComponents);
    SetParameter(rxBP, ZT_ItemType::kuComponentsHash, xValue);
}

// Builds a small tree in the upgrade slot type: a root under the item's own hash, the slot below
// it and two options below the slot. The options take uSlot + 1 and uSlot + 2 as hashes, so slot
// hashes must lie at least three apart.
void AddSlot(unsigned int uItem, unsigned int uSlot, unsigned int uOptionA, unsigned int uOptionB)
{
    constexpr unsigned int uType = ZT_ItemTypeStore::kuUpgradeSlotBlueprintType;
    // The rifle gets two slots, so its second call must find the root that the first one made. The
    // root may share the item's hash because the two live in different blueprint types.
    if (!Tolva_Blueprint_System::GetBlueprintByHashID(uType, uItem))
        AddBlueprint(uType, uItem);
    AddBlueprint(uType, uSlot, uItem);
    Tolva_Value xValue;
    xValue.SetValue(uOptionA);
    SetParameter(AddBlueprint(uType, uSlot + 1, uSlot), ZT_ItemTypeStore::kuUpgradeHash, xValue);
    xValue.SetValue(uOptionB);
    SetParameter(AddBlueprint(uType, uSlot + 2, uSlot), ZT_ItemTypeStore::kuUpgradeHash, xValue);
}

struct Fixture
{
    std::vector<unsigned int> m_xKeys;
    std::unordered_map<unsigned int, ZT_ItemType const*> m_xMap;

    Fixture()
    {
        AddItem(0xD531DF0Du, 1, 0x011); // rifle
        AddItem(0xD0D2C9A9u, 1, 0x001); // pistol
        AddItem(0x9656E430u, 1, 0x010); // binoculars
        AddItem(0xC7E71F2Bu, 1, 0x024); // grenade
        AddItem(0x5A18FDF8u, 1, 0x022); // tripmine
        AddItem(0xBFBE958Au, 1, 0x008); // medkit
        AddItem(0x7398D996u, 2, 0);     // rounds
        AddItem(0x4C07A001u, 4, 0);     // clothing
        for (unsigned int u = 0; u < 4; ++u)
            AddItem(0x5C09E000u + u, 3, 0); // scopes and barrels
        AddSlot(0xD531DF0Du, 0x51000000u, 0x5C09E000u, 0x5C09E001u);
        AddSlot(0xD531DF0Du, 0x52000000u, 0x5C09E002u, 0x5C09E003u);
        // The multiplier is odd, so the products stay distinct after wrapping at 32 bits, and
        // starting from u + 1 avoids a zero hash.
        for (unsigned int u = 0; u < kuSynthetic; ++u)
            AddItem(0x9E3779B9u * (u + 1), 3, 0);
        // Parents are given only as hashes until this call, and only slot blueprints have them. It
        // comes before the store is initialised from the blueprints.
        Tolva_Blueprint_System::EstablishAllLinkage(ZT_ItemTypeStore::kuUpgradeSlotBlueprintType);
        ZT_ItemTypeStore::InitialiseStatic();
        std::vector<unsigned int> xAll;
        for (unsigned int u = 0; u < kuSynthetic; ++u)
            xAll.push_back(0x9E3779B9u * (u + 1));
        for (unsigned int uID : {0xD0D2C9A9u, 0x9656E430u, 0xC7E71F2Bu, 0x5A18FDF8u, 0xBFBE958Au, 0x7398D996u, 0x4C07A001u})
            xAll.push_back(uID);
        // A fitted rifle is looked up by its hash XORed with both upgrades. For example 0x5C09E000
        // ^ 0x5C09E002 is 2, giving 0xD531DF0F. Pairs with an equal XOR share a key, which the map
        // holds once.
        for (unsigned int uA : {0x5C09E000u, 0x5C09E001u})
            for (unsigned int uB : {0x5C09E002u, 0x5C09E003u})
                xAll.push_back(0xD531DF0Du ^ uA ^ uB);
        for (unsigned int uID : xAll)
        {
            ZT_ItemType const* pxType = ZT_ItemTypeStore::GetItemType(uID);
            if (!pxType)
                std::abort(); // every key names a built type
            m_xMap.emplace(uID, pxType);
        }
        // The seeds are fixed, so every run asks for the same keys in the same order.
        Tolva_RandomGenerator xRandom(7, 11);
        for (unsigned int u = 0; u < kuLookups; ++u)
            m_xKeys.push_back(xAll[xRandom.GetIntBelow(static_cast<unsigned int>(xAll.size()))]);
    }
};

Fixture& Shared()
{
    static Fixture s_xFixture;
    return s_xFixture;
}

void BM_ItemTypeStore_GetType(benchmark::State& rxState)
{
    // Shared must come before Instance, because building the fixture is what initialises the
    // store.
    Fixture& rxF = Shared();
    ZT_ItemTypeStore const* pxStore = ZT_ItemTypeStore::Instance();
    for (auto _ : rxState)
    {
        unsigned int uFound = 0;
        for (unsigned int uKey : rxF.m_xKeys)
            uFound += pxStore->GetType(uKey) != nullptr;
        benchmark::DoNotOptimize(uFound);
    }
    rxState.SetItemsProcessed(rxState.iterations() * kuLookups);
}

void BM_UnorderedMap_Find(benchmark::State& rxState)
{
    Fixture& rxF = Shared();
    for (auto _ : rxState)
    {
        unsigned int uFound = 0;
        for (unsigned int uKey : rxF.m_xKeys)
        {
            auto xIt = rxF.m_xMap.find(uKey);
            uFound += xIt != rxF.m_xMap.end() && xIt->second != nullptr;
        }
        benchmark::DoNotOptimize(uFound);
    }
    rxState.SetItemsProcessed(rxState.iterations() * kuLookups);
}

BENCHMARK(BM_ItemTypeStore_GetType);
BENCHMARK(BM_UnorderedMap_Find);
} // namespace bench_item_type_store_local

BENCHMARK_MAIN();
