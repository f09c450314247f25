#pragma once
// Tolva_UIViewController: the application's root view controller. It hides
// the home indicator while the game runs and changes nothing else.
//
// Threads: main thread only.
#include "StandIn/UIKit/UI_ViewController.h"

class Tolva_UIViewController : public UI::ViewController
{
public:
    // A new controller with no nib and no bundle (one reference, the caller's).
    static Tolva_UIViewController* create() { return new Tolva_UIViewController; }

    bool prefersHomeIndicatorAutoHidden() const override { return true; }

private:
    Tolva_UIViewController() : UI::ViewController("Tolva_UIViewController") {}
};
