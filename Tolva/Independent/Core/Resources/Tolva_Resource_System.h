#pragma once
// Tolva_Resource_System: resource banks.
//
// Loaded resources (clips, skins, containers, localised text, material
// responses and more) live in resource sets, one per resource type, and each
// belongs to a resource bank: a numbered group released as a whole. There are
// 32 bank slots; a bank is named by a 32-bit identifier (a name hash, 0 marks
// a free slot). Whoever starts loading a group of files (the shared data, a
// level) creates a bank first, which becomes the current bank that sets file
// new resources under, and destroys it when that data goes:
//
//   Tolva_Resource_System::CreateResourceBank(uLevelHash, "Level", 2);
//   Tolva_ChunkLoading_System::LoadTolvaFile("Levels\\Mission1\\level.tlx");
//   ...
//   Tolva_Resource_System::DestroyResourceBank(uLevelHash);  // every set releases the level's entries
//
// The permanent bank (0x27D854AE, the hash of "Permanent", texture reset group
// 1) is made at initialisation. No lock: banks are created and destroyed, and
// sets registered, by one thread at a time.
//
// Threads: not locked; banks are created and destroyed, and sets registered,
// by one thread at a time.

#include "Tolva/Independent/Core/Tolva_Callback.h"

class Tolva_ResourceSet_Base;

class Tolva_Resource_System
{
public:
    static constexpr unsigned int kuMaxResourceBanks = 32;
    static constexpr unsigned int kuMaxResourceSets = 32;
    static constexpr unsigned int kuPermanentBankID = 0x27D854AEu; // 668488878
    static constexpr unsigned int kuPermanentTextureResetGroup = 1;

    struct ResourceBank
    {
        unsigned int m_uBankID;            // 0: free slot
        unsigned int m_uTextureResetGroup;
    };

    // Marks every slot free, then creates the permanent bank in slot 0.
    static void Initialise();
    static void CreateCommandConsoleCommands() {}
    // Destroys every bank, from slot 31 down to slot 0.
    static void Shutdown();

    // Takes the lowest free slot and makes it the current bank; false when all
    // 32 are in use. An identifier already in use is accepted (destruction then
    // finds the lowest slot first); the name is not kept.
    static bool CreateResourceBank(unsigned int uBankID, char const* szName, unsigned int uTextureResetGroup);
    // Calls the platform callback, then every registered set's
    // DestroyResourceBank(slot) in registration order, then resets the bank's
    // textures; frees the slot. False when no bank has the identifier.
    static bool DestroyResourceBank(unsigned int uBankID);
    static void DestroyAllResourceBanks();
    static void AssertOnRemainingProjectResourceBanks() {}

    // A 33rd set is not registered.
    static void AddResourceSet(Tolva_ResourceSet_Base& rxSet);
    static void RemoveResourceSet(Tolva_ResourceSet_Base& rxSet);

    // The platform's own release of a bank's data, called with the bank's
    // identifier before the sets release theirs. The callback is cloned; null
    // (or an empty callback) removes it.
    static void SetDestroyBankPlatformCallback(Tolva_Callback_Base_1Arg<void, unsigned int>* pxCallback);

    static int GetCurrentResourceBankIndex() { return s_iCurrentResourceBankIndex; }
    static unsigned int GetNumResourceSets() { return s_uNumResourceSets; }

    static ResourceBank s_axResourceBanks[kuMaxResourceBanks];
    static int s_iCurrentResourceBankIndex; // -1: no current bank
    static Tolva_ResourceSet_Base* s_axResourceSets[kuMaxResourceSets];
    static unsigned int s_uNumResourceSets;

private:
    static void DestroySlot(unsigned int uSlot);

    static Tolva_Callback_Wrapper<void, unsigned int> s_xDestroyBankPlatformCallback;
};
