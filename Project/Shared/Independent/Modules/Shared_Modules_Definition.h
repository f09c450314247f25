#pragma once
// Shared_Modules_Definition: one module of the shared-project layer as the
// module host (Shared_Modules) sees it. The host owns one heap object per
// module and calls these in its fan-outs; every operation but GetName has a
// do-nothing default, so a module overrides only what it takes part in.
//
//   class My_Module : public Shared_Modules_Definition
//   {
//       char const* GetName() const override { return "Mine"; }
//       void Initialise() override { ... }
//   };
//
// A module's persistent data is what its WriteToChunkStream writes; the host
// frames it with its size and digest in the profile and hands it back to
// ReadFromChunkStream on a stream over exactly those bytes.
//
// Threads: main thread only.
class Tolva_Chunk_Stream;
class Tolva_Message;
class Tolva_StaticMessageNodeTable;

class Shared_Modules_Definition
{
public:
    virtual ~Shared_Modules_Definition() = default;

    // NUL-terminated; the module's identity in the profile is its hash.
    virtual char const* GetName() const = 0;
    virtual unsigned int GetNameHash() const;

    virtual void Initialise() {}
    virtual void Shutdown() {}
    // Shutdown, then Initialise.
    virtual void Reset();
    virtual void GameInitialise() {}
    virtual void GameShutdown() {}
    virtual void AddConsoleCmdsAndVars() {}
    virtual void RegisterEntityClasses() {}
    virtual void RegisterStaticMessages(Tolva_StaticMessageNodeTable&) {}
    // True when the module's persistent data changed since it was last saved.
    virtual bool ChunkDataHasChanged() { return false; }
    virtual void ReadFromChunkStream(Tolva_Chunk_Stream&) {}
    virtual void WriteToChunkStream(Tolva_Chunk_Stream&) {}
    // The level starts: its base mission hash.
    virtual void SetCurrentLevel(unsigned int) {}
    virtual void EndCurrentLevel(bool) {}
    // True when the module took the message.
    virtual bool MessageHandler(Tolva_Message const*) { return false; }

protected:
    Shared_Modules_Definition() = default;
    Shared_Modules_Definition(Shared_Modules_Definition const&) = delete;
    Shared_Modules_Definition& operator=(Shared_Modules_Definition const&) = delete;
};
