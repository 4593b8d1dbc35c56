#pragma once
// The second advert network's client interface: exactly the calls the advert controller makes.
#include <functional>
#include <string>

namespace st {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

class TelmiClient {
  public:
    virtual ~TelmiClient() = default;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsReady(const std::string& placement) const = 0;
    virtual void Show(const std::string& placement) = 0;
    // The callback gets one result, within the frame loop.
    virtual void Show(const std::string& placement, std::function<void(ShowResult)> result) = 0;
};

}  // namespace st
