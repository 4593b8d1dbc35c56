/*
 * Awake fills the list from a text resource, and the getters search it on each call. They also
 * read the language setting each time, so a changed language shows at the next request without a
 * reload.
 */
#include "core/FileControl.h"

#include "core/KeySave.h"
#include "engine/core/Log.h"
#include "engine/core/RegisterClass.h"
#include "engine/data/Resources.h"
#include "engine/store/SettingsStore.h"

void FileControl::Awake() {
    // A later instance leaves the first in place but still loads its own list.
    if (!Instance) Instance = this;
    LoadData();
}

void FileControl::LoadData() {
    const st::Resources::Entry* e = engine().resources().Find(s_File_Info_Object);
    if (!e || e->kind != st::ResourceKind::Text) {
        st::Log::Error("Asset is null");
        return;
    }
    auto text = st::Resources::ReadFile(e->path);
    std::string error;
    auto list = text ? ListInfoQuestion::FromJson(*text, &error) : std::nullopt;
    if (!list) {
        // A damaged resource leaves the texts empty rather than stopping the game.
        st::Log::Error(s_File_Info_Object + ": " + (text ? error : "cannot be read"));
        return;
    }
    // Reached only after a full parse, so a failed repeat load keeps the earlier list.
    _listInfoQuestion = std::move(*list);
}

// The first entry wins if an id repeats. The pointer is into the list, so it must not be kept
// across LoadData.
const InfoQuestion* FileControl::Find(int level) const {
    for (auto& q : _listInfoQuestion.InfoQuestions)
        if (q._id == level) return &q;
    return nullptr;
}

std::string FileControl::GetQuestion(int level) {
    int language = engine().settings().GetInt(KeySave::Language, 1);
    const InfoQuestion* q = Find(level);
    if (!q) return {};
    // Unset counts as 1; any other value, 0 as well as 2, gives the second text.
    return language == 1 ? q->_strQuestion1 : q->_strQuestion2;
}

std::string FileControl::GetTips(int level) {
    int language = engine().settings().GetInt(KeySave::Language, 1);
    const InfoQuestion* q = Find(level);
    if (!q) return {};
    if (!engine().input().touchScreen) {
        const std::string& computer = language == 1 ? q->_strTipsComputer1 : q->_strTipsComputer2;
        // An empty computer wording falls through to the general tip in the same language.
        if (!computer.empty()) return computer;
    }
    return language == 1 ? q->_strTips1 : q->_strTips2;
}

void FileControl::Register() {
    ST_REGISTER(FileControl).Method("LoadData", &FileControl::LoadData);
}
