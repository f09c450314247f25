#pragma once
// Shared_StatTracker_Module: the statistics store's module slot in the module
// host, name "StatTracker". It forwards the life cycle, console, entity-class
// and static-message registration, the level cycle and messages to the store
// behind it, and answers the store's changed flag. Its own profile data is
// empty: the store saves itself in a profile section of its own.
//
// The store is installed behind Store (Shared_StatTracker_Module::SetStore);
// until one is installed the default store does nothing, so the module host
// runs without it. The game installs the statistics store's
// (GetStatisticsStore) at start-up; tests install a recording one.
//
//   Shared_StatTracker_Module::SetStore(&Shared_StatTracker_Module::GetStatisticsStore());
//
// Threads: main thread only.
#include "Project/Shared/Independent/Modules/Shared_Modules_Definition.h"

class Shared_StatTracker_Module : public Shared_Modules_Definition
{
public:
    static constexpr char const* kszName = "StatTracker";

    // What the module forwards to; every default does nothing.
    class Store
    {
    public:
        virtual ~Store() = default;
        virtual void Initialise() {}
        virtual void Shutdown() {}
        virtual void AddConsoleCmdsAndVars() {}
        virtual void RegisterEntityClasses() {}
        virtual void RegisterStaticMessages(Tolva_StaticMessageNodeTable&) {}
        virtual void SetCurrentLevel(unsigned int) {}
        virtual void EndCurrentLevel(bool) {}
        virtual bool MessageHandler(Tolva_Message const*) { return false; }
        virtual bool HasChanged() const { return false; }
    };
    // Null restores the default store. The caller keeps the store alive.
    static void SetStore(Store* pxStore);
    static Store& GetStore();
    // The store that forwards to Shared_StatTracker.
    static Store& GetStatisticsStore();

    char const* GetName() const override { return kszName; }
    void Initialise() override { GetStore().Initialise(); }
    void Shutdown() override { GetStore().Shutdown(); }
    void AddConsoleCmdsAndVars() override { GetStore().AddConsoleCmdsAndVars(); }
    void RegisterEntityClasses() override { GetStore().RegisterEntityClasses(); }
    void RegisterStaticMessages(Tolva_StaticMessageNodeTable& rxTable) override { GetStore().RegisterStaticMessages(rxTable); }
    bool ChunkDataHasChanged() override { return GetStore().HasChanged(); }
    void SetCurrentLevel(unsigned int uLevelHash) override { GetStore().SetCurrentLevel(uLevelHash); }
    void EndCurrentLevel(bool bCompleted) override { GetStore().EndCurrentLevel(bCompleted); }
    bool MessageHandler(Tolva_Message const* pxMessage) override { return GetStore().MessageHandler(pxMessage); }
};
