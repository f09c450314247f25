#pragma once
// The update hold of joining clients: a joining client gets no update of an
// entity before that entity's create message went to it. Every entity's
// create is pending for a client while it waits for its turn, then those
// still on its list (Tolva_Network's joining clients). A machine has an
// entity when the create went to one of its players (or none of them joins).
//
// Threads: main thread only (as the network).
class Tolva_Message;

struct Tolva_Network_CreateHold
{
    static bool IsEntityCreatePendingForPlayer(unsigned int uPlayerGuid, unsigned int uEntityGuid);
    static bool IsEntityCreatePendingOnMachine(int iMachine, unsigned int uEntityGuid);

    // An update package (172) for a machine whose players are joining,
    // without the entries of entities the machine does not have yet.
    enum class Package
    {
        kSendAsItIs,   // nothing held (or the package is not understood)
        kSendKept,     // the kept entries, in pucOut
        kSendNothing,  // every entry held
    };
    static Package HoldBackUncreatedEntries(Tolva_Message const& rxPackage, int iMachine, unsigned char* pucOut,
                                            unsigned int uCapacity, unsigned int& ruBytes);
};
