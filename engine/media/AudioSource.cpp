/*
 * Turns playing a clip into an AudioPlay event under the object's path; with no clip set the name
 * is empty.
 */
#include "engine/media/AudioSource.h"

#include "engine/core/Events.h"
#include "engine/core/Scene.h"

void AudioSource::play() {
    scene().events().publish(EventKind::AudioPlay, object().path(), clip ? clip->name : std::string{});
}

void AudioSource::onStart() {
    if (playOnStart) play();
}
