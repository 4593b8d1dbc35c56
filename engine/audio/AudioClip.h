#pragma once
// A decoded sound: 16-bit samples, interleaved, at the file's own rate. WAV (PCM 8/16/24/32-bit, float)
// or OGG Vorbis, decoded once when first asked for.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Registry.h"

namespace st {

class AudioClip {
  public:
    std::string name;
    int channels = 1;
    int rate = 44100;
    std::vector<int16_t> samples;  // frames x channels

    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    float seconds() const { return rate > 0 ? static_cast<float>(frames()) / static_cast<float>(rate) : 0; }

    // False with `error` set when the bytes are not a sound this reader knows.
    static bool DecodeWav(std::string_view bytes, AudioClip& out, std::string& error);
    static bool DecodeOgg(std::string_view bytes, AudioClip& out, std::string& error);
};

// "sound:name" in data.
template <>
struct FieldTraits<const AudioClip*> {
    static const AudioClip* Read(const Json& j, FieldReader& r);
    static const AudioClip* Copy(const AudioClip* c, const CopyMap&) { return c; }
};

}  // namespace st
