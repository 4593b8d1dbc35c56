#pragma once
// What the play scene asks of the shell above it: adverts and sounds. The shell sets these when its
// classes register, so the play scene includes nothing of the shell; unset, each does nothing, as with no
// shell in the scene.
struct ShellHooks {
    static inline void (*showFullAdvert)() = nullptr;
    static inline void (*showRewardVideo)() = nullptr;
    static inline void (*playClick)() = nullptr;
    static inline void (*playHint)() = nullptr;
    static inline void (*playSkip)() = nullptr;

    static void Call(void (*hook)()) {
        if (hook) hook();
    }
};
