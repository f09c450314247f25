/*
 * Builds one loadout per blueprint hash and answers lookups by that hash. InitialiseStatic makes
 * the single instance, whose constructor walks the blueprints through ConstructLoadout;
 * ShutdownStatic destroys it and the loadouts with it. The table holds bare pointers that the
 * store owns, so a pointer from GetLoadout is good only until Shutdown or a rebuild.
 */
#include "Project/Tamber4/Game/Independent/Equipment/Loadout/ZT_LoadoutStore.h"

#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_LoadoutStore_Local
{
std::unique_ptr<ZT_LoadoutStore> s_pxInstance;
} // namespace ZT_LoadoutStore_Local

struct ZT_LoadoutStore::Table
{
    Tolva_Collection_HashTable<unsigned int, ZT_Loadout*> m_xLoadouts{kuBuckets};
};

ZT_LoadoutStore::ZT_LoadoutStore() : m_pxTable(std::make_unique<Table>()) { Initialise(); }

ZT_LoadoutStore::~ZT_LoadoutStore() { Shutdown(); }

void ZT_LoadoutStore::InitialiseStatic()
{
    if (ZT_LoadoutStore_Local::s_pxInstance)
        return;
    ZT_LoadoutStore_Local::s_pxInstance = std::make_unique<ZT_LoadoutStore>();
    Tolva_CommandConsole::Printf("Loadout store: %u loadouts\n", ZT_LoadoutStore_Local::s_pxInstance->GetCount());
}

void ZT_LoadoutStore::ShutdownStatic() { ZT_LoadoutStore_Local::s_pxInstance.reset(); }

ZT_LoadoutStore* ZT_LoadoutStore::Instance() { return ZT_LoadoutStore_Local::s_pxInstance.get(); }

void ZT_LoadoutStore::Initialise()
{
    // Empties the table first, since ConstructLoadout refuses a hash already present and would
    // keep the old loadouts.
    Shutdown();
    Tolva_BlueprintType* pxType = Tolva_Blueprint_System::GetType(ZT_Loadout::kuBlueprintType);
    if (!pxType)
        return;
    for (auto xIt = pxType->GetBlueprints().Begin(); xIt.IsValid(); xIt.Next())
        ConstructLoadout(xIt.GetValue());
}

void ZT_LoadoutStore::Shutdown()
{
    auto& rxLoadouts = m_pxTable->m_xLoadouts;
    // The table does not own what it points to, so each loadout is deleted before Clear drops its
    // pointer.
    for (auto xIt = rxLoadouts.Begin(); xIt.IsValid(); xIt.Next())
        delete xIt.GetValue();
    rxLoadouts.Clear();
}

ZT_Loadout* ZT_LoadoutStore::ConstructLoadout(Tolva_Blueprint const* pxBlueprint)
{
    if (!pxBlueprint || m_pxTable->m_xLoadouts.Find(pxBlueprint->GetHashID()))
        return nullptr;
    // Owned here until Insert succeeds: a failed insert frees the loadout on return, and release
    // leaves it to the table for Shutdown to delete.
    std::unique_ptr<ZT_Loadout> pxLoadout;
    if (pxBlueprint->GetParameterAsBool(ZT_Loadout::kuPlayerOnlyHash, false))
        pxLoadout = std::make_unique<ZT_PlayerLoadout>(pxBlueprint);
    else
        pxLoadout = std::make_unique<ZT_Loadout>(pxBlueprint);
    if (!m_pxTable->m_xLoadouts.Insert(pxBlueprint->GetHashID(), pxLoadout.get()))
        return nullptr;
    return pxLoadout.release();
}

ZT_Loadout const* ZT_LoadoutStore::GetLoadout(unsigned int uHash) const
{
    // Find gives the address of the stored pointer, or null for an unknown hash.
    ZT_Loadout* const* ppxLoadout = m_pxTable->m_xLoadouts.Find(uHash);
    return ppxLoadout ? *ppxLoadout : nullptr;
}

unsigned int ZT_LoadoutStore::GetCount() const { return m_pxTable->m_xLoadouts.GetCount(); }
