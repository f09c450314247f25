#pragma once
// A menu notification: five words. The low 16 bits of the type are read:
// 1 data change, 2 data request, 3 clicked, 4 roll in, 5 roll out, 6 enable,
// 7 init, 8 deinit. Target 0: every page; 0xFFFFFFFF: the receiver outside
// the menus.
struct Tolva_Message_GUIMenu_Notify
{
    static constexpr unsigned int kuDataChange = 1;
    static constexpr unsigned int kuDataRequest = 2;
    static constexpr unsigned int kuClicked = 3;
    static constexpr unsigned int kuRollIn = 4;
    static constexpr unsigned int kuRollOut = 5;
    static constexpr unsigned int kuEnable = 6;
    static constexpr unsigned int kuInit = 7;
    static constexpr unsigned int kuDeInit = 8;
    static constexpr unsigned int kuTargetExternal = 0xFFFFFFFFu;

    unsigned int GetType() const { return uType & 0xFFFFu; }

    unsigned int uType = 0;
    unsigned int uSenderType = 0;
    unsigned int uTargetID = 0;
    unsigned int uSenderID = 0;
    unsigned int uValue = 0;
};
