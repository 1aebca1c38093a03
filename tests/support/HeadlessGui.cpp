/*
 * Runs MyGUI without drawing: textures and vertex buffers are plain memory, files come from a list
 * of folders, and the log goes to a file that can be searched for problems. HeadlessGui creates
 * log, data, render and Gui in that order, and its destructor closes the shared WindowManager's
 * windows before taking them down in reverse. A texture loaded by name finds its file through Data
 * and reads only the size from it. Failures there are logged as errors, so they turn up in
 * problemLines and, through closeGuiReportingProblems, as test failures.
 */
#include "support/HeadlessGui.h"

#include <MYGUI/MyGUI.h>
#include <MYGUI/MyGUI_DataFileStream.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "OgreFramework/WindowManager.h"
#include "support/TestSupport.h"

namespace kelvanor::test {

namespace {

// Writes to MyGUI's own log, so an Error from here is found by problemLines like one of MyGUI's.
// The LogManager must exist by then.
void platformLog(MyGUI::LogLevel level, const std::string& message) {
  MyGUI::LogManager::getInstance().log("Platform", level, message, __FILE__, __LINE__);
}

// Width and height from a PNG's header; 0 × 0 when the file is no PNG.
MyGUI::IntSize pngSize(const std::string& path) {
  // The signature takes 8 bytes and the header chunk's length and type 8 more, so width starts at
  // 16 and height at 20; 24 bytes are enough.
  std::string head = readFileBytes(path).substr(0, 24);
  if (head.size() < 24 || head.compare(1, 3, "PNG") != 0) return {0, 0};
  // Joins four bytes, highest first: 00 00 01 00 gives 256. The casts keep bytes from 0x80 up from
  // turning negative where char is signed.
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(head[at]) << 24) | (static_cast<unsigned char>(head[at + 1]) << 16) |
           (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
  };
  return {static_cast<int>(be32(16)), static_cast<int>(be32(20))};
}

// Width and height from a JPEG's first frame header; 0 × 0 when there is none.
MyGUI::IntSize jpegSize(const std::string& path) {
  const std::string bytes = readFileBytes(path);
  auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
  if (bytes.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return {0, 0};
  // Skips the two-byte start marker, then goes from segment to segment. The bound of at + 9 covers
  // the furthest read, at + 8.
  std::size_t at = 2;
  while (at + 9 < bytes.size() && byte(at) == 0xFF) {
    const unsigned char marker = byte(at + 1);
    const std::size_t length = (byte(at + 2) << 8) | byte(at + 3);
    // The frame headers: baseline, extended, progressive.
    if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2)
      return {(byte(at + 7) << 8) | byte(at + 8), (byte(at + 5) << 8) | byte(at + 6)};
    // The length counts its own two bytes but not the two of the marker: a segment at 2 with
    // length 16 is followed by one at 20.
    at += 2 + length;
  }
  return {0, 0};
}

// Keeps the size, format and a zeroed pixel buffer, so code that locks a texture has memory to
// write to. Images from files are never decoded.
class NullTexture : public MyGUI::ITexture {
 public:
  explicit NullTexture(std::string name) : name_(std::move(name)) {}
  const std::string& getName() const override { return name_; }
  void createManual(int width, int height, MyGUI::TextureUsage usage, MyGUI::PixelFormat format) override {
    width_ = width;
    height_ = height;
    usage_ = usage;
    format_ = format;
    // The cast comes first so that the whole product is computed as size_t. A 64 by 32 texture of
    // 4 bytes a pixel takes 8192 bytes.
    pixels_.assign(static_cast<std::size_t>(width) * height * format.getBytesPerPixel(), 0);
  }
  void loadFromFile(const std::string& fileName) override {
    MyGUI::DataManager& data = MyGUI::DataManager::getInstance();
    if (!data.isDataExist(fileName)) {
      platformLog(MyGUI::LogLevel::Error, "Texture '" + fileName + "' not found, set default texture");
      return;
    }
    // A reference to the string that Data reuses for each lookup, so no other lookup may come
    // between this line and the last use of path.
    const std::string& path = data.getDataPath(fileName);
    MyGUI::IntSize size = pngSize(path);
    if (size.width == 0) size = jpegSize(path);
    // An unreadable image is logged and still created, as 0 by 0 with an empty buffer.
    if (size.width == 0) platformLog(MyGUI::LogLevel::Error, "Texture '" + fileName + "' is no PNG or JPEG");
    createManual(size.width, size.height, MyGUI::TextureUsage::Static, MyGUI::PixelFormat::R8G8B8A8);
  }
  void saveToFile(const std::string&) override {}
  void setShader(const std::string&) override {}
  void destroy() override { pixels_.clear(); }
  void* lock(MyGUI::TextureUsage) override {
    locked_ = true;
    return pixels_.data();
  }
  void unlock() override { locked_ = false; }
  bool isLocked() const override { return locked_; }
  int getWidth() const override { return width_; }
  int getHeight() const override { return height_; }
  MyGUI::PixelFormat getFormat() const override { return format_; }
  MyGUI::TextureUsage getUsage() const override { return usage_; }
  size_t getNumElemBytes() const override { return format_.getBytesPerPixel(); }

 private:
  std::string name_;
  int width_ = 0, height_ = 0;
  MyGUI::TextureUsage usage_;
  MyGUI::PixelFormat format_;
  std::vector<unsigned char> pixels_;
  bool locked_ = false;
};

// Vertices go into a vector that nothing draws. Changing the count may move it, so a pointer from
// lock does not outlast setVertexCount.
class NullVertexBuffer : public MyGUI::IVertexBuffer {
 public:
  void setVertexCount(size_t count) override { vertices_.resize(count); }
  size_t getVertexCount() const override { return vertices_.size(); }
  MyGUI::Vertex* lock() override { return vertices_.data(); }
  void unlock() override {}

 private:
  std::vector<MyGUI::Vertex> vertices_;
};

}  // namespace

// Owns the textures by name, while vertex buffers belong to whoever created them until
// destroyVertexBuffer.
class HeadlessGui::Render : public MyGUI::RenderManager {
 public:
  MyGUI::IVertexBuffer* createVertexBuffer() override { return new NullVertexBuffer; }
  void destroyVertexBuffer(MyGUI::IVertexBuffer* buffer) override { delete buffer; }
  MyGUI::ITexture* createTexture(const std::string& name) override {
    auto& slot = textures_[name];
    // A name used again replaces the earlier texture and deletes it, so pointers from the first
    // call are no longer valid.
    slot = std::make_unique<NullTexture>(name);
    return slot.get();
  }
  void destroyTexture(MyGUI::ITexture* texture) override {
    if (texture) textures_.erase(texture->getName());
  }
  MyGUI::ITexture* getTexture(const std::string& name) override {
    auto found = textures_.find(name);
    return found == textures_.end() ? nullptr : found->second.get();
  }
  const MyGUI::IntSize& getViewSize() const override { return view_; }
  MyGUI::VertexColourType getVertexFormat() const override {
    return MyGUI::VertexColourType::ColourABGR;
  }
  bool isFormatSupported(MyGUI::PixelFormat, MyGUI::TextureUsage) override { return true; }
  void setViewSize(int width, int height) override {
    view_ = {width, height};
    // Tells MyGUI of the new size, after view_ is set so that getViewSize already agrees.
    onResizeView(view_);
  }
  void registerShader(const std::string&, const std::string&, const std::string&) override {}
  void frame(float seconds) { onFrameEvent(seconds); }

 private:
  MyGUI::IntSize view_;
  std::map<std::string, std::unique_ptr<NullTexture>> textures_;
};

// Looks names up in the folders directly, without going into subfolders of its own accord. Both
// the path and the name list are returned by reference to a mutable member, so each holds only
// until the next call that fills it.
class HeadlessGui::Data : public MyGUI::DataManager {
 public:
  explicit Data(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {}

  MyGUI::IDataStream* getData(const std::string& name) const override {
    const std::string& path = getDataPath(name);
    if (path.empty()) return nullptr;
    auto* stream = new std::ifstream(path, std::ios::binary);
    if (!*stream) {
      delete stream;
      return nullptr;
    }
    return new MyGUI::DataFileStream(stream);
  }
  void freeData(MyGUI::IDataStream* data) override { delete data; }
  bool isDataExist(const std::string& name) const override { return !getDataPath(name).empty(); }
  const MyGUI::VectorString& getDataListNames(const std::string& pattern) const override {
    names_.clear();
    for (const auto& folder : folders_) {
      std::error_code ec;
      // With the error code a missing folder gives an empty iteration instead of an exception.
      for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string file = entry.path().filename().string();
        // "*.xml" is matched by the ending ".xml"; a pattern without the leading "*." must equal
        // the file name. A file present in two folders is listed twice.
        if (MyGUI::utility::startWith(pattern, "*.") ? MyGUI::utility::endWith(file, pattern.substr(1))
                                                     : file == pattern)
          names_.push_back(file);
      }
    }
    return names_;
  }
  const std::string& getDataPath(const std::string& name) const override {
    // An empty result means not found, which getData and isDataExist rely on. The first folder
    // holding the file wins, so the order of the media folders matters.
    path_.clear();
    for (const auto& folder : folders_) {
      std::filesystem::path candidate = folder / name;
      if (!name.empty() && std::filesystem::is_regular_file(candidate)) {
        path_ = candidate.string();
        break;
      }
    }
    return path_;
  }

 private:
  std::vector<std::filesystem::path> folders_;
  mutable MyGUI::VectorString names_;
  mutable std::string path_;
};

HeadlessGui::HeadlessGui(int viewWidth, int viewHeight, std::vector<std::filesystem::path> mediaFolders,
                         std::string coreFile, std::string logFile)
    : logFile_(std::move(logFile)) {
  if (mediaFolders.empty()) mediaFolders.push_back(gameDir() / "Data" / "GUI");
  if (logFile_.empty()) {
    std::string test = "no-test";
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
      test = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterized tests have slashes in their names: "Sizes/Gui.Opens/0" becomes
    // "Sizes_Gui.Opens_0", one file rather than nested folders.
    for (char& c : test)
      if (c == '/') c = '_';
    std::filesystem::create_directories("mygui-logs");
    // Relative, so problemLines has to run in the same working directory as this constructor.
    logFile_ = "mygui-logs/" + test + ".log";
  }
  // Lines of an earlier run must not count as problems of this one.
  std::filesystem::remove(logFile_);
  log_ = std::make_unique<MyGUI::LogManager>();
  log_->setSTDOutputEnabled(false);
  log_->createDefaultSource(logFile_);
  data_ = std::make_unique<Data>(std::move(mediaFolders));
  render_ = std::make_unique<Render>();
  // The view has its size before the Gui starts and lays anything out.
  render_->setViewSize(viewWidth, viewHeight);
  gui_ = new MyGUI::Gui();
  gui_->initialise(coreFile);
  WindowManager::getInstance().gui = gui_;
}

void HeadlessGui::frame(float seconds) { render_->frame(seconds); }

void closeGuiReportingProblems(std::unique_ptr<HeadlessGui>& gui) {
  if (!gui) return;
  // Read before the reset, because problemLines flushes through the LogManager that the destructor
  // deletes. Lines logged during the teardown are therefore not reported.
  std::vector<std::string> problems = gui->problemLines();
  gui.reset();
  for (const std::string& line : problems) ADD_FAILURE() << "MyGUI.log: " << line;
}

HeadlessGui::~HeadlessGui() {
  // The windows close while the Gui still exists. The loop takes the first entry afresh each time,
  // since closing a window changes the map, and it ends only because closeWindow removes the
  // entry.
  WindowManager& manager = WindowManager::getInstance();
  while (!manager.windows.empty()) manager.closeWindow(manager.windows.begin()->first);
  manager.gui = nullptr;
  gui_->shutdown();
  delete gui_;
  render_.reset();
  data_.reset();
  log_->flush();
  log_.reset();
}

void HeadlessGui::setViewSize(int width, int height) { render_->setViewSize(width, height); }

std::vector<std::string> HeadlessGui::problemLines() const {
  // Buffered lines must reach the file before it is read back.
  MyGUI::LogManager::getInstance().flush();
  return myguiProblemLines(logFile_);
}

// Returns the whole lines whose level is Warning, Error or Critical; a file that cannot be opened
// gives an empty list.
std::vector<std::string> myguiProblemLines(const std::filesystem::path& logFile) {
  std::vector<std::string> problems;
  std::ifstream in(logFile);
  std::string line;
  while (std::getline(in, line)) {
    // "time | section | level | message | file | line"
    std::vector<std::string> fields = MyGUI::utility::split(line, "|");
    // Only the second and third fields are checked, so in "12:00:00 | Core | Info | Error" the
    // message does not count. Trimming removes the spaces that the split leaves around the level.
    for (std::size_t i = 1; i < fields.size() && i < 3; ++i) {
      std::string level = fields[i];
      MyGUI::utility::trim(level);
      if (level == "Warning" || level == "Error" || level == "Critical") {
        problems.push_back(line);
        break;
      }
    }
  }
  return problems;
}

}  // namespace kelvanor::test
