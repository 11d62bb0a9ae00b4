/*
 * Builds a whole WAV file in memory, a 44-byte header followed by the samples, and writes it to
 * disk in one go. Both write_wav overloads hand their channels to write as an array of pointers,
 * so mono and stereo share one path.
 */
#include "wav.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

namespace synth {
namespace {

void put_u16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put_u32(std::string& out, std::uint32_t v) {
    put_u16(out, v & 0xFFFF);
    put_u16(out, v >> 16);
}

void put_sample(std::string& out, float x) {
    // Clamping stops loud samples from wrapping round to the opposite sign. The scale is
    // symmetric: -1.0 becomes -32767, stored as the bytes 01 80.
    const long v = std::lround(std::clamp(static_cast<double>(x), -1.0, 1.0) * 32767.0);
    put_u16(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
}

void write(const std::filesystem::path& path, const Mono* const* channels, int channel_count) {
    const auto frames = static_cast<std::uint32_t>(channels[0]->size());
    const std::uint32_t block = 2u * static_cast<std::uint32_t>(channel_count);
    const std::uint32_t data_bytes = frames * block;
    std::string bytes;
    bytes.reserve(44 + data_bytes);
    bytes += "RIFF";
    // The size leaves out the 8 bytes up to and including itself: 44 - 8 = 36, plus the samples.
    put_u32(bytes, 36 + data_bytes);
    bytes += "WAVEfmt ";
    put_u32(bytes, 16);
    put_u16(bytes, 1);  // PCM
    put_u16(bytes, static_cast<std::uint32_t>(channel_count));
    put_u32(bytes, kSampleRate);
    put_u32(bytes, kSampleRate * block);
    put_u16(bytes, block);
    put_u16(bytes, 16);
    bytes += "data";
    put_u32(bytes, data_bytes);
    // Samples are interleaved frame by frame, so every channel must be as long as the first.
    for (std::uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < channel_count; ++c) put_sample(bytes, (*channels[c])[i]);

    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also makes the write fail, so this one check catches both.
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void write_wav(const std::filesystem::path& path, const Mono& sound) {
    const Mono* channels[] = {&sound};
    write(path, channels, 1);
}

void write_wav(const std::filesystem::path& path, const Stereo& sound) {
    const Mono* channels[] = {&sound.left, &sound.right};
    write(path, channels, 2);
}

}  // namespace synth
