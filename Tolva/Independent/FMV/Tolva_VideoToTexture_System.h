#pragma once
// Tolva_VideoToTexture_System: the owner of every live video object. Each
// object adds itself on construction and leaves on destruction (the list
// does not own them); the frame steps update, draw and subtitle them all in
// creation order. The system also owns the "FMV" work queue (one packet, one
// consumer thread) the platform half may decode on.
//
//   Tolva_VideoToTexture_System::Initialise();   // the engine's late start-up
//   ... each frame: Update(), Render(), Render_Subtitles()
//   Tolva_VideoToTexture_System::Reset();        // each level: every video goes
//
// Threads: main thread only, except that AddToFMVWorkQueue's packets run on
// the "FMV" thread.
#include <cstdint>
#include <vector>

class Tolva_ProducerConsumerQueue;
class Tolva_VideoToTexture;

class Tolva_VideoToTexture_System
{
public:
    static void Initialise();
    // Destroys every video at once (those the work thread still holds are
    // marked and go with a later update).
    static void Reset();
    // Reset, then the work queue stops and its thread ends.
    static void Shutdown();
    // Frame steps. An object may delete itself during its update.
    static void Update();
    static void Render();
    // The subtitles of every playing video, at its played time.
    static void Render_Subtitles();

    // Registration (the video objects' constructor and destructor).
    static void AddVideo(Tolva_VideoToTexture* pxVideo) { s_xVideoStorage.push_back(pxVideo); }
    static bool RemoveVideo(Tolva_VideoToTexture* pxVideo);
    static std::vector<Tolva_VideoToTexture*> const& GetVideos() { return s_xVideoStorage; }

    // False when there is no queue or its packet is still pending.
    static bool AddToFMVWorkQueue(void (*pfnFunction)(void*, uint32_t), void* pData, uint32_t uValue);
    static bool HasWorkQueue() { return s_pxFMVWorkQueue != nullptr; }

    static void Platform_Initialise() {}
    static void Platform_Reset() {}
    static void Platform_Shutdown() {}
    static void Platform_Update() {}

private:
    static inline std::vector<Tolva_VideoToTexture*> s_xVideoStorage;
    static inline Tolva_ProducerConsumerQueue* s_pxFMVWorkQueue = nullptr;
};
