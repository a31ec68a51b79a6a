/*
 * Gives every rendering test the same GL context and device, made on first use and kept until the
 * program ends. SetUp asks for them first and, if creation failed, skips the test or fails it,
 * depending on the environment variable. The device accessor dereferences without a check, so it
 * may be called only after a SetUp that neither skipped nor failed.
 */
#include "engine/render/offscreen_gl.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/offscreen_gl_context.h"

// Mesa's driver keeps dynamic thread-local storage that the leak checker
// cannot walk (it crashes on it at exit); tracking dynamic TLS is off here.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
#endif

namespace veldrun::render::testing {

namespace {

struct SharedContext {
  std::unique_ptr<platform::OffscreenGlContext> context;
  std::unique_ptr<gl::Device> device;
  std::string failure;
};

// The lambda runs once, and a failure is stored like a success, so later tests report the same
// reason without trying again. The object is never deleted, so no GL teardown runs at exit.
SharedContext& shared() {
  static SharedContext* instance = [] {
    auto* made = new SharedContext();
    try {
      made->context = platform::OffscreenGlContext::create();
      made->device = std::make_unique<gl::Device>();
    } catch (const std::exception& e) {
      made->failure = e.what();
      made->device.reset();
    }
    return made;
  }();
  return *instance;
}

}  // namespace

void OffscreenGlTest::SetUp() {
  SharedContext& context = shared();
  if (context.device) return;
  if (std::getenv("VELDRUN_REQUIRE_GL")) {
    FAIL() << "no offscreen GL context, and VELDRUN_REQUIRE_GL is set: " << context.failure;
  }
  GTEST_SKIP() << "no offscreen GL context: " << context.failure;
}

gl::Device& OffscreenGlTest::device() {
  return *shared().device;
}

Rgba pixelAt(const Bitmap& picture, int x, int y) {
  const uint8_t* p = picture.pixel(x, y);
  return {p[0], p[1], p[2], p[3]};
}

void PrintTo(const Rgba& color, std::ostream* out) {
  *out << "rgba(" << color.r << ", " << color.g << ", " << color.b << ", " << color.a << ")";
}

}  // namespace veldrun::render::testing
