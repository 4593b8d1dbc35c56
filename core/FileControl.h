#pragma once
// The question store of the play scene: loads "InfoQuestion" once and answers texts by level number in
// the chosen language.
#include <string>

#include "core/ListInfoQuestion.h"
#include "engine/core/Engine.h"

class FileControl : public st::Component {
public:
    static inline st::Ref<FileControl> Instance;
    ListInfoQuestion _listInfoQuestion;

    void Awake() override;
    void LoadData();
    std::string GetQuestion(int level);
    std::string GetTips(int level);
    static void Register();

private:
    const InfoQuestion* Find(int level) const;
    std::string s_File_Info_Object = "InfoQuestion";
};
