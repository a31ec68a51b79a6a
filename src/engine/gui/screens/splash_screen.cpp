/*
 * Builds the splash's three labels and keeps pointers to them, so that their texts can change
 * without a new layout.
 */
#include "engine/gui/screens/splash_screen.h"

#include "engine/gui/widgets/basic_widgets.h"

namespace veldrun::gui {

std::unique_ptr<Widget> SplashScreen::build(Size logical) {
  const float width = static_cast<float>(logical.width), height = static_cast<float>(logical.height);
  auto view = std::make_unique<Panel>("splash", glm::vec4(0, 0, 0, 1));
  const LabelStyle centred =
      LabelStyle().sized(14).colored(glm::vec4(0.85f, 0.85f, 0.85f, 1)).centred().wrapped();
  // The label pointers are borrowed from the view the caller receives; each build() aims them at
  // the new labels. That view must still exist when setTexts() is called.
  loading_ = &view->add<Label>("splash-loading", texts_.loading, LabelStyle().sized(20).bold().centred());
  // At a height of 600 the lines start at 468, 516 and 560.
  loading_->setRect({0, height * 0.78f, width, 30});
  copyright_ = &view->add<Label>("splash-copyright", texts_.copyright, centred);
  copyright_->setRect({0, height - 84, width, 40});
  disclaimer_ = &view->add<Label>("splash-disclaimer", texts_.disclaimer, centred);
  disclaimer_->setRect({0, height - 40, width, 20});
  return view;
}

void SplashScreen::setTexts(SplashTexts texts) {
  texts_ = std::move(texts);
  // Before the first build() the texts are only stored, and build() reads them.
  if (!loading_) return;
  loading_->setText(texts_.loading);
  copyright_->setText(texts_.copyright);
  disclaimer_->setText(texts_.disclaimer);
}

}  // namespace veldrun::gui
