// The composer and the song styles.
#include "audio_gen/songs.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <stdexcept>

namespace quill::audio_gen {
namespace {

// Composes looping songs as note lists from compact style descriptions. Compose builds a Composer,
// whose constructor parses the style's chord symbols. Build then writes the tunes, lines them up
// in eight-bar phrases and adds accompaniment, bass, pad and drums bar by bar. Each note goes
// through Emit, which draws its timing and loudness variation from one shared generator, so adding
// or reordering calls changes the notes after it. The tunes use generators of their own and don't
// depend on that order. The Part values serve directly as the score's channel numbers.
enum Part { Melody = 0, Comp = 1, Bass = 2, Pad = 3, Counter = 4 };

// ParseChord gives at least three tones, the first being 0. AddBass relies on this when it takes
// tones[1] and tones[2] for its line.
struct Chord {
    int root = 0;            // semitones above the tonic
    std::vector<int> tones;  // semitones above the root
};

// Reads an optional accidental, a Roman numeral, then a suffix. "bVII" gives root 11 - 1 = 10 with
// tones 0 4 7; "iv6" gives root 5 with tones 0 3 7 9. An unknown numeral or suffix throws
// std::invalid_argument, so a mistyped style stops the composing.
Chord ParseChord(const std::string& symbol) {
    static const std::array<int, 7> MajorSteps{0, 2, 4, 5, 7, 9, 11};
    size_t i = 0;
    int shift = 0;
    if (i < symbol.size() && (symbol[i] == 'b' || symbol[i] == '#')) shift = symbol[i++] == 'b' ? -1 : 1;
    std::string numeral;
    // Takes as many numeral letters as follow each other; the first other character starts the
    // suffix, so "Vsus4" splits into "V" and "sus4".
    while (i < symbol.size() && std::string("IViv").find(symbol[i]) != std::string::npos)
        numeral += symbol[i++];
    std::string upper = numeral;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const std::map<std::string, int> Degrees{{"I", 0}, {"II", 1}, {"III", 2}, {"IV", 3},
                                                    {"V", 4}, {"VI", 5}, {"VII", 6}};
    auto degree = Degrees.find(upper);
    if (degree == Degrees.end()) throw std::invalid_argument("not a chord: " + symbol);
    // The case of the first letter decides between major and minor. An empty numeral has already
    // been turned away by the lookup above, so index 0 exists here.
    const bool major = std::isupper(static_cast<unsigned char>(numeral[0]));
    const std::string suffix = symbol.substr(i);
    Chord c;
    // The added 12 keeps the remainder from going negative when a flat lowers the tonic: 0 - 1 +
    // 12 gives 11.
    c.root = (MajorSteps[static_cast<size_t>(degree->second)] + shift + 12) % 12;
    c.tones = major ? std::vector<int>{0, 4, 7} : std::vector<int>{0, 3, 7};
    if (suffix == "7") {
        c.tones.push_back(10);
    } else if (suffix == "maj7") {
        c.tones.push_back(11);
    } else if (suffix == "6") {
        c.tones.push_back(9);
    } else if (suffix == "add9") {
        // Written as 14 to show a ninth, but Voice and InPitchClasses both reduce it to pitch
        // class 2, so the stacking decides which octave it sounds in.
        c.tones.push_back(14);
    } else if (suffix == "sus4") {
        // This suffix and "m7b5" replace the whole triad instead of adding to it, so the numeral's
        // case makes no difference with them.
        c.tones = {0, 5, 7};
    } else if (suffix == "m7b5") {
        c.tones = {0, 3, 6, 10};
    } else if (!suffix.empty()) {
        throw std::invalid_argument("unknown chord suffix: " + symbol);
    }
    return c;
}

// Seven ascending steps from the tonic. Minor is the natural form with 10 as its seventh, so the
// major third of a "V" chord (7 + 4 = 11) lies outside the scale: a tune can reach it as a chord
// tone but not by scale steps. Major leaves the switch and shares the final return.
std::vector<int> ScaleSteps(Mode mode) {
    switch (mode) {
        case Mode::Minor:
            return {0, 2, 3, 5, 7, 8, 10};
        case Mode::Dorian:
            return {0, 2, 3, 5, 7, 9, 10};
        case Mode::Major:
            break;
    }
    return {0, 2, 4, 5, 7, 9, 11};
}

// Compares pitch classes, so the octave of the key doesn't matter. With tonic 50 and root 7, key
// 61 gives 61 - 50 - 7 = 4, the major third. The second remainder makes keys below the chord's
// root come out as 0 to 11 too.
bool InPitchClasses(int key, int tonic, int root, const std::vector<int>& intervals) {
    const int pc = ((key - tonic - root) % 12 + 12) % 12;
    for (int t : intervals)
        if (t % 12 == pc) return true;
    return false;
}

// One melody note before it is placed in time: beats from the bar's start, length in beats.
struct Cell {
    // The absolute lengths add up to one full bar in each cell below. MakeTune only moves a cursor
    // along them, so a cell that falls short or runs over would leave a hole or spill into the
    // next bar.
    std::vector<double> lengths;  // negative: a rest
};

// Returns a pool in which repeated cells are likelier to be picked. MakeTune draws by index, so
// the order and the number of cells are part of what a seed means: adding one changes existing
// songs. A bar length other than 3 gets the four-beat cells.
std::vector<Cell> RhythmCells(int beatsPerBar, double density) {
    std::vector<Cell> sparse, medium, busy;
    if (beatsPerBar == 3) {
        sparse = {{{3}}, {{2, 1}}, {{1, 2}}, {{-1, 2}}};
        medium = {{{1, 1, 1}}, {{2, 1}}, {{1.5, 0.5, 1}}, {{1, 0.5, 0.5, 1}}};
        busy = {{{0.5, 0.5, 0.5, 0.5, 1}}, {{1, 0.5, 0.5, 0.5, 0.5}}, {{0.5, 0.5, 1, 1}}};
    } else {
        sparse = {{{4}}, {{2, 2}}, {{3, 1}}, {{2, 1, 1}}, {{-1, 1, 2}}, {{1, 3}}};
        medium = {{{1, 1, 1, 1}},     {{2, 1, 1}},        {{1.5, 0.5, 2}},
                  {{1, 0.5, 0.5, 2}}, {{0.5, 0.5, 1, 2}}, {{1, 1, 2}}};
        busy = {{{0.5, 0.5, 0.5, 0.5, 1, 1}},
                {{1, 0.5, 0.5, 1, 1}},
                {{1.5, 0.5, 1, 0.5, 0.5}},
                {{0.5, 0.5, 1, 0.5, 0.5, 1}}};
    }
    std::vector<Cell> cells;
    auto take = [&](const std::vector<Cell>& from, int copies) {
        for (int k = 0; k < copies; ++k) cells.insert(cells.end(), from.begin(), from.end());
    };
    // At density 0.3 the sparse cells go in 3 times, the medium ones 2 times and the busy ones
    // once, which makes 18 + 12 + 4 = 34 four-beat cells. The extra 1 keeps sparse cells in the
    // pool even at density 1, while at 0.1 the busy ones drop out altogether.
    take(sparse, static_cast<int>(std::lround((1.0 - density) * 3)) + 1);
    take(medium, 2);
    take(busy, static_cast<int>(std::lround(density * 3)));
    return cells;
}

// Keys in rising order, lowest first. Empty means that no chord has been voiced yet, and Voice
// then aims for the middle of its range.
struct Voicing {
    std::vector<int> keys;
};

// The chord's tones stacked closely above `low`, the inversion chosen nearest to the last voicing.
Voicing Voice(const Chord& c, int tonic, int low, int high, const Voicing& last) {
    std::vector<int> base;
    for (int t : c.tones) base.push_back(tonic % 12 + c.root + t);
    Voicing best;
    double bestScore = 1e9;
    // Tries each inversion in each octave and keeps the one whose average key is closest to the
    // last voicing's. For tonic 50, chord "i", range 48 to 64 and no last voicing, the aim is 56:
    // 50 53 57 averages 53.3, 53 57 62 averages 57.3, so the second wins.
    for (int inversion = 0; inversion < static_cast<int>(base.size()); ++inversion) {
        for (int octave = 0; octave < 8; ++octave) {
            std::vector<int> keys;
            int prev = -1;
            for (size_t k = 0; k < base.size(); ++k) {
                // Folding into one octave and then lifting each key above the one before gives the
                // closest stacking for this inversion, and makes the keys rise strictly.
                int key = base[(k + static_cast<size_t>(inversion)) % base.size()] % 12 + 12 * octave;
                while (key <= prev) key += 12;
                keys.push_back(key);
                prev = key;
            }
            if (keys.front() < low || keys.back() > high) continue;
            double mean = 0, lastMean = 0;
            for (int k : keys) mean += k;
            mean /= static_cast<double>(keys.size());
            if (!last.keys.empty()) {
                for (int k : last.keys) lastMean += k;
                lastMean /= static_cast<double>(last.keys.size());
            } else {
                lastMean = (low + high) / 2.0;
            }
            const double score = std::abs(mean - lastMean);
            // A strict comparison, so between equally near voicings the one found first stays and
            // the choice is repeatable.
            if (score < bestScore) {
                bestScore = score;
                best.keys = keys;
            }
        }
    }
    // When no stacking fits between low and high, a single key remains: the chord's root at or
    // just above low. Callers therefore can't count on three keys.
    if (best.keys.empty()) best.keys = {low + (base[0] - low % 12 + 24) % 12};
    return best;
}

// Carries state from bar to bar: the last voicings, the bossa bar count, the phrase's dynamics and
// the shared generator. Build appends to score_ without clearing it, so one Composer makes one
// score.
class Composer {
public:
    // Only a reference to the style is kept, so the style has to outlive the Composer. A phrase
    // needs exactly eight chords because Build indexes them by bar, 0 to 7, and cuts the bridge's
    // chords from the two second halves.
    explicit Composer(const SongStyle& s) : s_(s), rng_(s.seed) {
        for (const auto& sym : s.chordsA) chordsA_.push_back(ParseChord(sym));
        for (const auto& sym : s.chordsB) chordsB_.push_back(ParseChord(sym));
        if (chordsA_.size() != 8 || chordsB_.size() != 8)
            throw std::invalid_argument(s.name + ": 8 chords a phrase");
        beat_ = 60.0 / s.bpm;
        scale_ = ScaleSteps(s.mode);
    }

    Score Build(double minSeconds) {
        const double phraseSeconds = 8 * s_.beatsPerBar * beat_;
        // Rounds up to whole phrases. Four beats a bar at 60 bpm make 32 seconds a phrase, so a
        // wish for 100 seconds gives 4 phrases and 128 seconds. The small subtraction stops a
        // rounding error from adding a phrase when the time already fits exactly. At least two are
        // needed for the opening and the closing phrase.
        const int phrases = std::max(2, static_cast<int>(std::ceil(minSeconds / phraseSeconds - 1e-9)));
        score_.length = phrases * phraseSeconds;
        SetUpChannels();
        // The tunes: A, its second answer (the last two bars new), the contrasting B and a bridge C over
        // B's second half and A's cadence, sparser and handed to the second voice.
        std::vector<Chord> chordsC(chordsB_.begin() + 4, chordsB_.end());
        chordsC.insert(chordsC.end(), chordsA_.begin() + 4, chordsA_.end());
        // The last tune is made with the same salt, so both share their first seven bars and
        // differ only in the eighth. Salts 1 and 2 give B and the bridge rhythms and lines of
        // their own.
        const std::vector<MelodyNote> a = MakeTune(chordsA_, 0, 0, s_.density, false);
        std::vector<MelodyNote> a2 = a;
        Revoice(a2, chordsA_, 6);
        // The loop's last phrase leads back into its first instead of closing: same tune, a lead-in for
        // its held cadence.
        std::vector<MelodyNote> last = MakeTune(chordsA_, 0, 0, s_.density, true);
        Revoice(last, chordsA_, 6);
        const std::vector<MelodyNote> b = MakeTune(chordsB_, 2, 1, s_.density, false);
        const std::vector<MelodyNote> c = MakeTune(chordsC, -2, 2, s_.density * 0.6, false);

        // The form: a light opening, then a cycle that builds to a peak and breaks down into the bridge;
        // the loop ends as lightly as it starts, so the level runs on across the seam.
        const std::vector<Section> cycle = {
            {&b, &chordsB_, Texture::Full, false, false}, {&a2, &chordsA_, Texture::Full, true, false},
            {&c, &chordsC, Texture::Light, false, true},  {&b, &chordsB_, Texture::Peak, true, false},
            {&a, &chordsA_, Texture::Peak, true, false},  {&a2, &chordsA_, Texture::Full, false, false},
        };
        // With 8 phrases the form is a, b, a2, c, b, a, a2, last: one full pass of the cycle
        // between the two light ends. With 2 phrases it is just a and last. Longer songs go round
        // the cycle again, and shorter ones cut it off.
        std::vector<Section> form{{&a, &chordsA_, Texture::Light, false, false}};
        for (size_t k = 0; static_cast<int>(form.size()) < phrases - 1; ++k)
            form.push_back(cycle[k % cycle.size()]);
        if (phrases > 1) form.push_back({&last, &chordsA_, Texture::Light, false, false});

        for (int p = 0; p < phrases; ++p) {
            const Section& section = form[static_cast<size_t>(p)];
            const std::vector<Chord>& chords = *section.chords;
            const double start = p * phraseSeconds;
            // Has to be set before the first note of the phrase is placed, since Emit adds it to
            // each velocity.
            dynamics_ = section.texture == Texture::Light ? -6 : section.texture == Texture::Peak ? 5 : 0;
            if (section.handedOver) {
                // The bridge's tune on the second voice, an octave down where the range allows.
                const int down = s_.melodyLow - 12 >= 48 ? -12 : 0;
                // The bridge is a light phrase, so its tune ends up 10 below the style's melody
                // velocity: 4 here and 6 from the dynamics. A melodyLow of 61 still moves down, as
                // 49 is not under the limit of 48.
                PlaceMelody(*section.tune, start, Counter, s_.melodyVelocity - 4, down);
            } else {
                PlaceMelody(*section.tune, start, Melody, s_.melodyVelocity, 0);
            }
            // The bridge has this flag off, so its tune and an answering line don't meet on the
            // Counter channel.
            if (section.counter) PlaceCounter(*section.tune, chords, start);
            const bool full = section.texture != Texture::Light;
            for (int bar = 0; bar < 8; ++bar) {
                const double barStart = start + bar * s_.beatsPerBar * beat_;
                const Chord& chord = chords[static_cast<size_t>(bar)];
                const std::vector<Chord>& following =
                    bar < 7 ? chords : *form[static_cast<size_t>((p + 1) % phrases)].chords;
                // In the eighth bar the next chord is the first one of the following phrase, and
                // after the last phrase that of phrase 0. This lets a walking bass lead across the
                // loop's seam.
                const Chord& next = following[static_cast<size_t>((bar + 1) % 8)];
                AddComp(chord, barStart);
                // A negative program leaves the part out. SetUpChannels makes the same test for
                // bass and pad, and the two must agree, or notes would go to a channel that has no
                // setup.
                if (s_.bassProgram >= 0) AddBass(chord, next, barStart);
                if (s_.padProgram >= 0) AddPad(chord, barStart, full ? 1.0 : 0.75);
                // Light phrases go without drums, except in the two grooves that keep their pulse
                // throughout.
                if (full || s_.groove == Groove::Lively || s_.groove == Groove::Bossa)
                    AddGroove(barStart, bar);
            }
        }
        return score_;
    }

private:
    struct MelodyNote {
        // The straight position, before any swing. PlaceMelody applies swing as it turns beats
        // into seconds, so Revoice and PlaceCounter can work out the bar by a plain division.
        double beat;  // from the phrase's start
        double length;
        int key;
        // Starts on the bar's first beat, or also on the third in four. These notes get an accent
        // and carry the second voice.
        bool strong;
    };
    // Decides the phrase's dynamics, the pad's level and, together with the groove, whether drums
    // play.
    enum class Texture { Light, Full, Peak };
    // One eight-bar phrase of the form.
    struct Section {
        // This and the chords are borrowed from Build's local vectors and the Composer's chord
        // lists, so a Section is only good while Build is running.
        const std::vector<MelodyNote>* tune;
        const std::vector<Chord>* chords;
        Texture texture;
        bool counter;     // the second voice answers under the tune
        bool handedOver;  // the second voice plays the tune itself
    };

    void SetUpChannels() {
        auto add = [&](int channel, int program, int volume, int pan, int reverb, int chorus) {
            score_.channels.push_back({channel, program, volume, pan, reverb, chorus});
        };
        add(Melody, s_.melodyProgram, 100, 60, 50, 10);
        add(Comp, s_.compProgram, 96, 74, 45, 15);
        if (s_.bassProgram >= 0) add(Bass, s_.bassProgram, 100, 64, 20, 0);
        if (s_.padProgram >= 0) add(Pad, s_.padProgram, 80, 50, 70, 40);
        // The second voice: its own instrument, or the melody's when the style names none.
        add(Counter, s_.counterProgram >= 0 ? s_.counterProgram : s_.melodyProgram, 92, 40, 55, 15);
        if (s_.groove != Groove::None) add(DrumChannel, 0, 90, 64, 30, 0);
    }

    // Delays just the off-beat eighths. At swing 1 beat 1.5 becomes 1.667, the last third of the
    // beat as in triplets; at 0 nothing moves. Other positions pass through unchanged.
    double Swung(double beat) const {
        const double frac = beat - std::floor(beat);
        if (std::abs(frac - 0.5) < 1e-6) return beat + s_.swing / 6.0;
        return beat;
    }

    // The one way a note gets into the score. Times are in seconds, and a start that jitter would
    // push before the loop is held at 0. Notes are appended as they are written, part after part,
    // so the list is not sorted by time.
    void Emit(int channel, double seconds, double length, int key, int velocity, double jitter = 0.006) {
        Note n;
        n.time = std::max(0.0, seconds + rng_.Range(-jitter, jitter));
        n.duration = std::max(0.03, length);
        n.channel = channel;
        n.key = std::clamp(key, 0, 127);
        // Drums follow the dynamics by half, in whole numbers: -6 becomes -3 and 5 becomes 2. The
        // lower bound is 1 because MIDI treats a note-on with velocity 0 as a note-off.
        n.velocity = std::clamp(
            velocity + rng_.Int(-4, 5) + (channel == DrumChannel ? dynamics_ / 2 : dynamics_), 1, 127);
        score_.notes.push_back(n);
    }

    // Searches low to high, both included, and on a tie keeps the lower key: for D, F and A, 55
    // lies two away from both 53 and 57 and gives 53. If the range holds no chord tone, the key
    // comes back as it was, even from outside the range.
    int NearestChordTone(int around, const Chord& c, int low, int high) const {
        int best = around;
        int bestDistance = 99;
        for (int key = low; key <= high; ++key) {
            if (!InPitchClasses(key, s_.tonic, c.root, c.tones)) continue;
            const int d = std::abs(key - around);
            if (d < bestDistance) {
                bestDistance = d;
                best = key;
            }
        }
        return best;
    }

    // In D minor (tonic 50) key 61 is not in the scale, so it first drops to 60, and one step up
    // then gives 62. With 0 steps only the snapping happens. The range is not checked here;
    // MakeTune does that afterwards.
    int ScaleStep(int key, int steps) const {
        // Walks `steps` notes of the mode's scale from `key` (snapped into the scale first).
        auto inScale = [&](int k) {
            const int pc = ((k - s_.tonic) % 12 + 12) % 12;
            return std::find(scale_.begin(), scale_.end(), pc) != scale_.end();
        };
        while (!inScale(key)) --key;
        const int dir = steps > 0 ? 1 : -1;
        for (int i = 0; i != steps; i += dir) {
            key += dir;
            while (!inScale(key)) key += dir;
        }
        return key;
    }

    // `leadIn`: the last bar moves on in eighths instead of holding its cadence.
    std::vector<MelodyNote> MakeTune(const std::vector<Chord>& chords, int lift, int salt, double density,
                                     bool leadIn) {
        // A generator of its own keeps the tune independent of the notes already emitted. The
        // factor spreads the seeds apart so that neighbouring songs can't share a salted seed:
        // seed 101 uses 799819 to 799821 for its three tunes.
        Rng rng(s_.seed * 7919 + static_cast<uint64_t>(salt));
        const std::vector<Cell> cells = RhythmCells(s_.beatsPerBar, density);
        // Bars 1-8 use the cells a b a c a b d and a held cadence.
        std::array<int, 4> pick{};
        for (int& p : pick) p = rng.Int(0, static_cast<int>(cells.size()));
        // A negative entry marks the held cadence. In the lead-in the 3 only keeps the last bar
        // out of that branch and out of the motif bars; its rhythm comes from the separate case
        // below, not from the fourth pick.
        const std::array<int, 8> plan{0, 1, 0, 2, 0, 1, 3, leadIn ? 3 : -1};  // the lead-in: see below
        const int low = s_.melodyLow + lift, high = s_.melodyHigh + lift;
        // Starts on the chord tone nearest the middle of the range. For 62 to 79 over a D minor
        // chord the middle is 70, which gives 69.
        int key = NearestChordTone((low + high) / 2, chords[0], low, high);
        int dir = 1;
        std::vector<MelodyNote> tune;
        std::vector<int> motif;  // scale steps of the first 'a' bar, re-used where 'a' returns
        for (int bar = 0; bar < 8; ++bar) {
            const Chord& chord = chords[static_cast<size_t>(bar)];
            Cell cell;
            if (plan[static_cast<size_t>(bar)] < 0) {
                cell.lengths = s_.beatsPerBar == 3 ? std::vector<double>{3} : std::vector<double>{3, -1};
            } else if (leadIn && bar == 7) {
                // Moving on to the last eighth, into the tune's first note.
                cell.lengths = s_.beatsPerBar == 3 ? std::vector<double>{1, 1, 0.5, 0.5}
                                                   : std::vector<double>{2, 1, 0.5, 0.5};
            } else {
                cell = cells[static_cast<size_t>(pick[static_cast<size_t>(plan[static_cast<size_t>(bar)])])];
            }
            const bool motifBar = plan[static_cast<size_t>(bar)] == 0;
            double at = 0;
            int noteInBar = 0;
            for (double length : cell.lengths) {
                const double len = std::abs(length);
                if (length < 0) {
                    at += len;
                    continue;
                }
                // Positions are multiples of a half and exact in binary, so comparing with ==
                // works. In a bar that opens with a rest the first note isn't strong; the
                // three-beat cell with a rest has no strong note, and the second voice skips that
                // bar.
                const bool strong = at == 0 || (s_.beatsPerBar == 4 && at == 2);
                // The phrase arches: up through its first half, down to the cadence.
                if (bar == 2) dir = 1;
                // Tested for each note, so in the third and fifth bars a random turn lasts no
                // longer than the next note. In the other bars a turn holds until something turns
                // the line again.
                if (bar == 4) dir = -1;
                // Where the first bar's rhythm returns, its contour returns too: the first note
                // goes to the nearest tone of the new chord, and each later one moves a scale step
                // up or down, or stays, as the motif says. No random numbers are drawn here.
                if (motifBar && !motif.empty() && bar > 0 && noteInBar < static_cast<int>(motif.size())) {
                    key = noteInBar == 0 ? NearestChordTone(key, chord, low, high)
                                         : ScaleStep(key, motif[static_cast<size_t>(noteInBar)]);
                } else if (strong || len >= 1.5) {
                    // Strong and long notes land on chord tones, which ties the tune to the
                    // harmony. The random leap only moves the point to search around, so the
                    // result can still be the same key as before.
                    key = NearestChordTone(key + dir * rng.Int(1, 4), chord, low, high);
                } else {
                    const double r = rng.Uniform();
                    const int step = r < 0.7 ? 1 : r < 0.93 ? 2 : 0;
                    // Short weak notes go one scale step in 70% of cases and two in 23%. The
                    // remaining 7% draw a 0, which becomes one step up even while the line is
                    // falling.
                    key = ScaleStep(key, dir * step == 0 ? 1 : dir * step);
                    if (rng.Chance(0.2)) dir = -dir;
                }
                // Only scale steps can leave the range, since the chord tone search stays inside
                // it. The tune then re-enters a little below the top and turns round: with a top
                // of 79 over D minor the search starts at 76 and gives 77.
                if (key > high) {
                    key = NearestChordTone(high - 3, chord, low, high);
                    dir = -1;
                }
                if (key < low) {
                    key = NearestChordTone(low + 3, chord, low, high);
                    dir = 1;
                }
                if (motifBar && bar == 0) {
                    // Keeps just the direction from the previous note, taken after any correction
                    // for the range. It must run before the push below, while tune.back() is still
                    // the previous note.
                    motif.push_back(tune.empty() ? 0
                                                 : (key > tune.back().key   ? 1
                                                    : key < tune.back().key ? -1
                                                                            : 0));
                }
                tune.push_back({bar * s_.beatsPerBar + at, len, key, strong});
                at += len;
                ++noteInBar;
            }
        }
        return tune;
    }

    // A new answer for the bars from `fromBar` on, the rhythm kept.
    void Revoice(std::vector<MelodyNote>& tune, const std::vector<Chord>& chords, int fromBar) {
        // The fixed seed gives the second answer and the loop's last phrase the same changes in
        // their seventh bar, where their notes are still alike, so the two part only in the
        // eighth.
        Rng rng(s_.seed * 104729 + 3);
        for (MelodyNote& n : tune) {
            const int bar = static_cast<int>(n.beat / s_.beatsPerBar);
            if (bar < fromBar) continue;
            const Chord& chord = chords[static_cast<size_t>(bar)];
            // Each note in these bars, weak ones included, ends up on a chord tone, a few
            // semitones at most from its search point's neighbourhood. The range is the style's
            // own, without the lift that MakeTune may have added.
            n.key = NearestChordTone(n.key + rng.Int(-3, 4), chord, s_.melodyLow, s_.melodyHigh);
        }
        // The last note rests on the chord's root or third, an open close that leads back to the start.
        if (!tune.empty())
            tune.back().key = NearestChordTone(tune.back().key, chords.back(), s_.melodyLow, s_.melodyHigh);
    }

    void PlaceMelody(const std::vector<MelodyNote>& tune, double start, int channel, int velocity,
                     int shift) {
        for (const MelodyNote& n : tune) {
            const double t = start + Swung(n.beat) * beat_;
            // Legato scales only how long the note sounds; the next start stays put. At 118 bpm
            // and legato 0.5 a one-beat note lasts about 0.25 seconds.
            Emit(channel, t, n.length * beat_ * s_.legato, n.key + shift, velocity + (n.strong ? 6 : 0));
        }
    }

    // A lower voice in long notes: the chord tone under each strong melody note.
    void PlaceCounter(const std::vector<MelodyNote>& tune, const std::vector<Chord>& chords, double start) {
        for (const MelodyNote& n : tune) {
            if (!n.strong) continue;
            const int bar = static_cast<int>(n.beat / s_.beatsPerBar);
            const Chord& chord = chords[static_cast<size_t>(bar)];
            // Looks nine semitones below the tune in a range that starts 14 under the melody's
            // lowest key. With melodyLow 62 that is 48 to 64: a 69 over D minor searches around 60
            // and finds 62.
            const int key = NearestChordTone(n.key - 9, chord, s_.melodyLow - 14, s_.melodyLow + 2);
            // Lasts at least 1.6 beats so that the line sounds connected. Swing isn't needed here,
            // because strong notes fall on whole beats.
            Emit(Counter, start + n.beat * beat_, std::max(1.0, n.length) * beat_ * 1.6, key,
                 s_.melodyVelocity - 16);
        }
    }

    // Writes one bar of accompaniment. Each style voices the chord within its own range around the
    // tonic and stores it in last_, so the next bar moves to the closest inversion; without that
    // store the hand would jump at each chord change.
    void AddComp(const Chord& c, double barStart) {
        const int bpb = s_.beatsPerBar;
        const int v = s_.compVelocity;
        auto at = [&](double beat) { return barStart + Swung(beat) * beat_; };
        switch (s_.accompaniment) {
            case Accompaniment::Arpeggio:
            case Accompaniment::Alberti:
            case Accompaniment::Harp: {
                // Broken chords in eighths over two octaves (Alberti: low, high, middle, high).
                Voicing low = Voice(c, s_.tonic, s_.tonic - 12, s_.tonic + 7, last_);
                last_ = low;
                std::vector<int> keys = low.keys;
                // The octave of the lowest key makes at least two keys even when Voice fell back
                // to one, which keeps the up-and-down cycle below from being 0.
                keys.push_back(low.keys.front() + 12);
                if (low.keys.size() > 1) keys.push_back(low.keys[1] + 12);
                std::vector<int> order;
                const int steps = bpb * 2;
                for (int i = 0; i < steps; ++i) {
                    if (s_.accompaniment == Accompaniment::Alberti) {
                        const int pattern[4] = {0, 2, 1, 2};
                        order.push_back(pattern[i % 4]);
                    } else if (s_.accompaniment == Accompaniment::Harp) {
                        order.push_back(i % static_cast<int>(keys.size()));
                    } else {
                        const int up = static_cast<int>(keys.size());
                        // Up and back down without repeating the ends. A triad gives 5 keys and a
                        // cycle of 8, so the order is 0 1 2 3 4 3 2 1. The harp instead starts
                        // again from the bottom: 0 1 2 3 4 0 1 2.
                        const int cycle = 2 * up - 2;
                        const int k = i % cycle;
                        order.push_back(k < up ? k : cycle - k);
                    }
                }
                for (int i = 0; i < steps; ++i) {
                    // The remainder matters for the Alberti pattern, whose index 2 would be past
                    // the end when the voicing has shrunk to a single key and its octave.
                    const int key = keys[static_cast<size_t>(order[static_cast<size_t>(i)]) % keys.size()];
                    const double ring = s_.accompaniment == Accompaniment::Harp ? 2.5 : 1.2;
                    // Each note rings longer than the half beat to the next, so the broken chord
                    // blends. The bar's first note is accented and the off-beat eighths are
                    // softer.
                    Emit(Comp, at(i * 0.5), ring * beat_, key, v + (i == 0 ? 8 : i % 2 ? -6 : 0));
                }
                break;
            }
            case Accompaniment::Block: {
                Voicing vc = Voice(c, s_.tonic, s_.tonic - 5, s_.tonic + 12, last_);
                last_ = vc;
                for (int key : vc.keys) Emit(Comp, barStart, bpb * beat_ * 0.98, key, v);
                break;
            }
            case Accompaniment::Bossa: {
                // The bossa guitar: chord hits on 1, the and of 2, and 4 (and the and of 3 every other bar).
                Voicing vc = Voice(c, s_.tonic, s_.tonic - 8, s_.tonic + 8, last_);
                last_ = vc;
                // Counts bars over the whole song. As each phrase adds eight, it stays in step
                // with the odd and even bars that AddGroove takes from its bar number.
                const bool second = bossaBar_++ % 2 == 1;
                const std::vector<double> hits =
                    second ? std::vector<double>{0, 1.5, 2.5, 3.5} : std::vector<double>{0, 1.5, 3};
                for (double h : hits)
                    for (size_t k = 0; k < vc.keys.size(); ++k)
                        Emit(Comp, at(h) + 0.012 * static_cast<double>(k), 0.45 * beat_, vc.keys[k],
                             v - (h > 0 ? 6 : 0));
                break;
            }
            case Accompaniment::Swing: {
                Voicing vc = Voice(c, s_.tonic, s_.tonic - 6, s_.tonic + 10, last_);
                last_ = vc;
                for (double h : {1.0, 2.5, 3.0})
                    for (int key : vc.keys) Emit(Comp, at(h), 0.35 * beat_, key, v - (h == 2.5 ? 10 : 0));
                break;
            }
            case Accompaniment::Waltz: {
                Voicing vc = Voice(c, s_.tonic, s_.tonic, s_.tonic + 14, last_);
                last_ = vc;
                for (int beat = 1; beat < bpb; ++beat)
                    for (int key : vc.keys) Emit(Comp, at(beat), 0.7 * beat_, key, v - 4);
                // The waltz plays its bass on the Comp channel, so it has one even when the style
                // has no bass part. AddBass writes nothing for this style, which keeps the root
                // from sounding twice.
                Emit(Comp, at(0), beat_ * 1.5, BassKey(c, 0), v + 4);
                break;
            }
            case Accompaniment::Offbeat: {
                Voicing vc = Voice(c, s_.tonic, s_.tonic - 4, s_.tonic + 12, last_);
                last_ = vc;
                // Chords fall only between the beats; AddBass fills the beats themselves for this
                // style.
                for (int beat = 0; beat < bpb; ++beat)
                    for (int key : vc.keys) Emit(Comp, at(beat + 0.5), 0.3 * beat_, key, v);
                break;
            }
            case Accompaniment::PizzBounce:
            case Accompaniment::Strum: {
                Voicing vc = Voice(c, s_.tonic, s_.tonic - 5, s_.tonic + 9, last_);
                last_ = vc;
                const double len = s_.accompaniment == Accompaniment::Strum ? 0.4 : 0.25;
                for (int i = 0; i < bpb * 2; ++i) {
                    // The bounce leaves out the on-beat eighths and the strum plays them all. In
                    // both, the keys start 8 ms apart from low to high, like fingers crossing
                    // strings.
                    if (s_.accompaniment == Accompaniment::PizzBounce && i % 2 == 0) continue;
                    for (size_t k = 0; k < vc.keys.size(); ++k)
                        Emit(Comp, at(i * 0.5) + 0.008 * static_cast<double>(k), len * beat_, vc.keys[k],
                             v + (i % 4 == 1 ? 4 : -2));
                }
                break;
            }
        }
    }

    // Raises the pitch by octaves until it reaches the bass register. For tonic 50 and a "V"
    // chord, 2 + 7 = 9 climbs to 45.
    int BassKey(const Chord& c, int interval) const {
        int key = s_.tonic % 12 + c.root + interval;
        while (key < 38) key += 12;
        while (key > 52) key -= 12;
        return key;
    }

    void AddBass(const Chord& c, const Chord& next, double barStart) {
        const int v = s_.bassVelocity;
        const int bpb = s_.beatsPerBar;
        auto at = [&](double beat) { return barStart + Swung(beat) * beat_; };
        // Taken from the chord and not fixed at 7, so a "m7b5" chord gets its lowered fifth, 6.
        const int fifth = c.tones.size() > 2 ? c.tones[2] : 7;
        switch (s_.accompaniment) {
            case Accompaniment::Bossa:
                Emit(Bass, at(0), 1.4 * beat_, BassKey(c, 0), v);
                Emit(Bass, at(1.5), 0.45 * beat_, BassKey(c, fifth), v - 10);
                Emit(Bass, at(2), 1.4 * beat_, BassKey(c, fifth), v - 4);
                Emit(Bass, at(3.5), 0.45 * beat_, BassKey(c, 0), v - 10);
                break;
            case Accompaniment::Swing: {
                // A walking line: root, chord tones, and a step into the next bar's root.
                const int target = BassKey(next, 0);
                const int third = c.tones[1];
                // The fourth note sits a semitone beside the next root. In F (tonic 53) going from
                // "I6" to "VI7" the line is 41, 45, 48, then 39, since the target 38 lies below
                // 48, and the next bar opens on 38.
                const int keys[4] = {BassKey(c, 0), BassKey(c, third), BassKey(c, fifth),
                                     target + (target > BassKey(c, fifth) ? -1 : 1)};
                for (int b = 0; b < 4; ++b) Emit(Bass, at(b), 0.9 * beat_, keys[b], v - (b % 2) * 6);
                break;
            }
            case Accompaniment::Offbeat:
            case Accompaniment::PizzBounce:
            case Accompaniment::Strum:
                for (int b = 0; b < bpb; ++b) {
                    const int key = BassKey(c, b % 2 == 0 ? 0 : fifth);
                    Emit(Bass, at(b), 0.55 * beat_, key, v - (b % 2) * 6);
                }
                break;
            case Accompaniment::Waltz:
                break;  // the waltz's left hand plays its own bass
            default:
                Emit(Bass, at(0), (bpb == 3 ? 2.9 : 2.0) * beat_, BassKey(c, 0), v);
                // On the third beat chance picks root or fifth. The draw comes from the shared
                // generator, so it also shifts the variation of the notes after it.
                if (bpb == 4) Emit(Bass, at(2), 1.9 * beat_, BassKey(c, rng_.Chance(0.5) ? 0 : fifth), v - 8);
                break;
        }
    }

    void AddPad(const Chord& c, double barStart, double level) {
        // The pad keeps a last voicing of its own. Sharing last_ would pull it and the
        // accompaniment towards each other's register.
        Voicing vc = Voice(c, s_.tonic, s_.tonic - 2, s_.tonic + 14, padLast_);
        padLast_ = vc;
        // Chords last slightly longer than the bar and have no timing jitter, so one runs into the
        // next without a gap.
        for (int key : vc.keys)
            Emit(Pad, barStart, s_.beatsPerBar * beat_ * 1.02, key, static_cast<int>(s_.padVelocity * level),
                 0.0);
    }

    // Adds one bar of drums. Hits are short and vary in time by at most 4 ms, less than the other
    // parts, to keep the pulse steady. Off-beat hits go through Swung like the other parts, so kit
    // and band swing together.
    void AddGroove(double barStart, int bar) {
        auto at = [&](double beat) { return barStart + Swung(beat) * beat_; };
        auto hit = [&](double beat, int key, int velocity) {
            Emit(DrumChannel, at(beat), 0.1, key, velocity, 0.004);
        };
        const int bpb = s_.beatsPerBar;
        switch (s_.groove) {
            case Groove::None:
                break;
            case Groove::Soft:
                hit(0, 36, 46);
                if (bpb == 4) hit(2, 36, 36);
                for (int b = 1; b < bpb; b += 2) hit(b, 37, 30);
                for (int i = 0; i < bpb * 2; ++i) hit(i * 0.5, 42, i % 2 ? 18 : 26);
                break;
            case Groove::Bossa: {
                // A two-bar pattern of three hits, then two. The -1 only fills up the second row
                // and is skipped below.
                const double clave[2][3] = {{0, 1.5, 3}, {1, 2, -1}};
                for (double b : clave[bar % 2])
                    if (b >= 0) hit(b, 37, 38);
                for (int i = 0; i < bpb * 2; ++i) hit(i * 0.5, 70, i % 2 ? 30 : 20);
                hit(0, 36, 34);
                hit(2, 36, 30);
                break;
            }
            case Groove::Swing:
                // The hits between the beats are softer. At full swing those written at 1.5 and
                // 3.5 sound at 1.667 and 3.667.
                for (double b : {0.0, 1.0, 1.5, 2.0, 3.0, 3.5}) hit(b, 51, b == std::floor(b) ? 40 : 30);
                hit(1, 44, 34);
                hit(3, 44, 34);
                break;
            case Groove::Gift:
                hit(0, 36, 40);
                hit(2, 36, 34);
                hit(1, 39, 30);
                hit(3, 39, 30);
                for (int i = 0; i < bpb; ++i) hit(i + 0.5, 54, 22);
                break;
            case Groove::Lively:
                hit(0, 36, 58);
                hit(1.5, 36, 40);
                hit(2, 36, 52);
                hit(1, 38, 42);
                hit(3, 38, 44);
                for (int i = 0; i < bpb * 2; ++i) hit(i * 0.5, 42, i % 2 ? 26 : 36);
                break;
            case Groove::Reggae:
                // The first beat has no accent of its own; the weight falls on the third, where
                // two sounds hit together.
                hit(2, 36, 50);
                hit(2, 37, 40);
                for (int i = 0; i < bpb * 2; ++i) hit(i * 0.5, 42, i % 2 ? 24 : 16);
                break;
        }
    }

    // Borrowed from the caller of the constructor, not copied.
    const SongStyle& s_;
    Rng rng_;
    std::vector<Chord> chordsA_, chordsB_;
    std::vector<int> scale_;
    double beat_ = 0.5;
    Score score_;
    // What the accompaniment and the pad last played, each the starting point for its next chord.
    Voicing last_, padLast_;
    int bossaBar_ = 0;
    int dynamics_ = 0;  // velocity added to every note of the phrase being written
};

}  // namespace

// The temporary Composer lives until Build has returned its copy of the score, so its reference to
// the style stays valid. The score may be longer than minSeconds, as it ends on a whole phrase.
Score Compose(const SongStyle& style, double minSeconds) {
    return Composer(style).Build(minSeconds);
}

// Built on the first call and then shared. The language makes that first call safe from several
// threads, and the returned reference stays valid until the program ends.
const std::vector<SongStyle>& SongStyles() {
    static const std::vector<SongStyle> styles = [] {
        std::vector<SongStyle> v;
        // Takes the style by value, so s can be reset with {} and filled again. Without that
        // reset, settings such as a groove or a missing bass would carry over into the next song.
        auto add = [&](SongStyle s) { v.push_back(std::move(s)); };
        SongStyle s;

        // The puzzle: calm piano over soft strings, D minor turning to its relative major.
        s = {};
        s.name = "VelmoraCinematicPianoLights";
        // The tonic sets more than the key: the accompaniment and pad ranges are measured from it,
        // while the bass uses only its pitch class and the tune has its own limits.
        s.bpm = 70, s.tonic = 50, s.mode = Mode::Minor;
        s.chordsA = {"i", "bVI", "bIII", "bVII", "i", "bVI", "iv", "V"};
        s.chordsB = {"bVI", "bIII", "bVII", "i", "bVI", "bIII", "iv", "V"};
        s.melodyProgram = 0, s.compProgram = 0, s.bassProgram = 42, s.padProgram = 49;
        s.melodyLow = 62, s.melodyHigh = 79, s.density = 0.3, s.seed = 101;
        s.melodyVelocity = 74, s.compVelocity = 44, s.bassVelocity = 48;
        add(s);

        // The gift event: sweet and bouncy, glockenspiel over plucked strings and soft claps.
        s = {};
        s.name = "TheCutestBunny";
        s.bpm = 118, s.tonic = 60;
        s.chordsA = {"I", "vi", "IV", "V", "I", "vi", "ii", "V"};
        s.chordsB = {"IV", "V", "iii", "vi", "IV", "V", "IV", "V"};
        s.melodyProgram = 9, s.compProgram = 45, s.bassProgram = 45, s.counterProgram = 24;
        // These go together: the plucked chords sound only between the beats, with the bass on
        // them.
        s.accompaniment = Accompaniment::PizzBounce, s.groove = Groove::Gift;
        s.melodyLow = 67, s.melodyHigh = 81, s.density = 0.6, s.legato = 0.5, s.seed = 202;
        s.melodyVelocity = 70, s.compVelocity = 60, s.bassVelocity = 62;
        add(s);

        // The garden's default: quiet piano, warm pad.
        s = {};
        s.name = "QuietTime";
        s.bpm = 76, s.tonic = 53;
        s.chordsA = {"Imaj7", "vi7", "IVmaj7", "V", "Imaj7", "iii7", "IVmaj7", "V7"};
        s.chordsB = {"IVmaj7", "V", "iii7", "vi7", "ii7", "V", "IVmaj7", "V7"};
        s.melodyProgram = 0, s.compProgram = 0, s.bassProgram = 32, s.padProgram = 89;
        s.melodyLow = 65, s.melodyHigh = 82, s.density = 0.35, s.seed = 303;
        s.melodyVelocity = 72, s.compVelocity = 42, s.bassVelocity = 50, s.padVelocity = 34;
        add(s);

        // A promise: hopeful flute over a picked nylon guitar.
        s = {};
        s.name = "APromise";
        s.bpm = 84, s.tonic = 50;
        s.chordsA = {"I", "V", "vi", "IV", "I", "V", "IV", "V"};
        s.chordsB = {"vi", "IV", "I", "V", "vi", "IV", "ii7", "V7"};
        s.melodyProgram = 73, s.compProgram = 24, s.bassProgram = 32, s.padProgram = 48;
        s.melodyLow = 66, s.melodyHigh = 83, s.density = 0.45, s.seed = 404;
        s.compVelocity = 58, s.padVelocity = 30;
        add(s);

        // A gentle bossa: vibraphone tune, nylon guitar comping, side stick and shaker.
        s = {};
        s.name = "BossaAntigua";
        s.bpm = 124, s.tonic = 55;
        // The capital in "VI7" makes a major third, 9 + 4 = 13 semitones above the tonic, a note
        // outside the major scale that pulls towards the "ii7" after it.
        s.chordsA = {"Imaj7", "Imaj7", "ii7", "V7", "iii7", "VI7", "ii7", "V7"};
        s.chordsB = {"IVmaj7", "iv6", "iii7", "VI7", "ii7", "V7", "Imaj7", "V7"};
        s.melodyProgram = 11, s.compProgram = 24, s.bassProgram = 32;
        s.accompaniment = Accompaniment::Bossa, s.groove = Groove::Bossa;
        s.melodyLow = 67, s.melodyHigh = 84, s.density = 0.45, s.seed = 505;
        s.melodyVelocity = 76, s.compVelocity = 54, s.bassVelocity = 62;
        add(s);

        // Calm and peaceful: slow harp, a warm pad and a pan flute that rarely speaks.
        s = {};
        s.name = "CalmAndPeaceful";
        s.bpm = 60, s.tonic = 48;
        s.chordsA = {"Iadd9", "IVmaj7", "vi7", "IVmaj7", "Iadd9", "IVmaj7", "ii7", "Vsus4"};
        s.chordsB = {"vi7", "IVmaj7", "Iadd9", "V", "vi7", "IVmaj7", "ii7", "Vsus4"};
        s.melodyProgram = 75, s.compProgram = 46, s.bassProgram = 32, s.padProgram = 89;
        s.accompaniment = Accompaniment::Harp;
        // At this density the busy cells drop out of the rhythm pool, which leaves the tune mostly
        // long notes.
        s.melodyLow = 64, s.melodyHigh = 79, s.density = 0.1, s.seed = 606;
        s.melodyVelocity = 66, s.compVelocity = 46, s.bassVelocity = 44, s.padVelocity = 38;
        add(s);

        // Infinitely: a waltz of endless piano arpeggios under long choir notes.
        s = {};
        s.name = "Infinitely";
        s.bpm = 92, s.beatsPerBar = 3, s.tonic = 51;
        s.chordsA = {"I", "iii", "IV", "I", "vi", "ii", "IV", "V"};
        s.chordsB = {"IV", "V", "iii", "vi", "ii", "V", "IV", "V"};
        s.melodyProgram = 52, s.compProgram = 0, s.bassProgram = 32, s.padProgram = 49;
        s.melodyLow = 63, s.melodyHigh = 79, s.density = 0.15, s.seed = 707;
        s.melodyVelocity = 70, s.compVelocity = 46, s.bassVelocity = 48, s.padVelocity = 28;
        add(s);

        // Inspiring dreams: rising piano and strings over a soft beat.
        s = {};
        s.name = "InspiringDreams";
        s.bpm = 96, s.tonic = 55;
        s.chordsA = {"vi", "IV", "I", "V", "vi", "IV", "I", "V"};
        s.chordsB = {"IV", "V", "iii", "vi", "IV", "V", "Isus4", "V"};
        s.melodyProgram = 0, s.compProgram = 0, s.bassProgram = 32, s.padProgram = 48, s.counterProgram = 48;
        s.accompaniment = Accompaniment::Alberti, s.groove = Groove::Soft;
        s.melodyLow = 67, s.melodyHigh = 86, s.density = 0.5, s.seed = 808;
        s.compVelocity = 46, s.padVelocity = 32;
        add(s);

        // One love: warm sax over an off-beat electric piano.
        s = {};
        s.name = "OneLove";
        s.bpm = 86, s.tonic = 57;
        s.chordsA = {"I", "IV", "I", "V", "I", "IV", "V", "V"};
        s.chordsB = {"vi", "IV", "I", "V", "vi", "IV", "V", "V"};
        s.melodyProgram = 65, s.compProgram = 4, s.bassProgram = 33;
        s.accompaniment = Accompaniment::Offbeat, s.groove = Groove::Reggae;
        s.melodyLow = 64, s.melodyHigh = 79, s.density = 0.4, s.seed = 909;
        s.melodyVelocity = 72, s.compVelocity = 50, s.bassVelocity = 68;
        add(s);

        // Spring flowers: bright and light, flute over plucked strings, celesta answering.
        s = {};
        s.name = "SpringFlowers";
        s.bpm = 112, s.tonic = 62;
        s.chordsA = {"I", "IV", "V", "I", "vi", "ii", "V", "V7"};
        s.chordsB = {"IV", "V", "iii", "vi", "ii", "V", "I", "V7"};
        s.melodyProgram = 73, s.compProgram = 45, s.bassProgram = 45, s.counterProgram = 8;
        s.accompaniment = Accompaniment::PizzBounce;
        s.melodyLow = 69, s.melodyHigh = 86, s.density = 0.65, s.legato = 0.7, s.seed = 1010;
        s.compVelocity = 58, s.bassVelocity = 60;
        add(s);

        // Sunset landscape: a broad horn tune over harp and slow strings.
        s = {};
        s.name = "SunsetLandscape";
        s.bpm = 72, s.tonic = 49;
        s.chordsA = {"Imaj7", "IVmaj7", "Imaj7", "IVmaj7", "vi7", "V", "IVmaj7", "V"};
        s.chordsB = {"IVmaj7", "iii7", "vi7", "Imaj7", "IVmaj7", "V", "ii7", "V"};
        s.melodyProgram = 60, s.compProgram = 46, s.bassProgram = 32, s.padProgram = 49;
        s.accompaniment = Accompaniment::Harp;
        s.melodyLow = 61, s.melodyHigh = 77, s.density = 0.3, s.seed = 1111;
        s.melodyVelocity = 76, s.compVelocity = 46, s.padVelocity = 36;
        add(s);

        // Wanted: a playful swing, clarinet, walking bass, ride cymbal.
        s = {};
        s.name = "Wanted";
        s.bpm = 116, s.swing = 1.0, s.tonic = 53;
        s.chordsA = {"I6", "VI7", "ii7", "V7", "I6", "VI7", "ii7", "V7"};
        s.chordsB = {"III7", "III7", "VI7", "VI7", "II7", "II7", "V7", "V7"};
        s.melodyProgram = 71, s.compProgram = 0, s.bassProgram = 32;
        s.accompaniment = Accompaniment::Swing, s.groove = Groove::Swing;
        s.melodyLow = 65, s.melodyHigh = 84, s.density = 0.75, s.legato = 0.75, s.seed = 1212;
        s.melodyVelocity = 74, s.compVelocity = 48, s.bassVelocity = 70;
        add(s);

        // Warm memories: a slow, tender piano waltz with a cello answering.
        s = {};
        s.name = "WarmMemories";
        s.bpm = 66, s.beatsPerBar = 3, s.tonic = 56;
        s.chordsA = {"I", "iii", "IV", "I", "ii", "V", "I", "V"};
        s.chordsB = {"vi", "iii", "IV", "I", "IV", "V", "iii", "V"};
        s.melodyProgram = 0, s.compProgram = 0, s.bassProgram = 32, s.padProgram = 49, s.counterProgram = 42;
        s.melodyLow = 68, s.melodyHigh = 84, s.density = 0.35, s.seed = 1313;
        s.melodyVelocity = 70, s.compVelocity = 40, s.bassVelocity = 46, s.padVelocity = 26;
        add(s);

        // Where will I go: a wistful ocarina in E minor over a picked steel guitar.
        s = {};
        s.name = "WhereWillIGo";
        s.bpm = 80, s.tonic = 52, s.mode = Mode::Minor;
        // The small "v" has its third on the scale's own seventh, 10. The capital "V" that ends
        // the other phrase raises it to 11 for a stronger pull back to "i".
        s.chordsA = {"i", "bVII", "bVI", "bVII", "i", "iv", "v", "bVII"};
        s.chordsB = {"bIII", "bVII", "iv", "i", "bVI", "bVII", "iv", "V"};
        s.melodyProgram = 79, s.compProgram = 25, s.bassProgram = 32, s.padProgram = 89;
        s.melodyLow = 64, s.melodyHigh = 81, s.density = 0.45, s.seed = 1414;
        s.compVelocity = 52, s.padVelocity = 30;
        add(s);

        // White petals: a delicate music-box waltz over harp.
        s = {};
        s.name = "WhitePetals";
        s.bpm = 84, s.beatsPerBar = 3, s.tonic = 57;
        s.chordsA = {"I", "iii", "IV", "I", "vi", "IV", "ii", "V"};
        s.chordsB = {"IV", "I", "vi", "iii", "IV", "I", "ii", "V"};
        // The -1 leaves out the bass channel; the waltz accompaniment plays the low note on the
        // first beat itself.
        s.melodyProgram = 10, s.compProgram = 46, s.bassProgram = -1, s.padProgram = 49;
        s.accompaniment = Accompaniment::Waltz;
        s.melodyLow = 69, s.melodyHigh = 86, s.density = 0.45, s.legato = 0.8, s.seed = 1515;
        s.melodyVelocity = 72, s.compVelocity = 44, s.padVelocity = 28;
        add(s);

        // The three-match game: lively marimba, strummed guitar, a light kit.
        s = {};
        s.name = "ThreeMatchBGM";
        s.bpm = 136, s.tonic = 55;
        s.chordsA = {"I", "V", "vi", "IV", "I", "V", "IV", "V"};
        s.chordsB = {"vi", "IV", "V", "I", "vi", "IV", "ii", "V"};
        s.melodyProgram = 12, s.compProgram = 24, s.bassProgram = 33;
        // This groove also plays in the light phrases, so the beat doesn't stop at the opening,
        // the bridge or the loop's seam.
        s.accompaniment = Accompaniment::Strum, s.groove = Groove::Lively;
        s.melodyLow = 67, s.melodyHigh = 86, s.density = 0.8, s.legato = 0.6, s.seed = 1616;
        s.melodyVelocity = 84, s.compVelocity = 50, s.bassVelocity = 70;
        add(s);
        return v;
    }();
    return styles;
}

}  // namespace quill::audio_gen
