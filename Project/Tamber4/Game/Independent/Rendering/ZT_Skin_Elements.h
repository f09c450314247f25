#pragma once
// The game's skin elements: 139 named parts of a skinned model, numbered 0
// to 138. Element 0 and elements 16 to 138 are shown by default, elements 1
// to 15 hidden. No body part maps onto an element yet, and every element
// belongs to the chest. The hooks of Tolva_Project_Skin_Elements answer from
// here.
//
// Threads: any thread.
class ZT_Skin_Elements
{
public:
    static constexpr int kiNumElements = 139;
    // "No element".
    static constexpr int kiNoElement = 139;
    // Elements 1 to kiLastHiddenByDefault start hidden.
    static constexpr int kiLastHiddenByDefault = 15;
    // BODY_PART_CHEST.
    static constexpr int kiChestBodyPart = 12;
};
