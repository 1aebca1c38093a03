#pragma once
// An X display of the test's own: Xvfb on a free display number (it picks one itself), with
// Mesa's software renderer, so that tests with a real window can run side by side.
#include <string>
#include <sys/types.h>

namespace kelvanor::test {

class OwnXDisplay {
 public:
  // Starts Xvfb with one screen of the given size and sets DISPLAY for this process.
  explicit OwnXDisplay(int width = 1024, int height = 768);
  ~OwnXDisplay();  // stops that Xvfb
  OwnXDisplay(const OwnXDisplay&) = delete;
  OwnXDisplay& operator=(const OwnXDisplay&) = delete;

  bool running() const { return pid_ > 0 && !name_.empty(); }
  const std::string& name() const { return name_; }  // ":N"
  const std::string& error() const { return error_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
  std::string error_;
};

}  // namespace kelvanor::test
