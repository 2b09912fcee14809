#pragma once
// Pictures of every window of the game in every language, and a check of what each picture
// shows: the real game booted in-process on an offscreen window (GL through llvmpipe when no
// GPU is there), each window opened the way the game opens it, in every language of the
// language table and in a long pseudo-language built from the English texts, drawn and
// written as "<window>_<language>.png". Every label the window shows is checked against its
// box (the text layout's own lines and preferred size against the label's rectangle) and for
// characters that no font has.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Text;
class Transform;
class FontTextEngine;
}  // namespace eng

namespace shots {

// One language to draw in: its system-language code and the tag used in file names.
struct ShotLanguage {
    int code = 0;
    std::string tag;
};

// Something wrong with one label of one picture.
struct TextFinding {
    std::string window, language, path, text;
    std::string problem;  // "spills out of its box ...", "no font has U+xxxx"
};

// The system-language code of the pseudo-language: one the game has no texts for.
constexpr int kPseudoLanguageCode = 42;
constexpr const char* kPseudoLanguageTag = "en-XA";

// The pseudo-language's text of an English text: letters turned into accented ones and
// padding words added until it has 40 % more characters (rounded up); "{0}" placeholders,
// rich-text tags and line breaks are kept as they are and not counted.
std::string LongPseudoText(std::string_view english);
// Its number of shown characters: code points outside placeholders and tags, line breaks
// excluded.
size_t ShownCharacters(std::string_view text);

// Problems of one label as laid out now: lines wider than the box or starting left of it,
// lines taller than the box, characters no font of `fonts` has (null: not checked).
void CheckLabel(eng::Text& label, eng::FontTextEngine* fonts, std::vector<std::string>& problems);

class WindowShots {
public:
    struct Options {
        int width = 1080, height = 1920;  // window pixels
        std::string outDir;               // where the pictures go; empty: none written
    };
    explicit WindowShots(Options options);
    ~WindowShots();
    WindowShots(const WindowShots&) = delete;
    WindowShots& operator=(const WindowShots&) = delete;

    // Opens the offscreen window and its renderer and starts the game; false (with the
    // reason in error()) when no window or GL context can be had on this machine.
    bool Boot();
    const std::string& error() const;

    // The fifteen languages with texts, then the pseudo-language.
    std::vector<ShotLanguage> Languages() const;
    // The windows, by picture name.
    static std::vector<std::string> WindowNames();

    // Opens `window` in `language`, draws it, writes its picture (when a folder is given),
    // checks its labels and closes it again. Returns the problems found; an unknown window
    // or one that would not open is a finding too. `labels` counts the labels checked.
    std::vector<TextFinding> Take(std::string_view window, const ShotLanguage& language,
                                  int* labels = nullptr);

    // The booted game and its drawing (defined in the source file).
    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace shots
