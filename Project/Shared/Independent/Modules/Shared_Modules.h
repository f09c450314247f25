#pragma once
// Shared_Modules: the static host of the shared-project modules (the
// statistics store's "StatTracker" and the flocks' "Flocking"). It owns the
// list of module definitions and fans every life-cycle call out to them in
// list order, keeps their persistent data as one block of the player profile
// (each module's bytes guarded by an MD5 digest), and offers three services
// of its own:
//
// - named signals: callbacks attach to a signal's name hash under a listener
//   identifier (never 0) and anything may send the signal; the console
//   command "Shared.Signals.Send <name>" and the static message 0xC007
//   (Shared_SendSignalMessage) send one too;
//       unsigned int uID = Shared_Modules::AttachToSignal(Tolva_GetHashID("Door.Open"), 0, xCallback);
//       Shared_Modules::SendSignal(Tolva_GetHashID("Door.Open"));
//       Shared_Modules::DetachFromSignal(Tolva_GetHashID("Door.Open"), uID);
//   A callback may attach, detach (itself too) or send while a signal is
//   being sent: the send walks a snapshot of the listeners taken when it
//   starts, and skips those that were detached meanwhile.
// - prerequisite checks keyed by a 32-bit identifier (CheckPrerequisites
//   asks each in turn);
// - the profile block (WriteToChunkStream / ReadFromChunkStream):
//       u32 version (1), u32 module count, then per module
//       u32 size N, u32 name hash, N bytes of the module's data, 16-byte MD5 of those bytes.
//   Version 0 (read only) has neither size nor digest. A module whose digest
//   does not match keeps its state; an unknown module of version 1 is passed
//   over by its size; a size larger than what remains fails the read.
//
// The module list is built by the first of Initialise, AddConsoleCmdsAndVars,
// RegisterEntityClasses and RegisterStaticMessages, and emptied by Shutdown.
//
// Threads: main thread only.
class Shared_Modules_Definition;
class Tolva_Blueprint;
class Tolva_Chunk_Stream;
class Tolva_Message;
class Tolva_StaticMessageNodeTable;
template <typename R, typename... Args>
class Tolva_Callback_Base;

class Shared_Modules
{
public:
    typedef Tolva_Callback_Base<void, unsigned int> SignalCallback;
    typedef Tolva_Callback_Base<bool, Tolva_Blueprint const*, unsigned int> PrerequisiteCallback;

    static constexpr unsigned int kuBlockVersion = 1;
    // Prerequisite keys in use: the statistics store's and the menus'.
    static constexpr unsigned int kuStatTrackerPrerequisitesKey = 0xC0A0A273u;
    static constexpr unsigned int kuMenuPrerequisitesKey = 0x93FCEDE2u;

    // -- Module list -------------------------------------------------------
    // Appends the statistics module, then the flocking module.
    static void InitialiseModuleList();
    static void Initialise();
    // Each module's Shutdown (when initialised), then the list is emptied.
    static void Shutdown();
    // Every module's Reset, when the modules are initialised.
    static void Reset();
    static void GameInitialise();
    static void GameShutdown();
    // Every module's, then "Shared.Signals.Send".
    static void AddConsoleCmdsAndVars();
    static void RemoveConsoleCmdsAndVars();
    // Every module's, then the signal trigger's server class (0xC014).
    static void RegisterEntityClasses();
    // Every module's, then the 0xC007 node (an existing 0xC007 entry is kept).
    static void RegisterStaticMessages(Tolva_StaticMessageNodeTable& rxTable);
    // Into the static-message registry's own table.
    static void RegisterStaticMessages();
    static bool ChunkDataHasChanged();
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream);
    // The first module with that name hash, or null.
    static Shared_Modules_Definition* GetDefinitionByHash(unsigned int uNameHash);
    static void SetCurrentLevel(unsigned int uLevelHash);
    static void EndCurrentLevel(bool bCompleted);
    // The first module that takes the message answers true; otherwise a
    // 0xC007 message sends its signal (true), and any other answers false.
    static bool MessageHandler(Tolva_Message const* pxMessage);

    // Takes ownership of pxModule and appends it (tests and later modules).
    static void AddModule(Shared_Modules_Definition* pxModule);
    static unsigned int GetNumModules();
    static bool IsModuleListInitialised();
    static bool AreModulesInitialised();

    // -- Signals -------------------------------------------------------------
    // uListenerID 0 draws a fresh non-zero identifier. Answers the identifier
    // used, or 0 when that identifier is already attached to the signal.
    static unsigned int AttachToSignal(unsigned int uSignalHash, unsigned int uListenerID, SignalCallback const* pxCallback);
    static unsigned int AttachToSignal(unsigned int uSignalHash, unsigned int uListenerID, SignalCallback const& xCallback)
    {
        return AttachToSignal(uSignalHash, uListenerID, &xCallback);
    }
    static void DetachFromSignal(unsigned int uSignalHash, unsigned int uListenerID);
    static void SendSignal(unsigned int uSignalHash);
    static unsigned int GetNumSignalListeners(unsigned int uSignalHash);

    // -- Prerequisites -------------------------------------------------------
    // A key already registered keeps its check.
    static void RegisterPrerequisites(unsigned int uKey, PrerequisiteCallback const& xCallback);
    static void UnregisterPrerequisites(unsigned int uKey);
    // True when every registered check answers true (and when none is).
    static bool CheckPrerequisites(Tolva_Blueprint const* pxBlueprint, unsigned int uValue);

    // Shutdown, then every signal listener and prerequisite check goes.
    static void Test_Reset();

private:
    static bool ReadModuleEntry(Tolva_Chunk_Stream& rxStream, unsigned int uVersion, unsigned int uIndex);
    static bool ConsoleCmd_SendSignal(char const* szName, bool bNoArgument, bool bHelp);
};
