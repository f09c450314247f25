#pragma once
// Tolva_Apple_StartUpContent: what the program loads once the engine has
// initialised and before its first frame. The language is the user's (the
// platform's preferred language); the sample content (Samples/animation.tlx,
// plain, Samples/text_zsb.tlx, compressed, and Samples/levels.tlx, the
// game's level and game-mode blueprints) loads through the
// asynchronous loader, its thread doing the work while this thread runs the
// loader's frames. The host calls Load after initialisation and Unload before
// shutting the engine down.
//
// Threads: the main thread.
class Tolva_Apple_StartUpContent
{
public:
    // Answers whether every start-up archive loaded (each one that did not is reported).
    static bool Load();
    static void Unload();
};
