// 16-bit PCM WAV files at the synthesiser's sample rate.
#pragma once

#include <filesystem>

#include "dsp.hpp"

namespace synth {

void write_wav(const std::filesystem::path& path, const Mono& sound);
void write_wav(const std::filesystem::path& path, const Stereo& sound);

}  // namespace synth
