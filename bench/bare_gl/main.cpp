// The yardstick for the game: an SDL2 window with an OpenGL ES 2 context and nothing of the game.
//   bare_gl [frames] [mode] [WxH]
// "clear" only clears and presents; "quad" (the default) also draws a textured, blended quad with one
// shader each frame, the least any 2D program does; "sprites" is a small 2D program's frame: a clear,
// 60 textured 64 x 64 sprites and one line of text (glyph quads from a font page), blended, in one
// batch per texture. "moving" is the same with every sprite moved each frame: every frame changes.
// "idle" moves them every fourth frame and draws and shows only those, as a program that skips the frames
// where nothing moved (30 shown of 120). Runs N frames (default 120) at W x H (default 450 x 800). The
// window is made as the game makes its own: through EGL under X11, double-buffered, no depth buffer.
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
GLuint Shader(GLenum kind, const char* src) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

GLuint Texture(int w, int h, const std::vector<unsigned char>& px) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return tex;
}

// A round sprite with soft edges, so blending does real work.
std::vector<unsigned char> SpritePixels() {
    std::vector<unsigned char> px(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            int dx = x - 32, dy = y - 32, d2 = dx * dx + dy * dy;
            unsigned char* p = &px[(y * 64 + x) * 4];
            p[0] = static_cast<unsigned char>(x * 4), p[1] = static_cast<unsigned char>(y * 4), p[2] = 200;
            p[3] = d2 < 30 * 30 ? 255 : d2 < 32 * 32 ? 128 : 0;
        }
    return px;
}

// A 16 x 6 page of 16 x 24 "glyphs": striped cells standing in for a font's coverage.
std::vector<unsigned char> GlyphPixels() {
    std::vector<unsigned char> px(256 * 144 * 4);
    for (int y = 0; y < 144; ++y)
        for (int x = 0; x < 256; ++x) {
            unsigned char* p = &px[(y * 256 + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = ((x + y / 3) % 5 < 2 && x % 16 > 2 && y % 24 > 3) ? 255 : 0;
        }
    return px;
}

// Six vertices (x, y, u, v) in pixels for one quad.
void Quad(std::vector<float>& v, float x, float y, float w, float h, float u0, float v0, float u1, float v1) {
    const float q[] = {x, y, u0, v0, x + w, y, u1, v0, x + w, y + h, u1, v1,
                       x, y, u0, v0, x + w, y + h, u1, v1, x, y + h, u0, v1};
    v.insert(v.end(), q, q + 24);
}
}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 120;
    const char* mode = argc > 2 ? argv[2] : "quad";
    bool moving = std::strcmp(mode, "moving") == 0, idle = std::strcmp(mode, "idle") == 0;
    bool clearOnly = std::strcmp(mode, "clear") == 0, sprites = std::strcmp(mode, "sprites") == 0 || moving || idle;
    int width = 450, height = 800;
    if (argc > 3 && std::sscanf(argv[3], "%dx%d", &width, &height) != 2) return 2;
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!w) return 1;
    SDL_GLContext gl = SDL_GL_CreateContext(w);
    if (!gl) return 1;
    SDL_GL_SetSwapInterval(0);
    GLuint program = 0, tex = 0, glyphs = 0;
    GLint scaleAt = -1;
    if (!clearOnly) {
        program = glCreateProgram();
        glAttachShader(program, Shader(GL_VERTEX_SHADER,
                                       "attribute vec2 p; attribute vec2 t; uniform vec2 s; varying vec2 uv; "
                                       "void main() { uv = t; gl_Position = vec4(p * s - 1.0, 0.0, 1.0); }"));
        glAttachShader(program,
                       Shader(GL_FRAGMENT_SHADER,
                              "precision mediump float; uniform sampler2D tex; varying vec2 uv; "
                              "void main() { gl_FragColor = texture2D(tex, uv) * vec4(1.0, 1.0, 1.0, 0.9); }"));
        glBindAttribLocation(program, 0, "p");
        glBindAttribLocation(program, 1, "t");
        glLinkProgram(program);
        scaleAt = glGetUniformLocation(program, "s");
        if (sprites) {
            tex = Texture(64, 64, SpritePixels());
            glyphs = Texture(256, 144, GlyphPixels());
        } else {
            tex = Texture(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
        }
    }
    std::vector<float> spriteVerts, textVerts;
    auto placeSprites = [&](int step) {
        spriteVerts.clear();
        for (int i = 0; i < 60; ++i)
            Quad(spriteVerts, static_cast<float>((i % 8) * 84 + 20 + step % 16), static_cast<float>((i / 8) * 120 + 200),
                 64, 64, 0, 0, 1, 1);
    };
    if (sprites) {
        placeSprites(0);
        for (int i = 0; i < 30; ++i) {
            int g = (i * 7) % 96;
            float u = static_cast<float>(g % 16) / 16.f, v = static_cast<float>(g / 16) / 6.f;
            Quad(textVerts, static_cast<float>(40 + i * 20), 100, 16, 24, u, v, u + 1 / 16.f, v + 1 / 6.f);
        }
    } else {
        Quad(spriteVerts, width * 0.1f, height * 0.1f, width * 0.8f, height * 0.8f, 0, 0, 1, 1);
    }
    for (int i = 0; i < frames; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        // Idle, three frames in four change nothing and are neither drawn nor shown.
        if (idle && i % 4 != 0) continue;
        if (moving || idle) placeSprites(i);
        glViewport(0, 0, width, height);
        glClearColor(0.1f, 0.1f, 0.2f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (!clearOnly) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glUseProgram(program);
            glUniform2f(scaleAt, 2.f / static_cast<float>(width), 2.f / static_cast<float>(height));
            glEnableVertexAttribArray(0);
            glEnableVertexAttribArray(1);
            auto draw = [](const std::vector<float>& v, GLuint t) {
                if (v.empty()) return;
                glBindTexture(GL_TEXTURE_2D, t);
                glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, v.data());
                glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, v.data() + 2);
                glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 4));
            };
            draw(spriteVerts, tex);
            draw(textVerts, glyphs);
        }
        SDL_GL_SwapWindow(w);
    }
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
