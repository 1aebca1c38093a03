// The scene reader takes any bytes: no crash, no hang, and a document that is not a scene
// gives no records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "OgreFramework/DotSceneReader.h"

using namespace kelvanor::scene;

namespace {

std::size_t countNodes(const std::vector<NodeRecord>& nodes) {
  std::size_t n = nodes.size();
  for (const NodeRecord& node : nodes) n += countNodes(node.children);
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const SceneDocument doc = readDotScene(text);
  if (doc.status != SceneStatus::Ok && (!doc.nodes.empty() || doc.sceneLight)) std::abort();
  if (countNodes(doc.nodes) > size) std::abort();
  return 0;
}
