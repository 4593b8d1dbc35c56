// The question resource (data/InfoQuestion.json): any text gives a list or an error, never a crash.
#include "FuzzSupport.h"
#include "core/ListInfoQuestion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog quiet;
    std::string error;
    auto list = ListInfoQuestion::FromJson(fuzz::Text(data, size), &error);
    FUZZ_CHECK(list || !error.empty(), "refused without a reason");
    return 0;
}
