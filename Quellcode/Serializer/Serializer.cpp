#include "Serializer/Serializer.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <unordered_map>

#include "Base/Logbuch.h"
#include "Platform/Paths.h"
#include "Platform/TextCodec.h"
#include "Serializer/OutputWriter.h"
#include "Base/StringConverter.h"

namespace kelvanor {
namespace {

const char* const kSource = "Serializer/Serializer";

// File names are wide in the game; on disk they are UTF-8, with slashes.
std::string diskPath(const std::wstring& file) {
  return platform::toPath(platform::wideToUtf8(file));
}

void reportUncreatable(const std::wstring& file) {
  Logbuch::writeError(190,
                      "Serializer - Die Datei " + stringConverter->toString(file) +
                          " konnte nicht erstellt werden.",
                      kSource);
}

void removeQuietly(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

// A folder cannot be renamed over: one under a save file's name is a file that cannot be made.
bool isFolder(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::is_directory(path, ignored);
}

}  // namespace

bool Serializer::add(Object* object, const std::wstring& id) {
  for (const auto& entry : registry_) {
    if (entry.first == id) {
      Logbuch::writeWarning(52,
                            "Serializer - Ein Object mit der id existiert bereits. Objekt konnte "
                            "nicht eingef\xFC" "gt werden!",
                            kSource);
      return false;
    }
  }
  registry_.emplace_back(id, object);
  return true;
}

std::string Serializer::writeTemporary(const std::wstring& file, Object* object,
                                       const std::wstring& id) {
  const std::string temporary = diskPath(file) + ".tmp";
  if (isFolder(diskPath(file))) {
    reportUncreatable(file);
    return std::string();
  }
  std::ofstream out(temporary, std::ios::out | std::ios::binary | std::ios::trunc);
  if (!out) {
    reportUncreatable(file);
    return std::string();
  }
  serialize::SerialNode root(id);
  serialize::OutputWriter<wchar_t> writer(&root);
  object->serialize(writer);
  std::string text;
  root.write(text);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  std::error_code error;
  const auto written = std::filesystem::file_size(temporary, error);
  if (out.fail() || error || written != text.size()) {
    removeQuietly(temporary);
    reportUncreatable(file);
    return std::string();
  }
  return temporary;
}

bool Serializer::putInPlace(const std::wstring& file, const std::string& temporary) {
  std::error_code error;
  std::filesystem::rename(temporary, diskPath(file), error);
  if (error) {
    removeQuietly(temporary);
    reportUncreatable(file);
    return false;
  }
  return true;
}

bool Serializer::saveSingle(const std::wstring& file, Object* object, std::wstring id) {
  if (object == nullptr) return false;
  const std::string temporary = writeTemporary(file, object, id);
  return !temporary.empty() && putInPlace(file, temporary);
}

bool Serializer::saveAll() {
  std::vector<std::pair<std::wstring, std::string>> written;
  bool complete = true;
  for (const auto& [id, object] : registry_) {
    if (object == nullptr) continue;
    const std::wstring file = fileOf(id);
    const std::string temporary = writeTemporary(file, object, id);
    if (temporary.empty()) {
      complete = false;
      continue;  // the others are still tried, so that each failing file is reported
    }
    written.emplace_back(file, temporary);
  }
  if (!complete) {
    for (const auto& entry : written) removeQuietly(entry.second);
    return false;
  }
  for (const auto& [file, temporary] : written) complete = putInPlace(file, temporary) && complete;
  return complete;
}

bool Serializer::readTree(const std::wstring& file, serialize::SerialNode& root) {
  std::FILE* in = std::fopen(diskPath(file).c_str(), "rb");
  if (in == nullptr) return false;
  std::setvbuf(in, nullptr, _IONBF, 0);  // read straight into the chunk below
  std::string bytes;
  char chunk[8192];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, in);
    bytes.append(chunk, got);
    if (got < sizeof chunk) break;  // the end of the file, or an error: what was read counts
  }
  // Linux opens a folder for reading and fails its first read; Windows does not open it.
  const bool unreadable = bytes.empty() && std::ferror(in);
  std::fclose(in);
  if (unreadable) return false;
  root.read(bytes);
  return true;
}

namespace {

struct KeptTree {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  struct timespec modified = {};
  std::shared_ptr<const serialize::SerialNode> root;
};

bool sameFile(const KeptTree& kept, const struct stat& now) {
  return kept.device == now.st_dev && kept.inode == now.st_ino && kept.size == now.st_size &&
         kept.modified.tv_sec == now.st_mtim.tv_sec &&
         kept.modified.tv_nsec == now.st_mtim.tv_nsec;
}

// The file system's clock moves on in ticks: a file written moments ago may be written again
// within the same tick, leaving size and time as they were. Such a file is not kept yet.
bool settled(const struct stat& now) {
  struct timespec clock {};
  ::clock_gettime(CLOCK_REALTIME, &clock);
  return clock.tv_sec - now.st_mtim.tv_sec > 2;
}

// Item loads may come from more than one thread (sectors, scripts).
std::mutex keptMutex;
std::unordered_map<std::string, KeptTree>& keptTrees() {
  static std::unordered_map<std::string, KeptTree> trees;
  return trees;
}
// The game has a few hundred item files at most; beyond this the keeper starts afresh.
constexpr std::size_t kKeptLimit = 4096;

}  // namespace

std::shared_ptr<const serialize::SerialNode> Serializer::readKeptTree(const std::wstring& file) {
  const std::string path = diskPath(file);
  struct stat now {};
  const bool regular = ::stat(path.c_str(), &now) == 0 && S_ISREG(now.st_mode);
  if (regular) {
    std::lock_guard<std::mutex> lock(keptMutex);
    auto found = keptTrees().find(path);
    if (found != keptTrees().end() && sameFile(found->second, now)) return found->second.root;
  }
  auto root = std::make_shared<serialize::SerialNode>();
  if (!readTree(file, *root)) return nullptr;
  if (regular && settled(now)) {
    std::lock_guard<std::mutex> lock(keptMutex);
    if (keptTrees().size() >= kKeptLimit) keptTrees().clear();
    keptTrees()[path] = KeptTree{now.st_dev, now.st_ino, now.st_size, now.st_mtim, root};
  }
  return root;
}

void Serializer::reportUnreadable(int line, const std::wstring& file) {
  Logbuch::writeError(line,
                      "Serializer::loadSingle - Die Datei " + stringConverter->toString(file) +
                          " konnte nicht ge\xF6" "ffnet werden.",
                      kSource);
}

void Serializer::reportUnknownKind(const std::wstring& file) {
  Logbuch::writeError(129,
                      "Serializer::loadSingle - Die Datei \"" + stringConverter->toString(file) +
                          "\" enth\xE4" "lt einen Typen, der nicht zugewiesen werden konnte.",
                      kSource);
}

bool Serializer::loadSingle(const std::wstring& file, Object* object) {
  if (object == nullptr) return false;
  serialize::SerialNode root;
  if (!readTree(file, root)) {
    reportUnreadable(111, file);
    return false;
  }
  serialize::InputLoader<wchar_t> loader(&root);
  object->serialize(loader);
  return true;
}

bool Serializer::loadAll() {
  bool complete = true;
  for (const auto& [id, object] : registry_) complete = loadSingle(fileOf(id), object) && complete;
  return complete;
}

}  // namespace kelvanor
