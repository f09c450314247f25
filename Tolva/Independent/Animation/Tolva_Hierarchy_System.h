#pragma once
// Tolva_Hierarchy_System: the game's part in making skins, the skin
// renderer's life cycle (started, reset and stopped with the animation
// system), and how one animation of the frame's render list is drawn: by
// its custom renderer when that replaces the engine's rendering, otherwise
// by the instanced skin renderer. The frame's custom-renderer list lives
// here.
//
// Threads: Project_AllocateSkin: the thread that loads archives; the rest:
// main thread only.
class Tolva_Animation;
class Tolva_Hierarchy_Skin;
class Tolva_SortedRender_CustomRenderer;

class Tolva_Hierarchy_System
{
public:
    // Game hook: a new, empty skin for the skin loader to fill (null when
    // memory ran out).
    static Tolva_Hierarchy_Skin* Project_AllocateSkin();

    // Life cycle: the platform's skin renderer.
    static void Initialise() { Platform_Initialise(); }
    static void Reset() { Platform_Reset(); }
    static void Shutdown() { Platform_Shutdown(); }
    static void Platform_Initialise();
    static void Platform_Reset();
    static void Platform_Shutdown();

    // With the animation render switch on: the animation's custom renderer
    // joins the custom-renderer list when it replaces the engine's rendering,
    // otherwise the animation goes to the instanced skin renderer; its
    // object decals are drawn either way.
    static void Render(Tolva_Animation* pxAnimation, unsigned int uRenderFlags);
    // Every listed custom renderer's opaque part (newest first), then every
    // one's transparent part; then the list is emptied.
    static void RenderSkinEffects();
    // The frame's custom-renderer list (null between frames), newest first.
    static Tolva_SortedRender_CustomRenderer* GetCustomRendererList();
    // Called by a listed renderer as it goes.
    static void OnCustomRendererDestroyed(Tolva_SortedRender_CustomRenderer* pxRenderer);
    // Empties the custom-renderer list.
    static void Test_Reset();
};
