#pragma once
// ZT_ItemTypeStore: every item type, built once from the item blueprints.
// Placeholder until item data is built: building and freeing do nothing.
//
// Threads: InitialiseStatic on the common-initialisation thread,
// ShutdownStatic on the main thread at shut-down.
class ZT_ItemTypeStore
{
public:
    static void InitialiseStatic() {}
    static void ShutdownStatic() {}
};
