#pragma once
// Registers the sound components for templates:
//   "ButtonAudio"        settings "audioId" (a sound's name, e.g. "win")
//   "ButtonAudioIgnore"  no settings
//   "AudioToggle"        settings "audioType" ("SoundEffect" or "Music"; "type" names the
//                        component), "btn" (a node with a Button), "openGo" and "closeGo"
//                        (node paths)

void RegisterAudioComponents();
