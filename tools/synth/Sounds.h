#pragma once
// The game's sounds, each rendered from fixed seeds so every build writes the same files.
#include <string>
#include <vector>

namespace st::synth {

constexpr int kEffectRate = 44100;
constexpr int kMusicRate = 22050;  // the tune is soft and low; half rate halves its download

struct Sound {
    std::string file;
    int sampleRate = 0;
    std::vector<float> samples;
};

std::vector<float> MakeClick(int rate = kEffectRate);
std::vector<float> MakeRight(int rate = kEffectRate);
std::vector<float> MakeWrong(int rate = kEffectRate);
std::vector<float> MakeWin(int rate = kEffectRate);
std::vector<float> MakeHint(int rate = kEffectRate);
std::vector<float> MakeSkip(int rate = kEffectRate);
std::vector<float> MakeKey(int rate = kEffectRate);
std::vector<float> MakeLock(int rate = kEffectRate);
// The fanfare of the last level: the whole game is done.
std::vector<float> MakeFinale(int rate = kEffectRate);
// A storm's thunder, for the level that counts the seconds to it.
std::vector<float> MakeThunder(int rate = kEffectRate);
// A seamless loop: the last sample runs straight on into the first.
std::vector<float> MakeMusic(int rate = kMusicRate);

std::vector<Sound> AllSounds();

}  // namespace st::synth
