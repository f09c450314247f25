#pragma once
// ZT_ItemTypeStore: every item type, built once from the item blueprints.
// Placeholder until the store is built: building and freeing do nothing and
// no identifier names a type.
//
// Threads: InitialiseStatic on the common-initialisation thread,
// ShutdownStatic on the main thread at shut-down; lookups from any thread
// once built.
class ZT_ItemType;

class ZT_ItemTypeStore
{
public:
    static void InitialiseStatic() {}
    static void ShutdownStatic() {}
    // The type of that identifier; null when there is none.
    static ZT_ItemType const* GetItemType(unsigned int) { return nullptr; }
};
