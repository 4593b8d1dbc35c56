#pragma once
// The rating prompt: a small panel with Rate, Later and Never, shown when the game's open count reaches
// one of the counts in data/config/rating.json. Rate opens the configured address; Rate and Never are
// remembered in the settings store, so the prompt does not come back.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace st {

class RatingPrompt : public Component {
  public:
    static inline const std::string kStateKey = "ratingPrompt";  // 0 ask, 1 rated, 2 never
    static constexpr int kRated = 1, kNever = 2;

    // Called once per opening with the count that includes it.
    void Init(int openCount);
    bool shown() const { return static_cast<bool>(panel_); }
    void Rate();
    void Later();
    void Never();
    static void Register();

    struct Config {
        std::vector<int> showAt;
        std::string url;
        std::string title[2], rate[2], later[2], never[2];  // first and second language
    };
    // Reads data/config/rating.json's text (nullopt: missing); false, logged, when it cannot serve.
    static bool ParseConfig(const std::optional<std::string>& text, Config& c);

  private:
    bool LoadConfig(Config& c);
    void Show(const Config& c);
    void Close();
    std::string url_;
    Ref<Object> panel_;
};

}  // namespace st
