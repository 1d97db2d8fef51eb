/*
 * Exercises the manifest parser on small JSON texts written inline. The helpers wrap a list of
 * groups into a whole manifest, with or without languages, so that a case holds only what it is
 * about, and failure() turns a refusal into its message. The tests go from names and pattern
 * expansion through the refusals to the copies made per language, and end with input that cannot
 * be read as a manifest.
 */
#include "tools/assetgen/Manifest.h"

#include <gtest/gtest.h>

namespace assetgen {
namespace {

// `groups` is the inside of the JSON array: one or more group objects parted by commas, without
// the brackets. No languages are declared, which decides how an object under "text" is treated.
bool parse(const std::string& groups, Manifest& m, std::string& error) {
    return parseManifest(R"({"groups": [)" + groups + "]}", "test", m, error);
}

// Starts from a fresh manifest each time, so no case sees entries of another. Input that is
// accepted by mistake is reported here with its text.
std::string failure(const std::string& groups) {
    Manifest m;
    std::string error;
    EXPECT_FALSE(parse(groups, m, error)) << groups;
    return error;
}

// The "effect/" folder gains "android/" and the extension becomes ".ogg", whatever it was. A name
// outside "effect/", or one with nothing before its extension, gives an empty string.
TEST(ManifestTest, EffectNamesMapToTheAndroidOggFiles) {
    EXPECT_EQ(effectFileFor("effect/bubble_shoot.mp3"), "effect/android/bubble_shoot.ogg");
    EXPECT_EQ(effectFileFor("effect/bubble_gameover.wav"), "effect/android/bubble_gameover.ogg");
    EXPECT_EQ(effectFileFor("effect/bubble_coindrop10_3.mp3"),
              "effect/android/bubble_coindrop10_3.ogg");
    EXPECT_EQ(effectFileFor("music/bubble_fever_fire.ogg"), "");
    EXPECT_EQ(effectFileFor("effect/.mp3"), "");
}

TEST(ManifestTest, ReadsEveryKindWithPatternsExpanded) {
    Manifest m;
    std::string error;
    ASSERT_TRUE(parse(R"({"group": "g",
        "pictures": [{"name": "bubbleImage/{i}.png", "for": {"i": "1..9"}, "size": [60, 60], "draw": {"kind": "bubble"}}],
        "sheets": [{"plist": "s/a.plist", "texture": "s/a.png",
                    "frames": [{"name": "cry{i}{i}.png", "for": {"i": [1, 2]}, "size": [60, 60], "draw": {"kind": "bubble"}}]}],
        "charmaps": [{"name": "n.png", "glyph": [22, 35], "first": "0", "chars": "0123456789", "draw": {"kind": "glyph"}}],
        "effects": [{"logical": "effect/bubble_coindrop{g}_1.mp3", "file": "effect/android/bubble_coindrop{g}_1.ogg",
                     "for": {"g": [1, 10]}, "synth": {"length": 0.1}}],
        "music": [{"file": "music/bubble_fever_fire.ogg", "synth": {"tempo": 120}}]})",
                      m, error))
        << error;
    // The range "1..9" includes both ends, so nine pictures come out and index 8 is number 9. The
    // frames use a list instead of a range, and a placeholder may occur twice in a name: the value
    // 2 gives "cry22.png".
    ASSERT_EQ(m.pictures.size(), 9u);
    EXPECT_EQ(m.pictures[8].name, "bubbleImage/9.png");
    ASSERT_EQ(m.sheets.size(), 1u);
    EXPECT_EQ(m.sheets[0].frames[1].name, "cry22.png");
    ASSERT_EQ(m.charMaps.size(), 1u);
    EXPECT_EQ(m.charMaps[0].first, '0');
    // Effects and music share one list: the values 1 and 10 of `g` fill places 0 and 1, and the
    // music follows at 2.
    ASSERT_EQ(m.sounds.size(), 3u);
    EXPECT_EQ(m.sounds[1].file, "effect/android/bubble_coindrop10_1.ogg");
    EXPECT_TRUE(m.sounds[2].music);
}

// A listing mistake must stop the pack, not ship a pack the game cannot use.
TEST(ManifestTest, RejectsEntriesTheGameCouldNotUse) {
    // Each row pairs a faulty group with a fragment its message must hold. Frame names have to be
    // unique across sheets, not just within one. The characters "0245" fail because a map counts
    // from its first character: "2" stands second but lies two after "0". An effect's file must be
    // the one effectFileFor gives for its logical name.
    const struct {
        const char* groups;
        const char* mentions;
    } cases[] = {
        {R"({"group": "g", "pictures": [{"name": "a.png", "size": [0, 5], "draw": {"kind": "x"}}]})",
         "size"},
        {R"({"group": "g", "pictures": [{"name": "a.gif", "size": [5, 5], "draw": {"kind": "x"}}]})",
         ".png or .jpg"},
        {R"({"group": "g", "pictures": [{"name": "a.png", "size": [5, 5]}]})", "draw"},
        {R"({"group": "g", "pictures": [{"name": "a.png", "size": [5, 5], "draw": {"kind": "x"}},
                                       {"name": "a.png", "size": [6, 6], "draw": {"kind": "x"}}]})",
         "listed twice"},
        {R"({"group": "g", "sheets": [{"plist": "a.plist", "texture": "a.png", "frames": [
              {"name": "f.png", "size": [5, 5], "draw": {"kind": "x"}}]},
             {"plist": "b.plist", "texture": "b.png", "frames": [
              {"name": "f.png", "size": [5, 5], "draw": {"kind": "x"}}]}]})",
         "frame \"f.png\" is listed twice"},
        {R"({"group": "g", "sheets": [{"plist": "a.plist", "texture": "a.png", "frames": []}]})",
         "no frames"},
        {R"({"group": "g", "charmaps": [{"name": "n.png", "glyph": [5, 5], "first": "0", "chars": "0245", "draw": {"kind": "x"}}]})",
         "without gaps"},
        {R"({"group": "g", "effects": [{"logical": "effect/bubble_btn.mp3", "file": "effect/bubble_btn.ogg", "synth": {}}]})",
         "must map to \"effect/android/bubble_btn.ogg\""},
        {R"({"group": "g", "music": [{"file": "music/x.mp3", "synth": {}}]})", ".ogg"},
        {R"({"pictures": []})", "group"},
    };
    // Matching a fragment proves that the entry was refused for the intended reason, not for some
    // other slip in the JSON.
    for (const auto& c : cases)
        EXPECT_NE(failure(c.groups).find(c.mentions), std::string::npos) << c.groups;
}

// As parse(), but with languages declared. Their order matters: "zh" comes first, so it is the one
// words must have and the one that fills in for a missing "en".
bool parseInLanguages(const std::string& groups, Manifest& m, std::string& error) {
    return parseManifest(R"({"languages": ["zh", "en"], "groups": [)" + groups + "]}", "test", m,
                         error);
}

// A picture with words per language becomes one copy per language, in its
// language's folder under the name the game asks for; pictures without
// such words (a plain string included) stay single in the common folder.
TEST(ManifestTest, PicturesWithWordsAreDrawnOncePerLanguage) {
    Manifest m;
    std::string error;
    // Words reach a drawing in three ways here: directly as its text, through the loop value
    // {p.t}, which stands for a whole object of words, and inside a list of labels. The second
    // guide page has no English on purpose.
    ASSERT_TRUE(parseInLanguages(R"({"group": "g", "pictures": [
        {"name": "btn/ok.png", "size": [9, 9], "draw": {"kind": "caption", "text": {"zh": "确定", "en": "OK"}}},
        {"name": "btn/lv.png", "size": [9, 9], "draw": {"kind": "caption", "text": "Lv"}},
        {"name": "guide/{p.n}.jpg", "for": {"p": [{"n": 1, "t": {"zh": "甲", "en": "A"}}, {"n": 2, "t": {"zh": "乙"}}]},
         "size": [9, 9], "draw": {"kind": "page", "text": "{p.t}", "labels": [{"text": {"zh": "丙", "en": "C"}}]}}],
        "sheets": [{"plist": "s/a.plist", "texture": "s/a.png", "frames": [
          {"name": "plain.png", "size": [5, 5], "draw": {"kind": "x"}},
          {"name": "word.png", "size": [5, 5], "draw": {"kind": "x", "text": {"zh": "字", "en": "W"}}}]},
          {"plist": "s/b.plist", "texture": "s/b.png", "frames": [
          {"name": "other.png", "size": [5, 5], "draw": {"kind": "x"}}]}]})",
                                 m, error))
        << error;
    EXPECT_EQ(m.languages, (std::vector<std::string>{"zh", "en"}));
    std::vector<std::string> files;
    std::vector<std::string> texts;
    for (const auto& p : m.pictures) {
        files.push_back(p.file());
        texts.push_back(p.draw["text"].get<std::string>());
    }
    // Copies keep the order of the listing, with the languages side by side within each entry. The
    // indexes below rely on this: 3 and 4 are the first guide page in Chinese and English, 5 and 6
    // the second.
    EXPECT_EQ(files,
              (std::vector<std::string>{"lang/zh/btn/ok.png", "lang/en/btn/ok.png", "btn/lv.png",
                                        "lang/zh/guide/1.jpg", "lang/en/guide/1.jpg",
                                        "lang/zh/guide/2.jpg", "lang/en/guide/2.jpg"}));
    // An English missing from the words shows the Chinese.
    EXPECT_EQ(texts, (std::vector<std::string>{"确定", "OK", "Lv", "甲", "A", "乙", "乙"}));
    // Words nested in a list are resolved too, and both copies keep the same name; only the folder
    // from file() tells them apart.
    EXPECT_EQ(m.pictures[4].draw["labels"][0]["text"], "C");
    EXPECT_EQ(m.pictures[4].name, m.pictures[3].name);

    // One frame with words is enough to copy its whole sheet, the wordless frame included, so each
    // language has a complete sheet. The first sheet gives two and the second stays single, three
    // in all.
    ASSERT_EQ(m.sheets.size(), 3u);
    EXPECT_EQ(m.sheets[0].plistFile(), "lang/zh/s/a.plist");
    EXPECT_EQ(m.sheets[1].textureFile(), "lang/en/s/a.png");
    EXPECT_EQ(m.sheets[1].frames[1].draw["text"], "W");
    EXPECT_EQ(m.sheets[1].frames[0].name, "plain.png");
    EXPECT_EQ(m.sheets[2].plistFile(), "s/b.plist");

    // Index 6 is the English copy that fell back to the Chinese text, which is how a missing
    // translation shows up after parsing. The last check finds such words inside labels as well.
    EXPECT_FALSE(hasUntranslatedWords(m.pictures[1].draw));
    EXPECT_TRUE(hasUntranslatedWords(m.pictures[6].draw));
    EXPECT_TRUE(hasUntranslatedWords(Json::parse(R"({"labels": [{"text": "召唤"}]})")));
}

TEST(ManifestTest, WordsNeedTheFirstLanguageAndAPlaceToGo) {
    Manifest m;
    std::string error;
    // Only the first language is compulsory: English alone is refused, while Chinese alone is
    // accepted in the test above.
    EXPECT_FALSE(parseInLanguages(
        R"({"group": "g", "pictures": [{"name": "a.png", "size": [5, 5], "draw": {"kind": "x", "text": {"en": "OK"}}}]})",
        m, error));
    EXPECT_NE(error.find("need their \"zh\" text"), std::string::npos) << error;
    EXPECT_FALSE(parseInLanguages(
        R"({"group": "g", "charmaps": [{"name": "n.png", "glyph": [5, 5], "first": "0", "chars": "01", "draw": {"kind": "x", "text": {"zh": "零"}}}]})",
        m, error));
    EXPECT_NE(error.find("character map"), std::string::npos) << error;
    // In turn: no language at all, one listed twice, one that could not serve as a folder name
    // under "lang/", and a string where a list belongs.
    for (const char* languages : {R"([])", R"(["zh", "zh"])", R"(["../x"])", R"("zh")"}) {
        EXPECT_FALSE(parseManifest(
            std::string(R"({"languages": )") + languages + R"(, "groups": []})", "test", m, error))
            << languages;
    }
    // Without languages, an object is no words: it reaches the recipe as it stands.
    ASSERT_TRUE(parse(
        R"({"group": "g", "pictures": [{"name": "a.png", "size": [5, 5], "draw": {"kind": "x", "text": {"zh": "确定"}}}]})",
        m, error));
    // The same manifest object went through the refused parses above, so a count of exactly one
    // also shows that no entry of theirs is left in it.
    ASSERT_EQ(m.pictures.size(), 1u);
    EXPECT_EQ(m.pictures[0].file(), "a.png");
}

TEST(ManifestTest, UnreadableOrMalformedFilesFail) {
    Manifest m;
    std::string error;
    // Three separate ways to fail: a path with no file, JSON that breaks off in the middle, and
    // valid JSON that has no groups.
    EXPECT_FALSE(loadManifest("/nonexistent/manifest.json", m, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
    EXPECT_FALSE(parseManifest("{\"groups\": [", "broken", m, error));
    EXPECT_FALSE(parseManifest("{}", "empty", m, error));
}

}  // namespace
}  // namespace assetgen
