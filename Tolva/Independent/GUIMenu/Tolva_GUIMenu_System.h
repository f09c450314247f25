#pragma once
// Tolva_GUIMenu_System: the registry of menu pages. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_GUIMenu_Root;

class Tolva_GUIMenu_System
{
public:
    // Pages and their objects: none are registered until the menu system is
    // built, so lookups answer null and no page is open. Code that makes its
    // own pages (tests) registers them here.
    static Tolva_GUIMenu_Root* FindRootObjectOnMenuPage(unsigned int uPageHash, unsigned int uItemHash);
    static bool IsMenuPageOpen(unsigned int uPageHash);
    static void RegisterRootObject(unsigned int uPageHash, unsigned int uItemHash, Tolva_GUIMenu_Root* pxObject);
    static void SetMenuPageOpen(unsigned int uPageHash, bool bOpen);
    static void ForgetPages();

    static void Initialise() {}
    static void ResetRenderTargets() {}
    static void Reset() {}
    static void Shutdown() {}

    // Frame steps; empty until the system is built.
    static void RenderToTarget() {}
    static void Render() {}
    static void Update(bool bForce) {}
    // The frame's menu step: Update(false). Defined with the default frame
    // sequence.
    static void Update();
};
