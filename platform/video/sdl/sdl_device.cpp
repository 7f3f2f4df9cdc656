#include "platform/video/sdl/sdl_device.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/automation/frame_stamp.h"
#include "platform/automation/trace.h"
#include "platform/video/sdl/create.h"
#include "platform/video/sdl/keys.h"

// Last: it brings in Xlib, whose macros (None, Bool, KeyPress...) would clash with names above.
#include <SDL_syswm.h>

namespace video::sdl {
namespace {

// Long operations check for input between records, thousands of times a second: they present
// at most this often, and look at the host's event queue (several microseconds a look) at most
// once a millisecond.
constexpr uint64_t kLongOperationPresentMs = 30;
constexpr uint64_t kLongOperationPumpMs = 1;

// How long a window manager gets to carry out a full-screen request before we take it that
// there is none (or that it refused).
constexpr uint64_t kFullscreenSettleMs = 400;

int ButtonIndex(Uint8 sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

// The window's size as the X server holds it. SDL keeps its own copy, which it sets to the
// desktop's size the moment full screen is asked for and corrects only from the server's
// ConfigureNotify events; with no window manager the window never changes, no such event
// comes, and SDL (with the renderer's scaling and the mouse mapping) would keep a size the
// window does not have. False when the window is not an X11 one or the server cannot say.
bool RealX11WindowSize(SDL_Window* window, int& w, int& h) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  // SDL loads libX11 itself at run time; we borrow the one call we need from it rather than
  // link against it.
  void* xlib = SDL_LoadObject("libX11.so.6");
  if (!xlib) return false;
  using GetAttributes = int (*)(Display*, Window, XWindowAttributes*);
  auto get = reinterpret_cast<GetAttributes>(SDL_LoadFunction(xlib, "XGetWindowAttributes"));
  XWindowAttributes attributes{};
  const bool ok = get && get(info.info.x11.display, info.info.x11.window, &attributes) != 0;
  SDL_UnloadObject(xlib);
  if (!ok) return false;
  w = attributes.width;
  h = attributes.height;
  return true;
#else
  (void)window;
  (void)w;
  (void)h;
  return false;
#endif
}

// True when the renderer draws through OpenGL that a CPU rasterizer carries out (a virtual
// machine, a remote desktop, no GPU driver): SDL's own software renderer then presents the
// picture for a fraction of the work. A renderer chosen in SDL_RENDER_DRIVER is left alone.
bool OnSoftwareRasterizer(SDL_Renderer* renderer) {
  const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (chosen && *chosen) return false;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
  const std::string_view name = info.name;
  if (name.substr(0, 6) != "opengl") return false;
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;  // GL_RENDERER
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* text = get ? get(kGlRenderer) : nullptr;
  if (!text) return false;
  std::string gl(reinterpret_cast<const char*>(text));
  std::transform(gl.begin(), gl.end(), gl.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (gl.find(cpu) != std::string::npos) return true;
  return false;
}

// True when it is known before any OpenGL is loaded that it would run on the CPU: Mesa is
// told to (LIBGL_ALWAYS_SOFTWARE), or the X server offers no way to a GPU (neither DRI3 nor
// DRI2 nor NVIDIA's own GLX, as under Xvfb or a remote display). Loading the CPU rasterizer
// only to find that out costs more time and memory than the rest of the program's start.
bool CpuRasterizerForeseen(SDL_Window* window) {
  const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (chosen && *chosen) return false;
  const char* always = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
  if (always && *always && std::string_view(always) != "0") return true;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  void* xlib = SDL_LoadObject("libX11.so.6");  // SDL's own, as in RealX11WindowSize
  if (!xlib) return false;
  using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
  auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(xlib, "XQueryExtension"));
  bool gpu = query == nullptr;  // cannot tell: let the renderer show
  for (const char* name : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0, event = 0, error = 0;
    gpu = gpu || query(info.info.x11.display, name, &opcode, &event, &error) != 0;
  }
  SDL_UnloadObject(xlib);
  return !gpu;
#else
  (void)window;
  return false;
#endif
}

// SDL's software renderer draws into the window's surface, which SDL by default presents
// through an OpenGL texture (loading the very rasterizer avoided); the X server's shared
// memory puts it on the screen directly. A choice in the environment is left alone.
SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

#if defined(SDL_VIDEO_DRIVER_X11)
// When the connection to the server breaks Xlib calls the I/O error handler, whose default
// reports it and ends the process, then the display's exit handler (libX11 1.7 and later),
// whose default ends the process. Both are taken over: the loss is noted, and from then on
// the connection's calls return at once.
int X11IoError(Display* /*display*/) {
  return 0;
}

void X11ConnectionLost(Display* /*display*/, void* device) {
  static_cast<SdlDevice*>(device)->DisplayLost();
}
#endif

}  // namespace

std::unique_ptr<Device> CreateSdlDevice(std::string_view title, automation::ScriptReader* script) {
  return std::make_unique<SdlDevice>(std::string(title), script);
}

SdlDevice::~SdlDevice() {
  if (script()) script()->WakeOnHostEvents(-1);
  // Without its display SDL's video cannot be shut down in order; the program is ending and
  // the system takes back what is left.
  if (display_lost_) return;
  if (cursor_) SDL_FreeCursor(cursor_);
  if (sharp_) SDL_DestroyTexture(sharp_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  // Video only: audio would be waited for (its thread joined, the sound server told), and the
  // process's end releases it. While the beeper's thread is still inside SDL's start-up the
  // shutdown is skipped rather than waited for.
  std::unique_lock init(Beeper::SdlInitMutex(), std::try_to_lock);
  if (init.owns_lock() && SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlDevice::WatchX11Connection() {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
  host_fd_ = ConnectionNumber(info.info.x11.display);
  // Borrowed from the libX11 SDL has loaded, as in RealX11WindowSize.
  void* xlib = SDL_LoadObject("libX11.so.6");
  if (!xlib) return;
  using SetExitHandler = void (*)(Display*, XIOErrorExitHandler, void*);
  using SetIoErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);
  auto set_exit =
      reinterpret_cast<SetExitHandler>(SDL_LoadFunction(xlib, "XSetIOErrorExitHandler"));
  auto set_io = reinterpret_cast<SetIoErrorHandler>(SDL_LoadFunction(xlib, "XSetIOErrorHandler"));
  // Without an exit handler (an older libX11) the loss must still end the process.
  if (set_exit && set_io) {
    set_exit(info.info.x11.display, X11ConnectionLost, this);
    set_io(X11IoError);
  }
  SDL_UnloadObject(xlib);
#endif
}

void SdlDevice::DisplayLost() {
  display_lost_ = true;
  host_fd_ = -1;
  RequestQuit(quit::Cause::kDisplayLost);
}

bool SdlDevice::EnterGraphics(std::string& error) {
  if (display_lost_) {
    error = "The connection to the display is lost";
    return false;
  }
  if (!video_up_) {
    // Ctrl-C stays the terminal's business (SDL would turn it into a quit event), the
    // compositor and the screensaver are left alone.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Only drivers that put a window on a desktop: SDL would otherwise fall back to its
    // invisible offscreen driver when there is no display. SDL_VIDEODRIVER in the
    // environment still picks any driver (offscreen for tests, KMSDRM on a bare console).
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    {
      std::lock_guard init(Beeper::SdlInitMutex());
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
      }
    }
    video_up_ = true;
  }
  const bool returning = window_ != nullptr && !in_graphics_;
  if (!window_ && !OpenWindow(error)) return false;
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  SDL_SetWindowInputFocus(window_);  // may be refused by the desktop; the user then clicks
  SDL_ShowCursor(SDL_DISABLE);       // until Present knows whether our pointer is shown
  cursor_shown_ = SDL_DISABLE;
  SDL_StartTextInput();
  // Keys and clicks that reached the window while it was away are stale.
  SDL_ResetKeyboard();
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
  if (returning && !scripted()) {
    // So are keys and presses the program had not taken when it left: they were meant for
    // a screen that is gone (a scripted run's keys are the script's and stay).
    input::Key key;
    while (PopKey(key)) {
    }
    for (int button = 0; button < 3; ++button) {
      ButtonUp(button);
      QueryPresses(button);
    }
  }
  in_graphics_ = true;
  in_long_operation_ = false;
  dirty_ = true;
  ApplyMouseRect();
  Present();
  return true;
}

bool SdlDevice::OpenWindow(std::string& error) {
  // Start at the largest whole multiple of 640 x 480 that fits the usable desktop.
  int scale = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
    scale = std::max(1, std::min(usable.w / kScreenWidth, usable.h / kScreenHeight));
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidth * scale, kScreenHeight * scale,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
  WatchX11Connection();
  if (CpuRasterizerForeseen(window_)) {
    renderer_ = CreateSoftwareRenderer(window_);
  } else {
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ && OnSoftwareRasterizer(renderer_)) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = CreateSoftwareRenderer(window_);
    }
  }
  if (!renderer_ || !CreateTexture(error)) {
    if (error.empty()) error = SDL_GetError();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    host_fd_ = -1;
    return false;
  }
  return true;
}

bool SdlDevice::CreateTexture(std::string& error) {
  if (sharp_) SDL_DestroyTexture(sharp_);
  sharp_ = nullptr;
  sharp_factor_ = 0;
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               kScreenWidth, kScreenHeight);
  if (!texture_) error = SDL_GetError();
  return texture_ != nullptr;
}

PictureRect SdlDevice::Picture() const {
  int w = kScreenWidth, h = kScreenHeight;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return FitPicture(w, h);
}

// Window coordinates and output pixels differ where the desktop scales windows (high DPI).
void SdlDevice::ScreenFromWindow(int wx, int wy, int& x, int& y) const {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  if (ww > 0 && wh > 0 && ow > 0 && oh > 0) {
    wx = static_cast<int>(static_cast<long long>(wx) * ow / ww);
    wy = static_cast<int>(static_cast<long long>(wy) * oh / wh);
  }
  const PictureRect picture = FitPicture(ow > 0 ? ow : ww, oh > 0 ? oh : wh);
  x = ScreenXFromOutput(picture, wx);
  y = ScreenYFromOutput(picture, wy);
}

void SdlDevice::WindowFromScreen(int x, int y, int& wx, int& wy) const {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  if (ow <= 0 || oh <= 0) ow = ww, oh = wh;
  const PictureRect picture = FitPicture(ow, oh);
  wx = OutputXFromScreen(picture, x);
  wy = OutputYFromScreen(picture, y);
  if (ww > 0 && wh > 0 && ow > 0 && oh > 0) {
    wx = static_cast<int>(static_cast<long long>(wx) * ww / ow);
    wy = static_cast<int>(static_cast<long long>(wy) * wh / oh);
  }
}

SDL_Rect SdlDevice::WindowRectOf(int x1, int y1, int x2, int y2) const {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  if (ow <= 0 || oh <= 0) ow = ww, oh = wh;
  const PictureRect picture = FitPicture(ow, oh);
  // Only window positions that lie wholly inside the pixels: the output pixels, scaled down.
  const auto to_window = [](int v, int window, int output) {
    return window > 0 && output > 0 ? static_cast<int>(static_cast<long long>(v) * window / output)
                                    : v;
  };
  const int left = to_window(OutputXOfEdge(picture, x1), ww, ow);
  const int top = to_window(OutputYOfEdge(picture, y1), wh, oh);
  const int right = to_window(OutputXOfEdge(picture, x2 + 1), ww, ow);
  const int bottom = to_window(OutputYOfEdge(picture, y2 + 1), wh, oh);
  return SDL_Rect{left, top, std::max(right - left, 1), std::max(bottom - top, 1)};
}

// Whole factors are drawn pixel for pixel (nearest). Between them a smooth scaling straight
// from 640 x 480 would blur the text, and the nearest scaling would make its strokes uneven:
// the screen goes first to the largest whole factor that fits, nearest, and only that step is
// smoothed to the final size.
void SdlDevice::DrawPicture(const PictureRect& picture) {
  const SDL_Rect to{picture.x, picture.y, picture.w, picture.h};
  if (picture.whole()) {
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    SDL_RenderCopy(renderer_, texture_, nullptr, &to);
    return;
  }
  if (picture.factor >= 2) {
    if (sharp_factor_ != picture.factor) {
      if (sharp_) SDL_DestroyTexture(sharp_);
      sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 kScreenWidth * picture.factor, kScreenHeight * picture.factor);
      sharp_factor_ = picture.factor;
      if (sharp_) SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
    }
    if (sharp_ && SDL_SetRenderTarget(renderer_, sharp_) == 0) {
      SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
      SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, sharp_, nullptr, &to);
      return;
    }
  }
  // Below twice the size the whole factor is 1: the smooth step alone.
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
  SDL_RenderCopy(renderer_, texture_, nullptr, &to);
}

void SdlDevice::SetTitle(std::string_view title) {
  Device::SetTitle(title);
  if (title_ == title) return;  // the caption is drawn after every change of record
  title_ = std::string(title);
  if (window_ && !display_lost_) SDL_SetWindowTitle(window_, title_.c_str());
}

void SdlDevice::LeaveGraphics() {
  if (!in_graphics_) return;
  in_graphics_ = false;
  beeper_.ToneOff();
  if (display_lost_) return;
  ApplyMouseRect();  // releases it
  SDL_HideWindow(window_);
  SDL_PumpEvents();
}

void SdlDevice::UpdateCursor(const PictureRect& picture) {
  // The arrow at the nearest whole size to the picture's own scale.
  const int factor = std::max(1, (picture.w * 2 + kScreenWidth) / (2 * kScreenWidth));
  if (factor != cursor_factor_) {
    uint32_t arrow[kArrowSize * kArrowSize];
    ArrowImageArgb(lut_, arrow);
    const int size = kArrowSize * factor;
    SDL_Surface* image =
        SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (image) {
      for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(image->pixels) +
                                                static_cast<std::ptrdiff_t>(y) * image->pitch);
        for (int x = 0; x < size; ++x) row[x] = arrow[(y / factor) * kArrowSize + x / factor];
      }
      if (SDL_Cursor* cursor = SDL_CreateColorCursor(image, 0, 0)) {
        SDL_SetCursor(cursor);
        if (cursor_) SDL_FreeCursor(cursor_);
        cursor_ = cursor;
      }
      SDL_FreeSurface(image);
    }
    cursor_factor_ = factor;
  }
  const int shown = pointer_visible() ? SDL_ENABLE : SDL_DISABLE;
  if (shown != cursor_shown_) SDL_ShowCursor(shown);
  cursor_shown_ = shown;
}

void SdlDevice::Present() {
  if (!in_graphics_ || !texture_ || display_lost_) return;
  const PictureRect picture = Picture();
  if (!scripted()) UpdateCursor(picture);
  int x = pointer_x(), y = pointer_y();
  // Only a scripted run's pointer is part of the picture.
  bool pointer = scripted() && pointer_visible();
  if (!dirty_ && shown_generation_ == screen().generation() && shown_pointer_ == pointer &&
      (!pointer || (shown_x_ == x && shown_y_ == y)))
    return;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
    auto* out = static_cast<uint32_t*>(pixels);
    ExpandToArgb(screen(), lut_, out, pitch / 4);
    if (pointer) DrawPointerArgb(x, y, lut_, out, pitch / 4);
    SDL_UnlockTexture(texture_);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  DrawPicture(picture);
  SDL_RenderPresent(renderer_);
  automation::NoteFramePresented();
  // The sound system is opened once the first frame is out, so that the window comes up first
  // even where the opening competes for the only processor.
  if (presents_ == 0) {
    presents_before_sound_ = presents_ + 1;
    beeper_.StartOpening();
  }
  ++presents_;
  dirty_ = false;
  shown_generation_ = screen().generation();
  shown_pointer_ = pointer;
  shown_x_ = x;
  shown_y_ = y;
  last_present_ms_ = SDL_GetTicks64();
}

// The pointer limits also hold the system pointer where SDL can do that (X11 pointer
// barriers while the window has the focus); our own clamping is what counts.
void SdlDevice::ApplyMouseRect() {
  if (display_lost_) return;
  SDL_Rect rect{0, 0, 0, 0};
  if (in_graphics_ && pointer_limited() && !scripted()) {
    rect = WindowRectOf(std::max(min_x(), 0), std::max(min_y(), 0),
                        std::min(max_x(), kScreenWidth - 1), std::min(max_y(), kScreenHeight - 1));
  }
  if (SDL_RectEquals(&rect, &mouse_rect_)) return;
  mouse_rect_ = rect;
  if (window_) SDL_SetWindowMouseRect(window_, SDL_RectEmpty(&rect) ? nullptr : &rect);
}

void SdlDevice::PointerPlaced() {
  ApplyMouseRect();
  // A scripted run has its own pointer; the system one stays with whoever watches.
  if (!in_graphics_ || scripted() || display_lost_ || SDL_GetMouseFocus() != window_ ||
      !(SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS))
    return;
  // The middle of the screen pixel, so that the motion event the warp causes maps back to the
  // same pixel.
  int wx = 0, wy = 0;
  WindowFromScreen(pointer_x(), pointer_y(), wx, wy);
  // On X11 a warp does nothing while the pointer is held in a rectangle (SDL 2.26): lift the
  // rectangle for the warp.
  const bool held = !SDL_RectEmpty(&mouse_rect_);
  if (held) SDL_SetWindowMouseRect(window_, nullptr);
  SDL_WarpMouseInWindow(window_, wx, wy);
  if (held) SDL_SetWindowMouseRect(window_, &mouse_rect_);
}

void SdlDevice::FollowSystemPointer() {
  if (!in_graphics_ || scripted() || display_lost_ || !window_) return;
  int gx = 0, gy = 0, wx = 0, wy = 0, ww = 0, wh = 0;
  SDL_GetGlobalMouseState(&gx, &gy);  // asks the server: SDL's own copy is the old window's
  SDL_GetWindowPosition(window_, &wx, &wy);
  SDL_GetWindowSize(window_, &ww, &wh);
  gx -= wx;
  gy -= wy;
  if (gx < 0 || gy < 0 || gx >= ww || gy >= wh) return;  // not over the window
  int x = 0, y = 0;
  ScreenFromWindow(gx, gy, x, y);
  MovePointerTo(x, y);
}

bool SdlDevice::TakePairedText(SDL_Event& text) {
  // X11 queues a key's text input right behind its key-down event.
  SDL_PumpEvents();
  SDL_Event next;
  if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_TEXTINPUT) != 1 ||
      next.type != SDL_TEXTINPUT)
    return false;
  return SDL_PeepEvents(&text, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1;
}

void SdlDevice::ToggleFullscreen() {
  // The desktop may have changed the state behind our back (a window manager's own key).
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  dirty_ = true;
  // Give the window manager its round trip, then make SDL's size the window's real one.
  int real_w = 0, real_h = 0, sdl_w = 0, sdl_h = 0;
  const uint64_t deadline = SDL_GetTicks64() + kFullscreenSettleMs;
  for (;;) {
    SDL_PumpEvents();  // lets SDL take the server's ConfigureNotify; events stay queued
    if (!RealX11WindowSize(window_, real_w, real_h)) return;  // not X11: SDL's size holds
    SDL_GetWindowSize(window_, &sdl_w, &sdl_h);
    if (real_w == sdl_w && real_h == sdl_h) return;
    if (SDL_GetTicks64() >= deadline) break;
    SDL_Delay(10);
  }
  // The request was not carried out (no window manager, or one that refused): go back to
  // a plain window in SDL's books too, at the size the window really has, so that the picture
  // and the pointer follow the window and the next Alt+Enter asks again.
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowSize(window_, real_w, real_h);
  SDL_PumpEvents();
}

bool SdlDevice::HandleKeyDown(const SDL_KeyboardEvent& key) {
  SDL_Event text;
  if (IsFullscreenToggle(key.keysym)) {
    TakePairedText(text);
    if (key.repeat) return false;
    ToggleFullscreen();
    return false;
  }
  if (scripted()) return false;  // a scripted run takes its input from the script alone
  KeyDown down = TranslateKeyDown(key.keysym);
  switch (down.kind) {
    case KeyDown::Kind::Key:
      TakePairedText(text);
      PushKey(down.key);
      return true;
    case KeyDown::Kind::Nothing:
      TakePairedText(text);
      return false;
    case KeyDown::Kind::Text:
      break;
  }
  if (!TakePairedText(text)) return false;  // a modifier, a dead key, or text still to come
  auto keys = KeysFromText(text.text.text, Set1FromScancode(key.keysym.scancode));
  for (const input::Key& k : keys) PushKey(k);
  return !keys.empty();
}

bool SdlDevice::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          // DOS had no close button: closing the window asks the program to end as its exit
          // command would, also in a scripted run (someone watching it closed it).
          RequestQuit(quit::Cause::kWindowClosed);
          return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) FollowSystemPointer();
          dirty_ = true;
          mouse_rect_ = SDL_Rect{0, 0, 0, 0};  // window pixels changed: set it again
          if (window_) SDL_SetWindowMouseRect(window_, nullptr);
          ApplyMouseRect();
          return false;
        default:
          return false;
      }
    case SDL_QUIT:
      // The close button's own event comes first, so this counts only when nothing else asked:
      // then it is (Wayland) the display gone, where no question could be answered.
      RequestQuit(quit::Cause::kDisplayLost);
      return true;
    case SDL_RENDER_DEVICE_RESET: {
      std::string error;
      CreateTexture(error);
      dirty_ = true;
      return false;
    }
    case SDL_RENDER_TARGETS_RESET:
      dirty_ = true;
      return false;
    case SDL_KEYDOWN:
      return in_graphics_ && HandleKeyDown(e.key);
    case SDL_TEXTINPUT: {  // text without a key press of its own: compose, IME, dead keys
      if (!in_graphics_ || scripted()) return false;
      bool any = false;
      for (const input::Key& k : KeysFromText(e.text.text, 0)) {
        PushKey(input::KeyFromChar(k.ch));
        any = true;
      }
      return any;
    }
    case SDL_MOUSEMOTION:
      // Window coordinates: the borders give positions off the picture, which MovePointerTo
      // clamps.
      if (in_graphics_ && !scripted()) {
        int x = 0, y = 0;
        ScreenFromWindow(e.motion.x, e.motion.y, x, y);
        MovePointerTo(x, y);
      }
      return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int button = ButtonIndex(e.button.button);
      if (!in_graphics_ || scripted() || button < 0) return false;
      int x = 0, y = 0;
      ScreenFromWindow(e.button.x, e.button.y, x, y);
      MovePointerTo(x, y);
      if (e.type == SDL_MOUSEBUTTONUP) {
        ButtonUp(button);
        return false;
      }
      ButtonDown(button);
      return true;
    }
    default:
      return false;
  }
}

void SdlDevice::PumpHostEvents() {
  if (in_long_operation_ && SDL_GetTicks64() - last_pump_ms_ < kLongOperationPumpMs) return;
  DrainEvents();
}

bool SdlDevice::DrainEvents() {
  if (!video_up_ || display_lost_) return false;
  last_pump_ms_ = SDL_GetTicks64();
  bool input = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) input |= HandleEvent(e);
  return input;
}

void SdlDevice::WaitForEvent() {
  in_long_operation_ = false;
  if (ReturnForQuit()) return;
  if (scripted()) {
    for (;;) {
      DrainEvents();  // the close button, or the display gone
      if (QuitRequested()) return;
      Present();
      script()->WakeOnHostEvents(host_fd_);
      const bool input = WaitForScriptInput();
      script()->WakeOnHostEvents(-1);
      if (input || QuitRequested()) return;
    }
  }
  // A quit signal is seen within one timeout.
  while (!QuitRequested()) {
    Present();
    if (!video_up_) {  // nothing can arrive without a window: at least do not spin
      SDL_Delay(250);
      continue;
    }
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, 250)) continue;
    bool input = HandleEvent(e);
    input |= DrainEvents();
    if (input) return;
  }
}

void SdlDevice::LongOperationCheck() {
  in_long_operation_ = true;
  PumpHostEvents();
  if (SDL_GetTicks64() - last_present_ms_ >= kLongOperationPresentMs) Present();
  CheckScriptInterrupt();
}

void SdlDevice::WaitUntil(uint64_t deadline_ms) {
  for (;;) {
    Present();
    uint64_t now = SDL_GetTicks64();
    if (now >= deadline_ms) return;
    if (display_lost_) {  // lost during the wait: the rest of it without SDL's events
      SDL_Delay(static_cast<Uint32>(deadline_ms - now));
      return;
    }
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(deadline_ms - now))) {
      HandleEvent(e);  // keys typed meanwhile are buffered
      DrainEvents();
    }
  }
}

void SdlDevice::Delay(int duration_ms) {
  if (duration_ms <= 0) return;
  uint64_t deadline = SDL_GetTicks64() + static_cast<uint64_t>(duration_ms);
  if (!video_up_ || display_lost_) {
    SDL_Delay(static_cast<Uint32>(duration_ms));
    return;
  }
  WaitUntil(deadline);
}

void SdlDevice::Beep(int freq_hz, int duration_ms) {
  automation::Trace("BEEP " + std::to_string(freq_hz) + " " + std::to_string(duration_ms));
  // The same time with or without sound (a beep before the device is ready is silent).
  const uint64_t deadline = SDL_GetTicks64() + static_cast<uint64_t>(std::max(duration_ms, 0));
  beeper_.ToneOn(freq_hz);
  if (video_up_ && !display_lost_)
    WaitUntil(deadline);
  else if (const uint64_t now = SDL_GetTicks64(); now < deadline)
    SDL_Delay(static_cast<Uint32>(deadline - now));
  beeper_.ToneOff();
}

}  // namespace video::sdl
