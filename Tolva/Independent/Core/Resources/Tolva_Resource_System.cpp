/*
 * Hands out bank slots and tells the registered resource sets when one is released.
 * CreateResourceBank makes a slot current, and a set's AddResource turns that slot's index into
 * the mask bit it files entries under. DestroySlot passes the same index to each set, which clears
 * that bit and deletes entries left with none.
 */
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"

#include "Tolva/Independent/Core/Resources/Tolva_ResourceSet.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

static_assert(Tolva_Resource_System::kuPermanentBankID == Tolva_GetHashID("Permanent"), "the permanent bank is named by its hash");

// Constant-initialised, so that resource sets built during static
// initialisation can register before anything else runs.
Tolva_Resource_System::ResourceBank Tolva_Resource_System::s_axResourceBanks[kuMaxResourceBanks] = {};
int Tolva_Resource_System::s_iCurrentResourceBankIndex = -1;
Tolva_ResourceSet_Base* Tolva_Resource_System::s_axResourceSets[kuMaxResourceSets] = {};
unsigned int Tolva_Resource_System::s_uNumResourceSets = 0;
Tolva_Callback_Wrapper<void, unsigned int> Tolva_Resource_System::s_xDestroyBankPlatformCallback;


void Tolva_Resource_System::Initialise()
{
    // Clears the bank table only; the sets are not told, so banks that still hold entries must be
    // destroyed before this runs again.
    for (ResourceBank& xBank : s_axResourceBanks)
        xBank = ResourceBank{0, 0};
    s_iCurrentResourceBankIndex = -1;
    CreateResourceBank(kuPermanentBankID, "Permanent", kuPermanentTextureResetGroup);
}

void Tolva_Resource_System::Shutdown() { DestroyAllResourceBanks(); }

bool Tolva_Resource_System::CreateResourceBank(unsigned int uBankID, char const*, unsigned int uTextureResetGroup)
{
    // Identifier 0 marks a free slot, so it cannot name a bank.
    if (!uBankID)
        return false;
    for (unsigned int u = 0; u < kuMaxResourceBanks; ++u)
    {
        if (s_axResourceBanks[u].m_uBankID)
            continue;
        s_axResourceBanks[u].m_uBankID = uBankID;
        s_axResourceBanks[u].m_uTextureResetGroup = uTextureResetGroup;
        // Slot 3, for example, makes the sets file new entries with mask bit 1 << 3 = 8.
        s_iCurrentResourceBankIndex = static_cast<int>(u);
        Tolva_Texture_Management::SetTextureResetGroup(uTextureResetGroup);
        return true;
    }
    return false;
}

bool Tolva_Resource_System::DestroyResourceBank(unsigned int uBankID)
{
    if (!uBankID)
        return false;
    for (unsigned int u = 0; u < kuMaxResourceBanks; ++u)
    {
        if (s_axResourceBanks[u].m_uBankID == uBankID)
        {
            DestroySlot(u);
            return true;
        }
    }
    return false;
}

void Tolva_Resource_System::DestroySlot(unsigned int uSlot)
{
    // The slot keeps its identifier and reset group until the last step, because the callback and
    // the texture reset read them.
    if (!s_xDestroyBankPlatformCallback.IsNull())
        s_xDestroyBankPlatformCallback.Execute(s_axResourceBanks[uSlot].m_uBankID);
    for (unsigned int uSet = 0; uSet < s_uNumResourceSets; ++uSet)
        s_axResourceSets[uSet]->DestroyResourceBank(uSlot);
    Tolva_Texture_Management::Reset(static_cast<int>(s_axResourceBanks[uSlot].m_uTextureResetGroup));
    // The bank that was current earlier is not restored. Until another is created, new entries get
    // mask 0 and belong to no bank.
    if (s_iCurrentResourceBankIndex == static_cast<int>(uSlot))
        s_iCurrentResourceBankIndex = -1;
    s_axResourceBanks[uSlot] = ResourceBank{0, 0};
}

void Tolva_Resource_System::DestroyAllResourceBanks()
{
    // Counting down releases slot 0, the permanent bank after Initialise, last. The index is
    // signed so that the loop can end at -1.
    for (int i = static_cast<int>(kuMaxResourceBanks) - 1; i >= 0; --i)
        if (s_axResourceBanks[i].m_uBankID)
            DestroySlot(static_cast<unsigned int>(i));
}

void Tolva_Resource_System::AddResourceSet(Tolva_ResourceSet_Base& rxSet)
{
    if (s_uNumResourceSets < kuMaxResourceSets)
        s_axResourceSets[s_uNumResourceSets++] = &rxSet;
}

void Tolva_Resource_System::RemoveResourceSet(Tolva_ResourceSet_Base& rxSet)
{
    // A set that was never registered matches nothing, and the table stays as it was.
    for (unsigned int u = 0; u < s_uNumResourceSets; ++u)
    {
        if (s_axResourceSets[u] != &rxSet)
            continue;
        // The last set fills the gap, keeping the used part contiguous but changing the order:
        // removing A from A, B, C leaves C, B.
        s_axResourceSets[u] = s_axResourceSets[--s_uNumResourceSets];
        s_axResourceSets[s_uNumResourceSets] = nullptr;
        return;
    }
}

void Tolva_Resource_System::SetDestroyBankPlatformCallback(Tolva_Callback_Base_1Arg<void, unsigned int>* pxCallback)
{
    s_xDestroyBankPlatformCallback.SetCallback(pxCallback);
}
