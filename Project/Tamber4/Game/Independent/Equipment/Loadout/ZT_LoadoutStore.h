#pragma once
// ZT_LoadoutStore: the built loadouts, made after the item types.
// Placeholder until item data is built: building and freeing do nothing.
//
// Threads: InitialiseStatic on the common-initialisation thread,
// ShutdownStatic on the main thread at shut-down.
class ZT_LoadoutStore
{
public:
    static void InitialiseStatic() {}
    static void ShutdownStatic() {}
};
