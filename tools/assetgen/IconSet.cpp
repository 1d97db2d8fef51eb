/*
 * Draws one icon recipe at a range of pixel sizes and writes the results in the folder layout of
 * the hicolor icon theme. writeIconSet makes a PNG for each fixed size through renderPicture and,
 * where cairo has SVG support, one SVG by running the recipe directly on an SVG surface. A failed
 * file doesn't stop the rest: its message goes into the report, and the final result depends on
 * whether there were any.
 */
#include "IconSet.h"

#include <cairo.h>
#if CAIRO_HAS_SVG_SURFACE
#include <cairo-svg.h>
#endif

#include <filesystem>

#include "DrawContext.h"
#include "PackWriter.h"
#include "PictureFile.h"
#include "Recipes.h"

namespace fs = std::filesystem;

namespace assetgen {
namespace {

constexpr const char* kRecipe = "appIcon";
// The scalable icon's canvas; desktops scale it to whatever they need.
constexpr int kScalableSide = 128;

Json iconDraw() {
    return Json{{"kind", kRecipe}};
}

bool makeFolderFor(const fs::path& file, std::string& error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) error = file.parent_path().string() + ": " + ec.message();
    return !ec;
}

bool writePngIcon(const Style& style, int side, const fs::path& path, std::string& error) {
    // The folder must exist before the file is written, as writing a file doesn't create its
    // parents.
    if (!makeFolderFor(path, error)) return false;
    PictureSpec spec{path.filename().string(), "icons", "", side, side, iconDraw()};
    cairo_surface_t* s = renderPicture(spec, style, error);
    if (!s) return false;
    const bool ok = writePng(s, path.string(), error);
    // The surface is released here whether or not the file could be written.
    cairo_surface_destroy(s);
    return ok;
}

#if CAIRO_HAS_SVG_SURFACE
bool writeSvgIcon(const Style& style, const fs::path& path, std::string& error) {
    if (!makeFolderFor(path, error)) return false;
    Recipe recipe = findRecipe(kRecipe);
    if (!recipe) {
        error = std::string("no \"") + kRecipe + "\" recipe";
        return false;
    }
    cairo_surface_t* s =
        cairo_svg_surface_create(path.string().c_str(), kScalableSide, kScalableSide);
    // Icon themes measure in pixels; cairo's default unit is the point.
    cairo_svg_surface_set_document_unit(s, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(s);
    // Params keeps references to draw, the palette and problems, so these must outlive the
    // context; a temporary Json here would leave it dangling.
    const Json draw = iconDraw();
    std::vector<std::string> problems;
    DrawContext c{cr,
                  kScalableSide,
                  kScalableSide,
                  style,
                  Params(draw, style.palette, problems),
                  Rng(path.filename().string()),
                  path.filename().string()};
    recipe(c);
    // The status has to be read before cr is destroyed. Drawing errors stay on the context, while
    // errors in writing the file show on the surface.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // Finishing completes the SVG output, so a failed write can be seen in the surface status just
    // below.
    cairo_surface_finish(s);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(s);
    cairo_surface_destroy(s);
    if (status != CAIRO_STATUS_SUCCESS)
        error = path.string() + ": " + cairo_status_to_string(status);
    // A cairo error takes precedence over a parameter problem. The result is read from `error`, so
    // the caller has to pass it in empty.
    if (error.empty() && !problems.empty()) error = path.string() + ": " + problems.front();
    return error.empty();
}
#endif

}  // namespace

const std::vector<int>& iconSizes() {
    static const std::vector<int> sizes{16, 22, 24, 32, 48, 64, 128, 256, 512};
    return sizes;
}

bool canWriteScalableIcon() {
    return CAIRO_HAS_SVG_SURFACE;
}

bool writeIconSet(const Style& style, const std::string& name, const std::string& outDir,
                  IconSetReport& report) {
    const fs::path theme = fs::path(outDir) / "hicolor";
    // Takes `error` by reference, so it sees the text that the write call sets, in whatever order
    // the arguments are evaluated.
    auto done = [&](const fs::path& file, bool ok, const std::string& error) {
        if (ok)
            report.files.push_back(fs::relative(file, outDir).string());
        else
            report.errors.push_back(error);
    };
    for (int side : iconSizes()) {
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        const fs::path file = theme / size / "apps" / (name + ".png");
        // Fresh for each size, so one failure's text can't carry over to the next.
        std::string error;
        done(file, writePngIcon(style, side, file, error), error);
    }
#if CAIRO_HAS_SVG_SURFACE
    const fs::path svg = theme / "scalable" / "apps" / (name + ".svg");
    std::string error;
    done(svg, writeSvgIcon(style, svg, error), error);
#endif
    return report.errors.empty();
}

}  // namespace assetgen
