#pragma once
// ZT_SoldierCommands: the orders the soldier actions' worlds give a soldier
// by its actor guid, carried out by the built actor and its brain's nodes.
// A guid that names no actor (or one without the node) does nothing.
//
//   ZT_SoldierCommands::PlayDressing(uOwner, 4, fAngle);
//
// Threads: the main thread (they touch the server actor and its equipment).
namespace ZT_SoldierCommands
{
// The server actor's AI dressing animation at an angle; and its cancel.
void PlayDressing(unsigned int uOwner, int iAnimation, float fAngle);
void CancelDressing(unsigned int uOwner);
// The server actor's stance.
void SetStance(unsigned int uOwner, int iStance);
// The brain's weapon-change node: change to the weapon slot.
void RequestWeapon(unsigned int uOwner, unsigned int uWeapon);
// The master equipment's swap back to the last weapon used.
void SwapToLastWeapon(unsigned int uOwner);
} // namespace ZT_SoldierCommands
