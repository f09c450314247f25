/*
 * Owns the list of modules and passes life-cycle, level, console, registration and message calls
 * on to them in list order. It also saves their data as a profile block with a digest per module,
 * and keeps two registries, one of signal listeners and one of prerequisite checks. The list is
 * built on demand by the first call that needs it and is deleted by Shutdown, while the two
 * registries outlive that call. Signals come in through SendSignal from direct callers, the stat
 * tracker's function pointer, a network message or the console command. All state is static to the
 * file and is used without locks.
 */
#include "Project/Shared/Independent/Modules/Shared_Modules.h"

#include "Project/Shared/Independent/Flocking/Shared_Flocking_Module.h"
#include "Project/Shared/Independent/Modules/Shared_Modules_Definition.h"
#include "Project/Shared/Independent/Modules/Shared_SendSignalMessage.h"
#include "Project/Shared/Independent/Modules/Shared_ServerEntity_SignalTrigger.h"
#include "Project/Shared/Independent/Modules/Shared_StatTracker_Module.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Core/Tolva_Checksum.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageNode.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Shared_Modules_Local
{
namespace
{
typedef Tolva_Callback_Wrapper<void, unsigned int> SignalWrapper;
typedef Tolva_Callback_Wrapper<bool, Tolva_Blueprint const*, unsigned int> PrerequisiteWrapper;

// m_uID is unique only within one signal's list; the same number may stand under another signal,
// which is why detaching takes both the signal and the ID.
struct Listener
{
    unsigned int m_uID;
    // Shared so that a send in progress keeps a callback alive that detaches
    // itself (or is detached by another) while it runs.
    std::shared_ptr<SignalWrapper> m_pxCallback;
};

// At most one entry exists per key, and the order of registration is the order in which the checks
// run.
struct Prerequisite
{
    unsigned int m_uKey;
    std::shared_ptr<PrerequisiteWrapper> m_pxCallback;
};

constexpr unsigned int kuReservedModules = 16;
constexpr unsigned int kuDigestSize = Tolva_Checksum::kDigestSize;
// Bytes of one version-1 entry without its data: size, name hash, digest.
constexpr unsigned int kuEntryOverhead = 8 + kuDigestSize;
// No module's data is larger than the whole profile.
constexpr unsigned int kuMaxModuleDataSize = 614400;
constexpr wchar_t const* kwszSendSignalCmd = L"Shared.Signals.Send";

// The list owns its modules. A registration builds the list even where no
// shut-down follows (a tool or a test that only registers), so the list
// frees what is left in it when the program ends.
struct ModuleList : std::vector<Shared_Modules_Definition*>
{
    // Deletes without calling the modules' own Shutdown(). After Shared_Modules::Shutdown the list
    // is empty and there is nothing left to do here.
    ~ModuleList()
    {
        for (Shared_Modules_Definition* pxModule : *this)
            delete pxModule;
    }
};
// A slot may be null, after a failed allocation or while Shutdown is running, so each walk over
// the list has to test it.
ModuleList s_xSharedSystems;
// Kept apart from s_bModulesInitialised because the registration calls can build the list long
// before the modules are initialised, and Shutdown treats the two states differently.
bool s_bModuleListInitialised = false;
bool s_bModulesInitialised = false;
bool s_bConsoleRegistered = false;
// A signal's entry stays in the map with an empty list after its last listener has gone, so
// finding the key does not mean that somebody listens.
std::unordered_map<unsigned int, std::vector<Listener>> s_xSignals;
std::vector<Prerequisite> s_xPrerequisites;

// Calls rxCall for every module in list order, skipping empty slots; the list
// size is read again after each call, as a module may add to it.
template <class TCall>
void ForEachModule(TCall const& rxCall)
{
    // Uses an index and not iterators, since a push_back from inside rxCall may move the vector's
    // storage. A module added during the walk is reached by the same walk.
    for (size_t u = 0; u < s_xSharedSystems.size(); ++u)
        if (Shared_Modules_Definition* const pxModule = s_xSharedSystems[u])
            rxCall(*pxModule);
}

void BuildModuleListIfNeeded()
{
    if (!s_bModuleListInitialised)
        Shared_Modules::InitialiseModuleList();
}

// The result points into the vector and holds only until that vector is next changed.
Listener const* FindListener(std::vector<Listener> const& rxListeners, unsigned int uID)
{
    for (Listener const& rxListener : rxListeners)
        if (rxListener.m_uID == uID)
            return &rxListener;
    return nullptr;
}

// The shared generator's next value made into a listener identifier: never 0.
unsigned int DrawListenerID()
{
    // The halved value lies in 0 to 0x7FFFFFFF. Adding 1 moves 0 to 1 and 0x7FFFFFFE to
    // 0x7FFFFFFF; the top value would become 0x80000000, so it is mapped to 1 instead. 0 must stay
    // free because AttachToSignal uses it for "no ID" and for failure.
    unsigned int const uHalf = Tolva_Random::s_xSharedGenerator.Step() >> 1;
    return uHalf == 0x7FFFFFFFu ? 1u : uHalf + 1u;
}

} // namespace
} // namespace Shared_Modules_Local

// This hash identifies a module's entry in the profile block, so changing what GetName returns
// makes entries saved under the former name unknown.
unsigned int Shared_Modules_Definition::GetNameHash() const
{
    return Tolva_GetHashID(GetName());
}

void Shared_Modules_Definition::Reset()
{
    Shutdown();
    Initialise();
}

// ---------------------------------------------------------------------------
// Module list and fan-outs

void Shared_Modules::InitialiseModuleList()
{
    using namespace Shared_Modules_Local;
    // Does not test the initialised flag itself, so a second direct call would append a second set
    // of modules; callers here go through BuildModuleListIfNeeded.
    s_xSharedSystems.reserve(kuReservedModules);
    // The order of these calls is the order of every fan-out. If the allocation fails, a null slot
    // is added, which the walks skip.
    AddModule(new (std::nothrow) Shared_StatTracker_Module);
    AddModule(new (std::nothrow) Shared_Flocking_Module);
    // The store's ".OnChanged" signals go out through the host.
    Shared_StatTracker::SetSendSignalFunction(&Shared_Modules::SendSignal);
    s_bModuleListInitialised = true;
}

// The list takes ownership and deletes the module later, so it must come from new and be added
// only once. Null is accepted. A module added after Initialise has run is not initialised by this
// call.
void Shared_Modules::AddModule(Shared_Modules_Definition* pxModule)
{
    Shared_Modules_Local::s_xSharedSystems.push_back(pxModule);
}

// Null slots are counted too, so this can exceed the module count written to the profile block.
unsigned int Shared_Modules::GetNumModules()
{
    return static_cast<unsigned int>(Shared_Modules_Local::s_xSharedSystems.size());
}

bool Shared_Modules::IsModuleListInitialised()
{
    return Shared_Modules_Local::s_bModuleListInitialised;
}

bool Shared_Modules::AreModulesInitialised()
{
    return Shared_Modules_Local::s_bModulesInitialised;
}

void Shared_Modules::Initialise()
{
    using namespace Shared_Modules_Local;
    BuildModuleListIfNeeded();
    ForEachModule([](Shared_Modules_Definition& rxModule) { rxModule.Initialise(); });
    // Set after the walk, so AreModulesInitialised still answers false while the modules are being
    // initialised.
    s_bModulesInitialised = true;
}

void Shared_Modules::Shutdown()
{
    using namespace Shared_Modules_Local;
    RemoveConsoleCmdsAndVars();
    for (size_t u = 0; u < s_xSharedSystems.size(); ++u)
    {
        Shared_Modules_Definition* const pxModule = s_xSharedSystems[u];
        if (!pxModule)
            continue;
        // Modules that were only listed, for instance for a registration, are deleted without a
        // Shutdown() they were never prepared for.
        if (s_bModulesInitialised)
            pxModule->Shutdown();
        // The slot is emptied before the delete, so a destructor that calls back into the host
        // finds null and not a half-destroyed module.
        s_xSharedSystems[u] = nullptr;
        delete pxModule;
    }
    s_bModulesInitialised = false;
    s_xSharedSystems.clear();
    // Withdraws the function pointer only if InitialiseModuleList installed it. Clearing the flag
    // afterwards lets the next call that needs the list build a new one.
    if (s_bModuleListInitialised)
        Shared_StatTracker::SetSendSignalFunction(nullptr);
    s_bModuleListInitialised = false;
}

void Shared_Modules::Reset()
{
    using namespace Shared_Modules_Local;
    // Does nothing before Initialise has completed, because a module's default Reset begins with
    // Shutdown().
    if (s_bModuleListInitialised && s_bModulesInitialised)
        ForEachModule([](Shared_Modules_Definition& rxModule) { rxModule.Reset(); });
}

void Shared_Modules::GameInitialise()
{
    Shared_Modules_Local::ForEachModule([](Shared_Modules_Definition& rxModule) { rxModule.GameInitialise(); });
}

void Shared_Modules::GameShutdown()
{
    Shared_Modules_Local::ForEachModule([](Shared_Modules_Definition& rxModule) { rxModule.GameShutdown(); });
}

void Shared_Modules::AddConsoleCmdsAndVars()
{
    using namespace Shared_Modules_Local;
    BuildModuleListIfNeeded();
    ForEachModule([](Shared_Modules_Definition& rxModule) { rxModule.AddConsoleCmdsAndVars(); });
    // The flag covers only the host's own command; the modules are asked again on each call.
    if (s_bConsoleRegistered)
        return;
    s_bConsoleRegistered = true;
    Tolva_CommandConsole::AddCmd(kwszSendSignalCmd, &ConsoleCmd_SendSignal);
}

void Shared_Modules::RemoveConsoleCmdsAndVars()
{
    using namespace Shared_Modules_Local;
    if (!s_bConsoleRegistered)
        return;
    s_bConsoleRegistered = false;
    Tolva_CommandConsole::RemoveCmd(kwszSendSignalCmd);
}

void Shared_Modules::RegisterEntityClasses()
{
    using namespace Shared_Modules_Local;
    BuildModuleListIfNeeded();
    ForEachModule([](Shared_Modules_Definition& rxModule) { rxModule.RegisterEntityClasses(); });
    Shared_ServerEntity_SignalTrigger::RegisterClass();
}

void Shared_Modules::RegisterStaticMessages(Tolva_StaticMessageNodeTable& rxTable)
{
    using namespace Shared_Modules_Local;
    BuildModuleListIfNeeded();
    ForEachModule([&rxTable](Shared_Modules_Definition& rxModule) { rxModule.RegisterStaticMessages(rxTable); });
    int const iID = Shared_SendSignalMessage::kiMessageID;
    if (rxTable.Find(iID))
        return;
    Tolva_StaticMessageNode* const pxNode = new (std::nothrow) Tolva_StaticMessageDesc<Shared_SendSignalMessage>(iID);
    // On success the table keeps the node; if it refuses the insertion, the node still belongs to
    // this function and is freed.
    if (pxNode && !rxTable.Insert(iID, pxNode))
        delete pxNode;
}

void Shared_Modules::RegisterStaticMessages()
{
    RegisterStaticMessages(Tolva_StaticMessage_System::s_xStaticMessageNodes);
}

// Stops at the first module that reports a change, so later ones may not be asked. The range-for
// holds iterators, so the modules' answers must not add to the list.
bool Shared_Modules::ChunkDataHasChanged()
{
    for (Shared_Modules_Definition* const pxModule : Shared_Modules_Local::s_xSharedSystems)
        if (pxModule && pxModule->ChunkDataHasChanged())
            return true;
    return false;
}

// Hashes each module's name anew until one matches, and returns null for an unknown hash. The
// pointer remains the list's property.
Shared_Modules_Definition* Shared_Modules::GetDefinitionByHash(unsigned int uNameHash)
{
    for (Shared_Modules_Definition* const pxModule : Shared_Modules_Local::s_xSharedSystems)
        if (pxModule && pxModule->GetNameHash() == uNameHash)
            return pxModule;
    return nullptr;
}

void Shared_Modules::SetCurrentLevel(unsigned int uLevelHash)
{
    Shared_Modules_Local::ForEachModule([uLevelHash](Shared_Modules_Definition& rxModule) { rxModule.SetCurrentLevel(uLevelHash); });
}

void Shared_Modules::EndCurrentLevel(bool bCompleted)
{
    Shared_Modules_Local::ForEachModule([bCompleted](Shared_Modules_Definition& rxModule) { rxModule.EndCurrentLevel(bCompleted); });
}

bool Shared_Modules::MessageHandler(Tolva_Message const* pxMessage)
{
    using namespace Shared_Modules_Local;
    if (!pxMessage)
        return false;
    // Modules come before the host's own message, and the first to return true ends the search, so
    // a module can claim even the send-signal message.
    for (size_t u = 0; u < s_xSharedSystems.size(); ++u)
        if (s_xSharedSystems[u] && s_xSharedSystems[u]->MessageHandler(pxMessage))
            return true;
    if (pxMessage->usMsgID != Shared_SendSignalMessage::kiMessageID)
        return false;
    // Needs at least the bytes of one unsigned int. A shorter message still counts as handled, so
    // the caller gets true although no signal goes out.
    if (!pxMessage->pData || pxMessage->uDataSize < sizeof(unsigned int))
    {
        // A message built elsewhere without its hash: there is no signal to send.
        if (pxMessage->uDataSize)
            Tolva_CommandConsole::Printf("Shared.Modules: a send-signal message of %u bytes carries no signal; ignored\n",
                                         pxMessage->uDataSize);
        return true;
    }
    unsigned int uSignalHash = 0;
    // Copied bytewise because pData need not be aligned for an unsigned int. Bytes after the hash
    // are ignored.
    std::memcpy(&uSignalHash, pxMessage->pData, sizeof uSignalHash);
    SendSignal(uSignalHash);
    return true;
}

// ---------------------------------------------------------------------------
// Profile block

void Shared_Modules::WriteToChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Shared_Modules_Local;
    // The count precedes the entries, so it must equal the number of slots that ForEachModule will
    // visit. Null slots are left out of both, and a module must not add another while it writes.
    unsigned int uCount = 0;
    for (Shared_Modules_Definition* const pxModule : s_xSharedSystems)
        uCount += pxModule ? 1u : 0u;
    rxStream << kuBlockVersion << uCount;
    ForEachModule([&rxStream](Shared_Modules_Definition& rxModule) {
        // Each module writes to a memory stream first, because its size and digest are known only
        // once it has finished, and the size has to come before the data. A module with 100 bytes
        // of data takes 108 bytes plus the digest; one with none still writes size 0 and a digest.
        Tolva_Chunk_Memory_Stream xData(256u);
        rxModule.WriteToChunkStream(xData);
        unsigned int const uSize = xData.GetPosition();
        unsigned char aucDigest[kuDigestSize] = {};
        Tolva_Checksum::EncodeFromBuffer(xData.GetBuffer(), uSize, aucDigest);
        rxStream << uSize << rxModule.GetNameHash();
        if (uSize)
            rxStream.Write(uSize, xData.GetBuffer());
        rxStream.Write(kuDigestSize, aucDigest);
    });
}

// A false result does not undo anything: modules whose entries were read before the failure keep
// the loaded state.
bool Shared_Modules::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Shared_Modules_Local;
    unsigned int uVersion = 0;
    unsigned int uCount = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Shared.Modules: the profile block has no version word\n");
            return false;
        }
        // Older blocks are accepted: version 0 is read by its own path, in which entries have
        // neither size nor digest.
        if (uVersion > kuBlockVersion)
        {
            Tolva_CommandConsole::Printf("Shared.Modules: profile block version %u is newer than %u; not read\n", uVersion,
                                         kuBlockVersion);
            return false;
        }
        // Each entry holds at least its name hash (and in version 1 its size and digest).
        if (!xIn.Read(uCount) || !xIn.HasRoomFor(uCount, uVersion == 0 ? 4u : kuEntryOverhead))
        {
            Tolva_CommandConsole::Printf("Shared.Modules: the profile block's module count does not fit its bytes\n");
            return false;
        }
    }
    for (unsigned int u = 0; u < uCount; ++u)
        if (!ReadModuleEntry(rxStream, uVersion, u))
            return false;
    return true;
}

// True means that the stream stands at the next entry, even if this one was passed over or its
// digest failed. False means that the next entry cannot be located, so the caller stops.
bool Shared_Modules::ReadModuleEntry(Tolva_Chunk_Stream& rxStream, unsigned int uVersion, unsigned int uIndex)
{
    using namespace Shared_Modules_Local;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uSize = 0;
    unsigned int uNameHash = 0;
    // In version 0 the size read is short-circuited and uSize stays 0. Otherwise size comes before
    // name hash, matching WriteToChunkStream.
    if ((uVersion != 0 && !xIn.Read(uSize)) || !xIn.Read(uNameHash))
    {
        Tolva_CommandConsole::Printf("Shared.Modules: module entry %u of the profile block is cut short\n", uIndex);
        return false;
    }
    Shared_Modules_Definition* const pxModule = GetDefinitionByHash(uNameHash);
    if (uVersion == 0)
    {
        // Without a size an unknown module's data cannot be passed over.
        if (!pxModule)
        {
            Tolva_CommandConsole::Printf("Shared.Modules: module 0x%08X of the profile block is not known; not read\n", uNameHash);
            return false;
        }
        // Here the module reads from the shared stream itself, so it must consume exactly what it
        // once wrote or the following entry is read from the wrong place.
        pxModule->ReadFromChunkStream(rxStream);
        return true;
    }
    // The limit is tested first so that the sum cannot wrap: a size of 0xFFFFFFFF plus the digest
    // would become a small number and pass the room test. It also bounds the buffer allocated
    // below; exactly 614400 bytes are still accepted.
    if (uSize > kuMaxModuleDataSize || !xIn.HasRoomFor(1, uSize + kuDigestSize))
    {
        Tolva_CommandConsole::Printf("Shared.Modules: module 0x%08X claims %u bytes, more than the profile block holds\n",
                                     uNameHash, uSize);
        return false;
    }
    // A module of another build: passed over by its size.
    bool const bKnown = pxModule != nullptr;
    // Nothing is allocated for an unknown module, whose bytes are skipped without being copied.
    std::vector<unsigned char> xData(bKnown ? uSize : 0u);
    unsigned char aucStored[kuDigestSize] = {};
    // Both branches move on by uSize + kuDigestSize, which keeps the next entry in step whether or
    // not the module is known.
    bool const bRead = bKnown ? xIn.ReadBytes(xData.data(), uSize) && xIn.ReadBytes(aucStored, kuDigestSize)
                              : xIn.Skip(uSize + kuDigestSize);
    if (!bRead)
    {
        Tolva_CommandConsole::Printf("Shared.Modules: module entry %u of the profile block is cut short\n", uIndex);
        return false;
    }
    if (!bKnown)
        return true;
    unsigned char aucDigest[kuDigestSize] = {};
    Tolva_Checksum::EncodeFromBuffer(xData.data(), uSize, aucDigest);
    // The digest is compared before the module sees a single byte. Returning true lets the
    // remaining entries load.
    if (!Tolva_Checksum::Compare(aucDigest, aucStored))
    {
        // Damaged data is worse than none: the module keeps what it holds.
        Tolva_CommandConsole::Printf("Shared.Modules: the data of module \"%s\" fails its digest; kept its state\n",
                                     pxModule->GetName());
        return true;
    }
    // The module reads from its own copy of the data, so reading too little or too much cannot
    // shift the profile stream.
    Tolva_Chunk_Memory_Stream xModuleStream(static_cast<void const*>(xData.data()), uSize);
    pxModule->ReadFromChunkStream(xModuleStream);
    return true;
}

// ---------------------------------------------------------------------------
// Signals

unsigned int Shared_Modules::AttachToSignal(unsigned int uSignalHash, unsigned int uListenerID, SignalCallback const* pxCallback)
{
    using namespace Shared_Modules_Local;
    // The subscript creates the signal's list if there is none, even when the attachment then
    // fails.
    std::vector<Listener>& rxListeners = s_xSignals[uSignalHash];
    if (uListenerID == 0)
    {
        // Draws again until the ID is not taken within this signal. An ID chosen by the caller is
        // not replaced: if it is already attached, the result is 0 and the existing listener
        // stays.
        do
            uListenerID = DrawListenerID();
        while (FindListener(rxListeners, uListenerID));
    }
    else if (FindListener(rxListeners, uListenerID))
        return 0;
    std::shared_ptr<SignalWrapper> pxWrapper(new (std::nothrow) SignalWrapper);
    if (!pxWrapper)
        return 0;
    pxWrapper->SetCallback(pxCallback);
    rxListeners.push_back(Listener{uListenerID, std::move(pxWrapper)});
    return uListenerID;
}

// An unknown signal or ID is ignored. The search stops at the first match, since AttachToSignal
// admits an ID only once per signal.
void Shared_Modules::DetachFromSignal(unsigned int uSignalHash, unsigned int uListenerID)
{
    using namespace Shared_Modules_Local;
    auto const xFound = s_xSignals.find(uSignalHash);
    if (xFound == s_xSignals.end())
        return;
    std::vector<Listener>& rxListeners = xFound->second;
    for (size_t u = 0; u < rxListeners.size(); ++u)
        if (rxListeners[u].m_uID == uListenerID)
        {
            rxListeners.erase(rxListeners.begin() + static_cast<std::ptrdiff_t>(u));
            return;
        }
}

// Runs the callbacks at once, in order of attachment. A listener attached during the send is not
// in the snapshot and waits for the next one.
void Shared_Modules::SendSignal(unsigned int uSignalHash)
{
    using namespace Shared_Modules_Local;
    auto const xFound = s_xSignals.find(uSignalHash);
    if (xFound == s_xSignals.end() || xFound->second.empty())
        return;
    // Callbacks may attach, detach or send in turn: walk the listeners as
    // they were when the send began, and call only those still attached.
    std::vector<Listener> const xSnapshot = xFound->second;
    for (Listener const& rxListener : xSnapshot)
    {
        // Looked up again for each listener, because an earlier callback may have attached to a
        // new signal, and the rehash that can follow invalidates map iterators.
        auto const xNow = s_xSignals.find(uSignalHash);
        Listener const* const pxNow = xNow == s_xSignals.end() ? nullptr : FindListener(xNow->second, rxListener.m_uID);
        // The ID alone is not enough. If listener 5 detaches 9 and attaches a new callback as 9,
        // the wrappers differ, so neither the old nor the new one runs in this send. The snapshot
        // keeps the old wrapper alive, so its address cannot be reused.
        if (pxNow && pxNow->m_pxCallback == rxListener.m_pxCallback)
            rxListener.m_pxCallback->Execute(uSignalHash);
    }
}

unsigned int Shared_Modules::GetNumSignalListeners(unsigned int uSignalHash)
{
    using namespace Shared_Modules_Local;
    // Uses find and not the subscript, so that asking about a signal does not create an entry for
    // it.
    auto const xFound = s_xSignals.find(uSignalHash);
    return xFound == s_xSignals.end() ? 0u : static_cast<unsigned int>(xFound->second.size());
}

bool Shared_Modules::ConsoleCmd_SendSignal(char const* szName, bool bNoArgument, bool bHelp)
{
    // Help takes precedence over sending. The command returns true even when no name was given and
    // nothing was sent.
    if (bHelp)
        Tolva_CommandConsole::Printf("Shared.Signals.Send <name>: sends the named signal\n");
    else if (!bNoArgument && szName)
        SendSignal(Tolva_GetHashID(szName));
    return true;
}

// ---------------------------------------------------------------------------
// Prerequisites

void Shared_Modules::RegisterPrerequisites(unsigned int uKey, PrerequisiteCallback const& xCallback)
{
    using namespace Shared_Modules_Local;
    // An empty check could only ever refuse.
    if (xCallback.IsNull())
        return;
    // The first registration of a key stays; to replace its check, unregister the key first.
    for (Prerequisite const& rxEntry : s_xPrerequisites)
        if (rxEntry.m_uKey == uKey)
            return;
    std::shared_ptr<PrerequisiteWrapper> pxWrapper(new (std::nothrow) PrerequisiteWrapper);
    if (!pxWrapper)
        return;
    pxWrapper->SetCallback(xCallback);
    s_xPrerequisites.push_back(Prerequisite{uKey, std::move(pxWrapper)});
}

void Shared_Modules::UnregisterPrerequisites(unsigned int uKey)
{
    using namespace Shared_Modules_Local;
    for (size_t u = 0; u < s_xPrerequisites.size(); ++u)
        if (s_xPrerequisites[u].m_uKey == uKey)
        {
            s_xPrerequisites.erase(s_xPrerequisites.begin() + static_cast<std::ptrdiff_t>(u));
            return;
        }
}

// Every registered check must agree, and the first refusal ends the walk. With nothing registered
// the answer is true.
bool Shared_Modules::CheckPrerequisites(Tolva_Blueprint const* pxBlueprint, unsigned int uValue)
{
    using namespace Shared_Modules_Local;
    // A check may unregister one: each runs on its own reference.
    for (size_t u = 0; u < s_xPrerequisites.size(); ++u)
    {
        std::shared_ptr<PrerequisiteWrapper> const pxCheck = s_xPrerequisites[u].m_pxCallback;
        if (!pxCheck->Execute(pxBlueprint, uValue))
            return false;
    }
    return true;
}

void Shared_Modules::Test_Reset()
{
    using namespace Shared_Modules_Local;
    // Shutdown leaves listeners and checks in place, so they are cleared separately, after the
    // modules have had the chance to detach their own.
    Shutdown();
    s_xSignals.clear();
    s_xPrerequisites.clear();
}
