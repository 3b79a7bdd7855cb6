// The floor under the game's window: a bare SDL2 window with an OpenGL 3.3
// core context at 1280×720 drawing one textured triangle a frame, on the same
// driver, with the same wait after each swap as the game's window. What the
// driver, SDL and the C++ runtime take by themselves shows here; the game's
// window is measured beside it (scripts/window-figures), so only the
// difference is the game's.
//
// Counters: first_swap_ms (from the start of main to the first swap done),
// peak_rss_mb (the process's peak resident memory after the frames). The
// first swap's moment on CLOCK_MONOTONIC goes to stderr
// ("first_swap monotonic_ns N").
// Needs a display (Xvfb will do); without one it says so and exits 1.
#include <benchmark/benchmark.h>

#include <cstdio>

#ifdef KICKABOUT_HAVE_DESKTOP
#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point kMainStart = Clock::now();  // set before main runs

constexpr int kWidth = 1280, kHeight = 720;

const char* kVertex = R"(#version 330 core
in vec2 a_pos;
in vec2 a_uv;
out vec2 v_uv;
void main() { v_uv = a_uv; gl_Position = vec4(a_pos, 0.0, 1.0); }
)";
const char* kFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_tex;
out vec4 o_color;
void main() { o_color = texture(u_tex, v_uv); }
)";

GLuint Compile(GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  return s;
}

struct BareWindow {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  GLuint program = 0, vao = 0, vbo = 0, texture = 0;
  std::deque<GLsync> fences;
  double firstSwapMs = -1.0;
  bool ok = false;

  BareWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                              SDL_WINDOW_OPENGL);
    if (!window) return;
    context = SDL_GL_CreateContext(window);
    if (!context) return;
    SDL_GL_SetSwapInterval(0);

    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, kFragment);
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, 0, "a_pos");
    glBindAttribLocation(program, 1, "a_uv");
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) return;

    const float vertices[] = {-0.8f, -0.8f, 0.0f, 0.0f, 0.8f, -0.8f, 1.0f, 0.0f, 0.0f, 0.8f, 0.5f, 1.0f};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));

    // A 64×64 checker.
    std::vector<std::uint32_t> texels(64 * 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) texels[static_cast<std::size_t>(y * 64 + x)] = ((x / 8 + y / 8) % 2) ? 0xFF2080E0u : 0xFFFFFFFFu;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    ok = true;
    Frame();
    const Clock::time_point swapped = Clock::now();
    firstSwapMs = std::chrono::duration<double, std::milli>(swapped - kMainStart).count();
    // For a script that times from the launch: the moment on CLOCK_MONOTONIC.
    std::fprintf(stderr, "first_swap monotonic_ns %lld\n",
                 static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(swapped.time_since_epoch()).count()));
  }

  ~BareWindow() {
    for (GLsync f : fences) glDeleteSync(f);
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  // One frame as the game's window makes it: clear, draw, swap, then wait
  // while more than two frames are still being drawn.
  void Frame() {
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(program);
    glBindVertexArray(vao);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    SDL_GL_SwapWindow(window);
    fences.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    while (fences.size() > 2) {
      glClientWaitSync(fences.front(), GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
      glDeleteSync(fences.front());
      fences.pop_front();
    }
  }
};

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_BareWindowFrame(benchmark::State& state) {
  static BareWindow w;
  if (!w.ok) {
    state.SkipWithError("no OpenGL 3.3 window");
    return;
  }
  for (auto _ : state) w.Frame();
  state.counters["first_swap_ms"] = w.firstSwapMs;
  state.counters["peak_rss_mb"] = PeakRssMb();
}
// A second's frames at 60 Hz per repetition.
BENCHMARK(BM_BareWindowFrame)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const char* x = SDL_getenv("DISPLAY");
  if (!x || !*x) {
    std::printf("bench_bare_window: no display; run it under xvfb-run -a -s \"-screen 0 1280x720x24\"\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

#else

int main() {
  std::printf("bench_bare_window: built without the desktop front end; nothing to measure\n");
  return 1;
}

#endif
