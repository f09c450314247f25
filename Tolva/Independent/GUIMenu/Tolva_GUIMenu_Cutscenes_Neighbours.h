#pragma once
// Tolva_GUIMenu_Cutscenes_Neighbours: what the menu cutscenes ask of the
// cutscene side. Installable; the defaults: the controller is the first
// server cutscene controller naming the cutscene (ignoring case; an
// activation is engine message 3 to its guid, sent and destroyed), skipping
// a cutscene to its end is the cutscene's own skip, and the cutscene
// camera's look offset (pitch, heading, roll by which the player turns the
// camera away from its scripted view) is the cutscene cameras' own
// (Tolva_Cutscene_Actor::PlayerControlEuler()).
//
//   Tolva_GUIMenu_Cutscenes_Neighbours::Install(&xRecorder);   // tests
//   Tolva_GUIMenu_Cutscenes_Neighbours::Install(nullptr);      // the defaults again
//
// Whether a cutscene still runs is the built playback seam's answer
// (Tolva_Cutscene_Playback::IsRunning).
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Quat.h"

class Tolva_Cutscene;

class Tolva_GUIMenu_Cutscenes_Neighbours
{
public:
    virtual ~Tolva_GUIMenu_Cutscenes_Neighbours() = default;

    // The guid of the server cutscene controller whose name equals szName
    // without regard to case; TOLVA_GUID_NONE when there is none.
    virtual unsigned int FindCutsceneController(char const* szName);
    // The controller is told to start its cutscene (engine message 3 to its
    // guid, both send switches on).
    virtual void ActivateController(unsigned int uGuid);
    virtual void SkipToEndOfCutscene(Tolva_Cutscene& rxCutscene);
    virtual Tolva_Euler_3& PlayerControlEuler();

    static Tolva_GUIMenu_Cutscenes_Neighbours& Get() { return *s_pxInstalled; }
    static void Install(Tolva_GUIMenu_Cutscenes_Neighbours* pxNeighbours);

private:
    static Tolva_GUIMenu_Cutscenes_Neighbours s_xDefaults;
    static Tolva_GUIMenu_Cutscenes_Neighbours* s_pxInstalled;
};
