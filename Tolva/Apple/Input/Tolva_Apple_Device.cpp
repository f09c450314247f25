#include "Tolva/Apple/Input/Tolva_Apple_Device.h"

#include "StandIn/UIKit/UI_Screen.h"

bool IsIPad_ObjC()
{
    return UI::Screen::mainScreen()->idiom() == UI::UserInterfaceIdiom::Pad;
}
