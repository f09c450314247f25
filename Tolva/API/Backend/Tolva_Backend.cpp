/*
 * Picks one online backend at start-up and forwards the engine's life cycle to it. EarlyInitialise
 * walks the priority list; for each hash it creates the object, takes the lock if the object wants
 * one, and initialises it, undoing these steps on failure before trying the next. The survivor is
 * held in s_pxBackend, which the later calls test for null, so they also work without a backend.
 */
#include "Tolva/API/Backend/Tolva_Backend.h"

#include "Tolva/API/Backend/Tolva_Backend_API.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"

Tolva_Backend::BackendPriorityList Tolva_Backend::s_xBackendPriorityList;
Tolva_Backend_API* Tolva_Backend::s_pxBackend = nullptr;
bool Tolva_Backend::s_bInitialised = false;

Tolva_AbstractClassFactory<Tolva_Backend_API>& Tolva_Backend_API::GetClassFactory()
{
    // A function-local static is built on first use, so registration objects in other source files
    // can reach it during static initialisation, whatever their order.
    static Tolva_AbstractClassFactory<Tolva_Backend_API> ls_xFactory;
    return ls_xFactory;
}

Tolva_Backend_API* Tolva_Backend_API::Duplicate() const
{
    Tolva_Backend_API* pxCopy = nullptr;
    GetClassFactory().CreateFromPrototype(*this, pxCopy);
    return pxCopy;
}

void Tolva_Backend::BackendPriorityList::Add(unsigned uHash)
{
    if (uCount < kuCapacity)
        auHashes[uCount++] = uHash;
}

unsigned Tolva_Backend::BackendPriorityList::Get(unsigned uIndex) const
{
    return uIndex < uCount ? auHashes[uIndex] : 0;
}

void Tolva_Backend::GeneratePriorityList()
{
    // A filled list is kept, so entries added before EarlyInitialise replace the default pair.
    if (s_xBackendPriorityList.uCount)
        return;
    bool const bLan = Tolva_CommandLine::GetBoolArgument("lan");
    // The switch only swaps the order; the other backend stays in the list as the fallback.
    s_xBackendPriorityList.Add(bLan ? kuDevelopmentBackendHash : kuPlatformBackendHash);
    s_xBackendPriorityList.Add(bLan ? kuPlatformBackendHash : kuDevelopmentBackendHash);
}

bool Tolva_Backend::CreateBackend(unsigned uClassHash)
{
    Tolva_Backend_API* pxBackend = nullptr;
    if (!Tolva_Backend_API::GetClassFactory().Create(uClassHash, pxBackend, true) || !pxBackend)
        return false;
    // The old pointer is overwritten, not deleted, so a backend already in place must be destroyed
    // first.
    s_pxBackend = pxBackend;
    return true;
}

void Tolva_Backend::DestroyBackend()
{
    delete s_pxBackend;
    s_pxBackend = nullptr;
}

bool Tolva_Backend::EarlyInitialise()
{
    GeneratePriorityList();
    for (unsigned i = 0; i < s_xBackendPriorityList.uCount; ++i)
    {
        if (!CreateBackend(s_xBackendPriorityList.Get(i)))
            continue;
        bool const bLock = s_pxBackend->NeedsSingleInstanceLock();
        if (bLock && !Platform_CreateSingleInstanceMutex())
        {
            // This also runs after a failed create, so the platform half has to accept that.
            Platform_DestroySingleInstanceMutex();
            DestroyBackend();
            continue;
        }
        if (s_pxBackend->Initialise())
            return true;
        if (bLock)
            Platform_DestroySingleInstanceMutex();
        DestroyBackend();
    }
    return false;
}

void Tolva_Backend::LateInitialise()
{
    if (s_pxBackend)
        s_pxBackend->LateInitialise();
    // Set even without a backend: IsInitialised says that start-up got this far, not that a
    // backend exists.
    s_bInitialised = true;
}

void Tolva_Backend::Update()
{
    if (s_pxBackend)
        s_pxBackend->Update();
}

void Tolva_Backend::Shutdown()
{
    if (s_pxBackend)
    {
        // The lock is given up only after the backend's Shutdown, so another process cannot take
        // it while this one is still closing down.
        bool const bLock = s_pxBackend->NeedsSingleInstanceLock();
        s_pxBackend->Shutdown();
        if (bLock)
            Platform_DestroySingleInstanceMutex();
    }
    DestroyBackend();
    s_bInitialised = false;
}

bool Tolva_Backend::IsOverlayActive() { return s_pxBackend && s_pxBackend->IsOverlayActive(); }

char const* Tolva_Backend::GetBackendIdentifier() { return Tolva_Recon_Value::xUNKNOWN.szName; }

unsigned Tolva_Backend::GetBackendHash() { return s_pxBackend ? s_pxBackend->GetClassHash() : 0; }

unsigned Tolva_Backend::Restricted::GetNetworkAPI() { return s_pxBackend ? s_pxBackend->GetNetworkAPI() : 0; }
