#pragma once
// Scenes and templates from JSON, parsed once and cached as templates (object trees outside any scene).
// Bad data gives an error naming the file, the object path and the field.
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace st {

class Engine;
class Object;

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Content {
public:
    explicit Content(Engine& engine) : engine_(engine) {}

    // The scene's top-level templates; nullptr (with an error line) when it cannot be loaded.
    const std::vector<Object*>* Scene(const std::string& name);
    // A template by name, from data/templates/ or data/levels/; nullptr (with an error line) when missing or bad.
    Object* Template(std::string_view name);

    // The same, but a failure throws ContentError with the whole message.
    const std::vector<Object*>& LoadScene(const std::string& name);
    Object& LoadTemplate(std::string_view name);
    // Loads a file by path (tests and tools); a scene file gives its roots, a template file its one root.
    std::vector<Object*> LoadFile(const std::string& path);
    // The same from a file's text; errors name it `shownName`.
    std::vector<Object*> LoadText(const std::string& text, const std::string& shownName);

    int filesParsed() const { return filesParsed_; }

private:
    friend class ContentReader;
    std::vector<Object*> Parse(const std::string& path, const std::string& expectedName, bool isScene);
    std::vector<Object*> ParseText(const std::string& text, const std::string& shown, const std::string& expectedName,
                                   bool isScene);
    Engine& engine_;
    std::map<std::string, std::vector<Object*>, std::less<>> scenes_;
    std::map<std::string, Object*, std::less<>> templates_;
    int filesParsed_ = 0;
};

}  // namespace st
