#pragma once
// ZT_LoadoutStore: the loadouts of every "Loadouts" blueprint, built once
// at start-up after the item types and read-only until shut-down. A
// blueprint marked "PlayerOnly" gives a player loadout; of two blueprints
// with one hash the first keeps it.
//
//   ZT_Loadout const* pxLoadout = ZT_LoadoutStore::Instance()->GetLoadout(uHash);
//
// Threads: InitialiseStatic on the common-initialisation thread,
// ShutdownStatic on the main thread at shut-down; lookups from any thread
// in between.
#include <memory>

class Tolva_Blueprint;
class ZT_Loadout;

class ZT_LoadoutStore
{
public:
    static constexpr unsigned int kuBuckets = 16;

    ZT_LoadoutStore();
    ~ZT_LoadoutStore();
    ZT_LoadoutStore(ZT_LoadoutStore const&) = delete;
    ZT_LoadoutStore& operator=(ZT_LoadoutStore const&) = delete;

    // Creates the store once (building it) and prints its loadout count.
    static void InitialiseStatic();
    static void ShutdownStatic();
    static ZT_LoadoutStore* Instance();

    // Rebuilds from the blueprints (Shutdown first).
    void Initialise();
    void Shutdown();
    // Builds the blueprint's loadout under its hash; null when the hash is taken.
    ZT_Loadout* ConstructLoadout(Tolva_Blueprint const* pxBlueprint);
    ZT_Loadout const* GetLoadout(unsigned int uHash) const;
    unsigned int GetCount() const;

private:
    struct Table;
    std::unique_ptr<Table> m_pxTable;
};
