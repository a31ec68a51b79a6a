// The splash: a black screen with the loading text, and the copyright and
// disclaimer lines.
#pragma once

#include <string>

#include "engine/gui/screens/screen.h"
#include "engine/gui/widgets/basic_widgets.h"

namespace veldrun::gui {

struct SplashTexts {
  std::string loading;
  std::string copyright;
  std::string disclaimer;
};

class SplashScreen final : public Screen {
 public:
  explicit SplashScreen(SplashTexts texts) : texts_(std::move(texts)) {}

  std::string name() const override { return "splash"; }
  std::unique_ptr<Widget> build(Size logical) override;
  void setTexts(SplashTexts texts);
  const SplashTexts& texts() const { return texts_; }

 private:
  SplashTexts texts_;
  // In the built view.
  Label* loading_ = nullptr;
  Label* copyright_ = nullptr;
  Label* disclaimer_ = nullptr;
};

}  // namespace veldrun::gui
