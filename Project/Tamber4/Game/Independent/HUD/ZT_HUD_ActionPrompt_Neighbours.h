#pragma once
// ZT_HUD_ActionPrompt_Neighbours: what the action prompts ask of the player
// (actor, health, input handler, bindings, carried items) and of the
// tutorial triggers. Installable; the default answers from the local player
// and its input handler, and hands tutorial requests to the tutorial
// triggers. Tests install a fake.
//
//   ZT_HUD_ActionPrompt_Neighbours::Set(&xFake);   // until Set(nullptr)
//
// Threads: main thread only.

class ZT_HUD_ActionPrompt_Neighbours
{
public:
    // How the input handler binds a control: key or axis, mapping kind
    // (TOLVA_CONTROL_MAPPING_TYPES), analogue or not, and a key's hold type.
    struct Binding
    {
        unsigned int uKeyOrAxis = 0;
        unsigned int uMappingType = 0;
        bool bAnalogue = false;
        unsigned int uHoldType = 0;
    };

    virtual ~ZT_HUD_ActionPrompt_Neighbours() = default;
    static ZT_HUD_ActionPrompt_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_HUD_ActionPrompt_Neighbours* pxNeighbours);

    virtual bool HasPlayerActor() const;
    virtual float GetPlayerHealth() const;
    virtual bool HasInputHandler() const;
    virtual bool IsControlDisabled(unsigned int uControl) const;
    virtual float GetControlValue(unsigned int uControl) const;
    // False when the control has no mapping.
    virtual bool GetBinding(unsigned int uControl, Binding& rxBinding) const;
    // The item type the player carries in the inventory slot of the given
    // item type; 0 for none.
    virtual unsigned int GetCarriedItemInSlotOf(unsigned int uItemType) const;
    virtual void RequestTutorial(unsigned int uTutorial, bool bSecondShowing, bool bInstant);
};
