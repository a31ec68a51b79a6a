// A test double for Dialogs: answers come from queues the test fills, and
// every call is recorded. An empty queue answers "cancelled" / false.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/dialogs/dialogs.h"

namespace veldrun::platform {

class ScriptedDialogs final : public Dialogs {
 public:
  struct Call {
    std::string kind;  // "open", "save", "message", "ask", "confirm"
    std::string title;
    std::string text;  // the message or question; empty for pickers
    bool operator==(const Call&) const = default;
  };

  std::deque<std::optional<std::vector<std::string>>> openAnswers;
  std::deque<std::optional<std::string>> saveAnswers;
  std::deque<bool> questionAnswers;  // for ask and confirm alike
  std::vector<Call> calls;

  std::optional<std::vector<std::string>> open(const OpenOptions& options) override {
    calls.push_back({"open", options.title, {}});
    return next(openAnswers, std::optional<std::vector<std::string>>());
  }
  std::optional<std::string> save(const SaveOptions& options) override {
    calls.push_back({"save", options.title, {}});
    return next(saveAnswers, std::optional<std::string>());
  }
  void message(MessageKind, const std::string& title, const std::string& text) override {
    calls.push_back({"message", title, text});
  }
  bool ask(const std::string& title, const std::string& text) override {
    calls.push_back({"ask", title, text});
    return next(questionAnswers, false);
  }
  bool confirm(const std::string& title, const std::string& text) override {
    calls.push_back({"confirm", title, text});
    return next(questionAnswers, false);
  }

 private:
  template <typename T>
  static T next(std::deque<T>& answers, T otherwise) {
    if (answers.empty()) return otherwise;
    T answer = std::move(answers.front());
    answers.pop_front();
    return answer;
  }
};

}  // namespace veldrun::platform
