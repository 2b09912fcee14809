#pragma once
// Binds the text label on its scene object to a language key and format arguments, and
// rewrites the label whenever the language changes (LangChange). A label whose text was
// authored in a template and carries a LangProxy without a key translates its authored text
// at creation. The bus drops the binding when the object is destroyed, also when the label
// was bound but never woke.
//
// Rewriting a label reuses buffers: it allocates only when a text outgrows its predecessor.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Value.h"
#include "engine/text/FormatArg.h"

namespace eng {
class Text;
}

class LangProxy : public eng::Behaviour {
    ENG_OBJECT(LangProxy, eng::Behaviour)
public:
    // Registers LangProxy for templates under "LangProxy" (field "baseKey").
    static void RegisterComponent();

    // The language key shown by the label (templates may set it).
    std::string baseKey;
    // The format arguments of the key's text; string arguments point into storage of the
    // proxy's own, so callers' strings need not outlive SetData.
    std::vector<eng::text::FormatArg> objs;
    // The label on the same object (null when there is none).
    eng::Text* txt = nullptr;
    bool hasInit = false;

    // Finds the label, takes its authored text as the key when none is set, shows the key's
    // text and follows LangChange from now on. Running it again changes nothing more.
    void Init();
    // Binds the label to `_key` with `_objs` and shows it (runs Init first when needed).
    void SetData(std::string_view _key, std::span<const eng::text::FormatArg> _objs = {});
    // Shows baseKey's text formatted with objs; nothing when baseKey is empty or no label.
    void SetText();
    // LangChange handler.
    void OnLangChange(std::span<const eng::Value> _objs);

    static void Reflect(eng::TypeBuilder<LangProxy>& t) { t.Field("baseKey", &LangProxy::baseKey); }

protected:
    void Awake() override { Init(); }

private:
    std::vector<std::string> argTexts_;          // owned copies of string arguments
    std::vector<eng::text::FormatArg> scratch_;  // the next objs, while they are built
    std::string shown_;                          // reused text buffer
};
