#pragma once
// The game's sounds, synthesized: one short effect for every sound name the game plays and
// a calm music loop for "bgm". Each is a 16-bit mono PCM WAV file at 44.1 kHz, built from
// a few oscillators, noise and envelopes, and the same name always gives the same bytes.

#include <filesystem>
#include <string>
#include <vector>

namespace levelgen {

inline constexpr int kSoundRate = 44100;

// Every sound name, in the order of the game's sound numbers (0 = "audio_btn").
const std::vector<std::string>& SoundNames();

// The WAV file of one sound; throws std::invalid_argument for a name not in SoundNames().
std::string SynthesizeSound(const std::string& name);

// Writes <folder>/<name>.wav for every sound name; throws std::runtime_error when a file
// cannot be written.
void WriteSounds(const std::filesystem::path& folder);

}  // namespace levelgen
