#pragma once
// Tolva_GUIMenu_Animator_Storage: the menu animator sequences by name hash.
//
// Threads: the thread that loads archives; the main thread afterwards.
#include <map>
#include <memory>

class Tolva_GUIMenu_Animator_Sequence;
class Tolva_RecordReader;

class Tolva_GUIMenu_Animator_Storage
{
public:
    static void Initialise() {}
    // Destroys every sequence.
    static void Reset();
    static void Shutdown() { Reset(); }
    static Tolva_GUIMenu_Animator_Sequence* FindSequence(unsigned int uHash);
    // Takes the sequence under its name hash; false (the sequence destroyed)
    // when that hash is stored already.
    static bool AddSequenceToTree(std::unique_ptr<Tolva_GUIMenu_Animator_Sequence> pxSequence);
    static unsigned int GetNumSequences();
};

// The animator folder block after the sequences of a version-1 "UIAN" chunk:
// u32 version (0), a string, u32 sub-folder count s, u32 entry count e, e
// words, then s folder blocks of the same form. Only passed over.
class Tolva_GUIMenu_Animator_Folder
{
public:
    static bool SkipChunkData(Tolva_RecordReader& rxIn);
};
