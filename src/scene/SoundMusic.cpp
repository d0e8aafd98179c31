// The three music tunes, written as short scores and played by a small
// sequencer: chords, a bass line, drums, an arpeggio and a melody.
//
// Each tune renders a few seconds past its loop point and folds that tail
// (note releases, echoes, reverb) back onto its start, so the loop has no seam.
#include "scene/SoundSynth.h"

#include <array>
#include <chrono>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>

namespace scene::sounds::detail {

namespace {

using namespace synth;

// Each value picks an instrument function in TuneRender::playNote. tuneFingerprint hashes the
// value as a number, so reordering the list changes the fingerprint of tunes that use the moved
// entries.
enum class Inst { EPiano, Pluck, Pad, Bass, Lead, Bell };
// Plain enum, because the values index drumGain and the rendered kit. DrumCount has to stay last,
// and the order must match the positional drumGain lists in the tunes.
enum Drum { Kick, Snare, Clap, HatClosed, HatOpen, Shaker, Rim, DrumCount };

// Times stay in beats until playNote turns them into seconds, so changing a tune's bpm stretches
// the whole score without touching its notes.
struct Note {
    double beat = 0.0;   // start, in beats from the loop start
    // The score writers lengthen this as they meet hold marks; the instrument's release rings on
    // after it.
    double beats = 1.0;  // gate length
    int midi = 60;
    float vel = 0.8f;
};

// One instrument with its own notes. Both sends are taken after the gain, so raising the gain also
// raises the part's reverb and echo.
struct Part {
    Inst inst = Inst::EPiano;
    float gain = 0.3f;
    float reverb = 0.2f;  // send to the room
    float echo = 0.0f;    // send to the tempo echo
    std::vector<Note> notes;
};

// A hit has no length: the drum's sample plays out in full unless the render buffer ends first.
struct Hit {
    double beat;
    Drum drum;
    float vel;
};

struct Tune {
    double bpm = 120.0;
    int bars = 16;
    // Seeds the one random stream behind timing, velocity, string and drum noise, so the same
    // score and seed give the same samples.
    int seed = 1;
    std::vector<Part> parts;
    std::vector<Hit> hits;
    // One gain for each Drum value, in enum order. A drum left at zero is skipped in the mix even
    // if it has hits.
    std::array<float, DrumCount> drumGain{};
    double beatSeconds() const { return 60.0 / bpm; }
    // Four beats a bar, rounded to the nearest sample. The menu's 16 bars at 92 bpm are 64 beats
    // of 0.652 s, about 41.7 s. The renderer and tuneFrames both use this, so the announced length
    // matches the samples.
    std::size_t loopFrames() const {
        return static_cast<std::size_t>(std::llround(bars * 4 * beatSeconds() * kRate));
    }
};

// ---- score notation -------------------------------------------------------

int pitchClass(const std::string& s, std::size_t& i) {
    // Semitones above C, indexed by letter minus 'A', which is why the table starts with 9.
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    // at() throws on an empty name instead of reading past the end.
    const char c = s.at(i);
    if (c < 'A' || c > 'G') throw std::invalid_argument("note name: " + s);
    int pc = base[c - 'A'];
    // The index is the caller's: it is left just past the name, where noteNumber finds the octave
    // and chordOf the chord's kind.
    ++i;
    if (i < s.size() && s[i] == '#') {
        ++pc;
        ++i;
    } else if (i < s.size() && s[i] == 'b') {
        --pc;
        ++i;
    }
    // Adding 12 first keeps the remainder from going negative: C flat is -1 and becomes 11, B
    // sharp is 12 and becomes 0.
    return (pc + 12) % 12;
}

// "F#5" -> 78.
int noteNumber(const std::string& s) {
    std::size_t i = 0;
    const int pc = pitchClass(s, i);
    // stoi throws when no octave follows the name, so a note typed without one stops the tune
    // instead of landing somewhere odd.
    const int octave = std::stoi(s.substr(i));
    // Octave -1 starts at number 0, so A4 is 12 * 5 + 9 = 69.
    return 12 * (octave + 1) + pc;
}

// Intervals are semitones above the root, lowest first; 14 is the ninth, an octave and a tone up.
struct Chord {
    int root = 0;  // pitch class
    std::vector<int> intervals;
};

Chord chordOf(const std::string& name) {
    Chord c;
    std::size_t i = 0;
    c.root = pitchClass(name, i);
    const std::string q = name.substr(i);
    // Keyed by what is left after the root: for "F#m", pitchClass takes "F#" and leaves "m".
    static const std::map<std::string, std::vector<int>> kinds = {
        {"", {0, 4, 7}},          {"m", {0, 3, 7}},          {"7", {0, 4, 7, 10}},
        {"maj7", {0, 4, 7, 11}},  {"m7", {0, 3, 7, 10}},     {"sus4", {0, 5, 7}},
        {"sus2", {0, 2, 7}},      {"add9", {0, 4, 7, 14}},   {"m9", {0, 3, 7, 10, 14}},
        {"6", {0, 4, 7, 9}},
    };
    auto it = kinds.find(q);
    // A misspelt chord throws here rather than leaving a silent or wrong bar.
    if (it == kinds.end()) throw std::invalid_argument("chord: " + name);
    c.intervals = it->second;
    return c;
}

// Words of a score; "|" marks bars for the reader and means nothing.
std::vector<std::string> tokens(std::string text) {
    // Bars become spaces rather than being removed, so two words touching a bar still come apart.
    std::replace(text.begin(), text.end(), '|', ' ');
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string t;
    while (in >> t) out.push_back(t);
    return out;
}

// A melody on a grid: a note name starts a note, "-" holds it, "." rests.
void melody(Part& p, double startBeat, double stepBeats, const std::string& text, float vel = 0.8f) {
    double beat = startBeat;
    // Points at the note a hold would lengthen. It is set again after each push_back, because
    // growing the vector can move its notes.
    Note* open = nullptr;
    for (const auto& t : tokens(text)) {
        if (t == "-") {
            // "A4 - - -" in half-beat steps gives one note of 2 beats. A hold after a rest has
            // nothing to lengthen but still takes its step.
            if (open) open->beats += stepBeats;
        } else if (t == ".") {
            open = nullptr;
        } else {
            // A touch louder on the beat, like a player would phrase it.
            const bool onBeat = std::fmod(beat + 1e-9, 1.0) < 1e-6;
            // Steps that fall between beats play at 86 percent of the given velocity.
            p.notes.push_back({beat, stepBeats, noteNumber(t), vel * (onBeat ? 1.0f : 0.86f)});
            open = &p.notes.back();
        }
        // Holds and rests advance time as well, so a word's place in the text alone fixes its
        // beat: at half-beat steps a bar must have exactly eight words.
        beat += stepBeats;
    }
}

// Chord tones voiced close to the previous chord, inside [low, high].
std::vector<int> voice(const Chord& c, int low, int high, const std::vector<int>& previous) {
    // Tries each placement of the root and each inversion, keeping the cheapest that fits. With C
    // major in 53 to 72 and no previous chord, the centre is 62.5: 60 64 67 costs 8.5 and beats 55
    // 60 64 at 11.5.
    std::vector<int> best;
    double bestCost = 1e9;
    // Starts an octave below the range because an inversion can lift low tones into it: C at 48
    // with two tones raised gives 55 60 64, which fits 53 to 72.
    for (int base = low - 12; base <= high; ++base) {
        if ((base % 12 + 12) % 12 != c.root) continue;
        // Every inversion: rotate the lowest tones up an octave.
        for (std::size_t inv = 0; inv < c.intervals.size(); ++inv) {
            std::vector<int> v;
            for (std::size_t k = 0; k < c.intervals.size(); ++k) {
                int n = base + c.intervals[k];
                if (k < inv) n += 12;
                v.push_back(n);
            }
            // Raised tones are out of order; the range check below and arpeggio's digits both rely
            // on lowest first.
            std::sort(v.begin(), v.end());
            if (v.front() < low || v.back() > high) continue;
            double cost = 0.0;
            // The first chord has nothing to follow, so it is pulled towards the middle of the
            // range.
            if (previous.empty()) {
                const double centre = (low + high) / 2.0;
                for (int n : v) cost += std::fabs(n - centre);
            } else {
                for (int n : v) {
                    int d = 99;
                    // Each tone pays the distance to its nearest neighbour in the previous chord,
                    // so shared tones are free. From 60 64 67 to 60 64 69 costs just 2.
                    for (int m : previous) d = std::min(d, std::abs(n - m));
                    cost += d;
                }
            }
            // Strictly less, so on a tie the voicing found first stays, which keeps the result
            // repeatable.
            if (cost < bestCost) {
                bestCost = cost;
                best = v;
            }
        }
    }
    // Empty if no voicing fits. The range has to have room for the chord, as arpeggio takes a
    // remainder by the number of tones.
    return best;
}

// Chords on a grid, one chord name a bar, the rhythm a pattern of steps:
// "X" strikes, "-" holds, "." lets go.
void chords(Part& p, double startBeat, const std::string& names, const std::string& rhythm, int low, int high,
            float vel) {
    const auto bars = tokens(names);
    const auto steps = tokens(rhythm);
    // The pattern always fills one bar of four beats, however many steps it has; sixteen steps are
    // a quarter beat each.
    const double stepBeats = 4.0 / static_cast<double>(steps.size());
    std::vector<int> prev;
    for (std::size_t b = 0; b < bars.size(); ++b) {
        const auto v = voice(chordOf(bars[b]), low, high, prev);
        // Handing each voicing to the next call is what makes the chords move smoothly from bar to
        // bar.
        prev = v;
        // Starts empty in each bar, so a "-" at the start of a bar does not hold the last chord of
        // the bar before.
        std::vector<std::size_t> open;
        for (std::size_t s = 0; s < steps.size(); ++s) {
            const double beat = startBeat + 4.0 * static_cast<double>(b) + stepBeats * static_cast<double>(s);
            if (steps[s] == "X" || steps[s] == "x") {
                open.clear();
                // A small "x" strikes at three quarters of the velocity.
                const float sv = steps[s] == "X" ? vel : vel * 0.75f;
                for (int n : v) {
                    p.notes.push_back({beat, stepBeats, n, sv});
                    // Indices rather than pointers: one strike adds several notes, and any of
                    // those additions may move the vector's storage.
                    open.push_back(p.notes.size() - 1);
                }
            } else if (steps[s] == "-") {
                for (auto i : open) p.notes[i].beats += stepBeats;
            } else {
                open.clear();
            }
        }
    }
}

// A bass line from chord degrees: "R" root, "5" fifth, "8" octave, "3"
// third, "7" seventh; "-" holds, "." rests.
void bassLine(Part& p, double startBeat, const std::string& names, const std::string& pattern, int low) {
    const auto bars = tokens(names);
    const auto steps = tokens(pattern);
    const double stepBeats = 4.0 / static_cast<double>(steps.size());
    for (std::size_t b = 0; b < bars.size(); ++b) {
        const Chord c = chordOf(bars[b]);
        // The lowest note at or above `low` with the chord's root. With low = 36, A gives 36 + 9 =
        // 45 and C gives 36 itself, so the line stays within one octave.
        int root = low + ((c.root - low) % 12 + 12) % 12;
        const bool minor = std::find(c.intervals.begin(), c.intervals.end(), 3) != c.intervals.end();
        const bool hasSeventh = c.intervals.size() > 3;
        // Reset for each bar, so bass notes do not hold across a bar line.
        Note* open = nullptr;
        for (std::size_t s = 0; s < steps.size(); ++s) {
            const std::string& t = steps[s];
            const double beat = startBeat + 4.0 * static_cast<double>(b) + stepBeats * static_cast<double>(s);
            if (t == "-") {
                if (open) open->beats += stepBeats;
                continue;
            }
            if (t == ".") {
                open = nullptr;
                continue;
            }
            // Any word not matched below plays the root; that is how "R" is handled.
            int n = root;
            if (t == "5") n = root + 7;
            else if (t == "8") n = root + 12;
            else if (t == "3") n = root + (minor ? 3 : 4);
            else if (t == "7") n = root + (hasSeventh ? c.intervals[3] : 10);
            // The bar's first step is the heaviest and octave jumps are lighter, which marks the
            // downbeat.
            const float v = (s == 0) ? 0.95f : (t == "8" ? 0.7f : 0.8f);
            // The last tenth of the step is left open so repeated notes separate. Holds add whole
            // steps: "R - -" in sixteenths lasts 0.225 + 0.5 = 0.725 beats.
            p.notes.push_back({beat, stepBeats * 0.9, n, v});
            open = &p.notes.back();
        }
    }
}

// Broken chords: digits pick tones of the voiced chord from the bottom
// (1 = lowest; past the last tone they climb an octave), "." rests.
void arpeggio(Part& p, double startBeat, const std::string& names, const std::string& pattern, int low, int high,
              float vel) {
    const auto bars = tokens(names);
    const auto steps = tokens(pattern);
    const double stepBeats = 4.0 / static_cast<double>(steps.size());
    std::vector<int> prev;
    for (std::size_t b = 0; b < bars.size(); ++b) {
        const auto v = voice(chordOf(bars[b]), low, high, prev);
        prev = v;
        for (std::size_t s = 0; s < steps.size(); ++s) {
            // Notes here have a fixed length, so a hold mark acts as a rest.
            if (steps[s] == "." || steps[s] == "-") continue;
            const int k = std::stoi(steps[s]) - 1;
            // With a four-note chord, "5" gives k = 4: tone 0 raised by 12. With a triad, "4"
            // already does that, so one pattern works for both chord sizes.
            const int n = v[static_cast<std::size_t>(k) % v.size()] + 12 * (k / static_cast<int>(v.size()));
            const double beat = startBeat + 4.0 * static_cast<double>(b) + stepBeats * static_cast<double>(s);
            // Half a step longer than the grid, so neighbouring tones overlap and blend. Every
            // fourth step is accented.
            p.notes.push_back({beat, stepBeats * 1.5, n, vel * (s % 4 == 0 ? 1.0f : 0.8f)});
        }
    }
}

// Drums: one 16-step pattern a bar per drum: "X" accent, "x" normal, "o" ghost.
void drums(Tune& t, double startBeat, int bars, Drum d, const std::string& pattern) {
    const auto steps = std::string(pattern);
    // Read one character at a time, with spaces and bars dropped; what remains sets the step
    // length.
    std::vector<char> cells;
    for (char c : steps)
        if (c != ' ' && c != '|') cells.push_back(c);
    const double stepBeats = 4.0 / static_cast<double>(cells.size());
    for (int b = 0; b < bars; ++b) {
        for (std::size_t s = 0; s < cells.size(); ++s) {
            float v = 0.0f;
            if (cells[s] == 'X') v = 1.0f;
            else if (cells[s] == 'x') v = 0.72f;
            else if (cells[s] == 'o') v = 0.38f;
            // Other characters leave v at zero and make a rest, yet still take up their cell.
            // Calls add to the hits, so two patterns for the same drum can overlap.
            if (v > 0.0f) t.hits.push_back({startBeat + 4.0 * b + stepBeats * static_cast<double>(s), d, v});
        }
    }
}

// ---- instruments ----------------------------------------------------------

// Exponential decays as per-sample factors: exp() per sample per voice
// would make the tunes slow to build.
inline double perSample(double timeConstant) { return std::exp(-1.0 / (timeConstant * kRate)); }

// An ADSR envelope stepped one sample at a time.
class Envelope {
public:
    // `gate` is in seconds here, not beats.
    Envelope(const Adsr& a, double gate)
        : a_(a), gateFrames_(static_cast<std::size_t>(gate * kRate)), decayMul_(perSample(a.decay)),
          releaseMul_(perSample(a.release)) {}
    // Keeps its own sample count, so the voice has to call it exactly once for each sample.
    double next() {
        const double t = static_cast<double>(i_) / kRate;
        if (i_ < gateFrames_) {
            if (t < a_.attack) {
                level_ = t / a_.attack;
            } else {
                // Decay starts from 1 only once the attack is over, so the level carries on from
                // the attack's peak and sinks towards the sustain.
                decay_ *= decayMul_;
                level_ = a_.sustain + (1.0 - a_.sustain) * decay_;
            }
        } else {
            // Release shrinks whatever level was reached, so a note let go during its attack or
            // decay fades from there without a jump.
            level_ *= releaseMul_;
        }
        ++i_;
        return level_;
    }

private:
    Adsr a_;
    std::size_t gateFrames_;
    std::size_t i_ = 0;
    double decayMul_, releaseMul_;
    double decay_ = 1.0, level_ = 0.0;
};

// Electric piano: two-operator FM with a short bright tine at the attack.
// Phases are 32-bit fixed point (a whole turn wraps for free); this voice
// plays more notes than any other and must stay cheap.
std::size_t epiano(std::vector<float>& out, std::size_t at, double hz, float vel, double gate) {
    const double rel = 0.25;
    // After 3.5 release times the level is down to about 3 percent, low enough to stop.
    const auto n = static_cast<std::size_t>((gate + rel * 3.5) * kRate);
    const auto gateFrames = static_cast<std::size_t>(gate * kRate);
    // In seconds: 2.2 at 200 Hz, 1.8 at 440 Hz, and the 0.6 floor from 1160 Hz up.
    const double decay = std::clamp(2.2 - (hz - 200.0) / 600.0, 0.6, 2.4);  // low notes ring longer
    const float kDecay = static_cast<float>(perSample(decay)), kRel = static_cast<float>(perSample(rel));
    const float kIndex = static_cast<float>(perSample(0.4)), kTine = static_cast<float>(perSample(0.025));
    // The modulation index follows velocity, so a harder strike is brighter as well as louder.
    float env = vel, index = 1.4f * vel, tine = 0.12f;
    const double turn = 4294967296.0;
    std::uint32_t pc = 0, pt = 0;
    // Steps are fractions of a turn scaled to 2^32. The tine runs at 14 times the note, so the
    // note has to stay below kRate / 14 for its step to fit in 32 bits.
    const auto dc = static_cast<std::uint32_t>(hz / kRate * turn);
    const auto dt = static_cast<std::uint32_t>(hz * 14.0 / kRate * turn);
    // Turns the modulation index from radians into fixed-point phase.
    const float toTurn = static_cast<float>(turn / kTwoPi);
    // Needs at <= out.size(), or the unsigned subtraction wraps. playNote checks this for all the
    // voices.
    const std::size_t end = std::min(n, out.size() - at);
    const auto tineEnd = static_cast<std::size_t>(0.15 * kRate);  // gone by then
    for (std::size_t i = 0; i < end; ++i) {
        const float attack = i < 88 ? static_cast<float>(i) / 88.0f : 1.0f;  // 2 ms
        env *= i < gateFrames ? kDecay : kRel;
        index *= kIndex;
        const float mod = sinTurn(pc);
        // Through a signed integer first, because converting a negative float straight to unsigned
        // is undefined. With velocity up to 1 the offset peaks near 1.58 radians, a quarter turn,
        // well inside the signed range.
        const auto pm = pc + static_cast<std::uint32_t>(static_cast<std::int32_t>((index + 0.18f) * mod * toTurn));
        float v = sinTurn(pm);
        if (i < tineEnd) {
            tine *= kTine;
            v += sinTurn(pt) * tine;
            pt += dt;
        }
        out[at + i] += v * env * attack;
        pc += dc;
    }
    return end;
}

// Plucked string (Karplus-Strong): warm, cheap, and lovely for arpeggios.
// The loop delay is fractional (read with interpolation) so high notes stay in tune.
std::size_t pluck(std::vector<float>& out, std::size_t at, double hz, float vel, double gate, Rng& rng) {
    const double period = kRate / hz;
    const double delay = period - 0.5;  // the two-point average adds half a sample
    // The ring must be longer than the delay, with spare cells between the read and write
    // positions.
    const std::size_t size = static_cast<std::size_t>(std::ceil(period)) + 4;
    std::vector<float> line(size);
    OnePole soften;
    // A harder pluck starts with brighter noise: velocity 0.8 gives a cutoff of 4900 Hz.
    soften.setCutoff(2500.0 + 3000.0 * vel);
    // Draws once per cell, so the pitch decides how far this moves the shared random stream.
    // Changing one plucked note therefore alters the random values of everything rendered later.
    for (auto& v : line) v = static_cast<float>(soften.lowpass(rng.bipolar()));
    const auto stop = static_cast<std::size_t>((gate + 0.25) * kRate);
    // Sixty milliseconds past the stop give the extra damping below time to quiet the string.
    const std::size_t end = std::min(stop + static_cast<std::size_t>(0.06 * kRate), out.size() - at);
    std::size_t w = 0;
    float prev = 0.0f;
    // Reading starts `delay` samples behind the writer at 0, going round the ring. A period of
    // 100.2 gives delay 99.7, size 105 and a start at 5.3.
    double r = static_cast<double>(size) - delay;
    for (std::size_t i = 0; i < end; ++i) {
        const auto r0 = static_cast<std::size_t>(r);
        const double f = r - static_cast<double>(r0);
        const std::size_t r1 = r0 + 1 == size ? 0 : r0 + 1;
        const float y = static_cast<float>(line[r0] * (1.0 - f) + line[r1] * f);
        // Averaging neighbouring samples is a gentle low-pass, so the high overtones die first, as
        // on a real string.
        float fb = 0.5f * (y + prev) * 0.996f;  // each pass loses a little: the string decays
        if (i > stop) fb *= 0.985f;             // damped after the note's end
        prev = y;
        line[w] = fb;
        if (++w == size) w = 0;
        r += 1.0;
        if (r >= static_cast<double>(size)) r -= static_cast<double>(size);
        out[at + i] += y * vel;
    }
    return end;
}

// Warm pad: two detuned saws through a soft low-pass, slow in and out.
std::size_t pad(std::vector<float>& out, std::size_t at, double hz, float vel, double gate) {
    const Adsr shape{0.35, 1.5, 0.8, 0.45};
    Envelope env(shape, gate);
    // Four release times bring the level under 2 percent before the voice stops.
    const std::size_t end = std::min(static_cast<std::size_t>((gate + shape.release * 4.0) * kRate), out.size() - at);
    Osc a, b;
    // Starts the second saw part way through its cycle, so the two do not begin in step.
    b.phase = 0.37;
    Svf f;
    f.set(std::min(1600.0, hz * 5.0), 0.6);
    for (std::size_t i = 0; i < end; ++i) {
        // The saws sit 0.35 percent above and below the note; at 220 Hz they beat about 1.5 times
        // a second, which gives the slow movement.
        f.process(a.saw(hz * 1.0035) + b.saw(hz * 0.9965));
        out[at + i] += static_cast<float>(f.low * env.next() * vel * 0.5);
    }
    return end;
}

// Bass: saw and sub sine through a low-pass that opens at each note's attack.
std::size_t bass(std::vector<float>& out, std::size_t at, double hz, float vel, double gate) {
    const Adsr shape{0.004, 0.25, 0.75, 0.06};
    Envelope env(shape, gate);
    const std::size_t end = std::min(static_cast<std::size_t>((gate + shape.release * 6.0) * kRate), out.size() - at);
    Osc o, sub;
    Svf f;
    double open = 900.0 * vel;
    // The decay for 32 samples at once, matching the filter update below; change both numbers
    // together.
    const double kOpen = std::pow(perSample(0.09), 32.0);
    for (std::size_t i = 0; i < end; ++i) {
        if (i % 32 == 0) {
            // The cutoff falls towards twice the note. At 55 Hz and velocity 0.95 it starts at 110
            // + 855 = 965 Hz and settles at 110.
            f.set(hz * 2.0 + open, 0.9);
            open *= kOpen;
        }
        f.process(o.saw(hz));
        const double v = f.low * 0.7 + sub.sine(hz) * 0.55;
        out[at + i] += static_cast<float>(v * env.next() * vel);
    }
    return end;
}

// Lead: a rounded square with a delayed vibrato, like a singer holding a note.
std::size_t lead(std::vector<float>& out, std::size_t at, double hz, float vel, double gate) {
    const Adsr shape{0.012, 0.3, 0.7, 0.12};
    Envelope env(shape, gate);
    const std::size_t end = std::min(static_cast<std::size_t>((gate + shape.release * 6.0) * kRate), out.size() - at);
    Osc o, o2;
    double lfo = 0.0;
    Svf f;
    f.set(std::min(3200.0, hz * 4.0), 0.7);
    for (std::size_t i = 0; i < end; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // No vibrato for the first 0.18 s, then it grows to its full 0.4 percent at 0.43 s, so
        // short notes stay plain.
        const double depth = 0.004 * std::clamp((t - 0.18) / 0.25, 0.0, 1.0);
        lfo += 5.2 / kRate;
        const double h = hz * (1.0 + depth * fastSin(lfo));
        f.process(o.square(h, 0.36) * 0.7 + o2.saw(h * 1.004) * 0.3);
        out[at + i] += static_cast<float>(f.low * env.next() * vel);
    }
    return end;
}

// Bell: a sine with inharmonic partials, struck and left to ring.
std::size_t bell(std::vector<float>& out, std::size_t at, double hz, float vel, double gate) {
    // The gate only sets how long the bell is rendered; nothing damps it when the gate ends.
    const std::size_t end = std::min(static_cast<std::size_t>((gate + 1.6) * kRate), out.size() - at);
    const double turn = 4294967296.0;
    std::uint32_t p1 = 0, p2 = 0, p3 = 0;
    const auto d1 = static_cast<std::uint32_t>(hz / kRate * turn);
    const auto d2 = static_cast<std::uint32_t>(hz * 2.76 / kRate * turn);
    const auto d3 = static_cast<std::uint32_t>(hz * 5.4 / kRate * turn);
    float e1 = vel, e2 = 0.35f * vel, e3 = 0.12f * vel;
    // The higher partials fade much sooner, so the strike is metallic and the ring ends close to a
    // pure sine.
    const auto k1 = static_cast<float>(perSample(0.9)), k2 = static_cast<float>(perSample(0.25)),
               k3 = static_cast<float>(perSample(0.08));
    for (std::size_t i = 0; i < end; ++i) {
        const float a = i < 132 ? static_cast<float>(i) / 132.0f : 1.0f;  // 3 ms
        out[at + i] += (sinTurn(p1) * e1 + sinTurn(p2) * e2 + sinTurn(p3) * e3) * a;
        e1 *= k1;
        e2 *= k2;
        e3 *= k3;
        p1 += d1;
        p2 += d2;
        p3 += d3;
    }
    return end;
}

// Renders one hit of a drum at full level. Noisy drums draw from the tune's random stream, so a
// change in a drum's length shifts the later drums' noise too.
std::vector<float> drumSample(Drum d, Rng& rng) {
    std::vector<float> s;
    auto len = [&](double sec) { s.assign(static_cast<std::size_t>(sec * kRate), 0.0f); };
    switch (d) {
        case Kick: {
            len(0.45);
            double ph = 0.0;
            for (std::size_t i = 0; i < s.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                const double f = 48.0 + 90.0 * std::exp(-t / 0.035);
                // The phase is summed step by step because the pitch falls, from 138 Hz towards
                // 48; computing it from time and current pitch would bend the sweep.
                ph += f / kRate;
                const double body = fastSin(ph) * std::exp(-t / 0.16);
                const double click = rng.bipolar() * std::exp(-t / 0.003) * 0.25;
                s[i] = static_cast<float>(body + click);
            }
            break;
        }
        case Snare: {
            len(0.3);
            Svf f;
            f.set(3200.0, 0.7);
            double ph = 0.0;
            for (std::size_t i = 0; i < s.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                f.process(rng.bipolar());
                ph += 185.0 / kRate;
                s[i] = static_cast<float>(f.band * 1.6 * std::exp(-t / 0.07) + fastSin(ph) * 0.5 * std::exp(-t / 0.05));
            }
            break;
        }
        case Clap: {
            len(0.35);
            Svf f;
            f.set(1400.0, 1.2);
            for (std::size_t i = 0; i < s.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                // Three quick slaps, then the room.
                double e = std::exp(-t / 0.09) * 0.6;
                // The slaps start 11 ms apart and each dies in about 6 ms, so they are heard as
                // separate peaks over the longer tail.
                for (double o : {0.0, 0.011, 0.022})
                    if (t >= o) e += std::exp(-(t - o) / 0.006);
                f.process(rng.bipolar());
                s[i] = static_cast<float>(f.band * e * 1.5);
            }
            break;
        }
        case HatClosed:
        case HatOpen: {
            len(d == HatClosed ? 0.08 : 0.4);
            const double decay = d == HatClosed ? 0.018 : 0.12;
            Svf f;
            f.set(8000.0, 0.8);
            for (std::size_t i = 0; i < s.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                f.process(rng.bipolar());
                s[i] = static_cast<float>(f.high * std::exp(-t / decay));
            }
            break;
        }
        case Shaker: {
            len(0.12);
            Svf f;
            f.set(6000.0, 0.6);
            for (std::size_t i = 0; i < s.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                f.process(rng.bipolar());
                // The 12 ms rise keeps the shaker soft, where the hats start at full level.
                const double e = std::min(1.0, t / 0.012) * std::exp(-t / 0.035);
                s[i] = static_cast<float>(f.band * e);
            }
            break;
        }
        case Rim: {
            len(0.08);
            double p1 = 0.0, p2 = 0.0;
            for (std::size_t i = 0; i < s.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                p1 += 820.0 / kRate;
                p2 += 1690.0 / kRate;
                s[i] = static_cast<float>((fastSin(p1) * 0.7 + fastSin(p2) * 0.4) * std::exp(-t / 0.012));
            }
            break;
        }
        case DrumCount:
            break;
    }
    // Only the end is faded: the sample stops short of true silence, while a fade at the start
    // would blunt the strike.
    synth::fadeEdges(s, 0, 64);
    return s;
}

// ---- the tunes --------------------------------------------------------------

// Menu: an easy-going F major loop for browsing the garage.
Tune menuTune() {
    Tune t;
    t.bpm = 92.0;
    t.bars = 16;
    t.seed = 11;
    // One chord a bar, so the names must add up to t.bars: four groups of four here.
    const std::string prog =
        "Fmaj7 Dm7 Bbmaj7 C | Fmaj7 Am7 Bbmaj7 C | Dm7 Am7 Bbmaj7 Fmaj7 | Gm7 Am7 Bbmaj7 C";
    Part keys{Inst::EPiano, 0.30f, 0.25f, 0.0f, {}};
    chords(keys, 0.0, prog, "X - - x - - - - X - - x - - - .", 53, 72, 0.7f);
    Part bassP{Inst::Bass, 0.42f, 0.02f, 0.0f, {}};
    bassLine(bassP, 0.0, prog, "R - - . . . 5 . R - - . 8 . 5 .", 36);
    Part tune{Inst::Bell, 0.20f, 0.35f, 0.25f, {}};
    const double s = 0.5;  // eighth notes
    melody(tune, 0.0, s,
           "A4 - - - C5 - D5 - | F5 - - - E5 - D5 - | D5 - - - C5 - A4 - | G4 - - - - - . . |"
           "A4 - - - C5 - D5 - | E5 - - - G5 - E5 - | F5 - - - D5 - C5 - | C5 - - - - - . . |"
           ". . A5 - G5 - F5 - | E5 - - - C5 - - - | . . D5 - E5 - F5 - | A5 - - - G5 - E5 - |"
           "F5 - - - D5 - Bb4 - | C5 - - - E5 - C5 - | D5 - - - F5 - E5 - | G5 - - - - - E5 - ",
           0.75f);
    Part strum{Inst::Pluck, 0.16f, 0.3f, 0.0f, {}};
    // Enters at beat 32, half way through, and repeats the second half of the progression above.
    // The two have to be changed together.
    arpeggio(strum, 32.0, "Dm7 Am7 Bbmaj7 Fmaj7 Gm7 Am7 Bbmaj7 C", "1 . 2 . 3 . 4 . 3 . 2 . 3 . 4 .", 57, 76, 0.6f);
    // Parts render in this order from one random stream, so reordering them changes the small
    // timing and velocity variations.
    t.parts = {keys, bassP, tune, strum};
    drums(t, 0.0, 16, Kick, "x . . . . . . . . . x . . . . .");
    drums(t, 0.0, 16, Rim, ". . . . x . . . . . . . x . . o");
    drums(t, 0.0, 16, Shaker, "o . x . o . x . o . x . o . x o");
    t.drumGain = {0.55f, 0.0f, 0.0f, 0.0f, 0.0f, 0.10f, 0.16f};
    return t;
}

// Run 1: a driving A minor groove, four on the floor.
Tune runTune1() {
    Tune t;
    t.bpm = 124.0;
    t.bars = 24;
    t.seed = 23;
    const std::string a = "Am F C G | Am F C G";
    const std::string c = "Dm Am F G | Dm Am F E";
    // Three sections of eight bars make the 24. The melody below is placed by beat, 32 to a
    // section.
    const std::string prog = a + " | " + a + " | " + c;
    Part padP{Inst::Pad, 0.16f, 0.35f, 0.0f, {}};
    // One strike and fifteen holds: 16 quarter-beat steps, a chord lasting the full bar.
    chords(padP, 0.0, prog, "X - - - - - - - - - - - - - - -", 55, 74, 0.7f);
    Part bassP{Inst::Bass, 0.40f, 0.0f, 0.0f, {}};
    bassLine(bassP, 0.0, prog, "R . R . R . 8 . R . R . R . 8 R", 33);
    Part arp{Inst::Pluck, 0.17f, 0.25f, 0.2f, {}};
    arpeggio(arp, 0.0, prog, "1 2 3 4 2 3 4 5 3 4 5 4 3 2 3 2", 57, 72, 0.6f);
    Part hook{Inst::Lead, 0.19f, 0.3f, 0.3f, {}};
    const double s = 0.5;
    const std::string hookA =
        "A4 - C5 - E5 - D5 C5 | C5 - - - A4 - - - | G4 - C5 - E5 - G5 - | F5 - E5 - D5 - - - |"
        "A4 - C5 - E5 - A5 - | G5 - F5 - E5 - C5 - | D5 - E5 - G5 - E5 - | D5 - - - B4 - - - ";
    const std::string hookC =
        "F5 - - - E5 - D5 - | E5 - - - C5 - A4 - | C5 - - - A4 - C5 - | D5 - - - - - B4 - |"
        "F5 - A5 - G5 - F5 - | E5 - - - C5 - E5 - | F5 - E5 - D5 - C5 - | B4 - - - G#4 - - - ";
    // The hook waits out the first eight bars, then its second text starts at beat 64 together
    // with the new chords.
    melody(hook, 32.0, s, hookA, 0.8f);
    melody(hook, 64.0, s, hookC, 0.8f);
    t.parts = {padP, bassP, arp, hook};
    drums(t, 0.0, 24, Kick, "X . . . x . . . X . . . x . . .");
    drums(t, 0.0, 24, Clap, ". . . . X . . . . . . . X . . .");
    drums(t, 0.0, 24, HatClosed, ". . x . . . x . . . x . . . x o");
    // Beat 28 is the eighth bar, so the open hats lead into the hook's entry at 32.
    drums(t, 28.0, 1, HatOpen, ". . x . . . x . . . x . . . x .");
    // The sixteenth bar: a roll building up to the change of chords at beat 64.
    drums(t, 60.0, 1, Snare, ". . . . . . . . x . x . X x X X");
    t.drumGain = {0.7f, 0.35f, 0.32f, 0.11f, 0.08f, 0.0f, 0.0f};
    return t;
}

// Run 2: a bright D major pop groove with off-beat keys.
Tune runTune2() {
    Tune t;
    t.bpm = 128.0;
    t.bars = 24;
    t.seed = 37;
    const std::string a = "D A Bm G | D A Bm G";
    const std::string b = "G A F#m Bm | G A D A";
    const std::string prog = a + " | " + a + " | " + b;
    Part keys{Inst::EPiano, 0.22f, 0.2f, 0.0f, {}};
    // Strikes fall half way between the beats, with one more on the last sixteenth. With no holds,
    // each is a quarter beat long.
    chords(keys, 0.0, prog, ". . x . . . x . . . x . . . x x", 57, 74, 0.65f);
    Part padP{Inst::Pad, 0.10f, 0.35f, 0.0f, {}};
    chords(padP, 0.0, prog, "X - - - - - - - - - - - - - - -", 50, 69, 0.6f);
    Part bassP{Inst::Bass, 0.40f, 0.0f, 0.0f, {}};
    bassLine(bassP, 0.0, prog, "R . . R . . 8 . R . . 5 . R 8 .", 38);
    Part hook{Inst::Lead, 0.18f, 0.3f, 0.3f, {}};
    const double s = 0.5;
    const std::string hookA =
        "F#5 - - E5 - D5 - . | E5 - - - C#5 - A4 - | D5 - - C#5 - B4 - . | D5 - - - E5 - - - |"
        "F#5 - - E5 - D5 - A5 | - - - - E5 - C#5 - | D5 - E5 - F#5 - D5 - | B4 - - - A4 - - - ";
    const std::string hookB =
        "B4 - D5 - G5 - F#5 - | E5 - - - C#5 - E5 - | F#5 - - - C#5 - A4 - | B4 - - - D5 - F#5 - |"
        "G5 - F#5 - E5 - D5 - | E5 - - - A5 - - - | F#5 - - - D5 - - - | E5 - - - C#5 - - - ";
    // The A5 that ends a bar of this text is held by the dashes opening the next, 2.5 beats in
    // all. That works because melody, unlike chords and bassLine, keeps its open note across bars.
    melody(hook, 32.0, s, hookA, 0.8f);
    melody(hook, 64.0, s, hookB, 0.8f);
    Part sparkle{Inst::Bell, 0.07f, 0.4f, 0.3f, {}};
    // Takes just the last section's chords, so it has to start where that section does.
    arpeggio(sparkle, 64.0, b, "3 . . . . . 2 . . . 3 . . . . .", 69, 86, 0.5f);
    t.parts = {keys, padP, bassP, hook, sparkle};
    drums(t, 0.0, 24, Kick, "X . . x . . x . . . X . . . . .");
    drums(t, 0.0, 24, Snare, ". . . . X . . . . . . . X . . o");
    drums(t, 0.0, 24, HatClosed, "x o x o x o x o x o x o x o x o");
    drums(t, 28.0, 1, HatOpen, ". . x . . . x . . . x . . . x .");
    // Added on top of the backbeat of the same bar; where both have a hit, the two samples sum and
    // land harder.
    drums(t, 60.0, 1, Snare, ". . . . . . . . x . x . X x X X");
    t.drumGain = {0.7f, 0.36f, 0.0f, 0.09f, 0.08f, 0.0f, 0.0f};
    return t;
}

// Any name other than the first two gives run 2, so isTune is the place to find out whether a name
// is a tune.
Tune tuneNamed(const std::string& name) {
    if (name == "music_menu") return menuTune();
    if (name == "music_run_1") return runTune1();
    return runTune2();
}

// Renders a tune a slice at a time, so a frame never waits for a whole one:
// the stages run in the order a single pass would run them, with the same
// random draws, so slices give the very samples one call gives.
class TuneRender {
public:
    // The seed is read from t_, since t has been moved from. t_ must stay declared before rng_, as
    // members are built in declaration order. The multiplier spreads small seeds over the 32 bits.
    explicit TuneRender(Tune t) : t_(std::move(t)), rng_(static_cast<std::uint32_t>(t_.seed) * 2654435761u) {
        loop_ = t_.loopFrames();
        total_ = loop_ + static_cast<std::size_t>(5.0 * kRate);  // room for the tails
        dark_.setCutoff(2800.0);
        // Takes out any constant offset and rumble too low to hear, which would only use up
        // headroom.
        dcBlock_.setCutoff(25.0);
    }

    // Works until `due` (or to the end); true once the tune is done.
    template <class Due>
    bool run(Due&& due) {
        while (stage_ != Stage::Done) {
            // Works before asking about time, so even a budget of zero makes progress and repeated
            // calls finish.
            step();
            if (due()) break;
        }
        return stage_ == Stage::Done;
    }
    // Filled only by finish(), so call it after run() has returned true, and once, because the
    // samples are moved out.
    std::vector<float> take() { return std::move(out_); }

private:
    enum class Stage { Start, Parts, Drums, Echo, Mix, Finish, Done };
    // Affects only how often the clock is checked: filters and positions carry over between
    // chunks, so the samples do not depend on it.
    static constexpr std::size_t kChunk = 1 << 15;  // samples per slice of the long passes

    // Does one unit of work: one note, one part's mix, all the drums, one chunk or the final pass.
    // A slice can overrun its time by the longest of these.
    void step() {
        const double spb = t_.beatSeconds();
        switch (stage_) {
            case Stage::Start:
                dry_.assign(total_, 0.0f);
                send_.assign(total_, 0.0f);
                echo_.assign(total_, 0.0f);
                bus_.assign(total_, 0.0f);
                // The Parts stage indexes the list straight away, so an empty one has to skip it.
                stage_ = t_.parts.empty() ? Stage::Drums : Stage::Parts;
                return;
            case Stage::Parts: {
                const Part& part = t_.parts[part_];
                if (note_ < part.notes.size()) {
                    playNote(part, part.notes[note_++], spb);
                    return;
                }
                // Reached once the part's notes are all in the bus: they go to the dry mix and the
                // sends in a step of their own.
                for (std::size_t i = 0; i < total_; ++i) {
                    const float v = bus_[i] * part.gain;
                    dry_[i] += v;
                    send_[i] += v * part.reverb;
                    echo_[i] += v * part.echo;
                }
                // The bus is shared by the parts, so without this the next part would play this
                // one again.
                std::fill(bus_.begin(), bus_.end(), 0.0f);
                note_ = 0;
                if (++part_ == t_.parts.size()) stage_ = Stage::Drums;
                return;
            }
            case Stage::Drums:
                drums(spb);
                // Three quarters of a beat: at 92 bpm, about 0.49 s.
                delay_ = static_cast<std::size_t>(0.75 * spb * kRate);
                // Starting one delay in keeps `at_ - delay_` from going below zero.
                at_ = delay_;
                stage_ = Stage::Echo;
                return;
            case Stage::Echo: {
                // Dotted-eighth echo, darkened on each repeat, feeding the room too.
                const std::size_t end = std::min(total_, at_ + kChunk);
                // Reads samples that already hold earlier repeats, so one pass gives the whole
                // series, each about 0.38 of the one before. It has to run from start to end.
                for (; at_ < end; ++at_) echo_[at_] += static_cast<float>(dark_.lowpass(echo_[at_ - delay_])) * 0.38f;
                if (at_ >= total_) {
                    at_ = 0;
                    mixed_.resize(total_);
                    stage_ = Stage::Mix;
                }
                return;
            }
            case Stage::Mix: {
                const std::size_t end = std::min(total_, at_ + kChunk);
                for (; at_ < end; ++at_) {
                    const float wet = room_.process(send_[at_] + echo_[at_] * 0.3f);
                    const float x = dry_[at_] + echo_[at_] * 0.5f + wet * 0.9f;
                    mixed_[at_] = static_cast<float>(dcBlock_.highpass(x));
                }
                if (at_ >= total_) stage_ = Stage::Finish;
                return;
            }
            case Stage::Finish:
                finish();
                stage_ = Stage::Done;
                return;
            case Stage::Done:
                return;
        }
    }

    void playNote(const Part& part, const Note& n, double spb) {
        // A few milliseconds of looseness keeps the sequencer from sounding mechanical.
        const double jitter = (rng_.uniform() - 0.5) * 0.006;
        // The shift is at most 3 ms either way. Without the floor, a note on beat 0 could get a
        // negative start, which does not convert to an unsigned index.
        const double startSec = std::max(0.0, n.beat * spb + jitter);
        const auto at = static_cast<std::size_t>(startSec * kRate);
        // Also what makes `out.size() - at` valid in each instrument.
        if (at >= total_) return;
        const double hz = midiToHz(n.midi);
        const double gate = n.beats * spb;
        // Drawn after the timing and before any string noise; the order of the draws is part of
        // the sound.
        const float vel = n.vel * (0.94f + 0.06f * rng_.uniform());
        switch (part.inst) {
            case Inst::EPiano: epiano(bus_, at, hz, vel, gate); break;
            case Inst::Pluck: pluck(bus_, at, hz, vel, gate, rng_); break;
            case Inst::Pad: pad(bus_, at, hz, vel, gate); break;
            case Inst::Bass: bass(bus_, at, hz, vel, gate); break;
            case Inst::Lead: lead(bus_, at, hz, vel, gate); break;
            case Inst::Bell: bell(bus_, at, hz, vel, gate); break;
        }
    }

    void drums(double spb) {
        std::array<std::vector<float>, DrumCount> kit;
        // The whole kit is made even if a tune uses two drums, so adding or removing hits does not
        // change the noise of the others.
        for (int d = 0; d < DrumCount; ++d) kit[static_cast<std::size_t>(d)] = drumSample(static_cast<Drum>(d), rng_);
        for (const auto& h : t_.hits) {
            const float g = t_.drumGain[static_cast<std::size_t>(h.drum)] * h.vel;
            if (g <= 0.0f) continue;
            const auto at = static_cast<std::size_t>(h.beat * spb * kRate);
            const auto& smp = kit[static_cast<std::size_t>(h.drum)];
            // Snare, clap and rim get five times more room than the kick, hats and shaker, which
            // stay tight.
            const float toRoom = (h.drum == Snare || h.drum == Clap || h.drum == Rim) ? 0.25f : 0.05f;
            for (std::size_t i = 0; i < smp.size() && at + i < total_; ++i) {
                dry_[at + i] += smp[i] * g;
                send_[at + i] += smp[i] * g * toRoom;
            }
        }
    }

    void finish() {
        // Fold the tail over the start: the end of the loop rings into its beginning.
        out_.assign(mixed_.begin(), mixed_.begin() + static_cast<std::ptrdiff_t>(loop_));
        // Sample loop_ + 10 is added to sample 10. The remainder also covers a loop shorter than
        // the tail, which would wrap more than once.
        for (std::size_t i = loop_; i < total_; ++i) out_[i % loop_] += mixed_[i];
        // Brings each tune to the same peak first, so the soft clipping below works equally hard
        // on all of them.
        normalize(out_, 1.0f);
        for (float& v : out_) v = softClip(v * 1.1f) / std::tanh(1.1f);
        normalize(out_, 0.85f);
        // Swapping with an empty vector gives the memory back, where clear() would keep it. Only
        // the finished loop stays.
        for (auto* v : {&dry_, &send_, &echo_, &bus_, &mixed_}) std::vector<float>().swap(*v);
    }

    Tune t_;
    Rng rng_;
    Stage stage_ = Stage::Start;
    std::size_t loop_ = 0, total_ = 0;
    std::size_t part_ = 0, note_ = 0;
    // at_ is shared by the echo and mix passes, so the first resets it before handing over.
    std::size_t delay_ = 0, at_ = 0;
    // dry_ is heard directly, send_ feeds the room, echo_ holds the repeats, bus_ one part before
    // its gain. mixed_ is the full length with the tail, out_ the folded loop.
    std::vector<float> dry_, send_, echo_, bus_, mixed_, out_;
    OnePole dark_;
    Reverb room_{0.82, 0.35};
    OnePole dcBlock_;
};

}  // namespace

// Keep these names in step with tuneNamed, which accepts anything.
bool isTune(const std::string& name) {
    return name == "music_menu" || name == "music_run_1" || name == "music_run_2";
}

// Builds the score but renders no audio, so it costs little beside making the tune.
std::size_t tuneFrames(const std::string& name) { return tuneNamed(name).loopFrames(); }

// Bump when an instrument, the drums or the mix change how a score sounds:
// kept tunes made by the old code are then made again.
constexpr std::uint64_t kSynthVersion = 1;

// Hashes what the renderer reads, so an edit to a score gives a new number. A new field in Note,
// Part, Hit or Tune that affects the sound has to be mixed in here too.
std::uint64_t tuneFingerprint(const std::string& name) {
    const Tune t = tuneNamed(name);
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](double v) {
        std::uint64_t bits;
        // Takes the exact bits, so even the smallest change of a value counts.
        std::memcpy(&bits, &v, sizeof bits);
        // The multiply after each xor makes order matter: swapping two notes changes the result.
        // Overflow simply wraps.
        h = (h ^ bits) * 1099511628211ull;
    };
    mix(static_cast<double>(kSynthVersion));
    mix(static_cast<double>(kRate));
    mix(t.bpm);
    mix(t.bars);
    mix(t.seed);
    for (const auto& p : t.parts) {
        mix(static_cast<double>(p.inst));
        mix(p.gain);
        mix(p.reverb);
        mix(p.echo);
        for (const auto& n : p.notes) {
            mix(n.beat);
            mix(n.beats);
            mix(n.midi);
            mix(n.vel);
        }
    }
    for (const auto& hit : t.hits) {
        mix(hit.beat);
        mix(hit.drum);
        mix(hit.vel);
    }
    for (float g : t.drumGain) mix(g);
    return h;
}

std::vector<float> makeTune(const std::string& name) {
    TuneRender r(tuneNamed(name));
    // Never due, so one call runs through to the end.
    r.run([] { return false; });
    return r.take();
}

// A named type deriving from the renderer, so TuneSlices can hold it by pointer while the renderer
// stays private to this source.
struct TuneSlices::Job : TuneRender {
    using TuneRender::TuneRender;
};

TuneSlices::TuneSlices(const std::string& name) : job_(std::make_unique<Job>(tuneNamed(name))) {}
// Defined here, where Job is complete, because unique_ptr needs the full type to delete it.
TuneSlices::~TuneSlices() = default;

bool TuneSlices::run(double seconds) {
    if (done_) return true;
    // The steady clock does not jump when the system time is set, so a slice cannot suddenly
    // stretch or end.
    const auto due = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    done_ = job_->run([&] { return std::chrono::steady_clock::now() >= due; });
    return done_;
}

// Valid once run() has returned true, and a single time.
std::vector<float> TuneSlices::take() { return job_->take(); }

}  // namespace scene::sounds::detail
