#include "engine/media/AudioSource.h"

#include "engine/Engine.h"

void AudioSource::play() {
    engine().events().publish(EventKind::AudioPlay, object().path(), clip ? clip->name : std::string{});
}

void AudioSource::onStart() {
    if (playOnStart) play();
}
