/*
 * Turns WAV and OGG Vorbis bytes into interleaved 16-bit samples, and reads sound fields from
 * data. DecodeWav walks the file's chunks and converts the samples itself, while DecodeOgg hands
 * the work to stb_vorbis, which is compiled in here. Both write to `out` only after their checks
 * have passed. The field reader asks the current engine's sound service, so an engine must exist
 * before data that names a sound is read.
 */
#include "engine/audio/AudioClip.h"

#include <cstdlib>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"  // g++ only: clang would warn of an unknown warning
#endif
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>
#pragma GCC diagnostic pop

namespace st {

namespace {
// Reads little-endian byte by byte, so `p` need not be aligned. The top byte is widened first,
// because 128 or more shifted by 24 does not fit a signed int.
uint32_t U32(const char* p) {
    auto b = reinterpret_cast<const unsigned char*>(p);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}
uint16_t U16(const char* p) {
    auto b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}
// Values outside -1 to 1 are cut off. 0.5 gives 16383, as the cast drops the fraction of 16383.5.
int16_t Clamp16(float v) {
    v = v < -1 ? -1 : v > 1 ? 1 : v;
    return static_cast<int16_t>(v * 32767.f);
}
}  // namespace

bool AudioClip::DecodeWav(std::string_view bytes, AudioClip& out, std::string& error) {
    const char* d = bytes.data();
    size_t n = bytes.size();
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
        return error = "not a RIFF/WAVE file", false;
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const char* data = nullptr;
    size_t dataSize = 0;
    // A chunk is a 4-byte tag, a 4-byte size and a body; unknown tags are stepped over. Samples
    // are converted after the loop, so fmt and data may come in either order.
    for (size_t at = 12; at + 8 <= n;) {
        uint32_t size = U32(d + at + 4);
        const char* body = d + at + 8;
        size_t avail = n - at - 8;
        if (std::memcmp(d + at, "fmt ", 4) == 0 && size >= 16 && avail >= 16) {
            format = U16(body);
            channels = U16(body + 2);
            rate = U32(body + 4);
            bits = U16(body + 14);
            if (format == 0xFFFE && size >= 26 && avail >= 26) format = U16(body + 24);  // extensible
        } else if (std::memcmp(d + at, "data", 4) == 0) {
            data = body;
            dataSize = size < avail ? size : avail;  // a truncated file keeps what it has
        }
        // Bodies are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + static_cast<size_t>(size) + (size & 1);
    }
    if (!format || !data) return error = "no fmt or data chunk", false;
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 192000)
        return error = "bad channel count or rate", false;
    bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool flt = format == 3 && bits == 32;
    if (!pcm && !flt) return error = "unsupported sample format", false;
    // The format check leaves only 8, 16, 24 or 32 bits, so the step is 1 to 4 and never zero.
    size_t step = static_cast<size_t>(bits / 8);
    size_t count = dataSize / step;
    // An incomplete last frame is dropped: 11 bytes of 16-bit stereo hold 5 samples, of which 4
    // are kept.
    count -= count % static_cast<size_t>(channels);
    out.channels = channels;
    out.rate = static_cast<int>(rate);
    out.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const char* p = data + i * step;
        int16_t v;
        if (flt) {
            float f;
            std::memcpy(&f, p, 4);
            v = Clamp16(f);
        } else if (bits == 8) {
            // 8-bit WAV is unsigned with silence at 128, so 0 becomes -32768 and 255 becomes
            // 32512.
            v = static_cast<int16_t>((static_cast<unsigned char>(*p) - 128) << 8);
        } else {
            // Little-endian signed: keep the top 16 bits.
            v = static_cast<int16_t>(U16(p + step - 2));
        }
        out.samples[i] = v;
    }
    return true;
}

bool AudioClip::DecodeOgg(std::string_view bytes, AudioClip& out, std::string& error) {
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &channels, &rate, &decoded);
    if (frames < 0 || !decoded || channels < 1) {
        std::free(decoded);
        return error = "not an OGG Vorbis file", false;
    }
    out.channels = channels;
    out.rate = rate;
    // `frames` counts samples per channel, so the buffer holds frames x channels values. The
    // library allocated it, and it is freed here on both paths.
    out.samples.assign(decoded, decoded + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    std::free(decoded);
    return true;
}

const AudioClip* FieldTraits<const AudioClip*>::Read(const Json& j, FieldReader& r) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) r.Fail("expected a sound \"sound:name\"");
    std::string name = j.get<std::string>();
    // The prefix is optional: "sound:click" and "click" name the same clip.
    if (name.rfind("sound:", 0) == 0) name = name.substr(6);
    const AudioClip* c = Engine::Get().audio().Clip(name);
    if (!c) r.Fail("missing sound \"" + name + "\" (no data/sounds/" + name + ".wav and none built)");
    return c;
}

}  // namespace st
