#pragma once
// The playing time of an encoded clip, read from its header where the format makes that
// cheap: PCM WAV (RIFF) files. The manager needs it to know when a one-shot has ended.

#include <cstdint>
#include <optional>
#include <vector>

// Seconds of sound in a WAV file's data chunk; nullopt for anything that is not a readable
// WAV header.
std::optional<double> WavLengthSeconds(const std::vector<std::uint8_t>& bytes);
