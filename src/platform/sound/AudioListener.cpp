/*
 * Forwards volume and pause to Audio, which holds the values, so they are shared by all listeners
 * and outlive any one.
 */
#include "platform/sound/AudioListener.h"

#include "platform/sound/Audio.h"

namespace engine {

float AudioListener::volume() { return Audio::ListenerVolume(); }
void AudioListener::SetVolume(float volume) { Audio::SetListenerVolume(volume); }
bool AudioListener::pause() { return Audio::ListenerPaused(); }
void AudioListener::SetPause(bool paused) { Audio::SetListenerPaused(paused); }

}  // namespace engine
