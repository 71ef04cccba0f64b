// Rendering note data with FluidSynth, offline and deterministic (no audio driver, float output, one thread).
#include "audio_gen/score.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace quill::audio_gen {
namespace {

// Plays a Score through a fresh FluidSynth instance and returns a loop of exactly the score's
// length. Notes become a sorted list of on and off events, and rendering advances from one event
// to the next in blocks. It runs on past the end so that releases and reverb can die away, and
// this tail is then added onto the start, where it would be heard when the loop repeats.
constexpr double TailSeconds = 6.0;  // the longest release plus the reverb's decay

struct Event {
    long frame;
    int order;  // note-offs before note-ons at the same frame, so a repeated key restarts cleanly
    int channel, key, velocity;
};

struct SynthDeleter {
    void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};
struct SettingsDeleter {
    void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};

}  // namespace

// Returns the first SoundFont that exists. If none does, it still names a path, so RenderScore
// fails with an error that says which file is missing.
std::string DefaultSoundFont() {
    for (const char* path : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                             "/usr/share/sounds/sf2/FluidR3_GM.sf2"}) {
        if (std::filesystem::exists(path)) return path;
    }
    return "/usr/share/sounds/sf2/TimGM6mb.sf2";
}

// The static initialiser runs once, and other threads that arrive meanwhile wait for it, so the
// shared setup is finished before any of them goes on.
void PrepareSynth() {
    static const bool ready = [] {
        // A null function silences FluidSynth's messages at that level.
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
        // FluidSynth sets up its shared tables with the first synth; make that one here, on one thread.
        fluid_settings_t* settings = new_fluid_settings();
        delete_fluid_synth(new_fluid_synth(settings));
        delete_fluid_settings(settings);
        return true;
    }();
    (void)ready;
}

Stereo RenderScore(const Score& score, const std::string& soundFont) {
    PrepareSynth();
    // Declared before the synth so that it is destroyed after it, as the synth keeps using its
    // settings.
    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
    fluid_settings_setnum(settings.get(), "synth.sample-rate", SampleRate);
    fluid_settings_setnum(settings.get(), "synth.gain", 0.5);
    fluid_settings_setint(settings.get(), "synth.polyphony", 256);
    fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
    fluid_settings_setint(settings.get(), "synth.reverb.active", 1);
    fluid_settings_setint(settings.get(), "synth.chorus.active", 1);
    fluid_settings_setnum(settings.get(), "synth.reverb.room-size", 0.62);
    fluid_settings_setnum(settings.get(), "synth.reverb.damp", 0.45);
    fluid_settings_setnum(settings.get(), "synth.reverb.width", 0.9);
    fluid_settings_setnum(settings.get(), "synth.reverb.level", 0.7);
    fluid_settings_setnum(settings.get(), "synth.chorus.depth", 6.0);
    fluid_settings_setnum(settings.get(), "synth.chorus.level", 1.2);
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
    if (!synth) throw std::runtime_error("FluidSynth did not start");
    if (fluid_synth_sfload(synth.get(), soundFont.c_str(), 1) == FLUID_FAILED)
        throw std::runtime_error("cannot load the SoundFont " + soundFont);

    for (const ChannelSetup& c : score.channels) {
        // The drum channel keeps the kit it starts with. Controllers 7, 10, 91 and 93 are MIDI's
        // volume, pan, reverb and chorus.
        if (c.channel != DrumChannel) fluid_synth_program_change(synth.get(), c.channel, c.program);
        fluid_synth_cc(synth.get(), c.channel, 7, c.volume);
        fluid_synth_cc(synth.get(), c.channel, 10, c.pan);
        fluid_synth_cc(synth.get(), c.channel, 91, c.reverb);
        fluid_synth_cc(synth.get(), c.channel, 93, c.chorus);
    }

    // The score must last at least one frame: clamp needs an upper bound of 0 or more, and the
    // folding below divides by this length.
    const long loopFrames = std::lround(score.length * SampleRate);
    std::vector<Event> events;
    events.reserve(score.notes.size() * 2);
    for (const Note& n : score.notes) {
        const long on = std::clamp(std::lround(n.time * SampleRate), 0L, loopFrames - 1);
        // Even the shortest note lasts one frame, so its off event cannot sort before its own on.
        // The off may fall in the tail.
        const long off = std::max(on + 1, std::lround((n.time + n.duration) * SampleRate));
        // Velocity stays at 1 or above because MIDI treats a note-on with velocity 0 as a
        // note-off.
        events.push_back({on, 1, n.channel, n.key, std::clamp(n.velocity, 1, 127)});
        events.push_back({off, 0, n.channel, n.key, 0});
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
    });

    const long total = loopFrames + std::lround(TailSeconds * SampleRate);
    Stereo out(static_cast<size_t>(total));
    long at = 0;
    size_t next = 0;
    while (at < total) {
        while (next < events.size() && events[next].frame <= at) {
            const Event& e = events[next++];
            if (e.order == 0) {
                fluid_synth_noteoff(synth.get(), e.channel, e.key);
            } else {
                fluid_synth_noteon(synth.get(), e.channel, e.key, e.velocity);
            }
        }
        // Stops at the next event so that it is sent before the frames that follow it, and after
        // 4096 frames at most: a gap of 10000 is rendered as 4096, 4096 and 1808.
        long until = next < events.size() ? std::min(events[next].frame, total) : total;
        until = std::min(until, at + 4096);
        const int n = static_cast<int>(until - at);
        if (n > 0) {
            fluid_synth_write_float(synth.get(), n, out.l.data() + at, 0, 1, out.r.data() + at, 0, 1);
            at = until;
        }
    }

    Stereo loop(static_cast<size_t>(loopFrames));
    for (long i = 0; i < total; ++i) {
        // With an 8 s loop, seconds 8 to 14 land on 0 to 6. A loop shorter than the tail is folded
        // several times.
        const auto j = static_cast<size_t>(i % loopFrames);
        loop.l[j] += out.l[static_cast<size_t>(i)];
        loop.r[j] += out.r[static_cast<size_t>(i)];
    }
    return loop;
}

}  // namespace quill::audio_gen
