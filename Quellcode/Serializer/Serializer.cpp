#include "Serializer/Serializer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "Logbuch.h"
#include "Platform/Paths.h"
#include "Platform/TextCodec.h"
#include "Serializer/OutputWriter.h"
#include "StringConverter.h"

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
