#pragma once
// A caption of the play and menu screens in the chosen language: the label of its object shows `en` when
// "Language" is 1 and `tr` otherwise, as the question texts do.
#include <string>

#include "engine/core/Engine.h"

namespace st {
class UiText;
}

class LocalText : public st::Component {
  public:
    std::string en;
    std::string tr;
    // The two texts are alike on purpose (the letters on a phone's buttons): a copy left untranslated is
    // not, and the checks of the game's texts tell the two apart by this.
    bool same = false;
    void Awake() override;
    // Shows the text of the language now saved; the menu calls it after a language choice.
    void Apply();
    // Puts a caption that code chooses on `label`, in both languages, through the label's LocalText (made
    // when it has none), so the label always says which texts it shows.
    static void Show(st::UiText& label, const std::string& en, const std::string& tr);
    static void Register();
};
