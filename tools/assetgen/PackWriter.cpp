/*
 * Turns an expanded manifest into the files of a pack: pictures, character maps, frame sheets with
 * their property lists, and sounds. Each resource becomes a job; stale copies are removed and
 * folders created first, then a pool of threads takes the jobs from one list, largest first. The
 * manifest is only read while the threads run, and what they share is an atomic job index, an
 * atomic file count and a mutex around the error list. Everything drawn passes through one paint
 * routine, which looks up the recipe by its kind.
 */
#include "PackWriter.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "DrawContext.h"
#include "OggVorbis.h"
#include "PictureFile.h"
#include "Recipes.h"
#include "SheetLayout.h"
#include "Synth.h"

namespace fs = std::filesystem;

namespace assetgen {
namespace {

constexpr int kSheetPadding = 2;
constexpr int kJpegQuality = 85;
constexpr int kSoundRate = 22050;

// Work for one thread. The function returns false with a message in its argument, and the file
// count is added to the report only when it succeeds.
struct Job {
    double cost = 0;  // rough, to start the big ones first
    int files = 1;    // files the job writes
    std::function<bool(std::string&)> run;
};

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The 32-bit FNV-1a hash. It depends on the bytes of the name alone, so a sound keeps its stream
// serial from run to run.
uint32_t serialFor(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Runs a recipe on a fresh context over `cr`, which the caller has placed
// and clipped; returns false with the recipe's problems in `error`.
bool paint(cairo_t* cr, double w, double h, const Json& draw, const Style& style,
           const std::string& name, std::string& error) {
    std::string kind = draw.value("kind", std::string());
    Recipe recipe = findRecipe(kind);
    if (!recipe) {
        error = name + ": unknown draw kind \"" + kind + "\"";
        return false;
    }
    std::vector<std::string> problems;
    DrawContext c{cr, w, h, style, Params(draw, style.palette, problems), Rng(name), name};
    recipe(c);
    // A cairo context keeps its first error and ignores later drawing, so one test after the
    // recipe covers every call in it, as well as a surface that could not be created.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        error = name + ": " + cairo_status_to_string(cairo_status(cr));
        return false;
    }
    // A recipe runs to its end even when its parameters are wrong; only the first complaint is
    // passed on.
    if (!problems.empty()) {
        error = name + ": " + problems.front();
        return false;
    }
    return true;
}

bool writePicture(const PictureSpec& spec, const Style& style, const std::string& path,
                  std::string& error) {
    cairo_surface_t* s = renderPicture(spec, style, error);
    if (!s) return false;
    bool ok = endsWith(spec.name, ".jpg") ? writeJpeg(s, path, kJpegQuality, error)
                                          : writePng(s, path, error);
    cairo_surface_destroy(s);
    return ok;
}

bool writeCharMap(const CharMapSpec& spec, const Style& style, const std::string& path,
                  std::string& error) {
    int n = static_cast<int>(spec.chars.size());
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, spec.glyphWidth * n, spec.glyphHeight);
    cairo_t* cr = cairo_create(s);
    bool ok = true;
    for (int i = 0; i < n && ok; ++i) {
        // Each cell gets its own copy of the recipe, because the character to draw is set in it.
        Json draw = spec.draw;
        draw["ch"] = std::string(1, spec.chars[static_cast<size_t>(i)]);
        // Moving the origin before clipping puts the clip in cell coordinates: with cells 16 wide,
        // glyph 3 starts at x 48 and cannot spill into its neighbours. The restore undoes both for
        // the next cell.
        cairo_save(cr);
        cairo_translate(cr, i * spec.glyphWidth, 0);
        cairo_rectangle(cr, 0, 0, spec.glyphWidth, spec.glyphHeight);
        cairo_clip(cr);
        ok = paint(cr, spec.glyphWidth, spec.glyphHeight, draw, style, spec.name, error);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    if (ok) ok = writePng(s, path, error);
    cairo_surface_destroy(s);
    return ok;
}

bool writeSheet(const SheetSpec& spec, const Style& style, const std::string& outDir,
                std::string& error) {
    std::vector<FrameRect> rects;
    for (const auto& f : spec.frames) rects.push_back({f.name, 0, 0, f.width, f.height});
    SheetLayout layout = layOutSheet(rects, kSheetPadding);
    cairo_surface_t* atlas =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, layout.width, layout.height);
    cairo_t* cr = cairo_create(atlas);
    bool ok = true;
    for (size_t i = 0; i < spec.frames.size() && ok; ++i) {
        // Layout and manifest frames are paired by index, so the layout has to keep the order in
        // which the rectangles were given.
        const FrameRect& r = layout.frames[i];
        cairo_save(cr);
        cairo_translate(cr, r.x, r.y);
        cairo_rectangle(cr, 0, 0, r.width, r.height);
        cairo_clip(cr);
        ok = paint(cr, r.width, r.height, spec.frames[i].draw, style, spec.frames[i].name, error);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    if (!ok) error = spec.plist + ": " + error;
    if (ok) ok = writePng(atlas, (fs::path(outDir) / spec.textureFile()).string(), error);
    cairo_surface_destroy(atlas);
    if (!ok) return false;
    std::ofstream plist(fs::path(outDir) / spec.plistFile(), std::ios::binary | std::ios::trunc);
    plist << sheetPlist(layout, fs::path(spec.texture).filename().string());
    // A stream that failed to open stays failed through the write above, so this test catches that
    // too.
    if (!plist) {
        error = spec.plist + ": cannot be written";
        return false;
    }
    return true;
}

bool writeSound(const SoundSpec& spec, const std::string& path, std::string& error) {
    std::vector<float> samples;
    // The same rate goes to the synthesizer and the encoder; if they differed, the sound would
    // play at the wrong speed and pitch.
    int rate = spec.synth.value("rate", kSoundRate);
    bool ok = spec.music ? renderMusic(spec.synth, rate, samples, error)
                         : renderEffect(spec.synth, rate, samples, error);
    if (!ok) {
        error = spec.file + ": " + error;
        return false;
    }
    float quality = spec.synth.value("quality", spec.music ? 0.1f : 0.3f);
    // The serial comes from the path inside the pack, so the choice of output folder does not
    // alter the file's bytes.
    return writeOggVorbis(samples, rate, quality, serialFor(spec.file), path, error);
}

// A resource that gained or lost its words moves between the common folder
// and the language folders; the copy left behind in a pack written before
// would be found instead of (or beside) the new one, so it goes.
bool removeStaleCopies(const Manifest& m, const std::string& out, PackReport& report) {
    std::set<std::string> written;
    std::set<std::string> names;
    auto note = [&](const std::string& language, const std::string& name) {
        written.insert(packPath(language, name));
        names.insert(name);
    };
    for (const auto& p : m.pictures) note(p.language, p.name);
    for (const auto& s : m.sheets) {
        note(s.language, s.plist);
        note(s.language, s.texture);
    }
    // The empty language stands for the common folder. If "btn/ok.png" now has words in zh and en,
    // its two language copies are in the written set and the common "btn/ok.png" is removed.
    std::vector<std::string> places = {""};
    places.insert(places.end(), m.languages.begin(), m.languages.end());
    for (const auto& name : names) {
        for (const auto& language : places) {
            const std::string file = packPath(language, name);
            if (written.count(file)) continue;
            std::error_code ec;
            // Removing a file that is not there sets no error, so no test for existence is needed.
            fs::remove(fs::path(out) / file, ec);
            if (ec) {
                report.errors.push_back(file + ": " + ec.message());
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// On success the caller owns the surface and must destroy it; on failure the result is null and
// the error is filled.
cairo_surface_t* renderPicture(const PictureSpec& spec, const Style& style, std::string& error) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, spec.width, spec.height);
    cairo_t* cr = cairo_create(s);
    bool ok = paint(cr, spec.width, spec.height, spec.draw, style, spec.name, error);
    cairo_destroy(cr);
    if (!ok) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

bool writePack(const Manifest& m, const PackOptions& options, PackReport& report) {
    auto started = std::chrono::steady_clock::now();
    const std::string& out = options.outDir;
    std::vector<Job> jobs;
    std::set<fs::path> dirs;
    // Besides building the path, this records its folder for creation before the jobs start. The
    // sheet loop calls it for that effect alone.
    auto target = [&](const std::string& name) {
        fs::path p = fs::path(out) / name;
        dirs.insert(p.parent_path());
        return p.string();
    };
    for (const auto& p : m.pictures) {
        std::string path = target(p.file());
        // The job refers to the manifest's own entry, which outlives the threads because they are
        // joined before returning. The path is a local of the loop and must be copied.
        jobs.push_back({double(p.width) * p.height, 1, [&p, &m, path](std::string& e) {
                            return writePicture(p, m.style, path, e);
                        }});
    }
    for (const auto& c : m.charMaps) {
        std::string path = target(c.name);
        jobs.push_back(
            {double(c.glyphWidth) * c.glyphHeight * c.chars.size(), 1,
             [&c, &m, path](std::string& e) { return writeCharMap(c, m.style, path, e); }});
    }
    for (const auto& s : m.sheets) {
        target(s.plistFile());
        target(s.textureFile());
        double cost = 0;
        for (const auto& f : s.frames) cost += double(f.width) * f.height;
        report.frames += static_cast<int>(s.frames.size());
        jobs.push_back(
            {cost, 2, [&s, &m, out](std::string& e) { return writeSheet(s, m.style, out, e); }});
    }
    for (const auto& s : m.sounds) {
        std::string path = target(s.file);
        // Sound costs are fixed and share a scale with pixel counts: music goes ahead of any
        // picture under a billion pixels, while an effect comes after a 400 x 400 picture (160000)
        // and before a 100 x 100 one (10000).
        jobs.push_back({s.music ? 1e9 : 1e5, 1,
                        [&s, path](std::string& e) { return writeSound(s, path, e); }});
    }
    if (!removeStaleCopies(m, out, report)) return false;
    for (const auto& d : dirs) {
        std::error_code ec;
        fs::create_directories(d, ec);
        if (ec) {
            report.errors.push_back(d.string() + ": " + ec.message());
            return false;
        }
    }
    // Starting with the big jobs keeps a long one from being left to a single thread at the end.
    // Jobs of equal cost keep manifest order.
    std::stable_sort(jobs.begin(), jobs.end(),
                     [](const Job& a, const Job& b) { return a.cost > b.cost; });

    std::atomic<size_t> next{0};
    std::atomic<int> written{0};
    std::mutex errorsMutex;
    auto worker = [&] {
        // The atomic increment hands each index to exactly one worker. A failed job records its
        // error and the worker goes on to the next.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            std::string error;
            if (jobs[i].run(error)) {
                written += jobs[i].files;
            } else {
                std::lock_guard<std::mutex> lock(errorsMutex);
                report.errors.push_back(error);
            }
        }
    };
    int threads = options.threads > 0
                      ? options.threads
                      : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The calling thread is a worker too, so the pool gets one thread fewer: 8 threads and 3 jobs
    // start 2 more. With no jobs none start, and the direct call returns at once.
    threads = std::min<int>(threads, static_cast<int>(jobs.size()));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (auto& t : pool) t.join();

    report.files = written.load();
    // Threads finish in varying order; sorting gives the same list of errors each time.
    std::sort(report.errors.begin(), report.errors.end());
    report.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report.errors.empty();
}

}  // namespace assetgen
