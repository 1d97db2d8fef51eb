/*
 * Turns JSON descriptions of sounds into mono float samples. Both renderers first flatten their
 * input into a list of Tone values, effects through readLayer and music through instrumentTones,
 * and then renderTone adds each tone into the output buffer. The buffer must have its final size
 * before that, because its length is where tones are cut or wrapped. Echo comes next and peak
 * scaling after it, since both the summing and the echo change the level. No state outlives a
 * call, and noise is seeded from the tone itself, so a description renders the same way each time.
 */
#include "Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEffectPeak = 0.5;  // -6 dBFS

// One sound event, with times in seconds and frequencies in hertz. A zero lowpass, highpass,
// vibDepth or decay switches that stage off in renderTone. instrumentTones relies on these
// defaults for whatever it does not set, while readLayer supplies its own.
struct Tone {
    std::string wave = "sine";
    double freq = 440;
    double slide = 0;  // semitones over the tone's length
    double start = 0;
    double dur = 0.2;
    double attack = 0.005;
    double decay = 0;  // time constant of the exponential fall; 0 holds
    double release = 0.02;
    double gain = 1;
    double lowpass = 0;
    double highpass = 0;
    double vibRate = 0;
    double vibDepth = 0;  // semitones
    std::string vowel = "a";
};

uint32_t hashSeed(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    // The low bit is forced on because the xorshift generator in oscillator would stay at zero for
    // ever if it started there.
    return static_cast<uint32_t>(x) | 1u;
}

// Two resonant band-pass filters make a saw wave sound like a sung vowel.
struct Formant {
    double f1, f2;
};

// Centre frequencies in hertz. An unknown vowel gets the same pair as "a".
Formant formantOf(const std::string& v) {
    if (v == "e") return {530, 1840};
    if (v == "i") return {300, 2300};
    if (v == "o") return {570, 840};
    if (v == "u") return {320, 900};
    return {800, 1200};
}

// A second-order filter whose z1 and z2 carry state from one sample to the next, so each tone
// needs its own instance, fed in time order. The coefficients are already divided by a0, which is
// why run never mentions it.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    static Biquad bandPass(double f, double q, int rate) {
        double w = 2 * kPi * f / rate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        Biquad b;
        b.b0 = alpha / a0;
        b.b1 = 0;
        b.b2 = -alpha / a0;
        b.a1 = -2 * std::cos(w) / a0;
        b.a2 = (1 - alpha) / a0;
        return b;
    }
    double run(double x) {
        double y = b0 * x + z1;
        // z1 has to take the old z2 before the next line replaces it.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The phase counts cycles, not radians, and only its fractional part matters here. The noise state
// advances only for the "noise" wave. "bell" is not handled here, as renderTone builds it itself.
double oscillator(const std::string& wave, double phase, uint32_t& noise) {
    double p = phase - std::floor(phase);
    if (wave == "sine") return std::sin(2 * kPi * p);
    // Runs from -1 at p = 0 through 0 at p = 0.25 to 1 at p = 0.5, then back down.
    if (wave == "triangle") return 1 - 4 * std::fabs(p - 0.5);
    if (wave == "square") {
        // A few odd harmonics: softer than a hard square, and no aliasing.
        double s = 0;
        for (int k = 1; k <= 9; k += 2) s += std::sin(2 * kPi * k * p) / k;
        return s * 1.1;
    }
    if (wave == "saw" || wave == "voice") {
        double s = 0;
        for (int k = 1; k <= 12; ++k) s += std::sin(2 * kPi * k * p) / k;
        return s * 0.6;
    }
    if (wave == "pluck") return 0.75 * std::sin(2 * kPi * p) + 0.25 * std::sin(4 * kPi * p);
    if (wave == "noise") {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        // Maps the 32-bit state onto the range -1 to 1.
        return (noise / 2147483648.0) - 1.0;
    }
    return 0;
}

// Adds to the samples already in the mix rather than replacing them, so tones may overlap freely.
// With loop set, whatever runs past the end continues from the start of the buffer.
void renderTone(const Tone& t, int rate, std::vector<float>& mix, bool loop) {
    const size_t total = mix.size();
    const size_t n = static_cast<size_t>(std::max(1.0, t.dur * rate));
    const size_t begin = static_cast<size_t>(std::max(0.0, t.start * rate));
    // The seed depends on start and pitch, so repeated hits at different times get different
    // noise, while two noise tones with equal start and freq get the same sequence.
    uint32_t noise = hashSeed(begin * 2654435761ull + static_cast<uint64_t>(t.freq * 16));
    double phase = 0, low = 0, highIn = 0, highOut = 0;
    // Coefficients of one-pole filters, derived from the cutoff and the sample rate.
    double lowK = t.lowpass > 0 ? 1 - std::exp(-2 * kPi * t.lowpass / rate) : 1;
    double highK = t.highpass > 0 ? std::exp(-2 * kPi * t.highpass / rate) : 0;
    Formant fm = formantOf(t.vowel);
    Biquad f1 = Biquad::bandPass(fm.f1, 5, rate), f2 = Biquad::bandPass(fm.f2, 7, rate);
    for (size_t i = 0; i < n; ++i) {
        double time = static_cast<double>(i) / rate;
        // The slide is linear in semitones, so the pitch moves by equal ratios: 440 Hz with a
        // slide of 12 is at about 622 Hz halfway and nears 880 Hz at the end.
        double semis = t.slide * (time / t.dur);
        if (t.vibDepth > 0) semis += t.vibDepth * std::sin(2 * kPi * t.vibRate * time);
        double freq = t.freq * std::pow(2.0, semis / 12);
        // The phase is accumulated instead of computed as freq * time, because a changing
        // frequency would otherwise make the wave jump.
        phase += freq / rate;
        double v;
        if (t.wave == "bell") {
            // The upper partials are not whole multiples of the pitch, which gives the metallic
            // sound, and they fade faster than the lowest one. They need the unwrapped phase:
            // wrapped to 0..1, a multiple such as 2.76 would jump at every cycle.
            v = std::sin(2 * kPi * phase) +
                0.5 * std::sin(2 * kPi * phase * 2.76) * std::exp(-time * 6) +
                0.25 * std::sin(2 * kPi * phase * 5.4) * std::exp(-time * 12);
            v *= 0.6;
        } else {
            v = oscillator(t.wave, phase, noise);
        }
        if (t.wave == "voice") v = 2.5 * (f1.run(v) + 0.7 * f2.run(v));
        if (t.lowpass > 0) v = low += lowK * (v - low);
        if (t.highpass > 0) {
            double y = highK * (highOut + v - highIn);
            // highIn must keep the unfiltered sample, so it is stored before v is overwritten.
            highIn = v;
            v = highOut = y;
        }
        // The envelope is a product of three parts: a linear attack, an exponential fall that
        // starts when the attack ends, and a linear release over the last seconds of dur. For the
        // kick (attack 0.001, decay 0.09) the level is down to about 0.37 at 0.091 s, before the
        // release begins.
        double env = time < t.attack ? time / t.attack : 1.0;
        if (t.decay > 0 && time > t.attack) env *= std::exp(-(time - t.attack) / t.decay);
        double left = t.dur - time;
        if (left < t.release) env *= std::max(0.0, left / t.release);
        size_t at = begin + i;
        // Outside a loop nothing later in this tone can land in the buffer, so rendering stops. In
        // a loop the modulo also covers a tone longer than the whole buffer.
        if (at >= total) {
            if (!loop) break;
            at %= total;
        }
        mix[at] += static_cast<float>(v * env * t.gain);
    }
}

void normalise(std::vector<float>& s, double peakTarget) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    // A silent buffer is left as it is, since scaling it would divide by zero or blow up rounding
    // noise.
    if (peak <= 1e-6f) return;
    float k = static_cast<float>(peakTarget / peak);
    for (float& v : s) v *= k;
}

// Appends the tokens separated by white space, and returns false if the list is still empty.
bool splitTokens(const std::string& text, std::vector<std::string>& tokens) {
    std::istringstream in(text);
    std::string tok;
    while (in >> tok) tokens.push_back(tok);
    return !tokens.empty();
}

// Reads one layer of an effect into tones (a note sequence gives one tone per note).
bool readLayer(const Json& l, std::vector<Tone>& tones, std::string& error) {
    if (!l.is_object()) {
        error = "a layer must be an object";
        return false;
    }
    Tone base;
    base.wave = l.value("wave", std::string("sine"));
    static const char* waves[] = {"sine",  "triangle", "square", "saw",
                                  "noise", "pluck",    "bell",   "voice"};
    if (std::find(std::begin(waves), std::end(waves), base.wave) == std::end(waves)) {
        error = "unknown wave \"" + base.wave + "\"";
        return false;
    }
    base.freq = l.value("freq", 440.0);
    // A target frequency becomes an interval: from 440 to 880 is 12 * log2(2) = 12 semitones. An
    // explicit "slide" wins, because this result only serves as its default on the next line. In a
    // note sequence the same interval applies to every note, whatever its pitch.
    if (l.contains("to")) base.slide = 12 * std::log2(l["to"].get<double>() / base.freq);
    base.slide = l.value("slide", base.slide);
    base.start = l.value("at", 0.0);
    base.dur = l.value("dur", 0.2);
    // The lower limits here and on release keep a short ramp at both ends, so even a layer that
    // asks for zero does not start or stop with a jump.
    base.attack = std::max(0.0005, l.value("attack", 0.004));
    base.decay = l.value("decay", 0.0);
    base.release = std::max(0.001, l.value("release", 0.02));
    base.gain = l.value("gain", 1.0);
    base.lowpass = l.value("lowpass", 0.0);
    base.highpass = l.value("highpass", 0.0);
    base.vowel = l.value("vowel", std::string("a"));
    if (l.contains("vibrato") && l["vibrato"].is_array() && l["vibrato"].size() == 2) {
        base.vibRate = l["vibrato"][0].get<double>();
        base.vibDepth = l["vibrato"][1].get<double>();
    }
    // renderTone divides by dur, and a pitch of zero or less has no meaning on a semitone scale.
    if (base.dur <= 0 || base.freq <= 0) {
        error = "a layer needs a positive \"dur\" and \"freq\"";
        return false;
    }
    std::vector<Tone> layer;
    if (l.contains("notes")) {
        std::vector<std::string> notes;
        if (!l["notes"].is_string() || !splitTokens(l["notes"].get<std::string>(), notes)) {
            error = "\"notes\" must be note names";
            return false;
        }
        double step = l.value("step", base.dur);
        for (size_t i = 0; i < notes.size(); ++i) {
            // A rest still uses up its step, because start times come from the index: "C4 r E4"
            // with a step of 0.1 starts its notes at 0 and 0.2.
            if (notes[i] == "r") continue;
            Tone t = base;
            t.freq = noteFrequency(notes[i]);
            if (t.freq <= 0) {
                error = "bad note \"" + notes[i] + "\"";
                return false;
            }
            t.start = base.start + step * static_cast<double>(i);
            layer.push_back(t);
        }
    } else {
        layer.push_back(base);
    }
    // Copies the whole layer, with "every" measured from start to start: repeat 3 and every 0.2
    // shift the copies by 0, 0.2 and 0.4 s. A count below 1 still gives one copy.
    int repeat = l.value("repeat", 1);
    double every = l.value("every", base.dur);
    for (int r = 0; r < std::max(1, repeat); ++r)
        for (Tone t : layer) {
            t.start += r * every;
            tones.push_back(t);
        }
    return true;
}

void applyEcho(std::vector<float>& s, const Json& echo, int rate, bool loop) {
    size_t delay = static_cast<size_t>(echo.value("delay", 0.1) * rate);
    double feedback = echo.value("feedback", 0.3), wet = echo.value("mix", 0.3);
    // A delay of nothing, or one as long as the buffer, leaves the sound without echo.
    if (delay == 0 || delay >= s.size()) return;
    // The line holds the signal plus its own delayed feedback, apart from the dry samples. With
    // feedback and mix at 0.3, a single sample of 1 puts 1, 0.3 and 0.09 into the line at
    // successive delays, and the output gains 0.3 and then 0.09. An index of s.size() stands for
    // "no source".
    std::vector<float> line(s.size(), 0.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        size_t from = i >= delay ? i - delay : (loop ? i + s.size() - delay : s.size());
        double back = from < s.size() ? line[from] : 0.0;
        line[i] = static_cast<float>(s[i] + feedback * back);
    }
    // This needs a pass of its own: in a loop the first samples take their echo from the end of
    // the line, which is filled only once the pass above is done.
    for (size_t i = 0; i < s.size(); ++i) {
        size_t from = i >= delay ? i - delay : (loop ? i + s.size() - delay : s.size());
        if (from < s.size()) s[i] += static_cast<float>(wet * line[from]);
    }
}

// The tones one step of an instrument plays for a note held `length` seconds.
bool instrumentTones(const std::string& inst, double freq, double start, double length, double gain,
                     std::vector<Tone>& out) {
    // Appends one tone or two to out, or returns false with out untouched for an unknown name.
    // Pluck, bell and bass sound longer than the note is held, so they ring on into the following
    // steps. The drums ignore length and have fixed durations.
    Tone t;
    t.freq = freq;
    t.start = start;
    t.gain = gain;
    if (inst == "pluck") {
        t.wave = "pluck";
        t.dur = length + 0.3;
        t.decay = 0.3;
    } else if (inst == "bell") {
        t.wave = "bell";
        t.dur = length + 0.6;
        t.decay = 0.45;
    } else if (inst == "lead") {
        t.wave = "square";
        // Slightly shorter than the step, which leaves a gap between repeated notes.
        t.dur = length * 0.95;
        t.attack = 0.01;
        t.decay = 0.6;
        t.lowpass = 2600;
        t.vibRate = 5.5;
        t.vibDepth = 0.12;
        t.release = 0.05;
    } else if (inst == "pad") {
        t.wave = "saw";
        t.dur = length;
        t.attack = 0.12;
        t.release = 0.2;
        t.lowpass = 1100;
        // Two copies at half gain, a little below and above the note (about 438 and 442 Hz for
        // 440), beat slowly against each other. The plain tone t is only their model and is not
        // added itself.
        for (double detune : {-0.08, 0.08}) {
            Tone d = t;
            d.freq = freq * std::pow(2.0, detune / 12);
            d.gain = gain * 0.5;
            out.push_back(d);
        }
        return true;
    } else if (inst == "bass") {
        t.wave = "triangle";
        t.dur = length + 0.05;
        t.decay = 0.35;
        t.lowpass = 900;
    } else if (inst == "kick") {
        t.wave = "sine";
        t.freq = 150;
        // Two octaves down over the hit, from 150 Hz to 37.5 Hz.
        t.slide = -24;
        t.dur = 0.16;
        t.decay = 0.09;
        t.attack = 0.001;
    } else if (inst == "snare") {
        t.wave = "noise";
        t.dur = 0.14;
        t.decay = 0.05;
        t.highpass = 1200;
        t.lowpass = 6000;
        t.attack = 0.001;
        Tone body = t;
        body.wave = "sine";
        body.freq = 190;
        // The body is copied from the noise tone, so the noise filters have to be switched off for
        // it.
        body.highpass = body.lowpass = 0;
        body.dur = 0.08;
        body.decay = 0.04;
        body.gain = gain * 0.6;
        out.push_back(body);
    } else if (inst == "hat") {
        t.wave = "noise";
        t.dur = 0.05;
        t.decay = 0.018;
        t.highpass = 6500;
        t.attack = 0.001;
        t.gain = gain * 0.6;
    } else if (inst == "shaker") {
        t.wave = "noise";
        t.dur = 0.07;
        t.attack = 0.02;
        t.decay = 0.025;
        t.highpass = 4500;
        t.gain = gain * 0.5;
    } else {
        return false;
    }
    out.push_back(t);
    return true;
}

// Must list the same drums as instrumentTones. A drum left out here would have its "x" steps read
// as note names and rejected.
bool isDrum(const std::string& inst) {
    return inst == "kick" || inst == "snare" || inst == "hat" || inst == "shaker";
}

}  // namespace

double noteFrequency(const std::string& name) {
    static const int semitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2) return 0;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return 0;
    int n = semitone[letter - 'A'];
    size_t i = 1;
    // The letter has already been read, so a "b" here is always a flat, as in "Bb3". Cb4 gives n =
    // -1 and so lands on B3.
    if (name[i] == '#') {
        ++n;
        ++i;
    } else if (name[i] == 'b') {
        --n;
        ++i;
    }
    if (i >= name.size()) return 0;
    char* end = nullptr;
    long octave = std::strtol(name.c_str() + i, &end, 10);
    // Anything after the digits makes the name malformed, and so does a missing number, where end
    // stays on the first unread character.
    if (*end != '\0' || octave < 0 || octave > 9) return 0;
    // Numbered so that A4 is (4 + 1) * 12 + 9 = 69, the reference pitch of 440 Hz on the next
    // line.
    int midi = static_cast<int>((octave + 1) * 12 + n);
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

bool renderEffect(const Json& synth, int rate, std::vector<float>& out, std::string& error) {
    double length = synth.value("length", 0.0);
    if (length <= 0 || length > 30) {
        error = "an effect needs \"length\" in seconds (0..30)";
        return false;
    }
    if (!synth.contains("layers") || !synth["layers"].is_array() || synth["layers"].empty()) {
        error = "an effect needs \"layers\"";
        return false;
    }
    std::vector<Tone> tones;
    for (const auto& l : synth["layers"])
        if (!readLayer(l, tones, error)) return false;
    // A looping effect wraps its tails and echo round to the start, and skips the end fade, which
    // would be heard as a dip at the seam.
    bool loop = synth.value("loop", false);
    out.assign(static_cast<size_t>(length * rate), 0.0f);
    for (const auto& t : tones) renderTone(t, rate, out, loop);
    if (synth.contains("echo")) applyEcho(out, synth["echo"], rate, loop);
    // Half of full scale unless the recipe says otherwise: effects overlap in
    // play (a coin drop alone starts three per coin), so a lone one must not
    // fill the range the mix has to share.
    normalise(out, synth.value("gain", kEffectPeak));
    if (!loop) {
        // A short fade at the very end so that a cut tail never clicks.
        size_t fade = std::min(out.size(), static_cast<size_t>(0.005 * rate));
        // i counts back from the end, so the very last sample becomes 0. At a rate of 44100 the
        // ramp covers 220 samples.
        for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
    }
    return true;
}

bool renderMusic(const Json& music, int rate, std::vector<float>& out, std::string& error) {
    double tempo = music.value("tempo", 0.0);
    int bars = music.value("bars", 0), beats = music.value("beats", 4);
    if (tempo < 40 || tempo > 240 || bars < 1 || beats < 1) {
        error = "music needs \"tempo\" (40..240), \"bars\" and \"beats\"";
        return false;
    }
    // At tempo 120 with 4 beats, a bar lasts 2 seconds.
    double barSeconds = beats * 60.0 / tempo;
    out.assign(static_cast<size_t>(bars * barSeconds * rate), 0.0f);
    if (!music.contains("tracks") || !music["tracks"].is_array()) {
        error = "music needs \"tracks\"";
        return false;
    }
    std::vector<Tone> tones;
    for (const auto& track : music["tracks"]) {
        std::string inst = track.value("instrument", std::string());
        int steps = track.value("steps", 0);
        double gain = track.value("gain", 0.5);
        std::vector<std::string> all, tokens;
        if (steps < 1 || !track.contains("pattern") || !track["pattern"].is_string() ||
            !splitTokens(track["pattern"].get<std::string>(), all)) {
            error = inst + ": a track needs \"steps\" per bar and a \"pattern\"";
            return false;
        }
        // "|" only separates bars; every bar must hold exactly `steps` tokens.
        int inBar = 0, barCount = 0;
        // The last bar may go without a closing "|", since the total checked afterwards covers it.
        // Checking at each "|" lets the message name the bar that is off.
        for (const auto& tok : all) {
            if (tok == "|") {
                if (inBar != steps) {
                    error = inst + ": bar " + std::to_string(barCount + 1) + " has " +
                            std::to_string(inBar) + " steps, not " + std::to_string(steps);
                    return false;
                }
                inBar = 0;
                ++barCount;
                continue;
            }
            tokens.push_back(tok);
            ++inBar;
        }
        if (static_cast<int>(tokens.size()) != bars * steps) {
            error = inst + ": the pattern has " + std::to_string(tokens.size()) + " steps, not " +
                    std::to_string(bars * steps);
            return false;
        }
        double stepSeconds = barSeconds / steps;
        for (size_t i = 0; i < tokens.size(); ++i) {
            const std::string& tok = tokens[i];
            // A "-" is passed over because the note before it has already counted it. After a
            // rest, or at the very start, it is simply silent.
            if (tok == "-" || tok == ".") continue;
            // The separators are gone from tokens, so a note can be held across a bar line, but
            // not past the end of the pattern. "C4 - - ." in a 2 second bar of 4 steps is held for
            // 1.5 s.
            size_t held = 1;
            while (i + held < tokens.size() && tokens[i + held] == "-") ++held;
            double start = i * stepSeconds, length = held * stepSeconds;
            std::vector<double> freqs;
            if (isDrum(inst)) {
                if (tok != "x" && tok != "X") {
                    error = inst + ": drum steps are \"x\", \"X\" or \".\", not \"" + tok + "\"";
                    return false;
                }
                // For a drum this list carries a loudness factor instead of a frequency, and the
                // loop below treats it so.
                freqs.push_back(tok == "X" ? 1.0 : 0.7);
            } else {
                std::stringstream chord(tok);
                std::string note;
                while (std::getline(chord, note, ':')) {
                    double f = noteFrequency(note);
                    if (f <= 0) {
                        error = inst + ": bad note \"" + note + "\"";
                        return false;
                    }
                    freqs.push_back(f);
                }
            }
            for (double f : freqs) {
                // Dividing by the root of the note count keeps a chord about as loud as a single
                // note: three notes at gain 0.5 get about 0.29 each.
                double g =
                    isDrum(inst) ? gain * f : gain / std::sqrt(static_cast<double>(freqs.size()));
                if (!instrumentTones(inst, isDrum(inst) ? 440 : f, start, length, g, tones)) {
                    error = "unknown instrument \"" + inst + "\"";
                    return false;
                }
            }
        }
    }
    for (const auto& t : tones) renderTone(t, rate, out, true);
    if (music.contains("echo")) applyEcho(out, music["echo"], rate, true);
    normalise(out, music.value("gain", 0.8));
    return true;
}

}  // namespace assetgen
