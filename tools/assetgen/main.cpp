// assetgen: writes the game's placeholder picture and sound pack from
// assets/manifest.json, or checks a written pack against it.
//
// Pictures with words: a caption, label or page text in the manifest is a
// plain string (drawn the same in every language: "Lv", "+{n}%") or one text
// per language, {"zh": "确定", "en": "OK"}. A picture with such words is
// drawn once per language of the manifest's "languages" into "lang/<code>/"
// under the name the game asks for; the game's resource reader looks in its
// language's folder first, so pictures without words are written once.
// Giving a Chinese caption its English is a one-line change in the manifest:
//     "text": "召唤"   becomes   "text": {"zh": "召唤", "en": "Summon"}
// The writer counts the pictures whose Chinese has no English yet, and
// --list marks them "zh only".
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <set>
#include <string>

#include "IconSet.h"
#include "Manifest.h"
#include "PackVerifier.h"
#include "PackWriter.h"
#include "Recipes.h"

namespace {

// Captions need a face with Chinese glyphs; warn when fontconfig would hand
// cairo some other family, since the captions would then show empty boxes.
void checkFont(const std::string& family) {
    FcInit();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* found = nullptr;
    if (!match || FcPatternGetString(match, FC_FAMILY, 0, &found) != FcResultMatch ||
        FcStrCmpIgnoreCase(found, reinterpret_cast<const FcChar8*>(family.c_str())) != 0) {
        std::fprintf(stderr,
                     "assetgen: warning: font \"%s\" not found (got \"%s\"); captions may lack "
                     "Chinese glyphs (scripts/setup installs fonts-wqy-microhei)\n",
                     family.c_str(), found ? reinterpret_cast<const char*>(found) : "none");
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
}

// Chinese words that a copy for another language still shows.
bool untranslated(const assetgen::Manifest& m, const assetgen::PictureSpec& p) {
    const bool other = p.language.empty() || (!m.languages.empty() && p.language != m.languages[0]);
    return other && assetgen::hasUntranslatedWords(p.draw);
}

int untranslatedCount(const assetgen::Manifest& m) {
    std::set<std::string> names;
    for (const auto& p : m.pictures)
        if (untranslated(m, p)) names.insert(p.name);
    for (const auto& s : m.sheets)
        for (const auto& f : s.frames)
            if (untranslated(m, f)) names.insert(f.name);
    return static_cast<int>(names.size());
}

void listPack(const assetgen::Manifest& m) {
    for (const auto& p : m.pictures)
        std::printf("picture  %-50s %dx%d  [%s]%s\n", p.file().c_str(), p.width, p.height,
                    p.group.c_str(), untranslated(m, p) ? "  zh only" : "");
    for (const auto& c : m.charMaps)
        std::printf("charmap  %-50s glyph %dx%d from '%c' \"%s\"  [%s]\n", c.name.c_str(),
                    c.glyphWidth, c.glyphHeight, c.first, c.chars.c_str(), c.group.c_str());
    for (const auto& s : m.sheets) {
        std::printf("sheet    %-50s texture %s  [%s]\n", s.plistFile().c_str(),
                    s.textureFile().c_str(), s.group.c_str());
        for (const auto& f : s.frames)
            std::printf("  frame  %-50s %dx%d\n", f.name.c_str(), f.width, f.height);
    }
    for (const auto& s : m.sounds)
        std::printf("%s %-50s %s\n", s.music ? "music   " : "effect  ", s.file.c_str(),
                    s.logical.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes the placeholder art and sound pack described by a manifest."};
    std::string manifestPath, outDir;
    int threads = 0;
    bool verify = false, list = false, recipes = false;
    app.add_option("-m,--manifest", manifestPath, "the pack manifest (JSON)");
    app.add_option("-o,--out", outDir, "the pack folder to write or check");
    app.add_option("-j,--threads", threads, "worker threads (default: one per core)");
    app.add_flag("--verify", verify, "check an existing pack instead of writing it");
    app.add_flag("--list", list, "print every resource the manifest names");
    app.add_flag("--recipes", recipes, "print the drawing recipes a manifest may use");
    std::string iconsDir, iconName = "zorpix";
    app.add_option("--icons", iconsDir, "write the desktop icons (hicolor theme) into this folder");
    app.add_option("--icon-name", iconName, "the icons' file name, without extension")
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    if (recipes) {
        for (const auto& kind : assetgen::recipeKinds()) std::printf("%s\n", kind.c_str());
        return 0;
    }

    if (manifestPath.empty()) {
        std::fprintf(stderr, "assetgen: --manifest is required\n");
        return 2;
    }
    assetgen::Manifest manifest;
    std::string error;
    if (!assetgen::loadManifest(manifestPath, manifest, error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return 2;
    }
    if (list) {
        listPack(manifest);
        return 0;
    }
    if (!iconsDir.empty()) {
        assetgen::IconSetReport report;
        bool ok = assetgen::writeIconSet(manifest.style, iconName, iconsDir, report);
        for (const auto& e : report.errors) std::fprintf(stderr, "assetgen: %s\n", e.c_str());
        std::printf("assetgen: wrote %zu icons to %s\n", report.files.size(), iconsDir.c_str());
        cairo_debug_reset_static_data();
        return ok ? 0 : 1;
    }
    if (outDir.empty()) {
        std::fprintf(stderr, "assetgen: --out is required\n");
        return 2;
    }
    if (verify) {
        assetgen::VerifyReport report = assetgen::verifyPack(manifest, outDir);
        for (const auto& p : report.problems) std::fprintf(stderr, "assetgen: %s\n", p.c_str());
        std::printf("assetgen: checked %d resources and frames in %s: %zu problem(s)\n",
                    report.checked, outDir.c_str(), report.problems.size());
        return report.problems.empty() ? 0 : 1;
    }
    checkFont(manifest.style.font);
    assetgen::PackReport report;
    bool ok = assetgen::writePack(manifest, {outDir, threads}, report);
    for (const auto& e : report.errors) std::fprintf(stderr, "assetgen: %s\n", e.c_str());
    std::printf("assetgen: wrote %d files (%d frames in %zu sheets) to %s in %.2f s\n",
                report.files, report.frames, manifest.sheets.size(), outDir.c_str(),
                report.seconds);
    if (int n = untranslatedCount(manifest); n > 0 && manifest.languages.size() > 1)
        std::printf(
            "assetgen: %d pictures show Chinese words in every language (--list marks "
            "them \"zh only\")\n",
            n);
    // Hand back cairo's and fontconfig's caches, so leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
    return ok ? 0 : 1;
}
