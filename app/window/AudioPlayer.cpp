/*
 * Mixes one-shot clips and one looped music clip into the buffers SDL asks for. A clip is read
 * from disk on first request, converted to 16-bit stereo at 44100 Hz and kept in a cache that the
 * playing voices point into. Calls and AudioPlay events add voices under the device lock; SDL's
 * audio thread runs the mixer, which advances and removes them. If audio does not start, the
 * device stays 0 and both play and loop return early.
 */
#include "app/window/AudioPlayer.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Events.h"

namespace {
constexpr int kRate = 44100;

// Sends standard error to /dev/null while it lives.
class QuietStderr {
public:
    // dup keeps a second descriptor on the real standard error, because dup2 below closes the one
    // at STDERR_FILENO.
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    // A copy would restore and close the same saved descriptor twice.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};
// Voices past this many are dropped rather than mixed into noise.
constexpr std::size_t kMostVoices = 16;
}  // namespace

struct AudioPlayer::Impl {
    EventBus& events;
    std::filesystem::path sounds;
    std::ostream& err;
    int subscription = 0;
    bool audioStarted = false;
    SDL_AudioDeviceID device = 0;
    // Clips by name, converted to the device's format (16-bit stereo); empty: none on disk.
    std::map<std::string, std::vector<Sint16>, std::less<>> clips;
    struct Voice {
        // Points into `clips`: map entries stay where they are when others are added, and a clip
        // is not resized once load has returned it.
        const std::vector<Sint16>* samples;
        // Next sample to mix, left and right counted separately: one second is 88200 entries.
        std::size_t at;
    };
    std::vector<Voice> voices;  // touched by the audio thread under the device lock
    Voice music{nullptr, 0};    // looped; no samples for none
    // Atomic because setMuted writes it without taking the device lock while the audio thread
    // reads it.
    std::atomic<bool> muted{false};

    Impl(EventBus& bus, std::filesystem::path folder, std::ostream& out) : events(bus), sounds(std::move(folder)), err(out) {}

    // SDL calls this on its audio thread with the device lock held, so the voices may be changed
    // here. 1024 stereo frames arrive as 4096 bytes, which makes `count` 2048.
    static void mix(void* user, Uint8* stream, int bytes) {
        auto& self = *static_cast<Impl*>(user);
        auto* out = reinterpret_cast<Sint16*>(stream);
        const std::size_t count = static_cast<std::size_t>(bytes) / sizeof(Sint16);
        // SDL does not clear the buffer, and the voices below are added to what it holds.
        std::fill(out, out + count, Sint16{0});
        const bool audible = !self.muted.load();
        for (Voice& v : self.voices) {
            // A clip's tail may be shorter than the buffer: with 500 samples left of 2048, only
            // the first 500 are touched.
            const std::size_t n = std::min(count, v.samples->size() - v.at);
            // Sums are made as int and clamped, so 30000 + 10000 gives 32767 instead of wrapping
            // to a negative value. The position moves on even when muted.
            if (audible)
                for (std::size_t i = 0; i < n; ++i)
                    out[i] = static_cast<Sint16>(std::clamp(out[i] + (*v.samples)[v.at + i], -32768, 32767));
            v.at += n;
        }
        // Removing finished voices after the loop frees their places under kMostVoices.
        std::erase_if(self.voices, [](const Voice& v) { return v.at >= v.samples->size(); });
        if (Voice& m = self.music; m.samples && !m.samples->empty()) {
            for (std::size_t i = 0; i < count; ++i, ++m.at) {
                // Wrapping before the read lets a clip shorter than the buffer repeat several
                // times within it.
                if (m.at >= m.samples->size()) m.at = 0;
                if (audible) out[i] = static_cast<Sint16>(std::clamp(out[i] + (*m.samples)[m.at], -32768, 32767));
            }
        }
    }

    const std::vector<Sint16>& load(const std::string& name) {
        // The entry is made before the file is opened, so a missing or unreadable file leaves an
        // empty clip and is not tried again.
        auto [it, fresh] = clips.try_emplace(name);
        if (!fresh) return it->second;
        const std::string file = (sounds / (name + ".wav")).string();
        SDL_AudioSpec spec;
        Uint8* data = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV(file.c_str(), &spec, &data, &length)) return it->second;  // a clip without a sound
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 2, kRate) >= 0) {
            // SDL converts in place and may need up to len_mult times the source length along the
            // way.
            std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
            std::copy(data, data + length, buffer.begin());
            cvt.buf = buffer.data();
            cvt.len = static_cast<int>(length);
            // When `needed` is 0 the file already has the device's format and the copied bytes are
            // used as they are.
            if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
                const std::size_t bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
                it->second.resize(bytes / sizeof(Sint16));
                std::copy_n(buffer.data(), it->second.size() * sizeof(Sint16), reinterpret_cast<Uint8*>(it->second.data()));
            }
        }
        SDL_FreeWAV(data);
        return it->second;
    }

    void play(const std::string& clip) {
        if (!device || clip.empty()) return;
        // Loading comes before the lock, so reading a file does not hold up the audio thread.
        const std::vector<Sint16>& samples = load(clip);
        if (samples.empty()) return;
        SDL_LockAudioDevice(device);
        if (voices.size() < kMostVoices) voices.push_back({&samples, 0});
        SDL_UnlockAudioDevice(device);
    }

    void loop(const std::string& clip) {
        if (!device) return;
        // A null pointer stops the music; a clip with no samples also ends the old music, since
        // the mixer skips both.
        const std::vector<Sint16>* samples = clip.empty() ? nullptr : &load(clip);
        SDL_LockAudioDevice(device);
        music = {samples, 0};
        SDL_UnlockAudioDevice(device);
    }
};

AudioPlayer::AudioPlayer(EventBus& events, std::filesystem::path contentFolder, std::ostream& err)
    : impl_(std::make_unique<Impl>(events, std::move(contentFolder) / "sounds", err)) {
    Impl& self = *impl_;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        err << "holdpoint: no audio, the game plays silent: " << SDL_GetError() << '\n';
        return;
    }
    self.audioStarted = true;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Impl::mix;
    want.userdata = &self;
    {
        // ALSA writes its own lines to stderr when there is no sound card; the one line below says it.
        QuietStderr quiet;
        // Allowing no changes (the last 0) makes SDL convert for the hardware itself, so the mixer
        // can count on the format asked for.
        self.device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    }
    if (!self.device) {
        err << "holdpoint: no audio device, the game plays silent: " << SDL_GetError() << '\n';
        return;
    }
    // SDL opens a device paused; the callback starts running here.
    SDL_PauseAudioDevice(self.device, 0);
    self.subscription = events.subscribe([&self](const EngineEvent& e) {
        if (e.kind == EventKind::AudioPlay) self.play(e.detail);
    });
}

AudioPlayer::~AudioPlayer() {
    Impl& self = *impl_;
    // The handler refers to Impl, so it goes first; closing the device then stops the callback
    // before the voices and clips are destroyed.
    if (self.subscription) self.events.unsubscribe(self.subscription);
    if (self.device) SDL_CloseAudioDevice(self.device);
    if (self.audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioPlayer::audible() const { return impl_->device != 0; }

void AudioPlayer::play(const std::string& clip) { impl_->play(clip); }

void AudioPlayer::loop(const std::string& clip) { impl_->loop(clip); }

void AudioPlayer::setMuted(bool muted) { impl_->muted = muted; }
