#pragma once
// Tolva_Property_Interface: properties of special owners, numbers that are
// not ordinary entity guids (owner 0: the session; owner 3 and owners 1,000
// to 99,999: the server entity of that guid, owner 3 standing for guid
// 1,000). The game may install callbacks that are asked first.
//
//   Tolva_Any_Type xValue;
//   if (Tolva_Property_Interface::GetProperty(3, uHash, xValue, Tolva_Any_Type::s_xEmpty)) ...;
//
// Owner 0 is the game itself: it answers the number of players (int), the
// server absolute time and the game time scale (floats; 0 while the system
// is paused), and takes no values.
//
// Threads: set the callbacks before anything reads properties; Get and Set
// run on the caller's thread.
class Tolva_Any_Type;

class Tolva_Property_Interface
{
public:
    typedef bool (*GetPropertyCallback)(unsigned int uOwner, unsigned int uHash, Tolva_Any_Type& rxOut,
                                        Tolva_Any_Type const& xArgument);
    typedef bool (*SetPropertyCallback)(unsigned int uOwner, unsigned int uHash, Tolva_Any_Type const& xValue,
                                        Tolva_Any_Type const& xArgument);

    // False when nobody answers.
    static bool GetProperty(unsigned int uOwner, unsigned int uHash, Tolva_Any_Type& rxOut,
                            Tolva_Any_Type const& xArgument);
    // False when nobody takes the value; owners other than 3 and 1,000 to
    // 99,999 are refused unless the game's callback takes them.
    static bool SetProperty(unsigned int uOwner, unsigned int uHash, Tolva_Any_Type const& xValue,
                            Tolva_Any_Type const& xArgument);

    // Null removes a callback.
    static void SetProjectCallbacks(GetPropertyCallback pfnGet, SetPropertyCallback pfnSet);

    // Whether a guid is one of the special owners (0 and 1,000 to 99,999).
    static bool IsSpecialOwner(unsigned int uGuid) { return uGuid == 0 || (uGuid >= 1000u && uGuid <= 99999u); }

private:
    static GetPropertyCallback s_pfnGetProperty;
    static SetPropertyCallback s_pfnSetProperty;
};
