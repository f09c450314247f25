#pragma once
// ZT_WeaponHands: what the weapon-change and reload actions read and ask of
// the soldier whose brain runs them: its master equipment and inventory
// (equipment 0 and the inventory of its server actor, only where both are
// the authoritative copies), its enemy type and its aim-move sequence.
// Installable; by default it answers from the built actor and equipment.
// Without an actor, a master inventory or master equipment every query
// answers its neutral value (nothing held, slot 7, idle, not swapping,
// equip age -1) and every command does nothing.
//
//   ZT_WeaponHands const& rxHands = ZT_WeaponHands::Get();
//   if (rxHands.IsCurrentIdle(uOwner) && !rxHands.IsCurrentSwapping(uOwner))
//       ZT_WeaponHands::Get().SwapOnHandToSlot(uOwner, 2);
//
// Not built yet (docs/ARCHITECTURE.md, the placeholder table): barks play
// nowhere (no dialogue manager) and no soldier reacts to a grenade (the
// grenade reaction sets the brain's flag).
//
// Threads: the queries from any one brain's thread; the commands from the
// thread that runs that brain's behaviours.
class ZT_WeaponHands
{
public:
    static constexpr unsigned int kuNoSlot = 7;
    static constexpr unsigned int kuAimMoveSequence = 0xF9CB93D7u;

    // A slot's weapon reach: its AI engagement band (metres), for a type
    // with firearm data (which is what makes an item type a ranged weapon
    // here: the type flags' bits 6 to 13 hold its category).
    struct Ranges
    {
        bool bFirearm = false;
        float fMin = 0.0f;
        float fMax = 0.0f;
    };

    virtual ~ZT_WeaponHands() = default;

    // Inventory (false, nothing without a master inventory).
    virtual bool HasMasterInventory(unsigned int uOwner) const;
    virtual bool HasUniqueItem(unsigned int uOwner, unsigned int uSlot) const;
    // False when the slot holds no item type; rxRanges.bFirearm false for
    // a type without firearm data.
    virtual bool GetSlotRanges(unsigned int uOwner, unsigned int uSlot, Ranges& rxRanges) const;

    // Equipment (the neutral answers without master equipment).
    virtual bool HasMasterEquipment(unsigned int uOwner) const;
    virtual unsigned int CurrentInventorySlot(unsigned int uOwner) const;
    // The current item holds and is asked to hold.
    virtual bool IsCurrentIdle(unsigned int uOwner) const;
    virtual bool IsCurrentSwapping(unsigned int uOwner) const;
    virtual void SwapOnHandToSlot(unsigned int uOwner, unsigned int uSlot);
    // Seconds since the on-hand item was last equipped; -1 without one.
    virtual float OnHandLastEquipTime(unsigned int uOwner) const;
    virtual bool HasCurrentItem(unsigned int uOwner) const;
    // The current item is a firearm (item component 1).
    virtual bool IsCurrentFirearm(unsigned int uOwner) const;
    virtual bool IsCurrentFull(unsigned int uOwner) const;
    virtual void RequestWeaponReload(unsigned int uOwner);
    // The equipment's requested aiming state (0 without equipment).
    virtual unsigned int RequestedAimingState(unsigned int uOwner) const;

    // The soldier.
    virtual void SetAimingState(unsigned int uOwner, int iState);
    // ZT_ENEMY_TYPE (12, any other, without an actor).
    virtual unsigned int EnemyType(unsigned int uOwner) const;
    virtual bool PlaysAimMoveSequence(unsigned int uOwner) const;
    virtual void PlayBark(unsigned int uOwner, unsigned int uCategory); // the dialogue manager's
    virtual bool IsReactingToGrenade(unsigned int /*uOwner*/) const { return false; }

    // Null puts the default back.
    static void Install(ZT_WeaponHands* pxHands);
    static ZT_WeaponHands& Get();
};
