// Progress that will not outlast the run: the player is told once, in their language, wherever the run
// is when it happens, by a line that fingers pass through.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ShellSupport.h"
#include "TestSupport.h"
#include "core/KeySave.h"
#include "engine/ui/Ui.h"

using shell_support::Shell;

namespace {

std::string Notice(Shell& shell) {
    st::Object* o = shell.engine->Find("TxtSaveNotice");
    auto* t = o ? o->GetComponent<st::UiText>() : nullptr;
    return t ? t->text : "";
}

TEST(SaveNoticeTest, ThePlayerIsToldOnceThatProgressLastsOnlyThisRun) {
    struct Case {
        const char* scene;
        int language;
        const char* words;
    } cases[] = {{"Menu", 1, "can't be saved"}, {"GamePlay", 2, "kaydedilemiyor"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Shell shell;
        shell.store().SetInt(KeySave::Language, c.language);
        shell.store().KeepForRunOnly("there is no home folder");
        shell.Load(c.scene);
        shell.Frames(2);
        EXPECT_NE(Notice(shell).find(c.words), std::string::npos) << Notice(shell);
        shell.Seconds(7);
        EXPECT_EQ(Notice(shell), "");  // gone after a while
        shell.engine->LoadScene(std::string(c.scene) == "Menu" ? "GamePlay" : "Menu");
        shell.SceneIn();
        shell.Seconds(1);
        EXPECT_EQ(Notice(shell), "");  // and not said again
    }
}

// A save refused later in the run (a full disk, a folder taken away) tells the player then; a store that
// lasts says nothing.
TEST(SaveNoticeTest, ASaveThatFailsLaterTellsThePlayerThen) {
    testing_support::TempDir dir;
    Shell shell({"", dir / "settings.json", {720, 1280}});
    shell.Load("Menu");
    shell.Seconds(1);
    EXPECT_EQ(Notice(shell), "");
    std::filesystem::remove_all(dir.path);
    std::ofstream(dir.path.string()) << "a file where the folder was";
    shell.store().SetInt(KeySave::Language, 1);
    EXPECT_FALSE(shell.store().Save());
    shell.Frames(2);
    EXPECT_NE(Notice(shell).find("can't be saved"), std::string::npos);
    std::filesystem::remove(dir.path);
    std::filesystem::create_directories(dir.path);
}

}  // namespace
