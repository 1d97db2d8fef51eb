/*
 * Expands one JSON entry with a "for" object into concrete entries, one for each combination of
 * loop values. expandEntry checks the shape and starts expandFrom, which recurses one loop at a
 * time: valuesOf supplies the values, each is bound in the shared vars object, and below the last
 * loop substitute fills the placeholders in a copy of the entry. A failure comes back as false
 * with error set, and entries appended to out before it stay there.
 */
#include "Template.h"

#include <cstdio>
#include <cstdlib>

namespace assetgen {
namespace {

using Vars = Json;  // object: variable name -> value

// Follows a dotted path such as "item.size" through nested objects. Array elements cannot be
// reached, since each step after the first needs an object.
bool lookup(const Vars& vars, const std::string& path, Json& value) {
    size_t dot = path.find('.');
    std::string head = path.substr(0, dot);
    if (!vars.contains(head)) return false;
    const Json* node = &vars[head];
    while (dot != std::string::npos) {
        size_t next = path.find('.', dot + 1);
        // When no further dot follows, npos as the length takes the rest of the path.
        std::string key = path.substr(dot + 1, next == std::string::npos ? next : next - dot - 1);
        if (!node->is_object() || !node->contains(key)) return false;
        node = &(*node)[key];
        dot = next;
    }
    value = *node;
    return true;
}

// The pad affects integers only: 7 with pad 2 becomes "07", and pad 0 prints it plainly. Other
// numbers keep up to six significant digits, and the remaining types appear as JSON text.
std::string textOf(const Json& value, int pad) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%0*lld", pad,
                      static_cast<long long>(value.get<long long>()));
        return buf;
    }
    if (value.is_number()) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%g", value.get<double>());
        return buf;
    }
    return value.dump();
}

// Splits "name:02" into the path and the zero-pad width.
void splitFormat(const std::string& inner, std::string& path, int& pad) {
    size_t colon = inner.find(':');
    path = inner.substr(0, colon);
    pad = 0;
    if (colon != std::string::npos) pad = std::atoi(inner.c_str() + colon + 1);
}

bool substituteString(const std::string& in, const Vars& vars, Json& out, std::string& error) {
    // A string that is exactly one placeholder keeps the value's type.
    if (in.size() > 2 && in.front() == '{' && in.back() == '}' &&
        in.find('{', 1) == std::string::npos) {
        std::string path;
        int pad = 0;
        splitFormat(in.substr(1, in.size() - 2), path, pad);
        Json value;
        if (!lookup(vars, path, value)) {
            error = "unknown variable \"" + path + "\" in \"" + in + "\"";
            return false;
        }
        // With i = 3, "{i}" yields the number 3 but "{i:02}" yields the string "03", because
        // leading zeros exist only in text.
        out = pad > 0 ? Json(textOf(value, pad)) : value;
        return true;
    }
    std::string result;
    size_t pos = 0;
    while (pos < in.size()) {
        size_t open = in.find('{', pos);
        if (open == std::string::npos) {
            result += in.substr(pos);
            break;
        }
        size_t close = in.find('}', open);
        if (close == std::string::npos) {
            error = "unclosed \"{\" in \"" + in + "\"";
            return false;
        }
        result += in.substr(pos, open - pos);
        std::string path;
        int pad = 0;
        splitFormat(in.substr(open + 1, close - open - 1), path, pad);
        Json value;
        if (!lookup(vars, path, value)) {
            error = "unknown variable \"" + path + "\" in \"" + in + "\"";
            return false;
        }
        result += textOf(value, pad);
        // The search goes on after the placeholder in the input, so braces inside an inserted
        // value are kept as plain text and not expanded again.
        pos = close + 1;
    }
    out = result;
    return true;
}

// Rebuilds the value recursively. Only strings in value position are expanded; object keys are
// copied unchanged.
bool substitute(const Json& in, const Vars& vars, Json& out, std::string& error) {
    if (in.is_string()) return substituteString(in.get<std::string>(), vars, out, error);
    if (in.is_array()) {
        out = Json::array();
        for (const auto& item : in) {
            Json sub;
            if (!substitute(item, vars, sub, error)) return false;
            out.push_back(std::move(sub));
        }
        return true;
    }
    if (in.is_object()) {
        out = Json::object();
        for (auto it = in.begin(); it != in.end(); ++it) {
            // The loop description is left out of the result, at any depth, since nested objects
            // come through here too.
            if (it.key() == "for") continue;
            Json sub;
            if (!substitute(it.value(), vars, sub, error)) return false;
            out[it.key()] = std::move(sub);
        }
        return true;
    }
    out = in;
    return true;
}

// Accepts a literal array, "@name" for an array in lists, or an inclusive range such as "2..5",
// which gives four values. Elements of arrays are taken as they are, without substitution.
bool valuesOf(const Json& spec, const Json& lists, const Vars& vars, std::vector<Json>& values,
              std::string& error) {
    if (spec.is_array()) {
        values.assign(spec.begin(), spec.end());
        return true;
    }
    if (spec.is_string() && !spec.get<std::string>().empty() && spec.get<std::string>()[0] == '@') {
        std::string name = spec.get<std::string>().substr(1);
        if (lists.is_object() && lists.contains(name) && lists[name].is_array()) {
            values.assign(lists[name].begin(), lists[name].end());
            return true;
        }
        error = "no list \"" + name + "\" in \"lists\"";
        return false;
    }
    if (spec.is_string()) {
        Json text;
        // Bounds may use variables of enclosing loops: "1..{n}" with n = 3 gives 1, 2 and 3.
        if (!substituteString(spec.get<std::string>(), vars, text, error)) return false;
        std::string range = textOf(text, 0);
        size_t dots = range.find("..");
        if (dots != std::string::npos) {
            char* end = nullptr;
            long from = std::strtol(range.c_str(), &end, 10);
            long to = std::strtol(range.c_str() + dots + 2, &end, 10);
            // A range running backwards or holding more than 10000 values falls through to the
            // error below.
            if (*end == '\0' && to >= from && to - from < 10000) {
                for (long i = from; i <= to; ++i) values.push_back(Json(i));
                return true;
            }
        }
    }
    error = "bad loop values " + spec.dump() + " (a list or \"a..b\")";
    return false;
}

bool expandFrom(const Json& entry, const Json& loops, const Json& lists, size_t index, Vars& vars,
                std::vector<Json>& out, std::string& error) {
    if (index == loops.size()) {
        Json concrete;
        if (!substitute(entry, vars, concrete, error)) return false;
        out.push_back(std::move(concrete));
        return true;
    }
    // Loops nest in the iteration order of the object, the first one outermost, so a range can
    // refer only to loops before it. With a as "1..2" and b as "1..{a}", the pairs are (1,1),
    // (2,1) and (2,2).
    auto it = loops.begin();
    std::advance(it, static_cast<long>(index));
    std::vector<Json> values;
    if (!valuesOf(it.value(), lists, vars, values, error)) return false;
    // An empty list yields no entries and is not an error.
    for (const auto& value : values) {
        vars[it.key()] = value;
        if (!expandFrom(entry, loops, lists, index + 1, vars, out, error)) return false;
    }
    // Removed so that the next pass of an outer loop does not find a leftover value of this
    // variable while working out its ranges.
    vars.erase(it.key());
    return true;
}

}  // namespace

bool expandEntry(const Json& entry, const Json& lists, std::vector<Json>& out, std::string& error) {
    Vars vars = Json::object();
    if (!entry.is_object()) {
        error = "entry is not an object: " + entry.dump();
        return false;
    }
    // Without loops the recursion is at its end at once, so exactly one entry results, with no
    // variables defined.
    if (!entry.contains("for"))
        return expandFrom(entry, Json::object(), lists, 0, vars, out, error);
    const Json& loops = entry["for"];
    if (!loops.is_object() || loops.empty()) {
        error = "\"for\" must be a non-empty object";
        return false;
    }
    return expandFrom(entry, loops, lists, 0, vars, out, error);
}

}  // namespace assetgen
