#pragma once
// The device's kind, asked of the platform.
//
// Threads: main thread.

// True when the device's user-interface idiom is the pad idiom.
bool IsIPad_ObjC();
