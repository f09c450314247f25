/*
 * Scripts a soldier's weapon hands for tests of the weapon actions and turns behaviour nodes into
 * bytes and back. Building a FakeHands installs it as the current hands, so an action under test
 * reads its public fields as answers, while its orders are counted or appended to lists that the
 * test inspects afterwards. The record helpers work together: RecordOf takes the bytes a node
 * writes, WithVersion alters their first word, and ReadInto feeds the result to another node.
 */
#pragma once
// A soldier's hands for the weapon-action tests: what it holds, what its
// weapon is doing, and a record of what the actions asked of it.
#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_WeaponHands.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <vector>

namespace zt_weaponhands_test
{
class FakeHands : public ZT_WeaponHands
{
public:
    FakeHands() { Install(this); }
    // Uninstalls whatever is installed, not just this object, so two fakes must not overlap in
    // life: the first to go would leave the other without effect.
    ~FakeHands() override { Install(nullptr); }

    bool HasMasterInventory(unsigned int) const override { return m_bInventory; }
    // The bound is tested before the array is read, so slot 3 or a no-slot value answers false
    // instead of indexing past the three entries.
    bool HasUniqueItem(unsigned int, unsigned int uSlot) const override { return uSlot < 3 && m_abHeld[uSlot]; }
    // On false rxRanges keeps what the caller had in it.
    bool GetSlotRanges(unsigned int, unsigned int uSlot, Ranges& rxRanges) const override
    {
        if (uSlot >= 3 || !m_abHeld[uSlot])
            return false;
        rxRanges = m_axRanges[uSlot];
        return true;
    }
    bool HasMasterEquipment(unsigned int) const override { return m_bEquipment; }
    unsigned int CurrentInventorySlot(unsigned int) const override { return m_uCurrentSlot; }
    bool IsCurrentIdle(unsigned int) const override { return m_bIdle; }
    bool IsCurrentSwapping(unsigned int) const override { return m_bSwapping; }
    // Only records the request. m_uCurrentSlot and m_bSwapping stay as they are, so a test that
    // wants the swap to progress has to set them itself.
    void SwapOnHandToSlot(unsigned int, unsigned int uSlot) override { m_auSwaps.push_back(uSlot); }
    float OnHandLastEquipTime(unsigned int) const override { return m_fEquipAge; }
    bool HasCurrentItem(unsigned int) const override { return m_bCurrentItem; }
    bool IsCurrentFirearm(unsigned int) const override { return m_bFirearm; }
    bool IsCurrentFull(unsigned int) const override { return m_bFull; }
    void RequestWeaponReload(unsigned int) override { ++m_uReloads; }
    unsigned int RequestedAimingState(unsigned int) const override { return m_uRequestedAiming; }
    void SetAimingState(unsigned int, int iState) override { m_aiAimingStates.push_back(iState); }
    unsigned int EnemyType(unsigned int) const override { return m_uEnemyType; }
    bool PlaysAimMoveSequence(unsigned int) const override { return m_bAimMove; }
    void PlayBark(unsigned int, unsigned int uCategory) override { m_auBarks.push_back(uCategory); }
    bool IsReactingToGrenade(unsigned int) const override { return m_bGrenade; }

    bool m_bInventory = true, m_bEquipment = true;
    // All slots start empty while the other defaults describe a soldier with an idle firearm in
    // hand, so a test has to fill the slots it wants chosen.
    bool m_abHeld[3] = {};
    Ranges m_axRanges[3];
    unsigned int m_uCurrentSlot = 0;
    bool m_bIdle = true, m_bSwapping = false;
    float m_fEquipAge = 20.0f;
    bool m_bCurrentItem = true, m_bFirearm = true, m_bFull = false;
    unsigned int m_uRequestedAiming = 0;
    unsigned int m_uEnemyType = 0;
    bool m_bAimMove = false, m_bGrenade = false;
    unsigned int m_uReloads = 0;
    std::vector<unsigned int> m_auSwaps, m_auBarks;
    std::vector<int> m_aiAimingStates;
};

// A node's runtime record as bytes; and bytes read back into a node.
inline std::vector<unsigned char> RecordOf(Kovo_Behaviour const& rxNode)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxNode.WriteToChunkStream(xOut);
    auto const* pucBytes = static_cast<unsigned char const*>(xOut.GetBuffer());
    // Copies up to the write position, so bytes of the buffer that were not written stay out of
    // the record.
    return std::vector<unsigned char>(pucBytes, pucBytes + xOut.GetPosition());
}
inline bool ReadInto(Kovo_Behaviour& rxNode, std::vector<unsigned char> const& aucBytes, unsigned int* puPosition = nullptr)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucBytes.data()), static_cast<unsigned int>(aucBytes.size()));
    bool const bRead = rxNode.ReadFromChunkStream(xIn);
    // The position is reported after a refused read too, so a test can see how far the node got.
    if (puPosition)
        *puPosition = xIn.GetPosition();
    return bRead;
}
// The record with its version word replaced.
inline std::vector<unsigned char> WithVersion(std::vector<unsigned char> aucBytes, unsigned int uVersion)
{
    // Lowest byte first: version 2 becomes 2, 0, 0, 0. The record must hold at least four bytes;
    // it was passed by value, so the caller's copy keeps its version.
    for (unsigned int u = 0; u < 4; ++u)
        aucBytes[u] = static_cast<unsigned char>(uVersion >> (8 * u));
    return aucBytes;
}
} // namespace zt_weaponhands_test
