#pragma once
// ZT_Actor_InputHandler: a player's input handler (control maps, touch and
// on-screen controls). Placeholder until player input is built: a player
// has none yet (its handler pointer is null); the class-level frame step,
// the controller-type check and the end-game hook do nothing yet, and the
// input state a checkpoint keeps (its "inpt" chunk) is empty.
//
// The actions of the control maps and their parameter-name hashes are
// built.
//
// Threads: main thread only; the action tables on any thread.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputMappings.h"

class Tolva_Chunk_Stream;

class ZT_Actor_InputHandler
{
public:
#define ZT_ACTOR_INPUT_ENUM_ENTRY(name) name,
    enum INPUT_MAPPINGS : int
    {
        ZT_ACTOR_INPUT_MAPPINGS(ZT_ACTOR_INPUT_ENUM_ENTRY)
        INPUT_MAPPINGS_COUNT   // 151
    };
#undef ZT_ACTOR_INPUT_ENUM_ENTRY

    // One parameter-name hash per action, in value order: the key under
    // which controller blueprints and the customisable controls bind it.
    static const unsigned int s_auInputMappingHashes[INPUT_MAPPINGS_COUNT];
    // The hash of action i; 0 above 150.
    static unsigned int GetControlMappingHash(unsigned int uAction);

    // The control settings changed: every mapping is built again (counted).
    void ResetControlMappings() { ++m_uMappingResets; }
    unsigned int GetMappingResets() const { return m_uMappingResets; }

    static void UpdateOnScreenControls() {}
    static void UpdateControllerType() {}
    // The intro movie's skip test, run by the movie player each frame while
    // the game decides about skips. No skip input yet.
    static void UpdateFMVSkip() {}
    static void Platform_EndGame() {}
    // The checkpoint's input-state record (the chunk's version given).
    static void WriteToChunkStream(Tolva_Chunk_Stream&) {}
    static bool ReadFromChunkStream(Tolva_Chunk_Stream&, int) { return true; }

private:
    unsigned int m_uMappingResets = 0;
};
