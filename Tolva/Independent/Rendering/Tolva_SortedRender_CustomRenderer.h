#pragma once
// Tolva_SortedRender_CustomRenderer: code of its own that draws an animation
// in place of the skin renderer. An animation holds at most one (not owned);
// when the animation system renders the animation and the renderer's
// ShouldReplaceTolvaRender answers true, the renderer joins the frame's
// custom-renderer list instead. Once the frame's render list has been
// walked, every listed renderer draws its opaque part, newest first, then
// every one its transparent part, and the list is emptied
// (Tolva_Hierarchy_System::RenderSkinEffects).
//
//   class MyRenderer : public Tolva_SortedRender_CustomRenderer
//   {
//       bool ShouldReplaceTolvaRender(Tolva_Animation*) override { return true; }
//       void RenderOpaque() override { ... }
//   };
//   pxAnimation->SetCustomRenderer(&xRenderer);
//
// A renderer destroyed while it is on the list leaves it, also from inside
// another listed renderer's drawing.
//
// Threads: main thread only; the list and the flags are not locked.

class Tolva_Animation;

class Tolva_SortedRender_CustomRenderer
{
public:
    Tolva_SortedRender_CustomRenderer() = default;
    virtual ~Tolva_SortedRender_CustomRenderer();
    Tolva_SortedRender_CustomRenderer(Tolva_SortedRender_CustomRenderer const&) = delete;
    Tolva_SortedRender_CustomRenderer& operator=(Tolva_SortedRender_CustomRenderer const&) = delete;

    // Whether it draws the animation instead of the skin renderer.
    virtual bool ShouldReplaceTolvaRender(Tolva_Animation*) { return false; }
    virtual void RenderOpaque() {}
    virtual void RenderTransparent() {}

    // Links the renderer in front of rpxHead and makes it the head, unless it
    // is already on a list: it draws once a frame however often offered.
    void AddToRenderList(Tolva_SortedRender_CustomRenderer*& rpxHead);
    // On the head: takes every renderer from here on off the list.
    void ClearFromRender();

    Tolva_SortedRender_CustomRenderer* GetNext() const { return m_pxNext; }
    bool IsInList() const { return m_bInList; }

private:
    friend class Tolva_Hierarchy_System;

    Tolva_SortedRender_CustomRenderer* m_pxNext = nullptr;
    bool m_bInList = false;
};
