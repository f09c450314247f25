#pragma once
// Tolva_EntityBrain: what the server entities that own a behaviour-framework
// brain (Kovo_Brain) all do with it: the framework's messages they pass on
// unchanged, the activity and pause switches they deliver, and the check
// that a brain read from a record runs only trees that are loaded.
//
//   if (Tolva_EntityBrain::IsBrainMessage(pxMessage->usMsgID)) ...hand it to the brain...
//   Tolva_EntityBrain::SetActive(*pxBrain, GetGuid(), true);
//
// Threads: main thread (the brain's).
class Kovo_Brain;

namespace Tolva_EntityBrain
{
// Gamescene path, node, link, animation and behaviour-tree messages (58, 66,
// 99-101, 103, 105, 122, 206, 207): the brain's business, not the owner's.
bool IsBrainMessage(unsigned short usMsgID);
// Message 3 (active) or 4, addressed from and to the owner, delivered at once.
void SetActive(Kovo_Brain& rxBrain, unsigned int uOwnerGuid, bool bActive);
// Message 42 (8 bytes, byte 4 the switch) of the owner's class, delivered
// at once and destroyed again.
void SetPaused(Kovo_Brain& rxBrain, unsigned short usOwnerClassID, bool bPaused);
// The first tree (by hash) that a node on the brain's stack was built from
// and the tree system does not hold; 0 when every one is loaded. Such a
// node finds no record and does nothing, in silence: an owner whose record
// brings such a brain is refused.
unsigned int FindUnloadedTree(Kovo_Brain const& rxBrain);
} // namespace Tolva_EntityBrain
