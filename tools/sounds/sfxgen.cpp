// sfxgen: synthesises the game's sound effects as dry 32-bit float WAV files, one per clip.
// Every clip is a recipe of layered voices (tones, bells, plucks, FM), envelopes and
// filtered noise. build-sounds.sh adds room, trims, fades, normalises and writes the 16-bit
// clips to assets/sounds/. Deterministic: the same source always gives the same samples.
//
// Usage: sfxgen OUTDIR            write every clip
//        sfxgen --list            print the clip names, one a line

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr double kRate = 44100.0;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A mono run of samples; times and lengths are in seconds.
struct Buffer
{
    std::vector<float> s;

    explicit Buffer(double seconds) : s(static_cast<size_t>(seconds * kRate + 0.5), 0.0f) {}

    // Adds `other` starting at `at`; the buffer grows when `other` runs past its end.
    void Mix(const Buffer& other, double at, double gain = 1.0)
    {
        const size_t start = static_cast<size_t>(at * kRate + 0.5);
        if (start + other.s.size() > s.size())
            s.resize(start + other.s.size(), 0.0f);
        for (size_t i = 0; i < other.s.size(); ++i)
            s[start + i] += static_cast<float>(other.s[i] * gain);
    }
};

// Deterministic white noise in -1 .. 1 (xorshift).
class Noise
{
  public:
    explicit Noise(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}

    double Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return static_cast<double>(m_state >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0;
    }

  private:
    uint64_t m_state;
};

using Curve = std::function<double(double)>;

Curve Const(double v)
{
    return [v](double) { return v; };
}

// Exponential glide from a to b over `time` seconds (after `delay`), then b.
Curve Glide(double a, double b, double time, double delay = 0.0)
{
    return [=](double t)
    {
        const double x = std::clamp((t - delay) / time, 0.0, 1.0);
        return a * std::pow(b / a, x);
    };
}

// Amplitude envelope: smooth rise, exponential fall towards a sustain level, and a smooth
// release at the end of the note, so no voice starts or stops with a click.
struct Env
{
    double attack = 0.003;
    double decay = 0.25; // time constant of the fall after the attack; 0 holds full level
    double sustain = 0.0;
    double release = 0.01;

    double At(double t, double length) const
    {
        if (t < 0.0 || t >= length)
            return 0.0;
        double a = 1.0;
        if (t < attack)
        {
            const double x = std::sin(0.5 * kPi * t / attack);
            a = x * x;
        }
        else if (decay > 0.0)
            a = sustain + (1.0 - sustain) * std::exp(-(t - attack) / decay);
        const double left = length - t;
        if (left < release)
        {
            const double x = std::sin(0.5 * kPi * left / release);
            a *= x * x;
        }
        return a;
    }
};

enum class Wave
{
    Sine,
    Triangle,
    Saw,
    Square
};

// Band-limiting correction for the steps of saw and square waves.
double PolyBlep(double phase, double dt)
{
    if (phase < dt)
    {
        const double x = phase / dt;
        return x + x - x * x - 1.0;
    }
    if (phase > 1.0 - dt)
    {
        const double x = (phase - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

struct Tone
{
    Wave wave = Wave::Sine;
    Curve freq = Const(440.0);
    double gain = 1.0;
    Env env;
    double vibratoRate = 0.0;  // Hz
    double vibratoDepth = 0.0; // semitones
    double vibratoDelay = 0.0; // seconds before the vibrato fades in
    double phase = 0.0;        // start phase in cycles
};

Buffer Render(const Tone& tone, double length)
{
    Buffer b(length);
    double phase = tone.phase;
    for (size_t i = 0; i < b.s.size(); ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        double f = tone.freq(t);
        if (tone.vibratoDepth > 0.0)
        {
            const double in = std::clamp((t - tone.vibratoDelay) / 0.12, 0.0, 1.0);
            f *= std::pow(2.0, tone.vibratoDepth * in * std::sin(kTwoPi * tone.vibratoRate * t) / 12.0);
        }
        const double dt = std::min(f / kRate, 0.49);
        double v = 0.0;
        switch (tone.wave)
        {
        case Wave::Sine:
            v = std::sin(kTwoPi * phase);
            break;
        case Wave::Triangle:
            v = 4.0 * std::fabs(phase - 0.5) - 1.0;
            break;
        case Wave::Saw:
            v = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
            break;
        case Wave::Square:
            v = (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
            break;
        }
        b.s[i] = static_cast<float>(v * tone.gain * tone.env.At(t, length));
        phase += dt;
        phase -= std::floor(phase);
    }
    return b;
}

enum class Pass
{
    Low,
    Band,
    High
};

// Zero-delay-feedback state-variable filter; stays stable while its cutoff moves.
// The band output is scaled to unit gain at the centre.
void Filter(Buffer& b, Pass pass, const Curve& cutoff, double q)
{
    const double k = 1.0 / q;
    double ic1 = 0.0, ic2 = 0.0;
    for (size_t i = 0; i < b.s.size(); ++i)
    {
        const double fc = std::clamp(cutoff(static_cast<double>(i) / kRate), 20.0, 0.45 * kRate);
        const double g = std::tan(kPi * fc / kRate);
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v0 = b.s[i];
        const double v3 = v0 - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        double out = v2;
        if (pass == Pass::Band)
            out = v1 * k;
        else if (pass == Pass::High)
            out = v0 - k * v1 - v2;
        b.s[i] = static_cast<float>(out);
    }
}

struct NoiseBurst
{
    Pass pass = Pass::Band;
    Curve cutoff = Const(2000.0);
    double q = 1.0;
    double gain = 1.0;
    Env env;
    uint64_t seed = 1;
};

Buffer Render(const NoiseBurst& n, double length)
{
    Buffer b(length);
    Noise rng(n.seed);
    for (float& v : b.s)
        v = static_cast<float>(rng.Next());
    Filter(b, n.pass, n.cutoff, n.q);
    for (size_t i = 0; i < b.s.size(); ++i)
        b.s[i] = static_cast<float>(b.s[i] * n.gain * n.env.At(static_cast<double>(i) / kRate, length));
    return b;
}

// One partial of a struck voice: frequency ratio, level, and decay relative to the voice's.
struct Partial
{
    double ratio, amp, decay;
};

// Glass-like chime: near-harmonic low partials, a slow beating twin of the fundamental and a
// few inharmonic upper partials that die first.
const std::vector<Partial> kChime = {
    {1.0, 1.0, 1.0},    {1.0027, 0.35, 0.8}, {2.0, 0.32, 0.55}, {3.0, 0.12, 0.35},
    {4.17, 0.09, 0.22}, {5.43, 0.05, 0.15},  {6.79, 0.03, 0.1},
};

// Small metallic ring (a blade): strongly inharmonic, short.
const std::vector<Partial> kRing = {
    {1.0, 1.0, 1.0}, {1.47, 0.7, 0.8}, {1.98, 0.5, 0.6}, {2.5, 0.3, 0.45}, {3.1, 0.2, 0.3},
};

// Wooden knock: a body and two quickly damped modes.
const std::vector<Partial> kWood = {
    {1.0, 1.0, 1.0},
    {2.57, 0.4, 0.45},
    {4.1, 0.15, 0.25},
};

// A struck voice rings until its slowest partial is about 50 dB down.
Buffer Struck(double freq, double decay, const std::vector<Partial>& partials, double attack = 0.0015)
{
    double slowest = 0.0;
    for (const Partial& p : partials)
        slowest = std::max(slowest, p.decay);
    const double length = attack + 5.8 * decay * slowest + 0.02;
    Buffer b(length);
    for (const Partial& p : partials)
    {
        const double f = freq * p.ratio;
        if (f > 0.45 * kRate)
            continue;
        Tone t;
        t.freq = Const(f);
        t.gain = p.amp;
        t.env = {.attack = attack, .decay = decay * p.decay, .sustain = 0.0, .release = 0.02};
        b.Mix(Render(t, length), 0.0);
    }
    return b;
}

// Two-operator FM voice; the modulation index follows its own curve.
struct Fm
{
    Curve freq = Const(440.0);
    double ratio = 1.0;
    Curve index = Const(1.0);
    double gain = 1.0;
    Env env;
};

Buffer Render(const Fm& fm, double length)
{
    Buffer b(length);
    double pc = 0.0, pm = 0.0;
    for (size_t i = 0; i < b.s.size(); ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double f = fm.freq(t);
        const double v = std::sin(kTwoPi * pc + fm.index(t) * std::sin(kTwoPi * pm));
        b.s[i] = static_cast<float>(v * fm.gain * fm.env.At(t, length));
        pc += f / kRate;
        pm += f * fm.ratio / kRate;
        pc -= std::floor(pc);
        pm -= std::floor(pm);
    }
    return b;
}

// Plucked string (Karplus-Strong with a fractional delay); `brightness` is the cutoff of the
// excitation noise in Hz, `damping` the loss per round trip.
Buffer Pluck(double freq, double length, double brightness, double damping, uint64_t seed)
{
    Buffer b(length);
    const double delay = kRate / freq - 0.5; // the averaging filter adds half a sample
    Buffer excite(delay / kRate + 0.002);
    Noise rng(seed);
    for (float& v : excite.s)
        v = static_cast<float>(rng.Next());
    Filter(excite, Pass::Low, Const(brightness), 0.7);
    const auto at = [&](double pos)
    {
        if (pos < 0.0)
            return 0.0;
        const size_t i = static_cast<size_t>(pos);
        const double frac = pos - static_cast<double>(i);
        const double a = b.s[i];
        const double c = i + 1 < b.s.size() ? b.s[i + 1] : 0.0;
        return a + (c - a) * frac;
    };
    for (size_t n = 0; n < b.s.size(); ++n)
    {
        double v = n < excite.s.size() ? excite.s[n] : 0.0;
        const double back = static_cast<double>(n) - delay;
        if (back >= 1.0)
            v += damping * 0.5 * (at(back) + at(back - 1.0));
        b.s[n] = static_cast<float>(v);
    }
    const Env env{.attack = 0.001, .decay = 0.0, .sustain = 1.0, .release = 0.03};
    for (size_t i = 0; i < b.s.size(); ++i)
        b.s[i] = static_cast<float>(b.s[i] * env.At(static_cast<double>(i) / kRate, length));
    return b;
}

// Two slightly detuned saws through a lowpass that opens with the note: a soft brass voice.
Buffer Brass(double freq, double length, double gain, double bright, uint64_t seed, double release = 0.07)
{
    Buffer b(length);
    const Env amp{.attack = 0.02, .decay = 0.18, .sustain = 0.75, .release = release};
    for (double cents : {-7.0, 6.0})
    {
        Tone t;
        t.wave = Wave::Saw;
        t.freq = Const(freq * std::pow(2.0, cents / 1200.0));
        t.gain = 0.5;
        t.env = amp;
        t.vibratoRate = 5.5;
        t.vibratoDepth = 0.08;
        t.vibratoDelay = 0.2;
        t.phase = static_cast<double>(seed % 7) / 7.0;
        b.Mix(Render(t, length), 0.0);
    }
    const double top = freq * bright;
    Filter(
        b, Pass::Low,
        [=](double t)
        {
            const double open = t < 0.03 ? t / 0.03 : std::exp(-(t - 0.03) / 0.25) * 0.6 + 0.4;
            return freq * 1.2 + (top - freq * 1.2) * open;
        },
        0.9);
    for (float& v : b.s)
        v = static_cast<float>(v * gain);
    return b;
}

// A short sparkle: a few very high chime glints at pseudo-random times in [from, to).
void Sparkle(Buffer& out, double from, double to, int count, double gain, uint64_t seed)
{
    Noise rng(seed);
    const double notes[] = {96, 98, 100, 103, 105, 108}; // pentatonic, around C7 .. C8
    for (int i = 0; i < count; ++i)
    {
        const double at = from + (to - from) * (0.5 + 0.5 * rng.Next());
        const double note = notes[static_cast<size_t>((rng.Next() * 0.5 + 0.5) * 5.999)];
        out.Mix(Struck(Midi(note), 0.09, kChime), at, gain * (0.6 + 0.4 * std::fabs(rng.Next())));
    }
}

// ---------------------------------------------------------------------------------------------
// The recipes.

Buffer Slice()
{
    Buffer out(0.42);
    // The swish: band noise whose centre sweeps up and falls back as the blade passes.
    NoiseBurst swish{.pass = Pass::Band,
                     .cutoff = [](double t)
                     { return t < 0.11 ? 600.0 * std::pow(7.5, t / 0.11) : 4500.0 * std::pow(0.55, (t - 0.11) / 0.2); },
                     .q = 1.4,
                     .gain = 1.0,
                     .env = {.attack = 0.085, .decay = 0.07, .sustain = 0.0, .release = 0.06},
                     .seed = 11};
    out.Mix(Render(swish, 0.34), 0.0);
    NoiseBurst air{.pass = Pass::High,
                   .cutoff = Const(6500.0),
                   .q = 0.7,
                   .gain = 0.25,
                   .env = {.attack = 0.07, .decay = 0.045, .sustain = 0.0, .release = 0.04},
                   .seed = 12};
    out.Mix(Render(air, 0.25), 0.03);
    // A faint ring of the blade at the moment it bites.
    out.Mix(Struck(3150.0, 0.05, kRing), 0.085, 0.06);
    // A soft body thump under it.
    Tone body{.wave = Wave::Sine,
              .freq = Glide(260.0, 110.0, 0.08),
              .gain = 0.25,
              .env = {.attack = 0.004, .decay = 0.035, .sustain = 0.0, .release = 0.02}};
    out.Mix(Render(body, 0.15), 0.08);
    return out;
}

Buffer NotSlice()
{
    Buffer out(0.42);
    NoiseBurst whuff{.pass = Pass::Band,
                     .cutoff = Glide(520.0, 220.0, 0.25),
                     .q = 0.8,
                     .gain = 1.0,
                     .env = {.attack = 0.05, .decay = 0.08, .sustain = 0.0, .release = 0.05},
                     .seed = 21};
    out.Mix(Render(whuff, 0.36), 0.0);
    Tone thud{.wave = Wave::Sine,
              .freq = Glide(130.0, 62.0, 0.12),
              .gain = 0.8,
              .env = {.attack = 0.004, .decay = 0.07, .sustain = 0.0, .release = 0.03}};
    out.Mix(Render(thud, 0.3), 0.03);
    Filter(out, Pass::Low, Const(1400.0), 0.7);
    return out;
}

// A chime arpeggio: notes (MIDI) struck `step` seconds apart.
void Arpeggio(Buffer& out, double at, std::initializer_list<double> notes, double step, double decay, double gain)
{
    double t = at;
    for (double n : notes)
    {
        out.Mix(Struck(Midi(n), decay, kChime), t, gain);
        t += step;
    }
}

Buffer SliceSuccess()
{
    Buffer out(1.0);
    Arpeggio(out, 0.0, {79, 84, 88}, 0.075, 0.26, 0.45); // G5 C6 E6
    // A warm bed under the chimes.
    for (double n : {72.0, 76.0})
    {
        Tone pad{.wave = Wave::Triangle,
                 .freq = Const(Midi(n)),
                 .gain = 0.12,
                 .env = {.attack = 0.03, .decay = 0.3, .sustain = 0.0, .release = 0.1}};
        out.Mix(Render(pad, 0.8), 0.15);
    }
    return out;
}

Buffer PerfectCut()
{
    Buffer out(1.7);
    // Three quick pickups, then the held chord.
    const double pick[] = {67, 72, 76}; // G4 C5 E5
    for (int i = 0; i < 3; ++i)
        out.Mix(Brass(Midi(pick[i]), 0.13, 0.5, 6.0, static_cast<uint64_t>(i)), 0.1 * i);
    for (double n : {67.0, 72.0, 76.0, 79.0, 84.0})
        out.Mix(Brass(Midi(n), 1.15, 0.32, 7.0, static_cast<uint64_t>(n), 0.3), 0.3);
    // Bright bells doubling the top and a shimmer of glints.
    Arpeggio(out, 0.3, {91, 96}, 0.06, 0.35, 0.25); // G6 C7
    Sparkle(out, 0.35, 1.2, 9, 0.12, 41);
    NoiseBurst shimmer{.pass = Pass::High,
                       .cutoff = Const(7000.0),
                       .q = 0.7,
                       .gain = 0.06,
                       .env = {.attack = 0.005, .decay = 0.2, .sustain = 0.0, .release = 0.3},
                       .seed = 42};
    out.Mix(Render(shimmer, 1.2), 0.3);
    return out;
}

Buffer LevelFail()
{
    Buffer out(1.5);
    // Four mellow falling notes, the last one drooping with a wobble.
    const double notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i)
    {
        for (auto [wave, g] : {std::pair{Wave::Triangle, 0.6}, std::pair{Wave::Saw, 0.18}})
        {
            Tone t{.wave = wave,
                   .freq = Const(Midi(notes[i])),
                   .gain = g,
                   .env = {.attack = 0.02, .decay = 0.2, .sustain = 0.55, .release = 0.05}};
            out.Mix(Render(t, 0.24), 0.25 * i);
        }
    }
    for (auto [wave, g] : {std::pair{Wave::Triangle, 0.6}, std::pair{Wave::Saw, 0.18}})
    {
        Tone last{.wave = wave,
                  .freq = Glide(Midi(64), Midi(62.5), 0.5, 0.25),
                  .gain = g,
                  .env = {.attack = 0.02, .decay = 0.45, .sustain = 0.2, .release = 0.15},
                  .vibratoRate = 5.0,
                  .vibratoDepth = 0.35,
                  .vibratoDelay = 0.1};
        out.Mix(Render(last, 0.8), 0.75);
    }
    Filter(out, Pass::Low, Const(1800.0), 0.7);
    return out;
}

Buffer Revive()
{
    Buffer out(1.4);
    NoiseBurst rise{.pass = Pass::Band,
                    .cutoff = Glide(350.0, 6000.0, 0.55),
                    .q = 2.0,
                    .gain = 0.45,
                    .env = {.attack = 0.4, .decay = 0.12, .sustain = 0.0, .release = 0.1},
                    .seed = 61};
    out.Mix(Render(rise, 0.75), 0.0);
    double t = 0.05;
    for (double n : {72.0, 76.0, 79.0, 84.0, 88.0, 91.0, 96.0}) // C5 .. C7
    {
        Fm bell{.freq = Const(Midi(n)),
                .ratio = 3.5,
                .index = [](double x) { return 1.6 * std::exp(-x / 0.08); },
                .gain = 0.3,
                .env = {.attack = 0.002, .decay = 0.28, .sustain = 0.0, .release = 0.05}};
        out.Mix(Render(bell, 0.75), t);
        t += 0.065;
    }
    Tone glow{.wave = Wave::Sine,
              .freq = Glide(Midi(60), Midi(72), 0.45),
              .gain = 0.25,
              .env = {.attack = 0.15, .decay = 0.35, .sustain = 0.0, .release = 0.2}};
    out.Mix(Render(glow, 0.95), 0.0);
    Sparkle(out, 0.45, 0.9, 6, 0.12, 62);
    return out;
}

Buffer PercentFill()
{
    // The count-up runs for one second: soft blips that climb and speed up a little.
    Buffer out(1.1);
    const int count = 24;
    for (int i = 0; i < count; ++i)
    {
        const double x = static_cast<double>(i) / (count - 1);
        const double at = 1.0 * (x * 0.85 + x * x * 0.15) * 0.97;
        Tone blip{.wave = Wave::Sine,
                  .freq = Const(520.0 * std::pow(2.9, x)),
                  .gain = 0.55 + 0.35 * x,
                  .env = {.attack = 0.001, .decay = 0.018, .sustain = 0.0, .release = 0.01}};
        out.Mix(Render(blip, 0.06), at);
        Tone edge = blip;
        edge.wave = Wave::Triangle;
        edge.freq = Const(520.0 * std::pow(2.9, x) * 2.0);
        edge.gain = 0.12;
        out.Mix(Render(edge, 0.04), at);
    }
    return out;
}

Buffer FireScore()
{
    Buffer out(0.6);
    const double notes[] = {83, 88}; // B5 E6
    for (int i = 0; i < 2; ++i)
    {
        const double decay = i == 0 ? 0.05 : 0.18;
        Tone sq{.wave = Wave::Square,
                .freq = Const(Midi(notes[i])),
                .gain = 0.22,
                .env = {.attack = 0.002, .decay = decay, .sustain = 0.0, .release = 0.02}};
        Buffer b = Render(sq, i == 0 ? 0.08 : 0.5);
        Filter(b, Pass::Low, Const(5000.0), 0.7);
        out.Mix(b, 0.07 * i);
        out.Mix(Struck(Midi(notes[i]), i == 0 ? 0.06 : 0.15, kChime), 0.07 * i, 0.45);
    }
    NoiseBurst snap{.pass = Pass::Band,
                    .cutoff = Const(3500.0),
                    .q = 1.0,
                    .gain = 0.5,
                    .env = {.attack = 0.0005, .decay = 0.006, .sustain = 0.0, .release = 0.005}};
    out.Mix(Render(snap, 0.03), 0.0);
    return out;
}

Buffer FirePerfect()
{
    Buffer out(1.0);
    const double notes[] = {88, 92, 95, 100}; // E6 G#6 B6 E7
    for (int i = 0; i < 4; ++i)
    {
        const bool last = i == 3;
        Tone sq{.wave = Wave::Square,
                .freq = Const(Midi(notes[i])),
                .gain = 0.16,
                .env = {.attack = 0.002, .decay = last ? 0.22 : 0.05, .sustain = 0.0, .release = 0.02}};
        Buffer b = Render(sq, last ? 0.6 : 0.09);
        Filter(b, Pass::Low, Const(6000.0), 0.7);
        out.Mix(b, 0.055 * i);
        out.Mix(Struck(Midi(notes[i]), last ? 0.26 : 0.1, kChime), 0.055 * i, 0.4);
    }
    Sparkle(out, 0.2, 0.6, 6, 0.14, 91);
    return out;
}

Buffer FireFail()
{
    Buffer out(0.65);
    for (auto [wave, ratio, g] : {std::tuple{Wave::Saw, 1.0, 0.5}, std::tuple{Wave::Square, 0.5, 0.35}})
    {
        Tone t{.wave = wave,
               .freq = Glide(230.0 * ratio, 105.0 * ratio, 0.38),
               .gain = g,
               .env = {.attack = 0.006, .decay = 0.0, .sustain = 1.0, .release = 0.16}};
        Buffer b = Render(t, 0.5);
        Filter(b, Pass::Low, Glide(1600.0, 280.0, 0.45), 1.3);
        out.Mix(b, 0.0);
    }
    Tone thud{.wave = Wave::Sine,
              .freq = Glide(120.0, 55.0, 0.1),
              .gain = 0.6,
              .env = {.attack = 0.003, .decay = 0.06, .sustain = 0.0, .release = 0.02}};
    out.Mix(Render(thud, 0.2), 0.0);
    return out;
}

// The three star chimes climb C6, E6, G6; the third adds an octave and a shimmer.
Buffer Star(int n)
{
    Buffer out(1.0);
    const double notes[] = {84, 88, 91};
    const double note = notes[n - 1];
    out.Mix(Struck(Midi(note), 0.3, kChime), 0.0, 0.7);
    out.Mix(Struck(Midi(note + 12), 0.2, kChime), 0.012, 0.22);
    Tone under{.wave = Wave::Sine,
               .freq = Const(Midi(note - 12)),
               .gain = 0.2,
               .env = {.attack = 0.004, .decay = 0.25, .sustain = 0.0, .release = 0.05}};
    out.Mix(Render(under, 0.7), 0.0);
    if (n == 3)
    {
        out.Mix(Struck(Midi(note + 5), 0.28, kChime), 0.06, 0.35); // C7 over the G6
        Sparkle(out, 0.08, 0.45, 6, 0.14, 303);
    }
    else
        Sparkle(out, 0.05, 0.25, n + 1, 0.1, static_cast<uint64_t>(300 + n));
    return out;
}

Buffer TimeTick()
{
    Buffer out(0.1);
    // A woodblock tick with a faint beep under it: the time bar is running low.
    out.Mix(Struck(1850.0, 0.01, kWood, 0.0005), 0.0, 0.8);
    Tone beep{.wave = Wave::Triangle,
              .freq = Const(1240.0),
              .gain = 0.22,
              .env = {.attack = 0.002, .decay = 0.025, .sustain = 0.0, .release = 0.02}};
    out.Mix(Render(beep, 0.08), 0.0);
    NoiseBurst click{.pass = Pass::Band,
                     .cutoff = Const(4200.0),
                     .q = 1.2,
                     .gain = 0.6,
                     .env = {.attack = 0.0003, .decay = 0.003, .sustain = 0.0, .release = 0.003}};
    out.Mix(Render(click, 0.02), 0.0);
    return out;
}

Buffer TimeOut()
{
    Buffer out(0.8);
    // Two buzzes, the second longer: detuned squares with a hard edge softened by a lowpass.
    const double starts[] = {0.0, 0.2};
    const double lengths[] = {0.16, 0.5};
    for (int k = 0; k < 2; ++k)
    {
        Buffer buzz(lengths[k]);
        for (auto [wave, f, g] : {std::tuple{Wave::Square, 155.0, 0.4}, std::tuple{Wave::Square, 158.5, 0.4},
                                  std::tuple{Wave::Saw, 311.0, 0.25}})
        {
            Tone t{.wave = wave,
                   .freq = k == 1 ? Glide(f, f * 0.94, 0.2, 0.3) : Const(f),
                   .gain = g,
                   .env = {.attack = 0.005, .decay = 0.0, .sustain = 1.0, .release = 0.04}};
            buzz.Mix(Render(t, lengths[k]), 0.0);
        }
        Filter(buzz, Pass::Low, Const(2200.0), 0.8);
        out.Mix(buzz, starts[k]);
    }
    return out;
}

Buffer BonusGain()
{
    Buffer out(1.3);
    // A glissando that fills up, trembling, with glints gathering towards the top.
    for (auto [wave, mult, g] : {std::tuple{Wave::Triangle, 1.0, 0.35}, std::tuple{Wave::Sine, 2.0, 0.2}})
    {
        Tone t{.wave = wave,
               .freq = Glide(380.0 * mult, 1520.0 * mult, 0.8),
               .gain = g,
               .env = {.attack = 0.05, .decay = 0.0, .sustain = 1.0, .release = 0.12}};
        Buffer b = Render(t, 0.85);
        for (size_t i = 0; i < b.s.size(); ++i)
        {
            const double tt = static_cast<double>(i) / kRate;
            b.s[i] =
                static_cast<float>(b.s[i] * (0.75 + 0.25 * std::sin(kTwoPi * 14.0 * tt)) * (0.6 + 0.4 * tt / 0.85));
        }
        out.Mix(b, 0.0);
    }
    Noise rng(141);
    const double pent[] = {84, 86, 88, 91, 93, 96, 98, 100};
    for (int i = 0; i < 10; ++i)
    {
        const double x = std::sqrt((i + 0.5 * (rng.Next() + 1.0)) / 10.0);
        const double note = pent[static_cast<size_t>(std::min(7.0, x * 8.0))];
        out.Mix(Struck(Midi(note), 0.12, kChime), x * 0.78, 0.18);
    }
    out.Mix(Struck(Midi(96), 0.3, kChime), 0.8, 0.5); // C7 when full
    out.Mix(Struck(Midi(103), 0.2, kChime), 0.81, 0.2);
    return out;
}

Buffer UIScroll()
{
    Buffer out(0.05);
    Tone tick{.wave = Wave::Sine,
              .freq = Const(2600.0),
              .gain = 0.6,
              .env = {.attack = 0.0004, .decay = 0.006, .sustain = 0.0, .release = 0.006}};
    out.Mix(Render(tick, 0.045), 0.0);
    NoiseBurst n{.pass = Pass::High,
                 .cutoff = Const(5000.0),
                 .q = 0.7,
                 .gain = 0.3,
                 .env = {.attack = 0.0003, .decay = 0.002, .sustain = 0.0, .release = 0.003},
                 .seed = 171};
    out.Mix(Render(n, 0.015), 0.0);
    return out;
}

Buffer FreeHintShow()
{
    Buffer out(1.3);
    // A harp run up A major, then a soft bell on top.
    double t = 0.0;
    uint64_t seed = 181;
    for (double n : {69.0, 73.0, 76.0, 81.0, 85.0, 88.0}) // A4 .. E6
    {
        out.Mix(Pluck(Midi(n), 0.9, 3500.0, 0.996, seed++), t, 0.45);
        t += 0.06;
    }
    out.Mix(Struck(Midi(93), 0.32, kChime), t, 0.4); // A6
    Sparkle(out, t, t + 0.35, 4, 0.1, 189);
    return out;
}

Buffer GotHint()
{
    Buffer out(0.8);
    Tone pop{.wave = Wave::Sine,
             .freq = Glide(380.0, 1150.0, 0.035),
             .gain = 0.6,
             .env = {.attack = 0.002, .decay = 0.03, .sustain = 0.0, .release = 0.015}};
    out.Mix(Render(pop, 0.08), 0.0);
    out.Mix(Struck(Midi(93), 0.25, kChime), 0.04, 0.45); // A6
    out.Mix(Struck(Midi(100), 0.22, kChime), 0.11, 0.4); // E7
    out.Mix(Struck(Midi(105), 0.2, kChime), 0.13, 0.12); // A7
    return out;
}

Buffer ClickMenu()
{
    Buffer out(0.06);
    out.Mix(Struck(1400.0, 0.008, kWood, 0.0004), 0.0, 0.7);
    NoiseBurst n{.pass = Pass::Band,
                 .cutoff = Const(3000.0),
                 .q = 0.9,
                 .gain = 0.45,
                 .env = {.attack = 0.0003, .decay = 0.0025, .sustain = 0.0, .release = 0.003},
                 .seed = 191};
    out.Mix(Render(n, 0.015), 0.0);
    Filter(out, Pass::Low, Const(6000.0), 0.7);
    return out;
}

Buffer ClickButton()
{
    Buffer out(0.07);
    Tone tock{.wave = Wave::Sine,
              .freq = Glide(980.0, 720.0, 0.02),
              .gain = 0.8,
              .env = {.attack = 0.0005, .decay = 0.012, .sustain = 0.0, .release = 0.01}};
    out.Mix(Render(tock, 0.06), 0.0);
    NoiseBurst n{.pass = Pass::Band,
                 .cutoff = Const(2200.0),
                 .q = 1.0,
                 .gain = 0.35,
                 .env = {.attack = 0.0003, .decay = 0.002, .sustain = 0.0, .release = 0.003},
                 .seed = 201};
    out.Mix(Render(n, 0.012), 0.0);
    return out;
}

Buffer PopIn()
{
    Buffer out(0.2);
    Tone pop{.wave = Wave::Sine,
             .freq = Glide(300.0, 950.0, 0.06),
             .gain = 0.8,
             .env = {.attack = 0.002, .decay = 0.045, .sustain = 0.0, .release = 0.03}};
    out.Mix(Render(pop, 0.16), 0.0);
    Tone shine = pop;
    shine.freq = Glide(600.0, 1900.0, 0.06);
    shine.gain = 0.15;
    out.Mix(Render(shine, 0.12), 0.0);
    return out;
}

Buffer LogoJingle()
{
    Buffer out(2.3);
    // The maker's motif: four electric-piano notes rising to a held chord with a soft pad.
    const double motif[] = {79, 84, 88, 91}; // G5 C6 E6 G6
    for (int i = 0; i < 4; ++i)
    {
        const double len = i == 3 ? 1.6 : 0.5;
        Fm ep{.freq = Const(Midi(motif[i])),
              .ratio = 1.0,
              .index = [](double x) { return 0.3 + 1.4 * std::exp(-x / 0.12); },
              .gain = 0.4,
              .env = {.attack = 0.003, .decay = i == 3 ? 0.6 : 0.25, .sustain = 0.0, .release = 0.2}};
        out.Mix(Render(ep, len), 0.11 * i);
        out.Mix(Struck(Midi(motif[i] + 12), 0.2, kChime), 0.11 * i, 0.12);
    }
    for (double n : {60.0, 64.0, 67.0, 72.0}) // C major pad
    {
        Buffer pad(1.75);
        for (double cents : {-8.0, 8.0})
        {
            Tone t{.wave = Wave::Saw,
                   .freq = Const(Midi(n) * std::pow(2.0, cents / 1200.0)),
                   .gain = 0.07,
                   .env = {.attack = 0.25, .decay = 0.8, .sustain = 0.3, .release = 0.5}};
            pad.Mix(Render(t, 1.75), 0.0);
        }
        Filter(pad, Pass::Low, Const(1400.0), 0.7);
        out.Mix(pad, 0.3);
    }
    Sparkle(out, 0.4, 1.3, 8, 0.1, 211);
    return out;
}

Buffer LineDown()
{
    Buffer out(0.12);
    Tone chirp{.wave = Wave::Sine,
               .freq = Glide(700.0, 1150.0, 0.03),
               .gain = 0.5,
               .env = {.attack = 0.002, .decay = 0.025, .sustain = 0.0, .release = 0.02}};
    out.Mix(Render(chirp, 0.09), 0.0);
    NoiseBurst tk{.pass = Pass::Band,
                  .cutoff = Const(2600.0),
                  .q = 1.5,
                  .gain = 0.5,
                  .env = {.attack = 0.0005, .decay = 0.006, .sustain = 0.0, .release = 0.006},
                  .seed = 221};
    out.Mix(Render(tk, 0.03), 0.0);
    return out;
}

Buffer LineMove()
{
    // Restarted whenever the line's end moves, so it must be short and airy.
    Buffer out(0.14);
    NoiseBurst zip{.pass = Pass::Band,
                   .cutoff = Glide(2400.0, 3600.0, 0.1),
                   .q = 2.5,
                   .gain = 1.0,
                   .env = {.attack = 0.012, .decay = 0.035, .sustain = 0.0, .release = 0.03},
                   .seed = 231};
    out.Mix(Render(zip, 0.13), 0.0);
    Filter(out, Pass::Low, Const(7000.0), 0.7);
    return out;
}

struct Recipe
{
    const char* clip;
    Buffer (*make)();
};

const Recipe kRecipes[] = {
    {"slice", Slice},
    {"not_slice", NotSlice},
    {"slice_success", SliceSuccess},
    {"perfect_cut", PerfectCut},
    {"level_fail", LevelFail},
    {"revive", Revive},
    {"percent_fill", PercentFill},
    {"fire_score", FireScore},
    {"fire_perfect", FirePerfect},
    {"fire_fail", FireFail},
    {"star_1", [] { return Star(1); }},
    {"star_2", [] { return Star(2); }},
    {"star_3", [] { return Star(3); }},
    {"time_tick", TimeTick},
    {"time_out", TimeOut},
    {"bonus_gain", BonusGain},
    {"ui_scroll", UIScroll},
    {"free_hint_show", FreeHintShow},
    {"got_hint", GotHint},
    {"click_menu", ClickMenu},
    {"click_button", ClickButton},
    {"pop_in", PopIn},
    {"logo_jingle", LogoJingle},
    {"line_down", LineDown},
    {"line_move", LineMove},
};

void Put32(std::FILE* f, uint32_t v)
{
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

void Put16(std::FILE* f, uint16_t v)
{
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

// Writes a mono 32-bit float WAV, scaled so the peak sits at -6 dBFS (the later steps add
// room and normalise; the headroom keeps them from clipping).
bool WriteWav(const std::string& path, Buffer b)
{
    float peak = 0.0f;
    for (float v : b.s)
        peak = std::max(peak, std::fabs(v));
    if (peak > 0.0f)
        for (float& v : b.s)
            v *= 0.5f / peak;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const uint32_t bytes = static_cast<uint32_t>(b.s.size() * 4);
    std::fwrite("RIFF", 1, 4, f);
    Put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 3); // IEEE float
    Put16(f, 1);
    Put32(f, static_cast<uint32_t>(kRate));
    Put32(f, static_cast<uint32_t>(kRate) * 4);
    Put16(f, 4);
    Put16(f, 32);
    std::fwrite("data", 1, 4, f);
    Put32(f, bytes);
    for (float v : b.s)
    {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        Put32(f, u);
    }
    const bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: sfxgen OUTDIR | --list\n");
        return 2;
    }
    if (std::strcmp(argv[1], "--list") == 0)
    {
        for (const Recipe& r : kRecipes)
            std::printf("%s\n", r.clip);
        return 0;
    }
    for (const Recipe& r : kRecipes)
    {
        const std::string path = std::string(argv[1]) + "/" + r.clip + ".wav";
        if (!WriteWav(path, r.make()))
        {
            std::fprintf(stderr, "sfxgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
